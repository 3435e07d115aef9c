// The window's image: a repaint of part of it matches a repaint of all of it, the prepared body
// under the controls follows the window's size, shape, transparency and picture, and kept
// control faces follow each control's state.
#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "kit/internal/frame_lines.h"
#include "kit/internal/window_impl.h"
#include "kit_test_support.h"

namespace {

using namespace kit_test;

// A picture with a gradient, so that a misplaced copy of it shows.
KitImage GradientPicture() {
  QImage image(90, 60, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 2, y * 4, 255 - x));
  }
  return KitImageFromBytes(PngBytes(image));
}

KitImage SolidPicture(QColor colour, int size) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(colour);
  return KitImageFromBytes(PngBytes(image));
}

QImage FullRepaint(Handle window_id) {
  auto live = kit::FindWindow(window_id);
  live->InvalidateAll();
  return live->Render().copy();
}

// Where the two pictures first differ, for the failure message.
std::string FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) return QString::asprintf("(%d, %d)", x, y).toStdString();
    }
  }
  return "none";
}

// The largest difference of any channel of any pixel of two pictures of one size.
int LargestDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q),
                    qAlpha(p) - qAlpha(q)})
        largest = std::max(largest, std::abs(d));
    }
  }
  return largest;
}

TEST(KitPaint, PartialRepaintsMatchAFullRepaint) {
  Form form(400, 300);
  LoadShippedSkin();
  KitWindow window;
  window.Create(form.handle(), KitMakeTextStyle(0x1020), MakeWideText("标题 Title"), std::nullopt,
                0x16F, false, GradientPicture(), 1);
  window.Visible(true);
  Clock().Advance(500);
  const Handle w = window.GetId();
  // A page panel under the controls: its rounded outline starts 27 below the tab control's top.
  KitTabControl pages;
  pages.Create(w, KitMakeRect(20, 40, 360, 250), 0, KitMakeArgb(0xFF, 0, 0, 0),
               KitMakeArgb(0x48, 0xFF, 0xFF, 0xFF), 5, 0);
  // Controls on the corners (cut to the rounded outline), side by side and in the middle.
  KitLabel corner_label, middle_label;
  KitButton corner_button, button;
  KitProgressBar bar;
  KitSwitch toggle;
  corner_label.Create(w, KitMakeRect(0, 0, 60, 30), MakeWideText("角"), 1, std::nullopt);
  corner_button.Create(w, KitMakeRect(330, 250, 70, 50), MakeWideText("按钮"), std::nullopt);
  button.Create(w, KitMakeRect(100, 120, 100, 40), MakeWideText("按钮"), std::nullopt);
  middle_label.Create(w, KitMakeRect(200, 120, 90, 40), MakeWideText("标签"), 1, std::nullopt);
  bar.Create(w, KitMakeRect(20, 200, 360, 30), 100, 0, 40, MakeWideText("进度"), 1, std::nullopt,
             0xFF7BA5EF, 0xFF6A8ECD, 0x96FFFFFF, 0x96808080, std::nullopt);
  toggle.Create(w, KitMakeRect(300, 60, 60, 30), std::nullopt, std::nullopt, 1, 1);
  const QImage full = FullRepaint(w);

  const QRect rects[] = {
      {0, 0, 12, 12},       // a rounded corner
      {388, 288, 12, 12},   // the opposite one, under a control
      {150, 130, 100, 20},  // across two neighbouring controls
      {0, 100, 400, 3},     // a strip across the whole window and its edges
      {30, 205, 1, 1},      // one pixel inside a control
      {60, 80, 30, 30},     // inside the page panel
      {15, 60, 20, 20},     // across the panel's rounded corner
      {100, 42, 40, 20},    // across the panel's top edge
      {100, 42, 40, 10},    // in the tab control, above the panel
  };
  for (const QRect& rect : rects) {
    auto live = kit::FindWindow(w);
    live->Invalidate(rect);
    const QImage partial = live->Render().copy();
    EXPECT_EQ(partial, full) << "after repainting " << rect.x() << "," << rect.y() << " "
                             << rect.width() << "x" << rect.height() << ": first difference at "
                             << FirstDifference(partial, full);
  }
  // Two repaints of separate places in one go.
  auto live = kit::FindWindow(w);
  live->Invalidate(QRect(5, 5, 20, 20));
  live->Invalidate(QRect(300, 200, 40, 40));
  EXPECT_EQ(live->Render().copy(), full) << FirstDifference(live->Render(), full);
}

// Repaints that miss the frame lines' area skip the lines, so no line may reach past it.
TEST(KitPaint, FrameLinesStayInTheirArea) {
  const struct {
    int w, h;
    qreal dpr;
  } sizes[] = {{720, 480, 1}, {460, 160, 1}, {388, 509, 1}, {31, 17, 1}, {720, 480, 2}};
  for (const auto& size : sizes) {
    QImage lines(QSize(size.w, size.h) * size.dpr, QImage::Format_ARGB32_Premultiplied);
    lines.setDevicePixelRatio(size.dpr);
    lines.fill(Qt::transparent);
    {
      QPainter painter(&lines);
      painter.setRenderHints(QPainter::Antialiasing);
      kit::DrawFrameLines(painter, size.w, size.h, 7);
    }
    const QRegion area = kit::FrameLinesArea(size.w, size.h, 7);
    int outside = 0, inside = 0;
    for (int y = 0; y < lines.height(); ++y) {
      for (int x = 0; x < lines.width(); ++x) {
        if (qAlpha(lines.pixel(x, y)) == 0) continue;
        const QPoint logical(static_cast<int>(x / size.dpr), static_cast<int>(y / size.dpr));
        ++(area.contains(logical) ? inside : outside);
      }
    }
    EXPECT_EQ(outside, 0) << size.w << "x" << size.h << " at " << size.dpr;
    EXPECT_GT(inside, 2 * (size.w + size.h)) << "the lines were drawn";
    // The quick test before a repaint agrees with the area everywhere.
    for (int y = 0; y < size.h; y += 2) {
      for (int x = 0; x < size.w; x += 3) {
        const QRect probe(x, y, 4, 3);
        ASSERT_EQ(kit::ReachesFrameLines(probe, size.w, size.h, 7), area.intersects(probe))
            << size.w << "x" << size.h << " at " << x << "," << y;
      }
    }
  }
}

TEST(KitPaint, BodyFollowsSizeShapeTransparencyAndPicture) {
  Form form(300, 200);
  LoadShippedSkin();
  KitWindow window;
  window.Create(form.handle(), std::nullopt, MakeWideText(""), std::nullopt, 0x23, false,
                GradientPicture(), 1);
  window.Visible(true);
  Clock().Advance(500);
  const Handle w = window.GetId();
  QImage image = FullRepaint(w);
  EXPECT_EQ(qAlpha(image.pixel(150, 100)), 255);
  EXPECT_LT(qAlpha(image.pixel(0, 0)), 255);  // a rounded corner
  const auto live = kit::FindWindow(w);
  Clock().Advance(1000);
  EXPECT_TRUE(live->background.image.isNull())
      << "the decoded picture is let go of once the window has stayed as it is";

  // A border drag: a new body at every step, the picture decoded for the first one only.
  std::vector<qint64> decoded;
  for (int step = 1; step <= 10; ++step) {
    form.widget()->resize(300 + 4 * step, 200 + 2 * step);
    ASSERT_EQ(kit_testing::RenderWindow(w).size(), QSize(300 + 4 * step, 200 + 2 * step));
    ASSERT_FALSE(live->background.image.isNull());
    decoded.push_back(live->background.image.cacheKey());
    Clock().Advance(30);
  }
  EXPECT_EQ(std::count(decoded.begin(), decoded.end(), decoded.front()), 10)
      << "10 resizes, one decode";
  Clock().Advance(1000);
  EXPECT_TRUE(live->background.image.isNull()) << "let go of once the drag has ended";

  // Larger: the new area holds the picture, the corners move with the window; the picture
  // made again from its bytes is the one a window of that size draws from the start.
  form.widget()->resize(420, 260);
  image = kit_testing::RenderWindow(w);
  ASSERT_EQ(image.size(), QSize(420, 260));
  EXPECT_EQ(qAlpha(image.pixel(400, 240)), 255);
  EXPECT_GT(qBlue(image.pixel(10, 130)), qBlue(image.pixel(400, 130)));  // stretched gradient
  EXPECT_LT(qAlpha(image.pixel(419, 259)), 255);
  {
    Form fresh_form(420, 260);
    KitWindow fresh;
    fresh.Create(fresh_form.handle(), std::nullopt, MakeWideText(""), std::nullopt, 0x23, false,
                 GradientPicture(), 1);
    fresh.Visible(true);
    Clock().Advance(500);
    const QImage expected = FullRepaint(fresh.GetId());
    EXPECT_EQ(image, expected) << FirstDifference(image, expected);
  }

  // Maximized, the window is square.
  form.widget()->showMaximized();
  QApplication::processEvents();
  image = kit_testing::RenderWindow(w);
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
  form.widget()->showNormal();
  QApplication::processEvents();
  image = kit_testing::RenderWindow(w);
  EXPECT_LT(qAlpha(image.pixel(0, 0)), 255);

  // Transparency set after the first paint.
  window.BackgroundTransparency(100);
  EXPECT_NEAR(qAlpha(kit_testing::RenderWindow(w).pixel(150, 100)), 155, 1);

  // A new picture, once its cross-fade has landed.
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(QColor(220, 0, 0));
  window.BackgroundTransparency(0);
  window.SetBackground(PngBytes(red));
  // Half way, the old picture (made again for the fade) still shows under the new one.
  Clock().Advance(80);
  const QColor halfway = kit_testing::RenderWindow(w).pixelColor(150, 100);
  EXPECT_EQ(halfway.alpha(), 255);
  EXPECT_GT(halfway.blue(), 20) << "the gradient's blue under the red";
  Clock().Advance(1000);
  const QColor centre = kit_testing::RenderWindow(w).pixelColor(150, 100);
  EXPECT_EQ(centre.red(), 220);
  EXPECT_EQ(centre.blue(), 0);
}

TEST(KitPaint, KeptFacesFollowEachControlsState) {
  Fixture f;
  const Handle w = f.window.GetId();
  KitSwitch small_switch, large_switch;
  KitButton button;
  KitProgressBar bar;
  small_switch.Create(w, KitMakeRect(40, 60, 60, 30), std::nullopt, std::nullopt, 0, 1);
  large_switch.Create(w, KitMakeRect(40, 120, 120, 60), std::nullopt, std::nullopt, 0, 1);
  button.Create(w, KitMakeRect(200, 60, 100, 36), MakeWideText("按钮"), std::nullopt);
  bar.Create(w, KitMakeRect(200, 120, 300, 24), 100, 0, 20, MakeWideText(""), 1, std::nullopt,
             0xFF7BA5EF, 0xFF6A8ECD, 0x96FFFFFF, 0x96808080, std::nullopt);
  // A click leaves the pointer over the switch; the revert takes it away again.
  const auto click_and_leave = [&](const KitControl& control) {
    Click(f.input(), CentreOf(control.GetId()));
    Move(f.input(), QPoint(600, 400));
  };
  const auto hover = [](const KitControl& control, bool on) {
    auto live = kit::FindControl(control.GetId());
    live->hovered = on;
    live->StateChanged();
  };
  struct Case {
    const char* name;
    const KitControl* control;
    std::function<void()> change, revert;
  };
  const Case cases[] = {
      {"switch turned on", &small_switch, [&] { click_and_leave(small_switch); },
       [&] { click_and_leave(small_switch); }},
      // The same state at another size is another face.
      {"larger switch turned on", &large_switch, [&] { click_and_leave(large_switch); },
       [&] { click_and_leave(large_switch); }},
      {"button hovered", &button, [&] { hover(button, true); }, [&] { hover(button, false); }},
      {"bar moved", &bar, [&] { bar.Position(70); }, [&] { bar.Position(20); }},
  };
  for (const Case& c : cases) {
    const KitRect r = kit_testing::Inspect(c.control->GetId())->window_rect;
    const QRect area(r.x, r.y, r.width, r.height);
    const QImage before = FullRepaint(w).copy(area);
    c.change();
    Clock().Advance(500);
    EXPECT_NE(FullRepaint(w).copy(area), before) << c.name;
    c.revert();
    Clock().Advance(500);
    const QImage after = FullRepaint(w).copy(area);
    EXPECT_EQ(after, before) << c.name << ": first difference at "
                             << FirstDifference(after, before);
  }
  // The larger switch, on, reaches further right than the smaller one's face would.
  click_and_leave(large_switch);
  Clock().Advance(500);
  const QImage on = FullRepaint(w);
  click_and_leave(large_switch);
  Clock().Advance(500);
  EXPECT_NE(on.copy(QRect(100, 120, 60, 60)), FullRepaint(w).copy(QRect(100, 120, 60, 60)));
}

// A fading image button shows its own two pictures, the one it leaves drawn first and the one
// it goes to over it, its own caption unchanged, and exactly its resting picture once the fade
// is over.
TEST(KitPaint, ImageButtonFadesMixTheirOwnPictures) {
  Fixture f;
  const Handle w = f.window.GetId();
  struct Button {
    QColor normal, hover;
    KitRect rect;
    const char* caption;
    KitImageButton control;
    QColor under;
  };
  Button buttons[] = {
      {Qt::red, Qt::green, KitMakeRect(40, 60, 70, 70), "风格", {}, {}},
      {Qt::blue, Qt::yellow, KitMakeRect(140, 60, 70, 70), "混音", {}, {}},  // other pictures
      {Qt::red, Qt::green, KitMakeRect(240, 60, 90, 90), "风格", {}, {}},    // larger
  };
  const auto centre = [&](const Button& b) {
    return kit::FindWindow(w)->Render().pixelColor(b.rect.x + b.rect.width / 2,
                                                   b.rect.y + b.rect.height / 2);
  };
  // The caption's band under the picture, inside the outlines of the hovered state.
  const auto caption = [&](const Button& b) {
    return kit::FindWindow(w)->Render().copy(
        QRect(b.rect.x + 3, b.rect.y + b.rect.height - 22, b.rect.width - 6, 19));
  };
  for (Button& b : buttons) {
    b.under = centre(b);
    b.control.Create(w, b.rect, SolidPicture(b.normal, 40), SolidPicture(b.hover, 40),
                     SolidPicture(b.normal, 40), MakeWideText(b.caption), std::nullopt,
                     KitStateEffectFade, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                     std::nullopt);
  }
  std::vector<QImage> captions;
  for (const Button& b : buttons) captions.push_back(caption(b));
  const auto hover = [&](bool on) {
    for (Button& b : buttons) {
      auto live = kit::FindControl(b.control.GetId());
      live->hovered = on;
      live->StateChanged();
    }
  };
  hover(true);
  Clock().Advance(90);  // frames every 16 ms: the last one at 80 ms of 180
  const double t = 80.0 / 180.0;
  for (std::size_t i = 0; i < std::size(buttons); ++i) {
    const Button& b = buttons[i];
    const QColor mid = centre(b);
    const auto mix = [&](int normal, int hovered, int under) {
      return hovered * t + (normal * (1 - t) + under * t) * (1 - t);
    };
    EXPECT_NEAR(mid.red(), mix(b.normal.red(), b.hover.red(), b.under.red()), 3) << b.rect.x;
    EXPECT_NEAR(mid.green(), mix(b.normal.green(), b.hover.green(), b.under.green()), 3)
        << b.rect.x;
    EXPECT_NEAR(mid.blue(), mix(b.normal.blue(), b.hover.blue(), b.under.blue()), 3) << b.rect.x;
    EXPECT_LE(LargestDifference(caption(b), captions[i]), 2) << b.caption << " at " << b.rect.x;
  }
  Clock().Advance(500);
  for (const Button& b : buttons) EXPECT_EQ(centre(b), b.hover) << b.rect.x;
  hover(false);
  Clock().Advance(500);
  const QImage settled = kit::FindWindow(w)->Render().copy();
  EXPECT_EQ(FullRepaint(w), settled) << FirstDifference(FullRepaint(w), settled);
  for (const Button& b : buttons) EXPECT_EQ(centre(b), b.normal) << b.rect.x;
}

// What a toolkit timer's callback (an animation's frame) asks to repaint is painted when the
// callback returns, in the same wake-up, with no update posted for a second one; a repaint
// asked for anywhere else waits for the event loop as before.
TEST(KitPaint, TimerCallbacksPaintTheirRepaintsAtOnce) {
  Fixture f;
  auto window = kit::FindWindow(f.window.GetId());
  window->Render();
  {
    kit::RepaintAtOnce frame;
    window->Invalidate(QRect(10, 40, 30, 30));
    window->Invalidate(QRect(200, 40, 30, 30));
    EXPECT_FALSE(window->frame.dirty.isEmpty()) << "gathered until the outermost scope ends";
  }
  EXPECT_TRUE(window->frame.dirty.isEmpty());
  window->Invalidate(QRect(10, 40, 30, 30));
  EXPECT_FALSE(window->frame.dirty.isEmpty());
  window->Render();

  bool gathered = false;
  kit::ClockTimer timer;
  timer.Start(0, [&] { gathered = kit::RepaintAtOnce::Gather(window->surface, QRect()); });
  Clock().Advance(1);
  EXPECT_TRUE(gathered);
  EXPECT_FALSE(kit::RepaintAtOnce::Gather(window->surface, QRect()));

  // A callback that opens an event loop of its own (a modal box) holds nothing back: what it
  // gathered before and what it asks for inside are posted.
  {
    kit::RepaintAtOnce frame;
    window->Invalidate(QRect(10, 40, 30, 30));
    QEventLoop loop;
    bool gathered_inside = true;
    QTimer::singleShot(0, [&] {
      gathered_inside = kit::RepaintAtOnce::Gather(window->surface, QRect(200, 40, 30, 30));
      loop.quit();
    });
    loop.exec();
    EXPECT_FALSE(gathered_inside);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(window->frame.dirty.isEmpty()) << "the repaint gathered before the loop ran";
  }
}

}  // namespace
