#include "platform/window_system.h"

#include <QGuiApplication>

namespace platform {

bool HeadlessWindowSystem() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
  const QString name = QGuiApplication::platformName();
  return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

}  // namespace platform
