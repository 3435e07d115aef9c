#include "platform/window_system.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/xcb_library.h"

// Last: Xlib's macros (None, Bool, Status) would clash with Qt's names. Only its DefaultScreen
// macro is used, which reads the display structure: nothing of the library is called.
#include <X11/Xlib.h>

namespace platform {

bool HeadlessWindowSystem() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
  const QString name = QGuiApplication::platformName();
  return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

QSize LargestWindowSize() {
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
  return owner && owner->owner != XCB_WINDOW_NONE;
}

void SetShownWindowOpacity(QWidget* window, qreal opacity) {
  window->setWindowOpacity(opacity);
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  const XcbLibrary* xcb = x11 ? LoadXcbLibrary() : nullptr;
  if (xcb && x11->connection()) xcb->flush(x11->connection());
}

}  // namespace platform
