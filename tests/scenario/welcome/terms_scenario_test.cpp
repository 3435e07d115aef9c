// The terms window: slide-in, the agree box and its panel, Next, minimise, close and the link.
#include <gtest/gtest.h>

#include <QWidget>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

#include "platform/site_address.h"
#include "testing/runtime_testing.h"
#include "welcome/fade_button.h"
#include "welcome_test_support.h"

using namespace welcome_test;
using scenario::Driver;

namespace {

TEST(TermsScenario, ControlsAreParkedThenSlideInToTheirPlaces) {
  scenario::RunScenario({}, [](Driver& d) {
    AdvanceTo(d, kHandOverMs);
    // At the hand-over the terms window has already set the fade step to 20 ms. Its panel starts
    // at height 0 and the window at 409.
    EXPECT_EQ(FadeStepInterval.load(), 20);
    EXPECT_EQ(d.Read(kPanel, Property::Height), 0);
    EXPECT_EQ(d.Read(kTermsWindow, Property::Height), 409);

    // Lefts of 标签3, 标签5, the two boxes, 标签1 and the link after n slide steps of 10 ms.
    const struct {
      // The number of 10 ms slide steps since the hand-over, and the expected lefts after them.
      int steps;
      int left, agree_text, link;
    } rows[] = {
        {0, 390, 414, 464},  {1, 389, 413, 463},  {15, 270, 294, 344},
        {16, 254, 278, 328}, {29, 46, 70, 120},   {30, 26, 50, 98},  // then their final places
    };
    // Step times are measured from the hand-over.
    const std::int64_t start = d.NowMs();
    for (const auto& row : rows) {
      AdvanceTo(d, start + 10 * row.steps);
      for (UnitRef unit : {kSiteLine, kNotice, kTickedBox, kUntickedBox}) {
        EXPECT_EQ(d.Read(unit, Property::Left), row.left) << unit.unit << " after " << row.steps;
      }
      EXPECT_EQ(d.Read(kAgreeText, Property::Left), row.agree_text) << "after " << row.steps;
      EXPECT_EQ(d.Read(kTermsLink, Property::Left), row.link) << "after " << row.steps;
    }
  });
}

TEST(TermsScenario, AgreeBoxOpensAndClosesTheNextPanel) {
  scenario::RunScenario({}, [](Driver& d) {
    AdvanceTo(d, kTermsSettledMs);
    struct Row {
      int ms;  // after the click
      int panel_height, panel_top, window_height;
    };
    const struct {
      const char* name;
      UnitRef box;
      bool ticked;
      // The expected panel and window geometry at times after the click.
      std::vector<Row> rows;
    } phases[] = {
        {"tick",
         kUntickedBox,
         true,
         {{15, 6, 309, 409}, {135, 90, 309, 409}, {150, 100, 309, 409},  // panel grows, 105 → 100
          {285, 100, 399, 499}, {300, 100, 409, 509}}},                  // window 514 → 509
        {"untick",
         kTickedBox,
         false,
         {{135, 100, 319, 419}, {150, 100, 304, 409},  // window 404 → 409, the top stays at 304
          {285, 10, 304, 409}, {300, 0, 304, 409}}},   // height -5 → 0
        {"second tick",
         kUntickedBox,
         true,
         {{150, 100, 304, 409}, {285, 100, 394, 499}, {300, 100, 409, 509}}},
    };
    for (const auto& phase : phases) {
      // Each phase clicks the box the previous phase left shown: the unticked box first, then the
      // ticked one, then the unticked one again.
      d.ClickUnit(phase.box);
      const std::int64_t clicked = d.NowMs();
      // The boxes swap visibility at the click, before any animation runs.
      EXPECT_EQ(d.IsShown(kTickedBox), phase.ticked) << phase.name;
      EXPECT_EQ(d.IsShown(kUntickedBox), !phase.ticked) << phase.name;
      for (const Row& row : phase.rows) {
        AdvanceTo(d, clicked + row.ms);
        EXPECT_EQ(d.Read(kPanel, Property::Height), row.panel_height) << phase.name << " +" << row.ms;
        EXPECT_EQ(d.Read(kPanel, Property::Top), row.panel_top) << phase.name << " +" << row.ms;
        EXPECT_EQ(d.Read(kTermsWindow, Property::Height), row.window_height)
            << phase.name << " +" << row.ms;
      }
      // Next is checked only once the phase's animation has ended.
      EXPECT_EQ(d.IsShown(kNext), phase.ticked) << phase.name;
    }
  });
}

TEST(TermsScenario, NextOpensTheMainWindowOnlyWithThePanelOpen) {
  scenario::RunScenario({}, [](Driver& d) {
    const std::filesystem::path marker(MarkerPath(d));
    AdvanceTo(d, kTermsSettledMs);
    // Where Next lies while the panel is closed, a click reaches nothing.
    d.ClickUnit(kNext);
    EXPECT_FALSE(d.IsLoaded(FormId::MainForm));

    d.ClickUnit(kUntickedBox);
    // The 400 ms wait is longer than the 300 ms the panel and window animations take in the table
    // above.
    d.Advance(400);
    d.ClickUnit(kTickedBox);
    d.Advance(400);
    d.ClickUnit(kNext);
    EXPECT_FALSE(d.IsLoaded(FormId::MainForm)) << "closed again by unticking";
    EXPECT_TRUE(d.IsLoaded(FormId::TermsForm));
    // With the terms window still open, its marker file remains.
    EXPECT_TRUE(std::filesystem::exists(marker));

    d.ClickUnit(kUntickedBox);
    d.Advance(400);
    d.ClickUnit(kNext);
    EXPECT_TRUE(d.IsLoaded(FormId::MainForm));
    // The main window's decoder message holds the load until it is answered; then the terms
    // window closes.
    if (d.MessageBox()) d.AnswerMessageBox();
    EXPECT_FALSE(d.IsLoaded(FormId::TermsForm));
    EXPECT_FALSE(std::filesystem::exists(marker)) << "deleted as the terms window closed";

    // The hand-over timer was stopped: the terms window does not come back.
    AdvanceTo(d, 2 * kHandOverMs + 1000);
    EXPECT_FALSE(d.IsLoaded(FormId::TermsForm));
    EXPECT_TRUE(d.IsLoaded(FormId::MainForm));
  });
}

TEST(TermsScenario, MinimizeOnlyMinimizes) {
  scenario::RunScenario({}, [](Driver& d) {
    AdvanceTo(d, kTermsSettledMs);
    EXPECT_EQ(d.Read(kTermsWindow, Property::WindowState), 0);
    d.ClickUnit(kMinimize);
    d.Advance(1000);
    // A window state of 2 is minimised. The height stays 409, the opacity stays at the full 255,
    // and no main window is opened.
    EXPECT_EQ(d.Read(kTermsWindow, Property::WindowState), 2);
    EXPECT_TRUE(d.IsLoaded(FormId::TermsForm));
    EXPECT_EQ(d.Read(kTermsWindow, Property::Height), 409);
    EXPECT_NEAR(d.Opacity(FormId::TermsForm), 255, 0.6);
    EXPECT_FALSE(d.IsLoaded(FormId::MainForm));
    EXPECT_TRUE(std::filesystem::exists(MarkerPath(d)));
  });
}

TEST(TermsScenario, LinkOpensTheTermsPageOncePerClick) {
  scenario::RunScenario({}, [](Driver& d) {
    AdvanceTo(d, kTermsSettledMs);
    const Text page = platform::SiteAddress() + "/col.jsp?id=439";
    d.ClickUnit(kTermsLink);
    // OpenedAddresses accumulates, so the second click appends a second copy of the page.
    EXPECT_EQ(d.OpenedAddresses(), std::vector<Text>{page});
    d.ClickUnit(kTermsLink);
    EXPECT_EQ(d.OpenedAddresses(), (std::vector<Text>{page, page}));
  });
}

// Prints what the parent checks: the marker's path, then the opacity at each fade step.
void CloseAndReport(Driver& driver, const std::function<void()>& close) {
  AdvanceTo(driver, kTermsSettledMs);
  const Text marker = MarkerPath(driver);
  // The line format is "marker <0|1> <path>", which TermsClose parses.
  std::printf("marker %d %s\n", std::filesystem::exists(marker) ? 1 : 0, marker.c_str());
  close();
  // 17 steps of 10 ms give the fade time to go from 255 down to 15 in steps of 15.
  for (int step = 1; step <= 17; ++step) {
    driver.Advance(10);
    std::printf("opacity %ld main %d\n", std::lround(driver.Opacity(FormId::TermsForm)),
                driver.IsLoaded(FormId::MainForm) ? 1 : 0);
  }
  // Output is flushed before the last advance, so the parent still receives it if the process ends
  // during that advance.
  std::fflush(stdout);
  driver.Advance(1000);  // the program ends during this
  std::printf("still running\n");
  std::fflush(stdout);
}

// The child's name must match a TermsClose parameter.
SCENARIO_CHILD(CloseButton) {
  CloseAndReport(driver, [&] { driver.ClickUnit(kClose); });
}

// The window manager's close (its close button, Alt+F4) reaches the window as a close event.
SCENARIO_CHILD(WindowManagerClose) {
  CloseAndReport(driver, [&] {
    driver.OnUi([] { runtime_testing::FormWidgetOf(FormId::TermsForm)->close(); });
  });
}

class TermsClose : public testing::TestWithParam<const char*> {};

// Its own close button and the window manager's close alike.
TEST_P(TermsClose, FadesOutThenEndsWithCleanUp) {
  const scenario::ChildResult child = scenario::RunChild(GetParam());
  EXPECT_TRUE(child.exited_normally) << child.output;
  EXPECT_EQ(child.exit_code, 0) << child.output;
  EXPECT_TRUE(child.cleanup_ran);

  std::istringstream lines(child.output);
  std::string word, marker;
  std::vector<long> opacities;
  int marker_before = 0;
  bool main_seen = false;
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    fields >> word;
    if (word == "marker") {
      fields >> marker_before;
      // get() skips the single space after the flag, so getline keeps the whole rest of the line
      // as the path, inner spaces included.
      fields.get();
      std::getline(fields, marker);
    } else if (word == "opacity") {
      long opacity = 0;
      int main = 0;
      // The middle word, "main", is read into word and discarded.
      fields >> opacity >> word >> main;
      opacities.push_back(opacity);
      main_seen = main_seen || main != 0;
    }
    // A "still running" line would mean the process outlived its close.
    EXPECT_NE(line, "still running");
  }
  std::vector<long> expected;
  // The expected values are 255, 240, and so on down to 15: 17 values, one per reported step.
  for (long a = 255; a >= 15; a -= 15) expected.push_back(a);
  EXPECT_EQ(opacities, expected);
  EXPECT_FALSE(main_seen);
  // This is an ASSERT, so an empty path is never checked for existence.
  ASSERT_FALSE(marker.empty()) << child.output;
  EXPECT_EQ(marker_before, 1);
  EXPECT_FALSE(std::filesystem::exists(marker)) << "the terms window's closing deleted it";
}

INSTANTIATE_TEST_SUITE_P(TermsScenario, TermsClose,
                         testing::Values("CloseButton", "WindowManagerClose"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // Each test is named after the child it runs.
                           return std::string(info.param);
                         });

}  // namespace
