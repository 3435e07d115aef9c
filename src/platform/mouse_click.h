#pragma once
// A click made for someone who did not use the mouse (a screen reader's press action).
#include <QPoint>

class QWidget;

namespace platform {

// A move, a press and a release of the left button at `local`, delivered to the widget like the
// mouse's own from the event loop, so that the caller (a screen reader waiting for its answer) is
// not held by a modal window the click opens; stops when the widget goes away on the way. UI
// thread.
void PostClick(QWidget* widget, QPoint local);

}  // namespace platform
