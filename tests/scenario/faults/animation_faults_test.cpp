// Clicks that land while an animation runs: every kind of control of the main window while the
// window still unrolls, and the terms window's fading buttons in the middle of their fades.
// Each click acts once, at once, and what it asked for still stands when the animation is over.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>

#include "faults_test_support.h"
#include "scenario/welcome/welcome_test_support.h"
#include "welcome/fade_button.h"

using namespace faults_test;

namespace {

// The main window's roll has not reached the bottom: the last row of the window is not drawn.
bool StillUnrolling(Driver& d) {
  // A null grab counts as "not unrolling", so the assertion at the start of each case fails
  // instead of passing on an empty image. The check samples one row 8 pixels above the bottom,
  // every 40 pixels from x = 20 up to width − 20. For a 720 × 480 grab, that is y = 472 and x =
  // 20, 60, …, 660, which makes 17 samples. Any sample that is not fully transparent means the
  // roll has reached that row.
  const QImage shown = d.Grab(FormId::MainForm);
  if (shown.isNull()) return false;
  const int y = shown.height() - 8;
  for (int x = 20; x < shown.width() - 20; x += 40) {
    if (qAlpha(shown.pixel(x, y)) != 0) return false;
  }
  return true;
}

// One row of the parameterised test: the page that is selected first, the clicks made while the
// roll runs, and the checks made once it has ended.
struct ClickDuringShow {
  std::string name;
  int page;                              // shown first, by a click during the roll as well
  std::function<void(Driver&)> clicks;   // the clicks, each box they bring answered
  std::function<void(Driver&)> expect;   // the state once the roll has ended
};

// gtest prints a parameter with this function in test output, so a failing row shows its name
// instead of the struct's raw bytes.
void PrintTo(const ClickDuringShow& c, std::ostream* out) { *out << c.name; }

class ShowAnimationFaults : public testing::TestWithParam<ClickDuringShow> {};

// The answered box is the decoder message. The roll is taken to start with it, so `shown_at` marks
// the roll's first moment. The time check after the clicks proves that none of the helpers
// advanced the clock, so every click really landed during the roll. The 1000 ms wait is what the
// test allows for the roll to finish.
TEST_P(ShowAnimationFaults, ControlActsOnceAndItsStateStandsAfterTheRoll) {
  const ClickDuringShow& c = GetParam();
  scenario::RunScenario(NothingLoaded(), [&](Driver& d) {
    LoadMainWindow(d);
    ASSERT_TRUE(d.MessageBox().has_value()) << "the decoder message is missing";
    Answer(d);
    const std::int64_t shown_at = d.NowMs();
    ASSERT_TRUE(StillUnrolling(d));

    GoToPage(d, c.page);
    EXPECT_EQ(SelectedPage(d), c.page);
    c.clicks(d);
    ASSERT_EQ(d.NowMs(), shown_at) << "the clicks must land within the roll";
    EXPECT_TRUE(StillUnrolling(d));

    d.Advance(1000);
    EXPECT_FALSE(StillUnrolling(d));
    ExpectNoMessage(d);  // a handler that ran twice would have a second box waiting
    c.expect(d);
    EXPECT_TRUE(d.IsLoaded(FormId::MainForm));
    EXPECT_TRUE(MainWindowView(d).visible);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ShowAnimationFaults,
    testing::Values(
        ClickDuringShow{"NavigationBar", 3,
                        [](Driver& d) {
                          // Every listed navigation button is clicked during the roll, then button
                          // 3 once more. The expectation that page 4 ends up selected checks that
                          // the last click decides the page after the roll.
                          for (int button : {0, 1, 2, 3, 4, 5, 6, 8}) ShowPage(d, button);
                          ShowPage(d, 3);
                        },
                        [](Driver& d) { EXPECT_EQ(SelectedPage(d), 4); }},
        ClickDuringShow{"StyleButton", 1, [](Driver& d) { ChooseStyle(d, 5, "民谣"); },
                        [](Driver& d) {
                          // Choosing a style during the roll must leave page 4 selected and the
                          // style state at "1" after the roll.
                          EXPECT_EQ(SelectedPage(d), 4);
                          EXPECT_EQ(StyleStateOf(d), "1");
                        }},
        ClickDuringShow{"SoundSourceButtonWithoutStyle", 4,
                        [](Driver& d) {
                          // With no style chosen, the sound-source button only raises the
                          // missing-style box. The style state stays "0", and the first animated
                          // picture still has id 0, so no picture was created by the click.
                          d.Click(MainButtons[1].GetId());
                          AnswerMessage(d, MissingStyleMessage());
                        },
                        [](Driver& d) {
                          EXPECT_EQ(StyleStateOf(d), "0");
                          EXPECT_EQ(AnimatedPictures[0].GetId(), 0);
                        }},
        ClickDuringShow{"Switch", 2,
                        [](Driver& d) {
                          // Switch 6 raises a box. Once it is answered, the switch must read on
                          // and label 27 must carry the manual tempo text.
                          d.Click(OptionSwitches[6].GetId());
                          Answer(d);
                        },
                        [](Driver& d) {
                          EXPECT_EQ(d.Control(OptionSwitches[6].GetId()).on, 1);
                          EXPECT_EQ(LabelText(d, 27), "当前节拍设定：手动录制调节");
                        }},
        ClickDuringShow{"ExportCheckBox", 7, [](Driver& d) { d.Click(MainCheckBoxes[5].GetId()); },
                        [](Driver& d) { EXPECT_EQ(d.Control(MainCheckBoxes[5].GetId()).checked, 1); }},
        ClickDuringShow{"KeyMatchingCheckBox", 2,
                        [](Driver& d) {
                          // This checkbox asks its box before it takes effect. The tick must still
                          // stand after the roll once the box is answered.
                          d.Click(MainCheckBoxes[79].GetId());
                          ASSERT_TRUE(d.MessageBox().has_value());
                          Answer(d);
                        },
                        [](Driver& d) { EXPECT_EQ(d.Control(MainCheckBoxes[79].GetId()).checked, 1); }},
        ClickDuringShow{"KeyListAndTempoBox", 2,
                        [](Driver& d) {
                          // The drop-down's popup is opened and item 3 chosen during the roll. The
                          // choice must close the popup. The tempo text typed into edit box 2 must
                          // survive the roll unchanged.
                          d.Click(MainDropDowns[0].GetId());
                          ASSERT_TRUE(PopupOpen(d));
                          d.ClickPopupItem(3);
                          d.TypeText(MainEditBoxes[2].GetId(), "96");
                        },
                        [](Driver& d) {
                          EXPECT_EQ(d.Control(MainDropDowns[0].GetId()).selected_item, 3);
                          EXPECT_FALSE(PopupOpen(d));
                          EXPECT_EQ(d.Control(MainEditBoxes[2].GetId()).text, "96");
                        }},
        ClickDuringShow{"CompanionStep", 3, [](Driver& d) { d.Click(StepButtons[10].GetId()); },
                        [](Driver& d) {
                          // Step 10 must start its companion exactly once and write the status
                          // into label 3, even though it was clicked mid-roll.
                          EXPECT_EQ(StartsOf(d, "Brevand/Brevand.exe"), 1);
                          EXPECT_EQ(LabelText(d, 3), "当前状态：干声录制完毕    解析状态：波形未解析");
                        }},
        ClickDuringShow{"ProductLink", 8, [](Driver& d) { d.Click(StepButtons[17].GetId()); },
                        [](Driver& d) { EXPECT_EQ(d.OpenedAddresses().size(), 1u); }},
        ClickDuringShow{"MenuTitleButton", 3,
                        [](Driver& d) {
                          // The popup opened during the roll must still be open after it. Item 6
                          // then raises the about box. With `ExpectNoMessage` following, a handler
                          // that ran twice would show up as a second box.
                          d.ClickTitleButton(MainKitWindow->GetId(), KitTitleMenu);
                          EXPECT_TRUE(PopupOpen(d));
                        },
                        [](Driver& d) {
                          ASSERT_TRUE(PopupOpen(d));
                          d.ClickPopupItem(6);
                          SettleAfterModal(d);
                          AnswerMessage(d,
                                        "Tamblix高音质智能编曲客户端V5.1\r\n版权所有 © 2026 "
                                        "Velquor音乐科技有限公司\r\nVelquor网！ - " +
                                            Host());
                          ExpectNoMessage(d);
                          EXPECT_FALSE(PopupOpen(d));
                        }},
        ClickDuringShow{"MaximiseTitleButton", 3,
                        [](Driver& d) { d.ClickTitleButton(MainKitWindow->GetId(), KitTitleMaximize); },
                        [](Driver& d) {
                          // The maximise asked for during the roll must still stand afterwards:
                          // the window is wider than its restored 720 pixels. Restoring then
                          // brings back exactly 720 × 480.
                          const auto view = MainWindowView(d);
                          EXPECT_GT(view.geometry.width, 720);
                          d.ClickTitleButton(MainKitWindow->GetId(), KitTitleRestore);
                          EXPECT_EQ(MainWindowView(d).geometry.width, 720);
                          EXPECT_EQ(MainWindowView(d).geometry.height, 480);
                        }}),
    [](const testing::TestParamInfo<ClickDuringShow>& info) { return info.param.name; });

// ---- the terms window's fading buttons ----

using namespace welcome_test;

// 20 ms a step over 30 steps gives a 600 ms fade. The test body waits 20 × (30 + 5) = 700 ms,
// which is one full fade plus 100 ms.
constexpr int kFadeStepMs = 20;
constexpr int kFadeSteps = 30;

// Reads the shared `FadeButtons` list. A button counts as fading whenever `Animating()` is
// nonzero.
bool AnyFadeRunning() {
  for (std::size_t i = 0; i < FadeButtons.Size(); ++i) {
    if (FadeButtons[i].Animating() != 0) return true;
  }
  return false;
}

struct ClickDuringFade {
  std::string name;
  std::function<void(Driver&)> clicks;  // each click lands a few steps into a fade
  std::function<void(Driver&)> expect;  // once every fade has ended
};

void PrintTo(const ClickDuringFade& c, std::ostream* out) { *out << c.name; }

class FadeFaults : public testing::TestWithParam<ClickDuringFade> {};

// Hovers the button so that its fade starts, lets a few steps pass, then clicks it.
void ClickMidFade(Driver& d, UnitRef button) {
  // Three steps is 60 ms after the hover, well inside a 600 ms fade. The assertion keeps a hover
  // that started no fade from turning the case into an ordinary click.
  d.HoverUnit(button);
  d.Advance(kFadeStepMs * 3);
  ASSERT_TRUE(AnyFadeRunning()) << "no fade runs under the click";
  d.ClickUnit(button);
}

// The start point is the settled terms window plus 700 ms. Five buttons are required there, and
// none may be fading, so any fade seen later was started by this case's own hovers.
TEST_P(FadeFaults, ClickActsOnceAndItsStateStandsAfterTheFades) {
  const ClickDuringFade& c = GetParam();
  scenario::RunScenario({}, [&](Driver& d) {
    AdvanceTo(d, kTermsSettledMs + 700);
    ASSERT_EQ(FadeButtons.Size(), 5u);
    ASSERT_FALSE(AnyFadeRunning());
    c.clicks(d);
    d.Advance(kFadeStepMs * (kFadeSteps + 5));
    EXPECT_FALSE(AnyFadeRunning());
    c.expect(d);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FadeFaults,
    testing::Values(
        ClickDuringFade{"AgreeBoxTicked", [](Driver& d) { ClickMidFade(d, kUntickedBox); },
                        [](Driver& d) {
                          // One mid-fade click must swap the unticked box for the ticked one, with
                          // no second toggle.
                          EXPECT_TRUE(d.IsShown(kTickedBox));
                          EXPECT_FALSE(d.IsShown(kUntickedBox));
                          d.Advance(400);  // the panel's slide
                          EXPECT_TRUE(d.IsShown(kNext));
                        }},
        // Ticked and unticked again, each click in the middle of the other box's fade.
        ClickDuringFade{"AgreeBoxTickedAndUnticked",
                        [](Driver& d) {
                          // The second hover and click go to the ticked box that the first click
                          // brought up. Both clicks must count, ending unticked with Next never
                          // shown and the main window never loaded.
                          ClickMidFade(d, kUntickedBox);
                          ClickMidFade(d, kTickedBox);
                        },
                        [](Driver& d) {
                          EXPECT_FALSE(d.IsShown(kTickedBox));
                          EXPECT_TRUE(d.IsShown(kUntickedBox));
                          d.Advance(400);
                          EXPECT_FALSE(d.IsShown(kNext));
                          EXPECT_FALSE(d.IsLoaded(FormId::MainForm));
                        }},
        ClickDuringFade{"Minimise", [](Driver& d) { ClickMidFade(d, kMinimize); },
                        [](Driver& d) {
                          // After the fades have ended, the window state must still read 2, the
                          // value the click left, and the terms form must stay loaded.
                          EXPECT_EQ(d.Read(kTermsWindow, Property::WindowState), 2);
                          EXPECT_TRUE(d.IsLoaded(FormId::TermsForm));
                        }},
        // Next while its own fade and the agree box's still run: the main window opens once
        // and the terms window closes under the running fades.
        ClickDuringFade{"Next",
                        [](Driver& d) {
                          // The tick is made without hovering, and 400 ms lets the panel slide so
                          // Next is shown. Only then is Next clicked mid-fade. The main window
                          // loads at once, and its decoder box is answered.
                          d.ClickUnit(kUntickedBox);
                          d.Advance(400);
                          ClickMidFade(d, kNext);
                          EXPECT_TRUE(d.IsLoaded(FormId::MainForm));
                          ASSERT_TRUE(d.MessageBox().has_value());
                          Answer(d);
                          ExpectNoMessage(d);
                        },
                        [](Driver& d) {
                          // The terms form must be unloaded, even though fades were still running
                          // when Next closed it.
                          EXPECT_FALSE(d.IsLoaded(FormId::TermsForm));
                          EXPECT_TRUE(d.IsLoaded(FormId::MainForm));
                          ExpectNoMessage(d);
                          EXPECT_TRUE(MainWindowView(d).visible);
                        }}),
    [](const testing::TestParamInfo<ClickDuringFade>& info) { return info.param.name; });

}  // namespace
