#pragma once
// Whether an X server answers, asked before anything of Qt starts: Qt ends the process with an
// abort when it finds none.
#include "platform/basic_types.h"

struct xcb_connection_t;

namespace platform {

// The start-up check's connection to the X server that DISPLAY names. It stays open until the
// application has made its own: a server that resets when its last client leaves (as the one
// xvfb-run starts does) drops the connections that arrive while it resets, so a check that let
// go first would leave the application's connection to chance.
class X11DisplayCheck {
 public:
  X11DisplayCheck();
  ~X11DisplayCheck();
  X11DisplayCheck(const X11DisplayCheck&) = delete;
  X11DisplayCheck& operator=(const X11DisplayCheck&) = delete;

  // Empty when the server accepted the connection and has the screen DISPLAY names; otherwise
  // one line that names the display and says what the program needs.
  const Text& problem() const { return problem_; }

 private:
  xcb_connection_t* connection_ = nullptr;
  Text problem_;
};

// The line for a display that does not accept a connection, also when the check passed and the
// application's own connection fails.
Text X11DisplayUnreachable();

}  // namespace platform
