// The toolkit's tests run on Qt's offscreen platform with the manual clock; the test thread is
// the UI thread.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "testing/manual_clock.h"
#include "platform/threads.h"

namespace {
// The offscreen platform has no window opacity; the toolkit keeps the value all the same.
QtMessageHandler g_default_handler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support setting window opacity")))
    return;
  g_default_handler(type, context, message);
}
}  // namespace

int main(int argc, char** argv) {
  g_default_handler = qInstallMessageHandler(QuietHandler);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::UseManualClock();
  QApplication app(argc, argv);
  platform::StartUiDispatcher();
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::fflush(nullptr);
  _exit(result);  // no static destruction with widgets still around
}
