#include "platform/shell.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/detached_process.h"
#include "platform/qt_text.h"
#include "platform/threads.h"
#include "platform/window_system.h"

namespace platform {
namespace {

std::atomic<void (*)(int)> process_end_observer{nullptr};

Text WithoutTrailingSlash(Text folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool OpenWithDesktop(const QUrl& url) {
  if (CallOnUi<bool>([&] { return !HeadlessWindowSystem() && QDesktopServices::openUrl(url); })) {
    return true;
  }
  // Where Qt has no desktop services, or they decline, the desktop's opener is what they would
  // have run.
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  return !opener.isEmpty() &&
         QProcess::startDetached(opener, {QString::fromLatin1(url.toEncoded())});
}

// The home folder: HOME when it is an absolute path, else the account's entry.
Text HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

// mkdir -p; new folders are the user's alone, as the base-directory rules ask.
void MakeFolders(const Text& folder) {
  for (std::size_t end = folder.find('/', 1); end != Text::npos; end = folder.find('/', end + 1)) {
    mkdir(folder.substr(0, end).c_str(), 0700);
  }
  mkdir(folder.c_str(), 0700);
}

// A file:// address of a path's bytes: every byte outside the URL's plain set is percent-encoded,
// so a name that is not UTF-8 reaches the opener as it is.
QUrl FileAddress(const Text& path) {
  Text absolute = path;
  if (absolute.front() != '/') {
    std::error_code error;
    absolute = (std::filesystem::current_path(error) / path).string();
  }
  const QByteArray encoded = QByteArray::fromStdString(absolute).toPercentEncoding("/");
  return QUrl::fromEncoded("file://" + encoded, QUrl::StrictMode);
}

}  // namespace

Text ProgramFolder() {
  if (const char* folder = std::getenv("TAMBLIX_PROGRAM_FOLDER"); folder && *folder) {
    return WithoutTrailingSlash(folder);
  }
  // The link's bytes, as the file system holds them: a folder name need not be UTF-8.
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? Text(".") : WithoutTrailingSlash(exe.parent_path().string());
}

Text UserDataFolderPath() {
  // The base-directory rules: a relative path in either variable is ignored, and the account's
  // own home stands in for a HOME that is unset or relative.
  Text base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
    base = data;
  } else if (const Text home = HomeFolder(); !home.empty()) {
    base = home + "/.local/share";
  }
  return base.empty() ? Text() : WithoutTrailingSlash(base) + "/tamblix/";
}

Text UserDataFolder() {
  const Text folder = UserDataFolderPath();
  if (!folder.empty()) MakeFolders(folder);
  return folder;
}

bool StartProgram(const Text& file, const std::vector<Text>& arguments,
                  const Text& working_folder) {
  struct stat info {};
  if (file.empty() || stat(file.c_str(), &info) != 0) return false;
  if (S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0) {
    return StartDetachedProcess(file, arguments, working_folder);
  }
  // Documents and folders go to the desktop's opener, as a double click would.
  return OpenWithDesktop(FileAddress(file));
}

bool OpenAddress(const Text& address) {
  const QUrl url(ToQString(address), QUrl::StrictMode);
  if (!url.isValid() || url.scheme().isEmpty()) return false;
  return OpenWithDesktop(url);
}

void EndProcessNow(int code) {
  if (auto observer = process_end_observer.load()) observer(code);
  std::fflush(nullptr);
  _exit(code);
}

void SetProcessEndObserver(void (*observer)(int code)) { process_end_observer.store(observer); }

}  // namespace platform
