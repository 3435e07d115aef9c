#include "runtime/app_host.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/threads.h"
#include "platform/x11_display.h"
#include "runtime/program_icon.h"

namespace runtime {

namespace {

// The whole interface is Chinese, so the texts Qt draws itself (file dialogs, edit-box menus,
// the plain message box's button) are Chinese too, whatever the session's locale. Without the
// translation installed they stay English.
void LoadQtChineseTexts() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_zh_CN"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

void ChooseX11UnlessChosen() {
  // Window opacity and positions need X11; on a Wayland desktop this runs through XWayland.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
}

}  // namespace

Text WindowSystemProblem() {
  ChooseX11UnlessChosen();
  // Another platform chosen from outside (offscreen for a headless run) needs no display.
  if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("xcb"))) return {};
  return platform::X11DisplayProblem();
}

void StartApplication(int& argc, char** argv) {
  ChooseX11UnlessChosen();
  new QApplication(argc, argv);  // lives until the process ends
  QCoreApplication::setApplicationName(QStringLiteral("tamblix"));
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(ProgramIcon());
  LoadQtChineseTexts();
  platform::StartUiDispatcher();
}

}  // namespace runtime
