#include "platform/x11_display.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

Text X11DisplayProblem() {
  static constexpr const char* kNeeds =
      "; the program needs an X11 session, or XWayland under a Wayland desktop";
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return Text("no X display is set (DISPLAY is empty)") + kNeeds;
  xcb_connection_t* connection = xcb_connect(display, nullptr);
  const bool failed = xcb_connection_has_error(connection) != 0;
  xcb_disconnect(connection);
  if (!failed) return {};
  return Text("cannot open the X display \"") + display + "\"" + kNeeds;
}

}  // namespace platform
