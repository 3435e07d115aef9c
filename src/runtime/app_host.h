#pragma once
// Makes the process a desktop application: the Qt application object, the UI dispatcher and
// the program folder. Called once by main (and by the test harness) before RunProgram.
#include "platform/basic_types.h"

namespace runtime {
// Starts the application on X11 (through XWayland on a Wayland desktop), or on the headless
// platform QT_QPA_PLATFORM names (offscreen, minimal). False, after one line on stderr that says
// what is missing, when the X server cannot be reached: nothing of Qt has started then. Called
// once by main and by the test harness.
bool StartApplication(int& argc, char** argv);
// Test harnesses: file dialogs are Qt's own widgets, never the desktop's (which a test cannot
// answer).
void UseWidgetDialogs();
}  // namespace runtime
