#include "platform/x11_display.h"

#include <cstdlib>
#include <string>

#include "platform/xcb_library.h"

namespace platform {
namespace {

constexpr const char* kNeeds =
    "; the program needs an X11 session, or XWayland under a Wayland desktop";

Text DisplayName() {
  const char* name = std::getenv("DISPLAY");
  return name ? name : "";
}

}  // namespace

X11DisplayCheck::X11DisplayCheck() {
  const Text name = DisplayName();
  if (name.empty()) {
    problem_ = Text("no X display is set (DISPLAY is empty)") + kNeeds;
    return;
  }
  const XcbLibrary* xcb = LoadXcbLibrary();
  if (!xcb) {
    problem_ = Text("the X protocol library (libxcb.so.1) cannot be opened") + kNeeds;
    return;
  }
  // The plain protocol connection, authentication included, is all the question needs; the
  // library also checks that the server has the screen the name asks for.
  int screen = 0;
  connection_ = xcb->connect(name.c_str(), &screen);
  switch (xcb->connection_has_error(connection_)) {
    case 0:
      return;
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      problem_ = "the X display \"" + name + "\" has no screen " + std::to_string(screen) + kNeeds;
      return;
    default:
      problem_ = X11DisplayUnreachable();
  }
}

X11DisplayCheck::~X11DisplayCheck() {
  if (connection_) LoadXcbLibrary()->disconnect(connection_);
}

Text X11DisplayUnreachable() {
  return "cannot open the X display \"" + DisplayName() + "\"" + kNeeds;
}

}  // namespace platform
