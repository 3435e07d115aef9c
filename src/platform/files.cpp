#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

  Bytes bytes(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  for (;;) {
    // One byte past the limit is room to see a file that grew while it was read.
    if (filled == bytes.size()) {
      if (bytes.size() > kReadLimitBytes) return std::nullopt;
      bytes.resize(std::min(kReadLimitBytes + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
    }
    const ssize_t got = read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > kReadLimitBytes) return std::nullopt;
  bytes.resize(filled);
  return bytes;
}

bool WriteRegularFile(const Text& path, const Bytes& bytes) {
  if (path.empty()) return false;
  // Whatever is not a regular file is never opened; O_NOFOLLOW keeps a link planted after the
  // look from being followed, and O_NONBLOCK keeps a pipe from holding the open.
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return false;
  const Descriptor file(open(
      path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
  if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (ftruncate(file.get(), 0) != 0) return false;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t put = write(file.get(), bytes.data() + written, bytes.size() - written);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    written += static_cast<std::size_t>(put);
  }
  return true;
}

bool RemoveRegularFile(const Text& path) {
  struct stat info {};
  return !path.empty() && lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         unlink(path.c_str()) == 0;
}

}  // namespace platform
