#pragma once
// Process and desktop services.
#include <vector>

#include "platform/basic_types.h"

namespace platform {
// Folders are paths in the file system's bytes, which need not be UTF-8.
// Folder of the running executable, without a trailing separator.
Text ProgramFolder();
// The program's per-user data folder, ending with '/', under XDG_DATA_HOME or the home folder
// (relative values are ignored); empty when there is none.
Text UserDataFolderPath();
// The same folder, made when missing.
Text UserDataFolder();
// Starts the program file directly with this argument vector (never through a shell).
// A file that is not executable is handed to the desktop opener. True when started.
bool StartProgram(const Text& file, const std::vector<Text>& arguments, const Text& working_folder = {});
// Opens a web address in the default browser (xdg-open through Qt). True when handed over.
bool OpenAddress(const Text& address);
// Ends the process at once with `code`: no clean-up, no static destructors.
[[noreturn]] void EndProcessNow(int code);
}  // namespace platform

namespace platform {
// Tests: called with the exit code just before the process ends (EndProcessNow and the end of
// ExitProgram). Must not touch anything the program may be using.
void SetProcessEndObserver(void (*observer)(int code));
}  // namespace platform
