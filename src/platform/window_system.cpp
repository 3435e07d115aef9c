/*
 * Answers questions about the desktop beneath Qt and places windows within it. On X11 it goes past
 * Qt to the X server through an xcb library loaded at run time, for facts Qt holds no current copy
 * of: whether a compositing manager runs and where a window really lies. Each function falls back
 * to Qt's own answer, or to false, when there is no GUI application, X11 connection or xcb
 * library. KeepOnScreen corrects a frame's place by ScreenPosition, then clamps it to the
 * available area with PlacedInside.
 */
#include "platform/window_system.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/xcb_library.h"

// Last: Xlib's macros (None, Bool, Status) would clash with Qt's names. Only its DefaultScreen
// macro is used, which reads the display structure: nothing of the library is called.
#include <X11/Xlib.h>

namespace platform {

// Having no QGuiApplication at all, as under a plain QCoreApplication, also counts as headless.
bool HeadlessWindowSystem() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
  const QString name = QGuiApplication::platformName();
  return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

QSize LargestWindowSize() {
  // Used when there are no screens or only empty geometries, since largest then stays an empty
  // QSize.
  static constexpr QSize kWithoutScreens(8192, 8192);
  QSize largest;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    for (const QScreen* screen : QGuiApplication::screens()) {
      largest = largest.expandedTo(screen->geometry().size());
    }
  }
  return largest.isEmpty() ? kWithoutScreens : largest;
}

bool TranslucentWindowsShown() {
  if (HeadlessWindowSystem()) return false;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return true;  // not X11: the desktop composites its windows itself
  Display* display = x11->display();
  xcb_connection_t* connection = x11->connection();
  const XcbLibrary* xcb = LoadXcbLibrary();
  // On X11 but without a display, a connection or the xcb library, the server cannot be asked, and
  // the answer is no.
  if (!display || !connection || !xcb) return false;
  // A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
  const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb->intern_atom_reply(connection,
                             xcb->intern_atom(connection, 1, static_cast<uint16_t>(selection.size()),
                                              selection.c_str()),
                             nullptr),
      &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return false;
  const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
      xcb->get_selection_owner_reply(connection, xcb->get_selection_owner(connection, atom->atom),
                                     nullptr),
      &std::free);
  // A missing reply counts as no owner.
  return owner && owner->owner != XCB_WINDOW_NONE;
}

bool StartWindowManagerMove(QWidget* window) {
  // The request goes through QWindow, so a widget with no native window gives false.
  if (HeadlessWindowSystem() || !window || !window->windowHandle()) return false;
  return window->windowHandle()->startSystemMove();
}

bool StartWindowManagerResize(QWidget* window, Qt::Edges edges) {
  if (HeadlessWindowSystem() || !window || !window->windowHandle()) return false;
  return window->windowHandle()->startSystemResize(edges);
}

void SetShownWindowOpacity(QWidget* window, qreal opacity) {
  // Qt is told first; then, on X11 only, the connection is flushed so the queued property change
  // goes out now.
  window->setWindowOpacity(opacity);
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  const XcbLibrary* xcb = x11 ? LoadXcbLibrary() : nullptr;
  if (xcb && x11->connection()) xcb->flush(x11->connection());
}

// right() + 1 and bottom() + 1 because QRect's right and bottom edges are inclusive. With the area
// 0..1919 and a frame at x 1800 of width 300, min(1800, 1620) gives 1620. A frame wider than the
// area lands on the left edge, because max is applied last.
QPoint PlacedInside(const QRect& frame, const QRect& available) {
  const int x =
      std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
  const int y =
      std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
  return {x, y};
}

QPoint ScreenPosition(const QWidget* widget, QPoint local) {
  const QPoint believed = widget->mapToGlobal(local);
  const QWidget* window = widget->window();
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  const XcbLibrary* xcb = x11 ? LoadXcbLibrary() : nullptr;
  // Qt's answer is returned unchanged when the window is not shown or any X request fails.
  if (!xcb || !x11->connection() || !window->isVisible() || !window->windowHandle())
    return believed;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window->winId());
  const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
      xcb->get_geometry_reply(connection, xcb->get_geometry(connection, id), nullptr), &std::free);
  if (!geometry) return believed;
  // Translating the window's 0,0 to the root window gives the server's place for the top-left of
  // the client area.
  const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
      xcb->translate_coordinates_reply(
          connection, xcb->translate_coordinates(connection, id, geometry->root, 0, 0), nullptr),
      &std::free);
  if (!origin) return believed;
  // The X server counts device pixels; the window's own top-left moves the point by as much.
  const QPointF real = QPointF(origin->dst_x, origin->dst_y) / window->devicePixelRatioF();
  // At a ratio of 2, a server origin of 400,200 becomes 200,100; if Qt believes the window is at
  // 180,100, the point is shifted by 20,0.
  return believed + (real.toPoint() - window->mapToGlobal(QPoint(0, 0)));
}

void KeepOnScreen(QWidget* window) {
  if (!window || !window->isWindow() || !window->isVisible()) return;
  const QScreen* screen = window->screen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  // The frame's offset from the client area goes through ScreenPosition, so the frame's top-left
  // comes out in the server's coordinates.
  frame.moveTopLeft(ScreenPosition(window, frame.topLeft() - window->geometry().topLeft()));
  const QPoint placed = PlacedInside(frame, screen->availableGeometry());
  // For a top-level window, move takes the frame's position, so the clamped frame point is passed
  // as is.
  if (placed != frame.topLeft()) window->move(placed);
}

}  // namespace platform
