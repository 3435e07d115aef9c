// Files in the program's path form, launching programs and opening addresses.
#include <QProcess>

#include "platform/files.h"
#include "platform/qt_text.h"
#include "platform/shell.h"
#include "runtime/designer_runtime.h"

namespace {

Text WithSlashes(Text path) {
  // A '\' byte is never part of a multi-byte UTF-8 character, so bytes can be replaced as they are.
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// A path in the program's form ("\image\bkg1.jpg" after a folder) as the file system's bytes.
// The program and data folders keep their own bytes, since Linux allows a '\' in a name; only
// what follows them has its separators turned into '/'.
Text FileSystemPath(const Text& path) {
  for (const Text& folder : {platform::ProgramFolder(), platform::UserDataFolderPath()}) {
    const bool within = !folder.empty() && path.compare(0, folder.size(), folder) == 0 &&
                        (path.size() == folder.size() || folder.back() == '/' ||
                         path[folder.size()] == '/' || path[folder.size()] == '\\');
    if (within) {
      return folder + WithSlashes(path.substr(folder.size()));
    }
  }
  return WithSlashes(path);
}

}  // namespace

Text ProgramFolder() { return platform::ProgramFolder(); }

Text SpecialFolderPath() { return platform::UserDataFolder(); }

Bytes ReadFileBytes(const Text& path) {
  return platform::ReadRegularFile(FileSystemPath(path)).value_or(Bytes{});
}

bool WriteFileBytes(const Text& path, const Bytes& bytes) {
  return platform::WriteRegularFile(FileSystemPath(path), bytes);
}

int FileExists(const Text& path) { return platform::IsRegularFile(FileSystemPath(path)) ? 1 : 0; }

bool RemoveFile(const Text& path) { return platform::RemoveRegularFile(FileSystemPath(path)); }

bool RunFile(const Text& file, const Text&, const Text& parameters, const Text& working_folder,
             int) {
  // The parameters become separate arguments; no shell ever reads them.
  std::vector<Text> arguments;
  for (const QString& argument : QProcess::splitCommand(platform::ToQString(parameters))) {
    arguments.push_back(platform::FromQString(argument));
  }
  return platform::StartProgram(FileSystemPath(file), arguments, FileSystemPath(working_folder));
}

bool OpenWebAddress(const Text& address) { return platform::OpenAddress(address); }
