// The main window at its extreme sizes, reached as a user reaches them: dragging a border or
// corner as far as it goes, the maximise and restore title-bar buttons, and a resize from
// outside past every screen. The layout stays as built, nothing is painted beyond the window,
// clicks still find their controls, the menu still opens 130 pixels left of the right edge, and
// the window comes back to its design size.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <map>
#include <string>

#include "faults_test_support.h"
#include "platform/window_system.h"

using namespace faults_test;

namespace {

constexpr int kDesignWidth = 720, kDesignHeight = 480;
constexpr int kMinimumWidth = 200, kMinimumHeight = 120;

QRect ToQRect(const KitRect& r) { return QRect(r.x, r.y, r.width, r.height); }

QRect Geometry(Driver& d) { return ToQRect(MainWindowView(d).geometry); }

QRect Desktop(Driver& d) {
  QRect desktop;
  d.OnUi([&] { desktop = QGuiApplication::primaryScreen()->availableGeometry(); });
  return desktop;
}

// A press at `from` (window coordinates), one move by `delta` on the screen, and the release
// there: the path of a hand dragging the window's border.
void Drag(Driver& d, QPoint from, QPoint delta) {
  d.OnUi([from, delta] {
    QWidget* surface = kit_testing::WindowWidget(MainKitWindow->GetId());
    ASSERT_NE(surface, nullptr);
    QWidget* top = surface->window();
    QWindow* window = top->windowHandle();
    const QPoint start = surface->mapToGlobal(from);
    const QPoint end = start + delta;
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, top->mapFromGlobal(start));
    QTest::mouseMove(window, top->mapFromGlobal(end));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, top->mapFromGlobal(end));
  });
  d.Settle();
}

// Each control's rectangle in window coordinates, by id.
std::map<Handle, QRect> Layout(Driver& d) {
  std::map<Handle, QRect> layout;
  for (Handle id : MainWindowView(d).controls) layout[id] = ToQRect(d.Control(id).window_rect);
  return layout;
}

// The window's picture and its input surface cover the window exactly.
void ExpectPaintedWithinTheWindow(Driver& d) {
  const QRect geometry = Geometry(d);
  QSize rendered, surface;
  QRect surface_rect, form_rect;
  d.OnUi([&] {
    const QImage image = kit_testing::RenderWindow(MainKitWindow->GetId());
    rendered = image.deviceIndependentSize().toSize();
    QWidget* widget = kit_testing::WindowWidget(MainKitWindow->GetId());
    surface_rect = widget->geometry();
    form_rect = widget->window()->rect();
  });
  EXPECT_EQ(rendered, geometry.size());
  EXPECT_EQ(surface_rect, form_rect);
  EXPECT_EQ(form_rect.size(), geometry.size());
  EXPECT_EQ(d.Grab(FormId::MainForm).size(), geometry.size());
}

// The title-bar buttons sit against the right edge, close outermost.
void ExpectTitleButtonsAtTheRightEdge(Driver& d) {
  const int width = Geometry(d).width();
  std::optional<KitRect> close;
  d.OnUi([&] { close = kit_testing::TitleButtonRect(MainKitWindow->GetId(), KitTitleClose); });
  ASSERT_TRUE(close.has_value());
  EXPECT_EQ(close->x + close->width, width);
  EXPECT_EQ(close->y, 0);
}

// The menu opens at (width - 130, 22) from the window's corner, moved only to stay on the
// desktop; it is closed again afterwards.
void ExpectMenuAtWidthMinus130(Driver& d) {
  d.ClickTitleButton(MainKitWindow->GetId(), KitTitleMenu);
  ExpectNoMessage(d);
  int width_read = 0;
  d.OnUi([&] { width_read = MainKitWindow->GetWidth(); });
  const QRect window = Geometry(d);
  EXPECT_EQ(width_read, window.width());
  const QRect desktop = Desktop(d);
  std::optional<QRect> popup;
  d.OnUi([&] {
    if (QWidget* open = kit_testing::OpenPopup()) {
      popup = open->geometry();
      open->hide();
    }
  });
  ASSERT_TRUE(popup.has_value()) << "the menu did not open";
  const int wanted_x = window.x() + window.width() - 130;
  EXPECT_EQ(popup->x(), std::min(wanted_x, desktop.right() + 1 - popup->width()));
  EXPECT_EQ(popup->y(), std::min(window.y() + 22, desktop.bottom() + 1 - popup->height()));
  EXPECT_TRUE(desktop.contains(*popup));
  d.Settle();
}

// Navigation buttons within reach of a window of any size: they still change the page.
void ExpectNavigationStillHits(Driver& d) {
  ShowPage(d, 0);  // at x 84
  EXPECT_EQ(SelectedPage(d), 1);
  ShowPage(d, 2);  // at x 10
  EXPECT_EQ(SelectedPage(d), 3);
}

struct ResizeCase {
  std::string name;
  // Takes the window from its design size to the extreme size; returns that size's rectangle
  // on the screen as the user should see it.
  std::function<QRect(Driver&, QRect design)> resize;
  std::function<void(Driver&)> restore;
};

void PrintTo(const ResizeCase& c, std::ostream* out) { *out << c.name; }

class ResizeFaults : public testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeFaults, LayoutPaintingAndHitAreasFollowAndTheDesignSizeComesBack) {
  const ResizeCase& c = GetParam();
  RunMainWindow([&](Driver& d) {
    d.Advance(1000);  // the show animation has ended
    const QRect design = Geometry(d);
    ASSERT_EQ(design.size(), QSize(kDesignWidth, kDesignHeight));
    const auto layout = Layout(d);

    const QRect expected = c.resize(d, design);
    EXPECT_EQ(Geometry(d), expected);
    EXPECT_EQ(Layout(d), layout) << "controls moved with the window";
    ExpectPaintedWithinTheWindow(d);
    ExpectTitleButtonsAtTheRightEdge(d);
    ExpectNavigationStillHits(d);
    ExpectMenuAtWidthMinus130(d);
    ExpectNoMessage(d);

    c.restore(d);
    EXPECT_EQ(Geometry(d).size(), design.size());
    EXPECT_EQ(Layout(d), layout);
    ExpectPaintedWithinTheWindow(d);
    ExpectTitleButtonsAtTheRightEdge(d);
    // Controls far right are within the window again and take clicks.
    ShowPage(d, 8);  // at x 602
    EXPECT_EQ(SelectedPage(d), 8);
    ExpectMenuAtWidthMinus130(d);
    EXPECT_TRUE(d.IsLoaded(FormId::MainForm));
    ExpectNoMessage(d);
  });
}

QRect DragCornerInward(Driver& d, QRect design) {
  Drag(d, QPoint(design.width() - 2, design.height() - 2), QPoint(-2000, -2000));
  return QRect(design.topLeft(), QSize(kMinimumWidth, kMinimumHeight));
}

QRect DragTopLeftInward(Driver& d, QRect design) {
  Drag(d, QPoint(1, 1), QPoint(2000, 2000));
  return QRect(design.right() + 1 - kMinimumWidth, design.bottom() + 1 - kMinimumHeight,
               kMinimumWidth, kMinimumHeight);
}

// The pointer stops at the desktop's far corner.
QRect DragCornerToTheDesktopCorner(Driver& d, QRect design) {
  const QPoint pointer_end = Desktop(d).bottomRight();
  Drag(d, QPoint(design.width() - 1, design.height() - 1), pointer_end - design.bottomRight());
  return QRect(design.topLeft(), pointer_end);
}

QRect Maximise(Driver& d, QRect) {
  d.ClickTitleButton(MainKitWindow->GetId(), KitTitleMaximize);
  return Desktop(d);
}

void RestoreByTitleButton(Driver& d) {
  d.ClickTitleButton(MainKitWindow->GetId(), KitTitleRestore);
}

// Drags the bottom-right corner until the window has its design size again.
void DragCornerBackToTheDesignSize(Driver& d) {
  const QRect now = Geometry(d);
  Drag(d, QPoint(now.width() - 2, now.height() - 2),
       QPoint(kDesignWidth - now.width(), kDesignHeight - now.height()));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ResizeFaults,
    testing::Values(
        ResizeCase{"SmallestByTheBottomRightCorner", DragCornerInward, DragCornerBackToTheDesignSize},
        ResizeCase{"SmallestByTheTopLeftCorner", DragTopLeftInward, DragCornerBackToTheDesignSize},
        ResizeCase{"LargestByDragging", DragCornerToTheDesktopCorner, DragCornerBackToTheDesignSize},
        ResizeCase{"Maximised", Maximise, RestoreByTitleButton},
        // Maximised from the smallest size: restoring gives that size back, and dragging from
        // there the design size.
        ResizeCase{"MaximisedFromTheSmallest",
                   [](Driver& d, QRect design) {
                     DragCornerInward(d, design);
                     return Maximise(d, design);
                   },
                   [](Driver& d) {
                     RestoreByTitleButton(d);
                     EXPECT_EQ(Geometry(d).size(), QSize(kMinimumWidth, kMinimumHeight));
                     DragCornerBackToTheDesignSize(d);
                   }}),
    [](const testing::TestParamInfo<ResizeCase>& info) { return info.param.name; });

// While maximised the border is no grip: a drag there moves nothing and resizes nothing.
TEST(ResizeFaults, MaximisedBorderDoesNotResize) {
  RunMainWindow([](Driver& d) {
    d.Advance(1000);
    Maximise(d, {});
    const QRect maximised = Geometry(d);
    Drag(d, QPoint(maximised.width() - 2, maximised.height() - 2), QPoint(-300, -200));
    EXPECT_EQ(Geometry(d), maximised);
    RestoreByTitleButton(d);
    EXPECT_EQ(Geometry(d).size(), QSize(kDesignWidth, kDesignHeight));
  });
}

// A resize asked for from outside (a window manager, another program) past every screen: the
// window comes back to the largest screen's size, and its picture never grows beyond it.
TEST(ResizeFaults, OutsideResizePastTheCeilingIsTakenBack) {
  RunMainWindow([](Driver& d) {
    d.Advance(1000);
    QSize ceiling;
    d.OnUi([&] {
      ceiling = platform::LargestWindowSize();
      QWidget* top = kit_testing::WindowWidget(MainKitWindow->GetId())->window();
      top->windowHandle()->resize(32767, 32767);
    });
    d.Settle();
    EXPECT_EQ(Geometry(d).size(), ceiling);
    ExpectPaintedWithinTheWindow(d);
    ExpectTitleButtonsAtTheRightEdge(d);
    ExpectNavigationStillHits(d);
    DragCornerBackToTheDesignSize(d);
    EXPECT_EQ(Geometry(d).size(), QSize(kDesignWidth, kDesignHeight));
    ExpectPaintedWithinTheWindow(d);
  });
}

}  // namespace
