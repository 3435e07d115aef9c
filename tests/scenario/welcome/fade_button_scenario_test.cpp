// The terms window's image buttons cross-fade between their images; watched on the minimise
// button through real mouse input and the pixels the window shows.
#include <gtest/gtest.h>

#include <QImage>

#include "resources/embedded.h"
#include "welcome/fade_button.h"
#include "welcome_test_support.h"

TAMBLIX_DECLARE_EMBEDDED(embedded_terms_minimize_normal_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_minimize_hover_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_minimize_pressed_bmp)

using namespace welcome_test;
using scenario::Driver;

namespace {

constexpr int kMinimizePosition = 2;  // wrapped third
const QPoint kMinimizeAt(313, 16);
constexpr int kStepMs = 20;
constexpr int kTolerance = 6;  // rounding of 30 successive blends

QImage Bmp(const unsigned char* data, std::size_t size) {
  return QImage::fromData(data, static_cast<int>(size), "BMP").convertToFormat(QImage::Format_RGB32);
}

// The three images of the minimise button and a pixel where all three differ most.
struct MinimizeImages {
  QImage normal = Bmp(embedded_terms_minimize_normal_bmp, embedded_terms_minimize_normal_bmp_size);
  QImage hover = Bmp(embedded_terms_minimize_hover_bmp, embedded_terms_minimize_hover_bmp_size);
  QImage pressed =
      Bmp(embedded_terms_minimize_pressed_bmp, embedded_terms_minimize_pressed_bmp_size);
  QPoint probe;

  MinimizeImages() {
    int best = -1;
    for (int y = 0; y < normal.height(); ++y) {
      for (int x = 0; x < normal.width(); ++x) {
        const int spread = std::min({ColorDistance(normal.pixel(x, y), hover.pixel(x, y)),
                                     ColorDistance(hover.pixel(x, y), pressed.pixel(x, y)),
                                     ColorDistance(normal.pixel(x, y), pressed.pixel(x, y))});
        if (spread > best) best = spread, probe = QPoint(x, y);
      }
    }
  }
  QRgb Normal() const { return normal.pixel(probe); }
  QRgb Hover() const { return hover.pixel(probe); }
  QRgb Pressed() const { return pressed.pixel(probe); }
};

// Where `steps` blends of the fade take a pixel from `from` toward `to`.
QRgb AfterSteps(QRgb from, QRgb to, int steps) {
  double c[3] = {double(qRed(from)), double(qGreen(from)), double(qBlue(from))};
  const double t[3] = {double(qRed(to)), double(qGreen(to)), double(qBlue(to))};
  for (int step = 1; step <= steps; ++step) {
    const double alpha = (step <= 19 ? 30 : 50) / 255.0;
    for (int i = 0; i < 3; ++i) c[i] += (t[i] - c[i]) * alpha;
  }
  return qRgb(int(c[0] + 0.5), int(c[1] + 0.5), int(c[2] + 0.5));
}

QRgb Shown(Driver& d, const MinimizeImages& images) {
  return d.Grab(FormId::TermsForm).pixel(kMinimizeAt + images.probe);
}

FadeButton& Minimize() { return FadeButtons[kMinimizePosition]; }

// The terms window after its slide-in, with every fade at rest.
void OpenTermsAtRest(Driver& d) {
  AdvanceTo(d, kTermsSettledMs + 700);
  ASSERT_EQ(FadeButtons.Size(), 5u);
  ASSERT_EQ(Minimize().Animating(), 0);
}

TEST(FadeButtonScenario, EnteringFadesToHoverAndLeavingFadesBack) {
  scenario::RunScenario({}, [](Driver& d) {
    const MinimizeImages images;
    ASSERT_GT(ColorDistance(images.Normal(), images.Hover()), 60) << "a probe that shows the fade";
    OpenTermsAtRest(d);
    EXPECT_LE(ColorDistance(Shown(d, images), images.Normal()), 1) << "first paint: normal";

    d.HoverUnit(kMinimize);
    EXPECT_EQ(Minimize().Hover(), 1);
    // The first blend is drawn at once, then one every 20 ms; paints meanwhile draw nothing,
    // so the middle of the fade is neither image.
    int drawn = 1;
    for (int steps : {1, 5, 19, 20, 30}) {
      d.Advance(std::int64_t{kStepMs} * (steps - drawn));
      drawn = steps;
      EXPECT_LE(ColorDistance(Shown(d, images), AfterSteps(images.Normal(), images.Hover(), steps)),
                kTolerance)
          << "after " << steps << " steps";
    }
    EXPECT_GT(ColorDistance(Shown(d, images), images.Normal()), 50);
    d.Advance(kStepMs);
    EXPECT_EQ(Minimize().Animating(), 0) << "30 steps, then the thread ends";

    // The capture taken on entering brings the next move to the button, wherever it is.
    const QRgb hovered = Shown(d, images);
    d.MoveMouseAway();
    EXPECT_EQ(Minimize().Hover(), 0);
    d.Advance(std::int64_t{kStepMs} * 30);
    EXPECT_LE(ColorDistance(Shown(d, images), AfterSteps(hovered, images.Normal(), 30)), kTolerance);
    EXPECT_EQ(d.Read(kTermsWindow, Property::WindowState), 0);
  });
}

TEST(FadeButtonScenario, PressFadesToPressedAndReleaseToHoverThenClicks) {
  scenario::RunScenario({}, [](Driver& d) {
    const MinimizeImages images;
    OpenTermsAtRest(d);
    d.HoverUnit(kMinimize);
    d.Advance(std::int64_t{kStepMs} * 31);
    const QRgb hovered = Shown(d, images);

    d.PressUnit(kMinimize);
    EXPECT_EQ(Minimize().Pressed(), 1);
    d.Advance(std::int64_t{kStepMs} * 29);
    const QRgb pressed = Shown(d, images);
    EXPECT_LE(ColorDistance(pressed, AfterSteps(hovered, images.Pressed(), 30)), kTolerance);
    EXPECT_EQ(d.Read(kTermsWindow, Property::WindowState), 0) << "no click before the release";

    d.ReleaseUnit(kMinimize);
    EXPECT_EQ(Minimize().Pressed(), 0);
    d.Advance(std::int64_t{kStepMs} * 29);
    EXPECT_LE(ColorDistance(Shown(d, images), AfterSteps(pressed, images.Hover(), 30)), kTolerance);
    EXPECT_EQ(d.Read(kTermsWindow, Property::WindowState), 2)
        << "the button still saw both messages and ran its click handler";
  });
}

TEST(FadeButtonScenario, LeavingWhilePressedFadesToNormalWithoutClick) {
  scenario::RunScenario({}, [](Driver& d) {
    const MinimizeImages images;
    OpenTermsAtRest(d);
    d.HoverUnit(kMinimize);
    d.PressUnit(kMinimize);
    d.Advance(std::int64_t{kStepMs} * 31);

    d.MoveMouseAway();
    EXPECT_EQ(Minimize().Hover(), 0);
    EXPECT_EQ(Minimize().Pressed(), 1);
    d.Advance(std::int64_t{kStepMs} * 31);
    EXPECT_LE(ColorDistance(Shown(d, images), images.Normal()), kTolerance + 2);

    // Let go elsewhere: the held capture brings the release to the button, which is no click.
    d.ReleaseUnit(kSiteLine);
    EXPECT_EQ(Minimize().Pressed(), 0);
    d.Advance(std::int64_t{kStepMs} * 31);
    EXPECT_LE(ColorDistance(Shown(d, images), images.Normal()), kTolerance);
    EXPECT_EQ(d.Read(kTermsWindow, Property::WindowState), 0);
  });
}

struct FadeOnPressRow {
  int fade_on_press;
  bool opaque_at_once;
  int animating_after_four_steps;
};

class FadeOnPressScenario : public testing::TestWithParam<FadeOnPressRow> {};

TEST_P(FadeOnPressScenario, PressedImageIsOpaqueForFourStepsUnlessItFades) {
  const FadeOnPressRow row = GetParam();
  scenario::RunScenario({}, [&row](Driver& d) {
    const MinimizeImages images;
    OpenTermsAtRest(d);
    d.HoverUnit(kMinimize);
    d.Advance(std::int64_t{kStepMs} * 31);
    const QRgb hovered = Shown(d, images);

    FadeOnPress.store(row.fade_on_press);
    d.PressUnit(kMinimize);
    const QRgb first = Shown(d, images);
    if (row.opaque_at_once) {
      EXPECT_LE(ColorDistance(first, images.Pressed()), 1);
    } else {
      EXPECT_LE(ColorDistance(first, AfterSteps(hovered, images.Pressed(), 1)), 2);
    }
    d.Advance(std::int64_t{kStepMs} * 4);
    EXPECT_EQ(Minimize().Animating(), row.animating_after_four_steps);
  });
}

INSTANTIATE_TEST_SUITE_P(Settings, FadeOnPressScenario,
                         testing::Values(FadeOnPressRow{1, false, 1}, FadeOnPressRow{0, true, 0},
                                         FadeOnPressRow{2, true, 0}),
                         [](const testing::TestParamInfo<FadeOnPressRow>& info) {
                           return "FadeOnPress" + std::to_string(info.param.fade_on_press);
                         });

}  // namespace
