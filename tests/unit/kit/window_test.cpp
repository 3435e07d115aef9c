// The skinned window: title-bar buttons and their default actions, show and close animations on
// the clock, dragging, backgrounds and the theme colour, and an idle window's quiet.
#include <QImage>

#include "kit_test_support.h"

namespace {

using namespace kit_test;

// Lets each case choose what the handler returns, and so whether the default action of the button
// still runs.
int g_title_result = 0;
std::vector<std::pair<Handle, int>> g_title_clicks;
int TitleHandler(Handle window, Handle control, int event, std::int64_t, std::int64_t, std::int64_t,
                 std::int64_t, std::int64_t) {
  // Only clicks are recorded; the control argument carries the title-button code.
  if (event == KitEventClick) g_title_clicks.push_back({window, static_cast<int>(control)});
  return g_title_result;
}

QPoint CentreOfTitleButton(const KitWindow& window, int code) {
  // Dereferenced without a check: callers pass only codes for buttons the window's flags create.
  const KitRect r = *kit_testing::TitleButtonRect(window.GetId(), code);
  return QPoint(r.x + r.width / 2, r.y + r.height / 2);
}

// Each flags value is checked against the buttons it must and must not create; the codes here are
// taken from the expected rows, not decoded from the bits.
TEST(KitWindow, TitleButtonsFollowTheFlagBits) {
  struct Case {
    std::uint32_t flags;
    std::vector<int> present;
    std::vector<int> absent;
  } cases[] = {
      {0x16F,
       {KitTitleClose, KitTitleMaximize, KitTitleMinimize, KitTitleMenu, KitTitleSkin},
       {KitTitleHelp}},
      {0x23, {KitTitleClose}, {KitTitleMaximize, KitTitleMinimize, KitTitleMenu, KitTitleSkin}},
      {0x80 | 0x2, {KitTitleClose}, {KitTitleHelp}},  // the skin has no help pictures
  };
  for (const Case& c : cases) {
    Fixture f(c.flags);
    for (int code : c.present)
      EXPECT_TRUE(kit_testing::TitleButtonRect(f.window.GetId(), code)) << c.flags << " " << code;
    for (int code : c.absent)
      EXPECT_FALSE(kit_testing::TitleButtonRect(f.window.GetId(), code)) << c.flags << " " << code;
  }
  // Right to left: close at the right edge, then maximise, minimise, menu, skin.
  Fixture f(0x16F);
  // 720 is the right edge the first button must meet; every later button must end where the
  // previous one starts, and all sit at the top edge.
  int right = 720;
  for (int code : {KitTitleClose, KitTitleMaximize, KitTitleMinimize, KitTitleMenu, KitTitleSkin}) {
    const KitRect r = *kit_testing::TitleButtonRect(f.window.GetId(), code);
    EXPECT_EQ(r.x + r.width, right) << code;
    EXPECT_EQ(r.y, 0);
    right = r.x;
  }
  EXPECT_EQ(f.window.CloseButtonId(), 1);
  EXPECT_EQ(f.window.MenuButtonId(), 5);
  EXPECT_EQ(f.window.SkinButtonId(), 7);
}

// The rows depend on their order: the maximise row with result 0 leaves the window maximised, the
// restore row then undoes it, and minimise runs last.
TEST(KitWindow, TitleClickReachesTheHandlerAndItsResultDecidesTheDefault) {
  Fixture f;
  f.window.SetCallbacks(&TitleHandler, nullptr, nullptr);
  struct Case {
    int code;
    int result;
    bool maximised, minimised;
  } cases[] = {
      {KitTitleMenu, 0, false, false},     {KitTitleSkin, 0, false, false},
      {KitTitleMaximize, 1, false, false},  // non-zero: no default action
      {KitTitleMaximize, 0, true, false},  {KitTitleRestore, 0, false, false},
      {KitTitleMinimize, 0, false, true},
  };
  for (const Case& c : cases) {
    g_title_clicks.clear();
    g_title_result = c.result;
    const QPoint at = CentreOfTitleButton(f.window, c.code);
    Click(f.input(), at);
    // The handler receives the form's handle as its window argument, and exactly one click per
    // case.
    EXPECT_EQ(g_title_clicks, (std::vector<std::pair<Handle, int>>{{f.form.handle(), c.code}}))
        << c.code;
    EXPECT_EQ(f.form.widget()->isMaximized(), c.maximised) << c.code;
    EXPECT_EQ(f.form.widget()->isMinimized(), c.minimised) << c.code;
  }
}

int g_destroys = 0;
int CountDestroy(Handle, std::uint32_t message, std::int64_t, std::int64_t, std::int64_t*) {
  // Adds one for each destroy message and nothing for any other message.
  g_destroys += message == KitMessageDestroy;
  return 0;
}

// With a 10-unit step, the first two samples are 245 and 235, a drop of 10 per tick, so about 26
// ticks reach zero; the loop allows 30 and the close must have happened by then.
TEST(KitWindow, CloseButtonFadesOutInStepsThenClosesTheWindow) {
  Fixture f;
  f.window.CloseAnimation(KitAnimationFade, 10);
  f.window.SetCallbacks(&TitleHandler, &CountDestroy, nullptr);
  g_title_result = 0;
  g_destroys = 0;
  Click(f.input(), CentreOfTitleButton(f.window, KitTitleClose));
  const Handle id = f.window.GetId();
  ASSERT_NE(id, 0);
  std::vector<int> alphas;
  // Stops early once the window's id reads 0, which marks the window as gone.
  for (int step = 0; step < 30 && f.window.GetId() != 0; ++step) {
    Clock().Advance(10);
    // Opacity in 0..1 is scaled to 0..255 and rounded so it can be compared with whole alpha
    // steps.
    if (auto view = kit_testing::InspectWindow(id))
      alphas.push_back(static_cast<int>(std::lround(view->opacity * 255)));
  }
  ASSERT_GE(alphas.size(), 20u);
  EXPECT_EQ(alphas[0], 245);
  EXPECT_EQ(alphas[1], 235);
  EXPECT_EQ(f.window.GetId(), 0);
  EXPECT_FALSE(f.form.widget()->isVisible());
  EXPECT_EQ(g_destroys, 1);
}

// For each kind, advancing 10 * (steps - 1) must leave a timer running and one more 10-unit tick
// must stop it: a fade of 26 steps still runs at 250 and has ended at 260 with full opacity.
TEST(KitWindow, ShowAnimationsRunOnTheClock) {
  struct Case {
    int kind;
    int steps;
  } cases[] = {{KitAnimationRoll, 14}, {KitAnimationZoom, 12}, {KitAnimationFade, 26}};
  for (const Case& c : cases) {
    Form form;
    // A fresh form, skin and window per case keeps one animation from affecting the next.
    LoadShippedSkin();
    KitWindow window;
    window.Create(form.handle(), std::nullopt, MakeWideText("w"), std::nullopt, 0x2B, false, {},
                  0xFF203050);
    window.ShowAnimation(c.kind, 10);
    window.Visible(true);
    EXPECT_GT(kit_testing::ActiveTimerCount(), 0) << c.kind;
    // Only the fade starts fully transparent; the other kinds are not checked for it.
    if (c.kind == KitAnimationFade) {
      EXPECT_EQ(kit_testing::InspectWindow(window.GetId())->opacity, 0.0);
    }
    Clock().Advance(10 * (c.steps - 1));
    EXPECT_GT(kit_testing::ActiveTimerCount(), 0) << c.kind;
    Clock().Advance(10);
    EXPECT_EQ(kit_testing::ActiveTimerCount(), 0) << c.kind;
    EXPECT_EQ(kit_testing::InspectWindow(window.GetId())->opacity, 1.0) << c.kind;
  }
}

TEST(KitWindow, DragOnEmptyAreaMovesTheWindowButNotOnAControl) {
  Fixture f;
  f.window.DragToMove(true);
  KitButton button;
  button.Create(f.window.GetId(), KitMakeRect(300, 200, 90, 30), MakeWideText("b"), std::nullopt);
  QWidget* input = f.input();
  const QPoint start = f.form.widget()->pos();
  // The move event holds the left button in its buttons state and sets the global position to the
  // start mapped to the screen plus the offset, which a drag needs in order to move the window.
  auto drag = [&](QPoint from, QPoint by) {
    Move(input, from);
    Press(input, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + by),
                     input->mapToGlobal(QPointF(from)) + QPointF(by), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(input, &move);
    Release(input, from + by);
  };
  drag(QPoint(200, 60), QPoint(30, 20));
  EXPECT_EQ(f.form.widget()->pos(), start + QPoint(30, 20));
  // Starting on the button must leave the window where the first drag put it, at start plus (30,
  // 20).
  drag(CentreOf(button.GetId()), QPoint(30, 20));
  EXPECT_EQ(f.form.widget()->pos(), start + QPoint(30, 20));
}

Bytes SolidJpeg(QColor colour) {
  // An opaque RGB32 image encoded with PngBytes, whatever the helper's name says.
  QImage image(72, 48, QImage::Format_RGB32);
  image.fill(colour);
  return PngBytes(image);
}

// The theme colour is taken from the background picture: with blue-ish 40, 80, 200 the test
// expects 34 in the red byte and 170 in the blue byte.
TEST(KitWindow, BackgroundSetsTheThemeAndCrossFades) {
  Form form;
  LoadShippedSkin();
  KitWindow window;
  const KitImage blue = KitImageFromBytes(SolidJpeg(QColor(40, 80, 200)));
  window.Create(form.handle(), std::nullopt, MakeWideText("w"), std::nullopt, 0x16F, true, blue, 1);
  window.Visible(true);
  Clock().Advance(500);
  const std::uint32_t theme = KitThemeColor();
  EXPECT_EQ(theme & 0xFF, 34u);           // red, a little darker than 40
  EXPECT_EQ((theme >> 16) & 0xFF, 170u);  // blue in the high byte of a Windows RGB value

  window.SetBackground(SolidJpeg(QColor(200, 40, 40)));
  // The theme follows the new picture at once (red 200 gives 170), before the fade has finished.
  EXPECT_EQ(KitThemeColor() & 0xFF, 170u);
  EXPECT_GT(kit_testing::ActiveTimerCount(), 0);  // fading
  // Taken while the fade runs, so its red is still below the final 200.
  const QImage mid = kit_testing::RenderWindow(window.GetId());
  Clock().Advance(2500);  // the fade, then the while the decoded picture is kept
  EXPECT_EQ(kit_testing::ActiveTimerCount(), 0);
  const QImage done = kit_testing::RenderWindow(window.GetId());
  EXPECT_EQ(done.pixelColor(360, 240).red(), 200);
  EXPECT_LT(mid.pixelColor(360, 240).red(), 200);

  window.SetBackground(Bytes{1, 2, 3});  // does not decode: the picture stays
  EXPECT_EQ(kit_testing::RenderWindow(window.GetId()).pixelColor(360, 240).red(), 200);
}

// Transparency lowers the alpha of a picture background (0 keeps 255, 20 gives 235); with no
// picture, the window colour's own alpha of 250 is what shows.
TEST(KitWindow, BackgroundTransparencyAndWindowColour) {
  struct Case {
    int transparency;
    bool with_picture;
    int alpha;
  } cases[] = {{0, true, 255}, {20, true, 235}, {20, false, 250}};
  for (const Case& c : cases) {
    Form form(350, 150);
    KitWindow window;
    window.BackgroundTransparency(c.transparency);
    const KitImage picture =
        c.with_picture ? KitImageFromBytes(SolidJpeg(QColor(0, 0, 255))) : KitImage();
    window.Create(form.handle(), std::nullopt, MakeWideText(""), std::nullopt, 0x23, false, picture,
                  KitArgbFromRgb(0x00FF00, 250));
    window.Visible(true);
    Clock().Advance(300);
    const QColor centre = kit_testing::RenderWindow(window.GetId()).pixelColor(175, 100);
    EXPECT_NEAR(centre.alpha(), c.alpha, 1) << c.transparency;
    // The centre must show the picture's blue when there is a picture, otherwise the window
    // colour's green.
    EXPECT_EQ(c.with_picture ? centre.blue() : centre.green(), 255) << c.transparency;
  }
}

// After 1000 idle units no timer may be left running; timers appear only for the blink of a
// focused edit box and the hover fade of a button.
TEST(KitWindow, IdleWindowRunsNoTimer) {
  Fixture f;
  KitGifBox gif;
  KitEditBox edit;
  KitImageButton button;
  edit.Create(f.window.GetId(), KitMakeRect(100, 300, 100, 24), MakeWideText("x"), std::nullopt);
  button.Create(f.window.GetId(), KitMakeRect(300, 100, 150, 150), {}, {}, {}, MakeWideText("b"),
                std::nullopt, 6);
  Clock().Advance(1000);
  EXPECT_EQ(kit_testing::ActiveTimerCount(), 0);
  // A focused edit box blinks; hovering a fading button fades once.
  Click(f.input(), CentreOf(edit.GetId()));
  EXPECT_GT(kit_testing::ActiveTimerCount(), 0);
  Move(f.input(), CentreOf(button.GetId()));  // leaves the edit box focused
  Click(f.input(), QPoint(600, 400));         // takes the focus away
  Clock().Advance(1000);
  // Both the blink, stopped by losing focus, and the single hover fade must have ended after
  // another 1000 units.
  EXPECT_EQ(kit_testing::ActiveTimerCount(), 0);
}

}  // namespace
