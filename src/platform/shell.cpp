#include "platform/shell.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

}  // namespace

Text ProgramFolder() {
  if (const char* folder = std::getenv("TAMBLIX_PROGRAM_FOLDER"); folder && *folder) {
    return WithoutTrailingSlash(folder);
  }
  if (QCoreApplication::instance()) {
    return WithoutTrailingSlash(FromQString(QCoreApplication::applicationDirPath()));
  }
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? Text(".") : WithoutTrailingSlash(exe.parent_path().string());
}

Text UserDataFolder() {
  QString base;
  if (QCoreApplication::instance()) {
    base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  }
  if (base.isEmpty()) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
      base = ToQString(xdg);
    } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
      base = ToQString(home) + QStringLiteral("/.local/share");
    }
  }
  if (base.isEmpty()) return {};
  const QString folder = base + QStringLiteral("/tamblix");
  QDir().mkpath(folder);
  return FromQString(folder) + "/";
}

bool StartProgram(const Text& file, const std::vector<Text>& arguments, const Text& working_folder) {
  const QString path = ToQString(file);
  const QFileInfo info(path);
  if (!info.exists()) return false;
  if (info.isFile() && info.isExecutable()) {
    QStringList list;
    for (const Text& argument : arguments) list << ToQString(argument);
    return QProcess::startDetached(path, list, ToQString(working_folder));
  }
  // Documents and folders go to the desktop's opener, as a double click would.
  return OpenWithDesktop(QUrl::fromLocalFile(info.absoluteFilePath()));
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
