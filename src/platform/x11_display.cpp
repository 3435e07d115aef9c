#include "platform/x11_display.h"

#include <cstdlib>

#include <X11/Xlib.h>

namespace platform {

Text X11DisplayProblem() {
  static constexpr const char* kNeeds =
      "; the program needs an X11 session, or XWayland under a Wayland desktop";
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return Text("no X display is set (DISPLAY is empty)") + kNeeds;
  Display* display = XOpenDisplay(name);
  if (display) {
    XCloseDisplay(display);
    return {};
  }
  return Text("cannot open the X display \"") + name + "\"" + kNeeds;
}

}  // namespace platform
