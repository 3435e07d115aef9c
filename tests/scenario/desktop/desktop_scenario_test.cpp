// What task bars, window switchers and screens of any size see of the program's windows: their
// titles, their icon, and where they lie.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <vector>

#include "scenario/main_window/main_window_test_support.h"
#include "scenario/welcome/welcome_test_support.h"
#include "testing/runtime_testing.h"

using scenario::Driver;
using welcome_test::AdvanceTo;

namespace {

struct Titled {
  std::int64_t at_ms;  // after the start
  FormId form;
  const char* title;
};

// Each window is titled as it is drawn, and shows the program's icon.
void ExpectTitlesAndIcon(Driver& d, const std::vector<Titled>& rows) {
  for (const Titled& row : rows) {
    AdvanceTo(d, row.at_ms);
    ASSERT_TRUE(d.IsLoaded(row.form)) << row.title;
    EXPECT_EQ(d.Caption(UnitRef{row.form}), row.title);
    bool icon = false;
    d.OnUi([&] {
      icon = !runtime_testing::FormWidgetOf(row.form)->windowIcon().pixmap(48, 48).isNull();
    });
    EXPECT_TRUE(icon) << row.title;
  }
}

TEST(DesktopWindows, WelcomeWindowsTitledAsDrawn) {
  scenario::RunScenario({}, [](Driver& d) {
    ExpectTitlesAndIcon(
        d, {{1000, FormId::StartForm, "Tamblix智能编曲客户端"},
            {welcome_test::kTermsSettledMs, FormId::TermsForm, "Tamblix智能编曲V5.1Halvenor版"}});
  });
}

TEST(DesktopWindows, MainWindowAndMessageBoxTitledAsDrawn) {
  scenario::RunScenario(main_window_test::MainWindowOptions(), [](Driver& d) {
    // The main window opens with the decoder check's message.
    ExpectTitlesAndIcon(d, {{0, FormId::MainForm, main_window_test::kWindowTitle},
                            {0, FormId::MessageBoxForm, main_window_test::kMessageTitle}});
    // Answered, so the scenario ends outside the box's modal loop, with its threads joined.
    main_window_test::Answer(d);
  });
}

// The windows are laid out at (50, 50). ctest runs this on the default offscreen screen, where
// they fit and stay there, and on one of 640 x 512 (a 1280 x 1024 screen at twice the scale),
// where each is moved up or left as far as it must be to lie on the screen.
TEST(DesktopWindows, LieOnTheScreenWithTheNextPanelOpen) {
  scenario::RunScenario({}, [](Driver& d) {
    AdvanceTo(d, welcome_test::kTermsSettledMs);
    d.ClickUnit(welcome_test::kUntickedBox);
    d.Advance(400);  // the panel has slid out
    QRect available, terms;
    d.OnUi([&] {
      QWidget* window = runtime_testing::FormWidgetOf(FormId::TermsForm);
      available = window->screen()->availableGeometry();
      terms = window->frameGeometry();
    });
    const bool small = available.height() < 50 + 509;
    if (small) {
      ASSERT_EQ(available, QRect(0, 0, 640, 512)) << "the small screen of the test";
      // Moved up: while the panel slides out the window is for a moment taller than it ends.
      EXPECT_TRUE(available.contains(terms)) << terms.y();
      EXPECT_EQ(terms.size(), QSize(388, 509));
      EXPECT_EQ(terms.x(), 50);
    } else {
      EXPECT_EQ(terms, QRect(50, 50, 388, 509));
    }

    d.ClickUnit(welcome_test::kNext);  // reachable on the screen
    d.Settle();
    ASSERT_TRUE(d.IsLoaded(FormId::MainForm));
    QRect main;
    d.OnUi([&] { main = runtime_testing::FormWidgetOf(FormId::MainForm)->frameGeometry(); });
    // On the small screen no wider than the screen (a window is never larger than its screen)
    // and moved up.
    EXPECT_EQ(main, small ? QRect(0, 512 - 480, 640, 480) : QRect(50, 50, 720, 480));
    // The decoder message holds the load; answered, the scenario ends outside its modal loop.
    main_window_test::Answer(d);
  });
}

}  // namespace
