// Properties by number on windows and units, and designer timers on the manual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include "runtime_test_support.h"

using namespace runtime_test;
using runtime::UnitKind;

namespace {

// The refs name the form and its units by form id and unit name; kWindow names the form itself.
constexpr FormId kForm = static_cast<FormId>(120);
constexpr UnitRef kWindow{kForm};
constexpr UnitRef kLabel{kForm, "标签1"};
constexpr UnitRef kPanel{kForm, "图片框1"};
constexpr UnitRef kGraphic{kForm, "图形按钮1"};
constexpr UnitRef kTimer{kForm, "时钟1"};

void OnTick() { Events().Add("tick"); }
// Stops its own timer on its first tick, as a hand-over does.
void OnceOnly() {
  Events().Add("once");
  // Writing an interval of 0 stops the timer, so this routine runs once and the interval then
  // reads 0.
  WriteProperty(kTimer, Property::Interval, 0);
}

// A static, so the bytes given to the layout and the bytes compared in TextsAndImages are one
// object.
const runtime::EmbeddedBytes& NormalImage() {
  static const runtime::EmbeddedBytes bytes = ImageBytes(16, 16, qRgb(0, 0, 255));
  return bytes;
}

// The graphic button's parent is the picture box, so the box's height decides whether the button
// can be seen. The label's font size of -16 is what gives a pixel size of 16, as TextsAndImages
// checks.
const runtime::FormLayout& Form(int interval, const char* tick_routine) {
  runtime::FormLayout form;
  form.name = "PropertyForm";
  form.x = 50;
  form.y = 50;
  form.width = 300;
  form.height = 200;
  form.title = "窗口";
  auto label = Unit(UnitKind::Label, "标签1", 10, 20, 100, 24);
  label.caption = "甲";
  label.font = {"微软雅黑", -16, 400};
  auto panel = Unit(UnitKind::PictureBox, "图片框1", 0, 100, 200, 100);
  panel.back_color = 0x000000;
  auto graphic = Unit(UnitKind::GraphicButton, "图形按钮1", 5, 5, 16, 16);
  graphic.parent = "图片框1";
  graphic.normal_image = NormalImage();
  form.units = {label, panel, graphic, Timer("时钟1", interval, tick_routine)};
  return KeepLayout(form);
}

class PropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRoutine("OnTick", &OnTick);
    RegisterRoutine("OnceOnly", &OnceOnly);
    Events().Clear();
  }
  void TearDown() override {
    CloseDesignerWindow(kForm);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // It registers the layout again with the given timer interval and routine before each load, so
  // one fixture covers every timer case.
  void Load(int interval = 30, const char* routine = "OnTick") {
    RegisterFormLayout(kForm, &Form(interval, routine));
    LoadDesignerWindow(kForm);
    ASSERT_TRUE(IsDesignerWindowLoaded(kForm));
  }
  static QWidget* Widget(UnitRef unit) { return runtime_testing::UnitWidgetOf(unit); }
};

struct NumberCase {
  const char* what;
  UnitRef unit;
  Property property;
  int value;
  // Checked on the widget after the write, so a case can read back one value while the widget
  // shows another.
  std::function<bool(QWidget*)> shows;  // what the widget shows afterwards
};

TEST_F(PropertiesTest, NumbersReadBackWhatWasWrittenAndTheWidgetFollows) {
  const NumberCase cases[] = {
      {"label left", kLabel, Property::Left, 33, [](QWidget* w) { return w->x() == 33; }},
      {"label top", kLabel, Property::Top, 44, [](QWidget* w) { return w->y() == 44; }},
      {"label height", kLabel, Property::Height, 30, [](QWidget* w) { return w->height() == 30; }},
      {"negative height shows nothing", kPanel, Property::Height, -5,
       [](QWidget* w) { return w->height() == 0; }},
      {"label hidden", kLabel, Property::Visible, 0, [](QWidget* w) { return w->isHidden(); }},
      {"window left", kWindow, Property::Left, 70, [](QWidget* w) { return w->x() == 70; }},
      {"window top", kWindow, Property::Top, 90, [](QWidget* w) { return w->y() == 90; }},
      {"window grows", kWindow, Property::Height, 300,
       [](QWidget* w) { return w->height() == 300; }},
      {"window minimised", kWindow, Property::WindowState, 2,
       [](QWidget* w) { return w->isMinimized(); }},
      {"window hidden", kWindow, Property::Visible, 0, [](QWidget* w) { return !w->isVisible(); }},
  };
  // Each case loads a new window and closes it, so one case's write never shows in the next.
  for (const NumberCase& c : cases) {
    Load();
    WriteProperty(c.unit, c.property, c.value);
    EXPECT_EQ(ReadProperty(c.unit, c.property), c.value) << c.what;
    EXPECT_TRUE(c.shows(Widget(c.unit))) << c.what;
    CloseDesignerWindow(kForm);
  }
}

TEST_F(PropertiesTest, ARelativeWriteStartsFromTheValueRead) {
  Load();
  // A panel shrinking past zero, step by step from what it reads, as the terms panel does.
  WriteProperty(kPanel, Property::Height, 10);
  for (int step = 1; step <= 3; ++step) {
    WriteProperty(kPanel, Property::Height, ReadProperty(kPanel, Property::Height) - 5);
  }
  EXPECT_EQ(ReadProperty(kPanel, Property::Height), -5);
  // The graphic button is a child of the panel, so a panel with no height hides it without
  // changing the button's own visibility.
  EXPECT_TRUE(Widget(kGraphic)->visibleRegion().isEmpty())
      << "a unit in a closed panel is not seen";
  WriteProperty(kPanel, Property::Height, 100);
  EXPECT_FALSE(Widget(kGraphic)->visibleRegion().isEmpty());
}

TEST_F(PropertiesTest, TextsAndImages) {
  Load();
  EXPECT_EQ(ReadTextProperty(kLabel, Property::Caption), "甲");
  EXPECT_EQ(ReadTextProperty(kWindow, Property::Caption), "窗口");
  EXPECT_EQ(ReadTextProperty(kLabel, Property::Font), "微软雅黑");

  // Text with an ampersand and tags must come back and be shown exactly as written.
  WriteTextProperty(kLabel, Property::Caption, "乙 & <b>丙</b>");
  WriteTextProperty(kWindow, Property::Caption, "标题");
  WriteTextProperty(kLabel, Property::Font, "Setup");
  EXPECT_EQ(ReadTextProperty(kLabel, Property::Caption), "乙 & <b>丙</b>");
  auto* label = static_cast<QLabel*>(Widget(kLabel));
  EXPECT_EQ(label->text(), QStringLiteral("乙 & <b>丙</b>"));
  EXPECT_EQ(label->textFormat(), Qt::PlainText) << "captions are never markup";
  EXPECT_EQ(Widget(kWindow)->windowTitle(), QStringLiteral("标题"));
  EXPECT_EQ(ReadTextProperty(kLabel, Property::Font), "Setup");
  EXPECT_EQ(label->font().families().value(0), QStringLiteral("Setup"));
  // Writing the font property replaces only the family; the pixel size of 16 from the layout
  // stays.
  EXPECT_EQ(label->font().pixelSize(), 16) << "only the face changes";

  EXPECT_EQ(ReadBytesProperty(kGraphic, Property::NormalImage), ToBytes(NormalImage()));
  // No pressed image is set in the layout, so it reads empty.
  EXPECT_TRUE(ReadBytesProperty(kGraphic, Property::PressedImage).empty());
}

struct TimerCase {
  const char* what;
  int design_interval;
  const char* routine;
  // Times are in ms after the load; write_at -1 means the case makes no write.
  int write_at;  // ms after loading; -1: no write
  UnitRef target;
  Property property;
  int value;
  // Each case advances 200 ms in all, so a tick due after 200 is not listed.
  std::vector<int> ticks;  // ms after loading, over 200 ms
  int interval_after;
};

TEST_F(PropertiesTest, TimersTickAtTheirIntervalOnTheProgramClock) {
  // With a write of 50 at 70 ms, the ticks are 30, 60, 120 and 170, and the next one at 220 falls
  // outside the run. Rewriting 30 at 45 gives 75, 105 and onward instead of 60 and 90.
  const TimerCase cases[] = {
      {"design interval",
       30,
       "OnTick",
       -1,
       kTimer,
       Property::Interval,
       0,
       {30, 60, 90, 120, 150, 180},
       30},
      {"a write restarts the period from now",
       30,
       "OnTick",
       70,
       kTimer,
       Property::Interval,
       50,
       {30, 60, 120, 170},
       50},
      {"the same interval written again restarts too",
       30,
       "OnTick",
       45,
       kTimer,
       Property::Interval,
       30,
       {30, 75, 105, 135, 165, 195},
       30},
      {"0 stops it", 30, "OnTick", 45, kTimer, Property::Interval, 0, {30}, 0},
      {"stopped at design, started later",
       0,
       "OnTick",
       20,
       kTimer,
       Property::Interval,
       100,
       {120},
       100},
      {"a routine that stops its own timer",
       40,
       "OnceOnly",
       -1,
       kTimer,
       Property::Interval,
       0,
       {40},
       0},
  };
  for (const TimerCase& c : cases) {
    Events().Clear();
    Load(c.design_interval, c.routine);
    const std::int64_t start = NowMs();
    RunOffUi([&] {
      if (c.write_at >= 0) {
        Clock().Advance(c.write_at);
        WriteProperty(c.target, c.property, c.value);
      }
      // The advance before the write and this one always add up to 200 ms after the load.
      Clock().Advance(200 - std::max(c.write_at, 0));
    });
    std::vector<int> ticks;
    // Each line starts with its ms stamp; stoi reads only that leading number, so "tick" and
    // "once" lines both count.
    for (const std::string& line : Events().Lines())
      ticks.push_back(std::stoi(line) - static_cast<int>(start));
    EXPECT_EQ(ticks, c.ticks) << c.what;
    EXPECT_EQ(ReadProperty(kTimer, Property::Interval), c.interval_after) << c.what;
    CloseDesignerWindow(kForm);
  }
}

// A hidden window's timers go on at a common half-second beat (one tick a beat), so hidden
// windows wake the process twice a second at most; shown again, a timer keeps its own period.
TEST_F(PropertiesTest, HiddenWindowTimersGoOnAtTheHalfSecondBeat) {
  Load(30);
  // Returns the stamps logged so far and clears the log, so each phase below sees only its own
  // ticks.
  const auto tick_times = [] {
    std::vector<int> times;
    for (const std::string& line : Events().Lines()) times.push_back(std::stoi(line));
    Events().Clear();
    return times;
  };
  std::vector<int> hidden, shown;
  int shown_at = 0;
  RunOffUi([&] {
    Clock().Advance(10);
    WriteProperty(kWindow, Property::Visible, 0);
    // At +30 only the tick armed before the hide has fired.
    Clock().Advance(20);  // the tick armed while shown comes on time
    EXPECT_EQ(tick_times().size(), 1u);
    // The 1600 ms spans at least three half-second beats, so the hidden-phase checks below have
    // three ticks or more.
    Clock().Advance(1600);
    hidden = tick_times();
    WriteProperty(kWindow, Property::Visible, 1);
    Clock().Advance(500);  // the tick armed while hidden, on its beat
    // This drops the one tick still armed from the hidden phase, due at its beat, so `shown` holds
    // only ticks at the timer's own period.
    tick_times();
    shown_at = static_cast<int>(NowMs());
    Clock().Advance(120);
    shown = tick_times();
  });
  ASSERT_GE(hidden.size(), 3u);
  for (std::size_t i = 0; i < hidden.size(); ++i) {
    // The stamps are absolute clock times, so each hidden tick falls on a multiple of 500 ms and
    // consecutive ticks are 500 ms apart.
    EXPECT_EQ(hidden[i] % 500, 0) << "tick " << i << " at " << hidden[i];
    if (i > 0) {
      EXPECT_EQ(hidden[i] - hidden[i - 1], 500) << "tick " << i;
    }
  }
  // 120 ms at a 30 ms period gives four ticks, the first within one period of `shown_at`.
  ASSERT_EQ(shown.size(), 4u);
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i] - shown[i - 1], 30);
  EXPECT_LE(shown[0] - shown_at, 30);
}

}  // namespace
