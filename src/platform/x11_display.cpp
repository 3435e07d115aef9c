#include "platform/x11_display.h"

#include <cstdlib>

#include "platform/xcb_library.h"

namespace platform {

Text X11DisplayProblem() {
  static constexpr const char* kNeeds =
      "; the program needs an X11 session, or XWayland under a Wayland desktop";
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return Text("no X display is set (DISPLAY is empty)") + kNeeds;
  const XcbLibrary* xcb = LoadXcbLibrary();
  if (!xcb) return Text("the X protocol library (libxcb.so.1) cannot be opened") + kNeeds;
  // The plain protocol connection, authentication included, is all the question needs.
  xcb_connection_t* connection = xcb->connect(name, nullptr);
  const bool accepted = xcb->connection_has_error(connection) == 0;
  xcb->disconnect(connection);
  if (accepted) return {};
  return Text("cannot open the X display \"") + name + "\"" + kNeeds;
}

}  // namespace platform
