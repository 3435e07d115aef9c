#pragma once
// Makes the process a desktop application: the Qt application object, the UI dispatcher and
// the program folder. Called once by main (and by the test harness) before RunProgram.
#include "platform/basic_types.h"

namespace runtime {
// Empty when the window system the program is to use can be reached; otherwise one line that
// says what is missing. Asked before StartApplication, which cannot start without it.
Text WindowSystemProblem();
void StartApplication(int& argc, char** argv);
// Test harnesses: file dialogs are Qt's own widgets, never the desktop's (which a test cannot
// answer).
void UseWidgetDialogs();
}  // namespace runtime
