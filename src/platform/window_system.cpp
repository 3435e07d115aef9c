#include "platform/window_system.h"

#include <QGuiApplication>
#include <string>

// Last: Xlib's macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xlib.h>

namespace platform {

bool HeadlessWindowSystem() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
  const QString name = QGuiApplication::platformName();
  return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

bool TranslucentWindowsShown() {
  if (HeadlessWindowSystem()) return false;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return true;  // not X11: the desktop composites its windows itself
  Display* display = x11->display();
  if (!display) return false;
  // A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
  const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
  const Atom atom = XInternAtom(display, selection.c_str(), False);
  return atom != None && XGetSelectionOwner(display, atom) != None;
}

}  // namespace platform
