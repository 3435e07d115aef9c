#pragma once
// What the window system under Qt can do (Qt side only: kit, runtime, platform).

#include <QSize>

class QWidget;

namespace platform {

// True on Qt's offscreen and minimal platforms (tests, headless runs): no desktop services and
// no window opacity there, and Qt warns on every attempt.
bool HeadlessWindowSystem();

// The largest size a window may take: the largest screen's, or a fixed ceiling where there is no
// screen to ask. A window's pictures are as large as the window, so an outside resize (a window
// manager, another program) beyond this is taken back.
QSize LargestWindowSize();

// Whether see-through pixels of a window show what lies beneath: only where a compositing
// manager blends windows. Without one (headless, or a plain X11 session) they show black.
bool TranslucentWindowsShown();

// Sets a top-level window's opacity and sends it to the X server at once: Qt only queues the
// property change, which would otherwise wait for the next input event to go out, so a fade
// under a compositing manager would stand still until the pointer moves.
void SetShownWindowOpacity(QWidget* window, qreal opacity);

}  // namespace platform
