#include "runtime/app_host.h"

#include <QApplication>

#include "platform/threads.h"

namespace runtime {

void StartApplication(int& argc, char** argv) {
  // Window opacity and positions need X11; on a Wayland desktop this runs through XWayland.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  new QApplication(argc, argv);  // lives until the process ends
  QCoreApplication::setApplicationName(QStringLiteral("tamblix"));
  QApplication::setQuitOnLastWindowClosed(false);
  platform::StartUiDispatcher();
}

}  // namespace runtime
