// The ways the main window ends the program: its destruction (close button, or the decoder
// check closing it) and the exit menu item end the process at once with 0, without clean-up.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "main_window_test_support.h"
#include "testing/runtime_testing.h"

using namespace main_window_test;

namespace {

// A child that is still running after its last step did not end where it should have.
[[noreturn]] void FailChild(const char* why) {
  std::fprintf(stderr, "child failure: %s\n", why);
  std::fflush(stderr);
  std::_Exit(7);
}

// The fade-out runs after `close`, and the window's end ends the process.
[[noreturn]] void FadeOutThenEnd(scenario::Driver& driver, const std::function<void()>& close) {
  Answer(driver);
  close();
  driver.Advance(50);
  ExpectNoMessage(driver);
  if (!driver.IsLoaded(FormId::MainForm)) FailChild("the window went without its fade-out");
  if (!(MainWindowView(driver).opacity < 1.0)) FailChild("the window does not fade out");
  driver.Advance(2000);
  FailChild("the process outlived the main window");
}

SCENARIO_CHILD(CloseButtonEndsTheProcess) {
  FadeOutThenEnd(driver, [&] { driver.ClickTitleButton(MainKitWindow->GetId(), KitTitleClose); });
}

// The window manager's close (Alt+F4, a task bar) takes the close button's path. QWindow::close
// delivers the close event as the window system does.
SCENARIO_CHILD(WindowManagerCloseEndsTheProcess) {
  FadeOutThenEnd(driver, [&] {
    driver.OnUi([] { runtime_testing::FormWidgetOf(FormId::MainForm)->windowHandle()->close(); });
  });
}

SCENARIO_CHILD(ExitItemEndsTheProcess) {
  Answer(driver);
  driver.ClickTitleButton(MainKitWindow->GetId(), KitTitleMenu);
  if (!PopupOpen(driver)) FailChild("the main menu did not open");
  driver.ClickPopupItem(8);
  SettleAfterModal(driver);
  driver.Advance(100);
  FailChild("退出 did not end the process");
}

// No message for three seconds, then the fatal one; closing it closes the window.
SCENARIO_CHILD(MissingDecoderEndsTheProcess) {
  if (driver.MessageBox()) FailChild("a message before the pause");
  driver.Advance(2999);
  if (driver.MessageBox()) FailChild("the fatal message came early");
  driver.Advance(1);
  const auto box = driver.MessageBox();
  if (!box) FailChild("no fatal message");
  if (box->text != "致命错误\r\n检测到未安装音源解码器，请安装后再试！Velquor网！ - " + Domain()) {
    FailChild("not the fatal message");
  }
  if (box->title != kMessageTitle) FailChild("not the main window's title");
  if (!driver.IsLoaded(FormId::MainForm)) FailChild("the window closed before the message");
  driver.AnswerMessageBox();
  SettleAfterModal(driver);
  driver.Advance(2000);
  FailChild("the process outlived the fatal message");
}

TEST(MainWindowExit, EveryEndOfTheMainWindowExitsZeroWithoutCleanUp) {
  scenario::Options without_decoder = MainWindowOptions();
  without_decoder.decoder_present = false;
  const struct {
    const char* child;
    scenario::Options options;
  } rows[] = {
      {"CloseButtonEndsTheProcess", MainWindowOptions()},
      {"WindowManagerCloseEndsTheProcess", MainWindowOptions()},
      {"ExitItemEndsTheProcess", MainWindowOptions()},
      {"MissingDecoderEndsTheProcess", without_decoder},
  };
  for (const auto& row : rows) {
    const scenario::ChildResult result = scenario::RunChild(row.child, row.options);
    EXPECT_TRUE(result.exited_normally) << row.child << "\n" << result.output;
    EXPECT_EQ(result.exit_code, 0) << row.child << "\n" << result.output;
    EXPECT_FALSE(result.cleanup_ran) << row.child;
  }
}

TEST(MainWindowExit, OnlyTheMainWindowsOwnDestructionEndsTheProcess) {
  RunMainWindow([](Driver& d) {
    int other_destroyed = -1;
    int main_moved = -1;
    d.OnUi([&] {
      other_destroyed =
          OnMainWindowMessage(DesignerWindowHandle(kStyleState), KitMessageDestroy, 0, 0, nullptr);
      main_moved = OnMainWindowMessage(MainKitWindow->GetHandle(), 0x200, 0, 0, nullptr);
    });
    EXPECT_EQ(other_destroyed, 0);
    EXPECT_EQ(main_moved, 0);
    EXPECT_TRUE(d.IsLoaded(FormId::MainForm));
  });
}

}  // namespace
