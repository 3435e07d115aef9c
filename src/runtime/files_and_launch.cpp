// Files in the program's path form, launching programs and opening addresses.
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "platform/qt_text.h"
#include "platform/shell.h"
#include "runtime/runtime_internal.h"

namespace runtime::detail {

// Converted to UTF-16 first, so that no byte of a multi-byte character is taken for a '\'.
QString ToQtPath(const Text& path) {
  QString converted = platform::ToQString(path);
  converted.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return converted;
}

}  // namespace runtime::detail

using runtime::detail::ToQtPath;

Text ProgramFolder() { return platform::ProgramFolder(); }

Text SpecialFolderPath() { return platform::UserDataFolder(); }

Bytes ReadFileBytes(const Text& path) {
  QFile file(ToQtPath(path));
  if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  return Bytes(data.begin(), data.end());
}

bool WriteFileBytes(const Text& path, const Bytes& bytes) {
  QFile file(ToQtPath(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const auto size = static_cast<qint64>(bytes.size());
  return file.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
}

int FileExists(const Text& path) { return QFileInfo(ToQtPath(path)).isFile() ? 1 : 0; }

bool RemoveFile(const Text& path) {
  const QString file = ToQtPath(path);
  return QFileInfo(file).isFile() && QFile::remove(file);
}

bool RunFile(const Text& file, const Text&, const Text& parameters, const Text& working_folder,
             int) {
  // The parameters become separate arguments; no shell ever reads them.
  std::vector<Text> arguments;
  for (const QString& argument : QProcess::splitCommand(platform::ToQString(parameters))) {
    arguments.push_back(platform::FromQString(argument));
  }
  return platform::StartProgram(platform::FromQString(ToQtPath(file)), arguments,
                                platform::FromQString(ToQtPath(working_folder)));
}

bool OpenWebAddress(const Text& address) { return platform::OpenAddress(address); }
