#include "platform/files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool FitsTheLimit(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_size >= 0 &&
         static_cast<std::size_t>(info.st_size) <= kReadLimitBytes;
}

bool WriteAll(int fd, const Bytes& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + written, bytes.size() - written);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    written += static_cast<std::size_t>(put);
  }
  return true;
}

// A file of its own, with a name no one else uses, in the folder of `path`; its path, or
// nullopt when none could be made or written (nothing is left behind then).
std::optional<Text> WriteNewFileBeside(const Text& path, const Bytes& bytes) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::uint64_t random = 0;
    if (getrandom(&random, sizeof random, 0) != sizeof random) return std::nullopt;
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random));
    const Text temporary = path + suffix;
    // The mode a plain create gives, so the result is what a direct write would have made.
    const int fd = open(temporary.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return std::nullopt;
    const bool written = WriteAll(fd, bytes);
    if (close(fd) != 0 || !written) {
      unlink(temporary.c_str());
      return std::nullopt;
    }
    return temporary;
  }
  return std::nullopt;
}

}  // namespace

bool IsRegularFile(const Text& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<Bytes> ReadRegularFile(const Text& path) {
  // Looked at before it is opened, so that no device is ever opened; the open itself cannot
  // wait for a writer, and what was opened is looked at again, since the path may have changed.
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0 || !FitsTheLimit(info)) return std::nullopt;
  const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0 || fstat(file.get(), &info) != 0 || !FitsTheLimit(info)) return std::nullopt;

  // The size the file reports is all that is taken: a file that yields more (one that grew
  // while it was read, or a system file that reports no size and reads on) reads as missing.
  Bytes bytes(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  for (;;) {
    std::uint8_t more;
    const ssize_t got = read(file.get(), &more, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 0) return std::nullopt;
    return bytes;
  }
}

bool WriteRegularFile(const Text& path, const Bytes& bytes) {
  if (path.empty()) return false;
  // A new file beside the path, renamed over it once written: whatever stood at the path (a
  // link, a second name of another file, a pipe) is replaced, never opened or written into.
  const std::optional<Text> written = WriteNewFileBeside(path, bytes);
  if (!written) return false;
  if (rename(written->c_str(), path.c_str()) != 0) {
    unlink(written->c_str());
    return false;
  }
  return true;
}

bool RemoveRegularFile(const Text& path) {
  struct stat info {};
  return !path.empty() && lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         unlink(path.c_str()) == 0;
}

}  // namespace platform
