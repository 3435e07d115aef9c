// The main window's pages, menus, loading, grid and progress against docs/screenshots/main_*.png
// (TAMBLIX_WRITE_SCREENSHOTS=1 rewrites them).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "main_window_test_support.h"
#include "support/screenshot_check.h"

using namespace main_window_test;

namespace {

// The main window with the open popup (menu or drop-down list) drawn where it stands, on a
// canvas that holds both.
::testing::AssertionResult MatchesWithPopup(Driver& d, const std::string& file_name) {
  const QImage window_picture = d.Grab(FormId::MainForm);
  QImage picture;
  d.OnUi([&] {
    QWidget* popup = kit_testing::OpenPopup();
    QWidget* window = kit_testing::WindowWidget(MainKitWindow->GetId());
    if (!popup || !window) return;
    const QRect window_rect(window->window()->geometry().topLeft(), window_picture.size());
    const QRect all = window_rect.united(popup->geometry());
    picture = QImage(all.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(32, 32, 40));
    QPainter painter(&picture);
    painter.drawImage(window_rect.topLeft() - all.topLeft(), window_picture);
    painter.drawPixmap(popup->geometry().topLeft() - all.topLeft(), popup->grab());
  });
  if (picture.isNull()) return ::testing::AssertionFailure() << file_name << ": no open popup";
  return screenshots::MatchesCommitted(picture, file_name);
}

TEST(MainWindowScreenshots, PagesMenusLoadingGridAndProgress) {
  RunMainWindow([](Driver& d) {
    d.Advance(1000);  // the roll-in
    for (int page = 1; page <= 8; ++page) {
      GoToPage(d, page);
      d.Advance(500);  // state fades
      EXPECT_TRUE(
          d.MatchesScreenshot(FormId::MainForm, "main_page" + std::to_string(page) + ".png"));
    }

    d.ClickTitleButton(MainKitWindow->GetId(), KitTitleMenu);
    d.Advance(500);
    EXPECT_TRUE(MatchesWithPopup(d, "main_menu_open.png"));
    d.ClickPopupItem(1);  // closes the menu; the start page opens in the stand-in browser

    GoToPage(d, 2);
    d.Click(MainDropDowns[0].GetId());
    d.Advance(500);
    EXPECT_TRUE(MatchesWithPopup(d, "main_dropdown_open.png"));
    d.ClickPopupItem(3);

    ChooseStyle(d, 0, "古风");
    ReadSoundSource(d);
    d.Advance(700);
    EXPECT_TRUE(d.MatchesScreenshot(FormId::MainForm, "main_loading.png"));
    d.Advance(7300);
    Answer(d);
    d.Advance(500);
    EXPECT_TRUE(d.MatchesScreenshot(FormId::MainForm, "main_grid.png"));

    GoToPage(d, 6);
    d.Click(StepButtons[12].GetId());
    d.Advance(8000);
    Answer(d);
    d.Advance(15000);  // count 16: a stage caption
    EXPECT_TRUE(d.MatchesScreenshot(FormId::MainForm, "main_progress_stage.png"));
  });
}

}  // namespace
