// The terms window's image buttons cross-fade between their images; watched through real mouse
// input and the pixels the window shows.
#include <gtest/gtest.h>

#include <QImage>

#include "resources/embedded.h"
#include "welcome/fade_button.h"
#include "welcome_test_support.h"

TAMBLIX_DECLARE_EMBEDDED(embedded_terms_minimize_normal_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_minimize_hover_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_minimize_pressed_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_close_normal_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_close_hover_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_close_pressed_bmp)

using namespace welcome_test;
using scenario::Driver;

namespace {

// One blend every 20 ms, matching the FadeStepInterval of 20 that the terms window sets.
constexpr int kStepMs = 20;
constexpr int kTolerance = 6;  // rounding of 30 successive blends

// Decodes an embedded BMP and converts it to RGB32, so its pixels compare in the same format as
// the grabbed window.
QImage Bmp(const unsigned char* data, std::size_t size) {
  return QImage::fromData(data, static_cast<int>(size), "BMP").convertToFormat(QImage::Format_RGB32);
}

// A wrapped button, its three images and a pixel where the two images of a fade differ most.
struct Button {
  UnitRef unit;
  int position;  // in FadeButtons
  QPoint at;     // in the window
  QImage normal, hover, pressed;
  QPoint probe;

  // Scans every pixel and keeps the first one with the greatest distance. The comparison is
  // strict, so ties keep the earliest pixel in row order. Since best starts at -1, identical
  // images still pick (0,0). The `to` image is read over `from`'s size.
  Button& ProbeBetween(const QImage& from, const QImage& to) {
    int best = -1;
    for (int y = 0; y < from.height(); ++y) {
      for (int x = 0; x < from.width(); ++x) {
        const int distance = ColorDistance(from.pixel(x, y), to.pixel(x, y));
        if (distance > best) best = distance, probe = QPoint(x, y);
      }
    }
    return *this;
  }
  QRgb Normal() const { return normal.pixel(probe); }
  QRgb Hover() const { return hover.pixel(probe); }
  QRgb Pressed() const { return pressed.pixel(probe); }
  // Grabs the whole window on each call and reads the probe offset by the button's top-left
  // corner.
  QRgb Shown(Driver& d) const { return d.Grab(FormId::TermsForm).pixel(at + probe); }
  // The position indexes FadeButtons: 2 for minimise and 3 for close.
  FadeButton& Wrapper() const { return FadeButtons[position]; }
};

Button MinimizeButton() {
  return {kMinimize,
          2,
          QPoint(313, 16),
          Bmp(embedded_terms_minimize_normal_bmp, embedded_terms_minimize_normal_bmp_size),
          Bmp(embedded_terms_minimize_hover_bmp, embedded_terms_minimize_hover_bmp_size),
          Bmp(embedded_terms_minimize_pressed_bmp, embedded_terms_minimize_pressed_bmp_size),
          {}};
}

// Safe to hover and press; a click would end the program.
Button CloseButton() {
  return {kClose,
          3,
          QPoint(345, 16),
          Bmp(embedded_terms_close_normal_bmp, embedded_terms_close_normal_bmp_size),
          Bmp(embedded_terms_close_hover_bmp, embedded_terms_close_hover_bmp_size),
          Bmp(embedded_terms_close_pressed_bmp, embedded_terms_close_pressed_bmp_size),
          {}};
}

// Where `steps` blends of the fade take a pixel from `from` toward `to`.
QRgb AfterSteps(QRgb from, QRgb to, int steps) {
  // Each step moves every channel a fraction of the remaining gap: 30/255 for steps 1 to 19 and
  // 50/255 from step 20 on. From 0 toward 255, one step gives 30. Rounding happens only at the
  // end, so per-step rounding in the real fade stays within kTolerance.
  double c[3] = {double(qRed(from)), double(qGreen(from)), double(qBlue(from))};
  const double t[3] = {double(qRed(to)), double(qGreen(to)), double(qBlue(to))};
  for (int step = 1; step <= steps; ++step) {
    const double alpha = (step <= 19 ? 30 : 50) / 255.0;
    for (int i = 0; i < 3; ++i) c[i] += (t[i] - c[i]) * alpha;
  }
  return qRgb(int(c[0] + 0.5), int(c[1] + 0.5), int(c[2] + 0.5));
}

// The terms window after its slide-in, with every fade at rest.
void OpenTermsAtRest(Driver& d) {
  // The extra 700 ms after settling let any fade started during the slide-in finish.
  AdvanceTo(d, kTermsSettledMs + 700);
  ASSERT_EQ(FadeButtons.Size(), 5u);
  for (std::size_t i = 0; i < FadeButtons.Size(); ++i) ASSERT_EQ(FadeButtons[i].Animating(), 0);
}

// The step time is widened to 64 bits before multiplying.
void Steps(Driver& d, int steps) { d.Advance(std::int64_t{kStepMs} * steps); }

TEST(FadeButtonScenario, EnteringFadesToHoverAndLeavingFadesBack) {
  scenario::RunScenario({}, [](Driver& d) {
    // Probing where normal and hover differ most makes each blend's progress as visible as
    // possible.
    const Button close = CloseButton().ProbeBetween(CloseButton().normal, CloseButton().hover);
    OpenTermsAtRest(d);
    EXPECT_LE(ColorDistance(close.Shown(d), close.Normal()), 1) << "first paint: normal";

    d.HoverUnit(close.unit);
    EXPECT_EQ(close.Wrapper().Hover(), 1);
    // The first blend is drawn at once, then one every 20 ms; paints meanwhile draw nothing,
    // so the middle of the fade is neither image.
    int drawn = 1;
    // drawn counts the blends already shown. It starts at 1 because entering draws the first blend
    // at once, so the first advance is 1 - 1 = 0 steps.
    for (int steps : {1, 5, 19, 20, 30}) {
      Steps(d, steps - drawn);
      drawn = steps;
      EXPECT_LE(ColorDistance(close.Shown(d), AfterSteps(close.Normal(), close.Hover(), steps)),
                kTolerance)
          << "after " << steps << " steps";
    }
    // One step past the 30th lets the fade thread see it is done and end.
    Steps(d, 1);
    EXPECT_EQ(close.Wrapper().Animating(), 0) << "30 steps, then the thread ends";

    // The capture taken on entering brings the next move to the button, wherever it is.
    const QRgb hovered = close.Shown(d);
    d.HoverUnit(kSiteLine);
    EXPECT_EQ(close.Wrapper().Hover(), 0);
    Steps(d, 5);
    // After 5 steps, 6 blends are expected, because leaving also draws its first blend at once.
    EXPECT_LE(ColorDistance(close.Shown(d), AfterSteps(hovered, close.Normal(), 6)), kTolerance);
    Steps(d, 25);
    EXPECT_LE(ColorDistance(close.Shown(d), AfterSteps(hovered, close.Normal(), 30)), kTolerance);
  });
}

TEST(FadeButtonScenario, PressFadesToPressedAndReleaseToHoverThenClicks) {
  scenario::RunScenario({}, [](Driver& d) {
    const Button minimize =
        MinimizeButton().ProbeBetween(MinimizeButton().hover, MinimizeButton().pressed);
    OpenTermsAtRest(d);
    d.HoverUnit(minimize.unit);
    // 31 steps cover the 30-step hover fade plus the step in which it ends.
    Steps(d, 31);
    const QRgb hovered = minimize.Shown(d);

    d.PressUnit(minimize.unit);
    EXPECT_EQ(minimize.Wrapper().Pressed(), 1);
    // The 29 steps plus the blend drawn at the press make 30 blends.
    Steps(d, 29);
    const QRgb pressed = minimize.Shown(d);
    EXPECT_LE(ColorDistance(pressed, AfterSteps(hovered, minimize.Pressed(), 30)), kTolerance);
    EXPECT_EQ(d.Read(kTermsWindow, Property::WindowState), 0) << "no click before the release";

    d.ReleaseUnit(minimize.unit);
    EXPECT_EQ(minimize.Wrapper().Pressed(), 0);
    EXPECT_EQ(minimize.Wrapper().Hover(), 1);
    Steps(d, 29);
    EXPECT_LE(ColorDistance(minimize.Shown(d), AfterSteps(pressed, minimize.Hover(), 30)),
              kTolerance);
    EXPECT_EQ(d.Read(kTermsWindow, Property::WindowState), 2)
        << "the button still saw both messages and ran its click handler";
  });
}

TEST(FadeButtonScenario, LeavingWhilePressedFadesToNormalWithoutClick) {
  scenario::RunScenario({}, [](Driver& d) {
    // The probe sits between pressed and normal, because dragging off fades from the pressed image
    // to the normal one.
    const Button close = CloseButton().ProbeBetween(CloseButton().pressed, CloseButton().normal);
    OpenTermsAtRest(d);
    d.HoverUnit(close.unit);
    d.PressUnit(close.unit);
    Steps(d, 31);
    const QRgb pressed = close.Shown(d);

    d.HoverUnit(kSiteLine);  // dragged off with the button held
    EXPECT_EQ(close.Wrapper().Hover(), 0);
    // Leaving clears the hover, but the press stays held.
    EXPECT_EQ(close.Wrapper().Pressed(), 1);
    Steps(d, 29);
    EXPECT_LE(ColorDistance(close.Shown(d), AfterSteps(pressed, close.Normal(), 30)), kTolerance);

    // Let go elsewhere: the capture still held brings the release to the button: no click.
    d.ReleaseUnit(kSiteLine);
    EXPECT_EQ(close.Wrapper().Pressed(), 0);
    Steps(d, 31);
    // After 31 steps the fade has reached normal and ended. The window is still shown because no
    // click reached close.
    EXPECT_LE(ColorDistance(close.Shown(d), close.Normal()), kTolerance);
    EXPECT_TRUE(d.IsShown(kTermsWindow));
  });
}

struct FadeOnPressRow {
  // The FadeOnPress value to store before the press.
  int fade_on_press;
  // Whether the first paint after the press already shows the pressed image.
  bool opaque_at_once;
  // The expected Animating() value four steps after the press.
  int animating_after_four_steps;
};

void PrintTo(const FadeOnPressRow& row, std::ostream* out) {
  *out << "FadeOnPress " << row.fade_on_press;
}

class FadeOnPressScenario : public testing::TestWithParam<FadeOnPressRow> {};

TEST_P(FadeOnPressScenario, PressedImageIsOpaqueForFourStepsUnlessItFades) {
  const FadeOnPressRow row = GetParam();
  scenario::RunScenario({}, [&row](Driver& d) {
    const Button minimize =
        MinimizeButton().ProbeBetween(MinimizeButton().hover, MinimizeButton().pressed);
    OpenTermsAtRest(d);
    d.HoverUnit(minimize.unit);
    Steps(d, 31);
    const QRgb hovered = minimize.Shown(d);

    // Stored before the press, so the press reads the new setting.
    FadeOnPress.store(row.fade_on_press);
    d.PressUnit(minimize.unit);
    // Grabbed straight after the press, so it shows only what the press itself drew.
    const QRgb first = minimize.Shown(d);
    if (row.opaque_at_once) {
      EXPECT_LE(ColorDistance(first, minimize.Pressed()), 1);
    } else {
      // One blend is allowed a distance of 2, against 1 for the opaque image.
      EXPECT_LE(ColorDistance(first, AfterSteps(hovered, minimize.Pressed(), 1)), 2);
    }
    Steps(d, 4);
    EXPECT_EQ(minimize.Wrapper().Animating(), row.animating_after_four_steps);
  });
}

// Values 0 and 2 both show the pressed image at once with no fade running. The generated names
// read FadeOnPress0, FadeOnPress1 and FadeOnPress2.
INSTANTIATE_TEST_SUITE_P(Settings, FadeOnPressScenario,
                         testing::Values(FadeOnPressRow{1, false, 1}, FadeOnPressRow{0, true, 0},
                                         FadeOnPressRow{2, true, 0}),
                         [](const testing::TestParamInfo<FadeOnPressRow>& info) {
                           return "FadeOnPress" + std::to_string(info.param.fade_on_press);
                         });

}  // namespace
