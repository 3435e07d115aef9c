#include "platform/window_system.h"

#include <QGuiApplication>
#include <QScreen>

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

}  // namespace platform
