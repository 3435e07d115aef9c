#pragma once
// Whether an X server answers, asked before anything of Qt starts: Qt ends the process with an
// abort when it finds none.
#include "platform/basic_types.h"

namespace platform {
// Empty when the X server that DISPLAY names accepts a connection; otherwise one line that
// names the display and says what the program needs.
Text X11DisplayProblem();
}  // namespace platform
