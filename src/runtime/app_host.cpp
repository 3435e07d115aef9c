#include "runtime/app_host.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/shell.h"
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

// The platform QT_QPA_PLATFORM names (its first choice, without options). X11 itself and the
// headless platforms a test or a headless run chooses are kept; anything else, such as the
// wayland a Wayland session exports, gives way to X11 through XWayland: window opacity and
// positions need it.
QByteArray PlatformFromEnvironment() {
  return qgetenv("QT_QPA_PLATFORM").split(';').first().split(':').first();
}

bool Headless(const QByteArray& platform) {
  return platform == "offscreen" || platform == "minimal";
}

// Qt's command line with "-platform xcb" added: X11 is chosen for this process alone, so the
// programs it starts (the web browser, the companions) see the user's own QT_QPA_PLATFORM.
// Qt keeps the arguments for the life of the application object, which is the process's.
void ChooseX11ForThisProcess(int& argc, char**& argv) {
  static char option[] = "-platform";
  static char x11[] = "xcb";
  static std::vector<char*> arguments;
  arguments.assign(argv, argv + argc);
  arguments.insert(arguments.end(), {option, x11, nullptr});
  argc = static_cast<int>(arguments.size()) - 1;
  argv = arguments.data();
}

void ReportStartProblem(const Text& problem) {
  std::fprintf(stderr, "tamblix: %s\n", problem.c_str());
}

// Watches Qt while the application object connects to the X server. Qt reports a failed
// connection as a warning, then as a fatal error that aborts (exit code 134); that failure ends
// the process with the check's one line and exit code 1 instead. Other messages pass on.
class X11ConnectionWatch {
 public:
  X11ConnectionWatch() { previous_ = qInstallMessageHandler(&Handle); }
  ~X11ConnectionWatch() { qInstallMessageHandler(previous_); }
  X11ConnectionWatch(const X11ConnectionWatch&) = delete;
  X11ConnectionWatch& operator=(const X11ConnectionWatch&) = delete;

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QLatin1String category(context.category ? context.category : "");
    if (category == QLatin1String("qt.qpa.xcb") &&
        message.startsWith(QLatin1String("could not connect to display"))) {
      failed_ = true;
    }
    if (failed_ && type == QtFatalMsg) {
      ReportStartProblem(platform::X11DisplayUnreachable());
      platform::EndProcessNow(1);
    }
    // Qt's own account of the failure (which plugin it could not start) is left out.
    if (failed_ && category.startsWith(QLatin1String("qt.qpa"))) return;
    if (previous_) previous_(type, context, message);
  }

  static inline QtMessageHandler previous_ = nullptr;
  static inline bool failed_ = false;
};

}  // namespace

bool StartApplication(int& argc, char** argv) {
  const QByteArray platform = PlatformFromEnvironment();
  std::optional<platform::X11DisplayCheck> display;
  std::optional<X11ConnectionWatch> watch;
  if (!Headless(platform)) {
    display.emplace();
    if (!display->problem().empty()) {
      ReportStartProblem(display->problem());
      return false;
    }
    if (platform != "xcb") ChooseX11ForThisProcess(argc, argv);
    watch.emplace();
  }
  new QApplication(argc, argv);  // lives until the process ends
  watch.reset();
  display.reset();  // the application holds its own connection now
  QCoreApplication::setApplicationName(QStringLiteral("tamblix"));
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(ProgramIcon());
  LoadQtChineseTexts();
  platform::StartUiDispatcher();
  return true;
}

}  // namespace runtime
