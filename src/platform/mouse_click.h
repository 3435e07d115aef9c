#pragma once
// A click made for someone who did not use the mouse (a screen reader's press action).
#include <QPoint>

class QWidget;

namespace platform {

// A move, a press and a release of the left button at `local`, delivered to the widget like the
// mouse's own; stops when the widget goes away on the way. UI thread.
void ClickAt(QWidget* widget, QPoint local);

}  // namespace platform
