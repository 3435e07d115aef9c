#pragma once
// What the window system under Qt can do (Qt side only: kit, runtime, platform).

#include <QRect>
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

// Asks the window manager to move or resize a top-level window with the pointer, from the press
// that is being handled (_NET_WM_MOVERESIZE on X11). False where none offers it (a bare X
// server, the offscreen platform): the caller then moves the window itself.
bool StartWindowManagerMove(QWidget* window);
bool StartWindowManagerResize(QWidget* window, Qt::Edges edges);

// Where a point of a shown widget lies on the screen, as the X server has it. A window manager
// may move a window without telling the program (XWayland's after a move with the pointer), and
// then Qt's idea of the window's place, which mapToGlobal reads, is stale. mapToGlobal where
// there is no X server to ask.
QPoint ScreenPosition(const QWidget* widget, QPoint local);

// Sets a top-level window's opacity and sends it to the X server at once: Qt only queues the
// property change, which would otherwise wait for the next input event to go out, so a fade
// under a compositing manager would stand still until the pointer moves.
void SetShownWindowOpacity(QWidget* window, qreal opacity);

// Where a window of `frame` goes to lie inside `available`: moved up or left as far as needed,
// never beyond the area's top or left edge; unchanged where it fits.
QPoint PlacedInside(const QRect& frame, const QRect& available);

// Moves a shown top-level window by PlacedInside into the available area of the screen it is
// on. A window at the place it already has is left alone.
void KeepOnScreen(QWidget* window);

}  // namespace platform
