// The splash window: its captions, spinner, fades, hand-over, close and marker file.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "testing/runtime_testing.h"
#include "welcome/fade_button.h"
#include "welcome_test_support.h"

using namespace welcome_test;
using scenario::Driver;

namespace {

const QRect kSpinnerRect(65, 85, 37, 32);

TEST(SplashScenario, InitDotsCycleThroughFourPhases) {
  scenario::RunScenario({}, [](Driver& d) {
    const struct {
      std::int64_t ms;
      const char* caption;
    } rows[] = {
        {0, "NQ-Z内核正在初始化"},    {499, "NQ-Z内核正在初始化"},
        {500, "NQ-Z内核正在初始化."},  {1000, "NQ-Z内核正在初始化.."},
        {1500, "NQ-Z内核正在初始化..."}, {2000, "NQ-Z内核正在初始化"},
        {2500, "NQ-Z内核正在初始化."},  {8500, "NQ-Z内核正在初始化."},  // hidden, still ticking
    };
    for (const auto& row : rows) {
      AdvanceTo(d, row.ms);
      EXPECT_EQ(d.Caption(kInitCaption), row.caption) << "at " << row.ms << " ms";
    }
  });
}

TEST(SplashScenario, SpinnerShows121FramesThenPausesBlank) {
  scenario::RunScenario({}, [](Driver& d) {
    // Two cycles: each shows U+E052..U+E0CA one tick each, then a blank 250 ms pause; the
    // second starts 122 ticks + 250 ms + one tick after the first.
    for (std::int64_t cycle_start : {std::int64_t{0}, std::int64_t{122 * 30 + 250}}) {
      for (int k = 1; k <= 121; ++k) {
        AdvanceTo(d, cycle_start + 30 * k);
        ASSERT_EQ(d.Caption(kSpinner), Utf8(static_cast<char16_t>(0xE052 + k - 1)))
            << "tick " << k << " of the cycle from " << cycle_start << " ms";
      }
      for (std::int64_t pause_ms : {0, 100, 249, 279}) {
        AdvanceTo(d, cycle_start + 122 * 30 + pause_ms);
        ASSERT_EQ(d.Caption(kSpinner), " ") << pause_ms << " ms into the pause";
      }
    }
    // By the end of the second pause the window is hidden (from about 7650 ms): its timers
    // go on at the half-second beat, so the third cycle starts at 8000 ms.
    AdvanceTo(d, 7999);
    EXPECT_EQ(d.Caption(kSpinner), " ");
    AdvanceTo(d, 8000);
    EXPECT_EQ(d.Caption(kSpinner), Utf8(0xE052));
    AdvanceTo(d, 8500);
    EXPECT_EQ(d.Caption(kSpinner), Utf8(0xE053));
  });
}

TEST(SplashScenario, SpinnerFramesDrawAsDistinctGlyphs) {
  scenario::RunScenario({}, [](Driver& d) {
    // Frames from around the cycle, then the blank pause.
    std::vector<QImage> frames;
    for (int k : {1, 2, 20, 41, 60, 83, 100, 121}) {
      AdvanceTo(d, 30 * k);
      frames.push_back(d.Grab(FormId::StartForm).copy(kSpinnerRect));
    }
    AdvanceTo(d, 122 * 30 + 100);
    const QImage blank = d.Grab(FormId::StartForm).copy(kSpinnerRect);

    const QRgb background = blank.pixel(0, 0);
    for (int y = 0; y < blank.height(); ++y) {
      for (int x = 0; x < blank.width(); ++x) {
        ASSERT_EQ(blank.pixel(x, y), background) << "the pause shows no glyph";
      }
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_NE(frames[i], blank) << "frame " << i << " draws something";
      for (std::size_t j = i + 1; j < frames.size(); ++j) {
        EXPECT_NE(frames[i], frames[j]) << "frames " << i << " and " << j << " differ";
      }
    }
  });
}

TEST(SplashScenario, FadesInTo220AndOutToHidden) {
  scenario::RunScenario({}, [](Driver& d) {
    const struct {
      std::int64_t ms;
      double opacity;
    } rows[] = {
        {10, 0},   {70, 90},  {150, 220},  {3000, 220},  // fade-in: never fully opaque
        {7510, 220}, {7570, 130}, {7640, 25},             // fade-out after the hand-over
    };
    for (const auto& row : rows) {
      AdvanceTo(d, row.ms);
      EXPECT_NEAR(d.Opacity(FormId::StartForm), row.opacity, 0.6) << "at " << row.ms << " ms";
    }
    EXPECT_TRUE(d.IsShown(UnitRef{FormId::StartForm}));
    AdvanceTo(d, 7650);
    EXPECT_NEAR(d.Opacity(FormId::StartForm), 0, 0.6);
    EXPECT_FALSE(d.IsShown(UnitRef{FormId::StartForm}));
    EXPECT_TRUE(d.IsLoaded(FormId::StartForm)) << "hidden, not closed";
  });
}

TEST(SplashScenario, HandsOverOnceAndClosesAfterTwentySeconds) {
  scenario::RunScenario({}, [](Driver& d) {
    AdvanceTo(d, kHandOverMs - 1);
    EXPECT_FALSE(d.IsLoaded(FormId::TermsForm));
    EXPECT_EQ(d.Read(kHandOverTimer, Property::Interval), 7500);

    AdvanceTo(d, kHandOverMs);
    EXPECT_TRUE(d.IsLoaded(FormId::TermsForm));
    EXPECT_TRUE(d.IsShown(kTermsWindow));
    EXPECT_EQ(d.Read(kHandOverTimer, Property::Interval), 0) << "the hand-over happens once";

    AdvanceTo(d, 19999);
    EXPECT_TRUE(d.IsLoaded(FormId::StartForm));
    AdvanceTo(d, 20000);
    EXPECT_FALSE(d.IsLoaded(FormId::StartForm));

    // The program goes on with the terms window, whose buttons were wrapped once.
    AdvanceTo(d, 30000);
    EXPECT_TRUE(d.IsLoaded(FormId::TermsForm));
    EXPECT_TRUE(d.IsShown(kTermsWindow));
    EXPECT_EQ(FadeButtons.Size(), 5u);
  });
}

TEST(SplashScenario, MarkerFileReplacedAtStartAndDeletedWithTheTermsWindow) {
  scenario::RunScenario({.start = scenario::Start::Nothing}, [](Driver& d) {
    const std::filesystem::path marker(MarkerPath(d));
    std::ofstream(marker) << "left over from an earlier run";
    ASSERT_GT(std::filesystem::file_size(marker), 0u);

    d.OnUi([] { LoadStartWindow(FormId::StartForm); });
    d.Settle();
    ASSERT_TRUE(std::filesystem::exists(marker));
    EXPECT_EQ(std::filesystem::file_size(marker), 0u) << "replaced by an empty file";

    AdvanceTo(d, kTermsSettledMs);
    EXPECT_TRUE(std::filesystem::exists(marker)) << "kept while the terms window is open";
    d.OnUi([] { CloseDesignerWindow(FormId::TermsForm); });
    d.Settle();
    EXPECT_FALSE(std::filesystem::exists(marker));
  });
}

// The window manager closes the splash window before the hand-over (its close button, Alt+F4):
// the program ends with code 0, its clean-up run and its marker gone.
SCENARIO_CHILD(SplashClosedByTheWindowManager) {
  AdvanceTo(driver, 1000);
  std::printf("marker %d %s\n", std::filesystem::exists(MarkerPath(driver)) ? 1 : 0,
              MarkerPath(driver).c_str());
  std::fflush(stdout);
  driver.OnUi([] { runtime_testing::FormWidgetOf(FormId::StartForm)->close(); });
  driver.Advance(1000);
  std::printf("still running\n");
  std::fflush(stdout);
}

TEST(SplashScenario, WindowManagerCloseEndsTheProgramWithoutItsMarker) {
  const scenario::ChildResult child = scenario::RunChild("SplashClosedByTheWindowManager");
  EXPECT_TRUE(child.exited_normally) << child.output;
  EXPECT_EQ(child.exit_code, 0) << child.output;
  EXPECT_TRUE(child.cleanup_ran);
  const auto at = child.output.find("marker 1 ");
  ASSERT_NE(at, std::string::npos) << child.output;
  const std::string marker =
      child.output.substr(at + 9, child.output.find('\n', at) - (at + 9));
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_EQ(child.output.find("still running"), std::string::npos);
}

}  // namespace
