// Behaviour of the individual controls that the program relies on.
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QScreen>
#include <functional>
#include <set>

#include "kit/internal/gif_box.h"
#include "kit/internal/window_impl.h"
#include "kit_test_support.h"
#include "platform/files.h"

namespace {

using namespace kit_test;

// Runs once for each tab height (none, 40 and 0), each in a fresh Fixture so every Create starts
// on a new window. Pages lie below the tab band, so with a 40-pixel band a label at y 20 on page 3
// lands at 90 + 40 + 20 = 150 in window coordinates.
TEST(KitTabControl, PagesLieBelowTheTabsAndOneIsShownAtATime) {
  struct Case {
    std::optional<int> tab_height;
    int expected_height;
  } cases[] = {{std::nullopt, 27}, {40, 40}, {0, 0}};
  for (const Case& c : cases) {
    Fixture f;
    KitTabControl tabs;
    ASSERT_EQ(tabs.Create(f.window.GetId(), KitMakeRect(10, 90, 700, 380), 0, 0xFF000000,
                          0x48FFFFFF, 5, 0, c.tab_height),
              1);
    EXPECT_EQ(tabs.GetPage(1), 0);  // no pages yet
    // AddTab returns the 1-based number of the page it adds, so the eighth call returns 8; pages 0
    // and 9 lie outside that range, and GetPage gives 0 for them.
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(tabs.AddTab(MakeWideText("page"), {}), i);
    EXPECT_EQ(tabs.GetPage(0), 0);
    EXPECT_EQ(tabs.GetPage(9), 0);
    // The first page added is the one selected.
    EXPECT_EQ(kit_testing::Inspect(tabs.GetId())->selected_page, 1);
    KitLabel label;
    ASSERT_EQ(label.Create(tabs.GetPage(3), KitMakeRect(105, 20, 500, 20), MakeWideText("p3"), 1,
                           std::nullopt),
              1);
    const auto view = kit_testing::Inspect(label.GetId());
    EXPECT_EQ(view->parent, tabs.GetPage(3));
    // window_rect is relative to the window, so the tab control's x of 10 adds to the label's 105.
    EXPECT_EQ(view->window_rect.x, 10 + 105);
    EXPECT_EQ(view->window_rect.y, 90 + c.expected_height + 20);
    // Page 3 is not selected yet, so its child starts hidden and shows only once Select(3) makes
    // that page current.
    EXPECT_FALSE(view->shown);
    tabs.Select(3);
    EXPECT_TRUE(kit_testing::Inspect(label.GetId())->shown);
    tabs.Select(9);  // no such page: nothing changes
    EXPECT_EQ(kit_testing::Inspect(tabs.GetId())->selected_page, 3);
  }
}

// Create takes the three values in any order: the smallest becomes the minimum, the largest the
// maximum and the middle one the position. So {100, 75, 0} gives 0, 100 and 75, and {-10, 10, 0}
// gives -10, 10 and 0.
TEST(KitProgressBar, RangeRuleAndSelfRepaint) {
  struct Case {
    double v1, v2, v3;
    int minimum, maximum, position;
  } cases[] = {
      {100, 0, 75, 0, 100, 75}, {0, 100, 75, 0, 100, 75}, {100, 75, 0, 0, 100, 75},
      {50, 50, 50, 50, 50, 50}, {-10, 10, 0, -10, 10, 0},
  };
  Fixture f;
  for (const Case& c : cases) {
    KitProgressBar bar;
    ASSERT_EQ(bar.Create(f.window.GetId(), KitMakeRect(190, 270, 300, 30), c.v1, c.v2, c.v3,
                         MakeWideText("正在加载"), 1, std::nullopt, KitMakeArgb(255, 123, 165, 239),
                         KitMakeArgb(255, 106, 142, 205), KitArgbFromRgb(0xFFFFFF, 150),
                         KitArgbFromRgb(0x808080, 150), std::nullopt, true),
              1);
    const auto view = kit_testing::Inspect(bar.GetId());
    EXPECT_EQ(view->minimum, c.minimum);
    EXPECT_EQ(view->maximum, c.maximum);
    EXPECT_EQ(view->position, c.position);
    bar.Release();
  }

  KitProgressBar bar;
  bar.Create(f.window.GetId(), KitMakeRect(190, 270, 300, 30), 100, 0, 75, MakeWideText("a"), 1,
             std::nullopt, 0xFF7BA5EF, 0xFF6A8ECD, 0x96FFFFFF, 0x96808080, std::nullopt);
  // Position keeps the value inside this bar's 0 to 100 range: 250 is stored as 100 and -4 as 0,
  // while 2 and 100 pass unchanged.
  for (const auto& [position, expected] : {std::pair{2, 2}, {100, 100}, {250, 100}, {-4, 0}}) {
    bar.Position(position);
    EXPECT_EQ(kit_testing::Inspect(bar.GetId())->position, expected);
  }
  // Without any redraw request the new caption reaches the screen within 10 ms.
  Clock().Advance(100);
  QWidget* input = f.input();
  // The reference picture is taken after the clock has moved on, so only the caption and position
  // set below can make a later grab differ.
  const QImage before = input->grab().toImage();
  bar.SetText("编曲智能采样混音86%");
  bar.Position(86);
  QCoreApplication::processEvents();
  // processEvents alone does not draw the change: the repaint waits on the test clock, so the
  // picture is still the old one.
  EXPECT_EQ(input->grab().toImage(), before);
  Clock().Advance(10);
  EXPECT_NE(input->grab().toImage(), before);
  EXPECT_EQ(kit_testing::Inspect(bar.GetId())->text, "编曲智能采样混音86%");
}

// The sound-source grid as the loading thread builds it: 17 columns, rows of 25 pixels whose
// first cell comes with the row and whose other cells are set one by one, columns 1 to 17.
void LoadingRun(KitGridList& grid, Handle page) {
  grid.Create(page, KitMakeRect(20, 30, 670, 290), KitMakeArgb(64, 255, 255, 255), std::nullopt,
              true);
  const KitTextStyle style = KitMakeTextStyle(0x1220);
  for (int c = 0; c < 17; ++c) grid.AddColumn(MakeWideText("类音源"), style, 80, {});
  for (int r = 1; r <= 25; ++r) {
    grid.AddRow(MakeWideText("已读取"), style, std::nullopt, std::nullopt, {}, 25, 25);
    // Columns start at 0, so on the first run the columns are 0 to 16 and SetCell at column 17 has
    // nowhere to go; that cell stays absent. On a second run r - 1 again covers rows 0 to 24, so
    // these calls refill the old rows, now including column 17, and leave the 25 new rows with
    // only their first cell.
    for (int c = 1; c <= 17; ++c) grid.SetCell(r - 1, c, MakeWideText("已读取"), style, {});
  }
  grid.Transparency(0);
  grid.Repaint();
}

TEST(KitGridList, FirstAndSecondLoadingRun) {
  Fixture f;
  KitGridList grid;
  LoadingRun(grid, f.window.GetId());
  const Handle id = grid.GetId();
  // After one run every cell from (0, 0) to (24, 16) holds the loading text, and one past the last
  // column or row gives no cell at all.
  EXPECT_EQ(kit_testing::Inspect(id)->rows, 25);
  EXPECT_EQ(kit_testing::Inspect(id)->columns, 17);
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 17; ++c)
      ASSERT_EQ(kit_testing::GridCellText(id, r, c), "已读取") << r << "," << c;
  }
  EXPECT_FALSE(kit_testing::GridCellText(id, 0, 17).has_value());
  EXPECT_FALSE(kit_testing::GridCellText(id, 25, 0).has_value());

  LoadingRun(grid, f.window.GetId());  // the Create is refused; the rest adds to the grid
  EXPECT_EQ(grid.GetId(), id);
  // Both counts double because the second run's AddColumn and AddRow calls append: 17 + 17 columns
  // and 25 + 25 rows.
  EXPECT_EQ(kit_testing::Inspect(id)->rows, 50);
  EXPECT_EQ(kit_testing::Inspect(id)->columns, 34);
  // (0, 17) and (24, 17) were filled by the second run's SetCell, while column 18 and beyond never
  // were; rows 25 to 49 hold text only in column 0, which their AddRow set.
  struct Case {
    int row, column;
    const char* text;
  } cases[] = {{0, 0, "已读取"}, {0, 17, "已读取"}, {24, 17, "已读取"}, {0, 18, ""},
               {24, 33, ""},     {25, 0, "已读取"}, {49, 0, "已读取"},  {25, 1, ""},
               {49, 17, ""},     {49, 33, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(kit_testing::GridCellText(id, c.row, c.column), c.text) << c.row << "," << c.column;
  // SetCell returns 0 for any cell outside the 50 x 34 grid: row 50 and column 34 are one past the
  // end, and row -1 lies before it.
  EXPECT_EQ(grid.SetCell(50, 0, MakeWideText("x"), std::nullopt, {}), 0);
  EXPECT_EQ(grid.SetCell(0, 34, MakeWideText("x"), std::nullopt, {}), 0);
  EXPECT_EQ(grid.SetCell(-1, 0, MakeWideText("x"), std::nullopt, {}), 0);
}

// With Record installed, neither a click nor a wheel turn over the grid that LoadingRun builds may
// reach a handler, so the event list must stay empty.
TEST(KitGridList, DisabledGridTakesNoInput) {
  Fixture f;
  KitGridList grid;
  LoadingRun(grid, f.window.GetId());
  grid.EventHandler(&Record);
  Events().clear();
  Click(f.input(), CentreOf(grid.GetId()));
  // An angle delta of -120 is one wheel notch downward, in Qt's eighths of a degree.
  QWheelEvent wheel(QPointF(CentreOf(grid.GetId())),
                    f.input()->mapToGlobal(QPointF(CentreOf(grid.GetId()))), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(f.input(), &wheel);
  EXPECT_TRUE(Events().empty());
}

// The shared record of ItemHandler: how many times it ran and each (control, event) pair it got,
// in order.
int g_item_calls = 0;
std::vector<std::pair<Handle, int>> g_item_events;
// Starts true, so the later check for false passes only if the handler really ran, and ran with no
// popup open.
bool g_popup_open_in_handler = true;
int ItemHandler(Handle, Handle control, int event, std::int64_t, std::int64_t, std::int64_t,
                std::int64_t, std::int64_t) {
  ++g_item_calls;
  g_item_events.push_back({control, event});
  // Notes whether a popup is still open at the moment the handler runs.
  g_popup_open_in_handler = kit_testing::OpenPopup() != nullptr;
  return 0;
}

TEST(KitPopupMenu, ItemIdsCountSeparatorsAndAChoiceClosesTheMenuFirst) {
  Fixture f;
  KitPopupMenu menu;
  ASSERT_EQ(menu.Create(f.window.GetId()), 1);
  const char* texts[] = {"进入官网", "检查更新", "分享赢软件免费使用",
                         "帮助中心", "意见反馈", "关于界面...",
                         "",         "退出"};
  for (int n = 1; n <= 8; ++n) {
    // Item 7 is the separator: it gets 1 in the fifth argument, no handler and an empty text.
    const bool separator = n == 7;
    menu.AddItem(n, MakeWideText(texts[n - 1]), std::nullopt, {},
                 separator ? OptInt(1) : std::nullopt, {}, {}, separator ? nullptr : &ItemHandler);
  }
  // A set keeps only distinct ids, so eight items must give eight different ids, none of them 0.
  std::set<Handle> ids;
  for (int n = 1; n <= 8; ++n) ids.insert(menu.GetItemId(n));
  EXPECT_EQ(ids.size(), 8u);
  EXPECT_FALSE(ids.count(0));
  // Numbers 0 and 9 lie outside the items 1 to 8 that were added, so GetItemId gives 0 for them.
  EXPECT_EQ(menu.GetItemId(0), 0);
  EXPECT_EQ(menu.GetItemId(9), 0);
  EXPECT_EQ(kit_testing::Inspect(menu.GetItemId(8))->text, "退出");
  // The separator is still a menu item, with an id of its own.
  EXPECT_EQ(kit_testing::Inspect(menu.GetItemId(7))->kind, "menu_item");

  ASSERT_EQ(menu.Popup(40, 22), 1);
  QWidget* popup = kit_testing::OpenPopup();
  ASSERT_NE(popup, nullptr);
  // The menu's panel starts at the point given from the window's top-left (its shadow lies
  // around it).
  const KitRect first = *kit_testing::PopupItemRect(1);
  // The first item is taken to sit 5 pixels in from the panel's corner on each axis, so
  // subtracting (5, 5) from its global position gives the panel's corner.
  const QPoint panel = popup->mapToGlobal(QPoint(first.x, first.y)) - QPoint(5, 5);
  EXPECT_EQ(panel, f.form.widget()->mapToGlobal(QPoint(40, 22)));

  // The separator does nothing; item 2 closes the menu, then gets 3 and 1.
  const KitRect separator = *kit_testing::PopupItemRect(7);
  // A click on the middle of the separator must call no handler and leave the menu open.
  Click(popup, QPoint(separator.x + 10, separator.y + separator.height / 2));
  EXPECT_EQ(g_item_calls, 0);
  ASSERT_NE(kit_testing::OpenPopup(), nullptr);
  const KitRect second = *kit_testing::PopupItemRect(2);
  Click(popup, QPoint(second.x + 10, second.y + second.height / 2));
  EXPECT_EQ(g_item_events,
            (std::vector<std::pair<Handle, int>>{{menu.GetItemId(2), KitEventLeftUp},
                                                 {menu.GetItemId(2), KitEventClick}}));
  // The flag was set inside the handler, so false means the popup was closed before the first
  // event was delivered.
  EXPECT_FALSE(g_popup_open_in_handler);
  EXPECT_EQ(kit_testing::OpenPopup(), nullptr);
}

// Points far off the screen in both directions, and one near the window's bottom-right, must each
// give a popup whose whole geometry lies in the screen's available area.
TEST(KitPopupMenu, KeptInsideTheDesktop) {
  Fixture f;
  KitPopupMenu menu;
  menu.Create(f.window.GetId());
  menu.AddItem(1, MakeWideText("退出"), std::nullopt, {}, std::nullopt, {}, {}, &ItemHandler);
  const QRect desktop = f.form.widget()->screen()->availableGeometry();
  for (const QPoint at : {QPoint(5000, 5000), QPoint(-5000, -5000), QPoint(710, 470)}) {
    menu.Popup(at.x(), at.y());
    ASSERT_NE(kit_testing::OpenPopup(), nullptr);
    EXPECT_TRUE(desktop.contains(kit_testing::OpenPopup()->geometry())) << at.x();
    kit_testing::OpenPopup()->hide();
  }
}

// The key list of the settings page: a 160-pixel list under an 80 x 24 box.
int CreateKeyList(Fixture& f, KitComboBox& combo) {
  return combo.Create(f.window.GetId(), KitMakeRect(115, 50, 80, 24), 160, 24, 0xFF3E98D7,
                      0x0A9488C7, MakeWideText("默认音阶"), 0xFFFFFFFF, 0xFF0088FF,
                      KitMakeTextStyle(0x1220), {}, {}, {}, 0x0AFFFFFF);
}

TEST(KitComboBox, PickingAnEntryShowsItInTheBox) {
  Fixture f;
  KitComboBox combo;
  ASSERT_EQ(CreateKeyList(f, combo), 1);
  const char* keys[] = {"C", "#C", "D", "#D", "E", "F", "#F", "G", "#G", "A", "#A", "B"};
  // Items are numbered 1 to 12 in the order the keys are listed, so the entry at index 1 of items
  // is "#C".
  for (int n = 1; n <= 12; ++n)
    combo.AddItem(n, MakeWideText(keys[n - 1]), KitMakeTextStyle(0x1220), {}, {}, 0xFFFFFFFF);
  auto view = kit_testing::Inspect(combo.GetId());
  EXPECT_EQ(view->items.size(), 12u);
  EXPECT_EQ(view->items[1], "#C");
  // Nothing is picked yet: selected_item is 0, and the box still shows the text given to Create.
  EXPECT_EQ(view->selected_item, 0);
  EXPECT_EQ(view->text, "默认音阶");

  Click(f.input(), CentreOf(combo.GetId()));
  QWidget* list = kit_testing::OpenPopup();
  ASSERT_NE(list, nullptr);
  // The list is no taller than its 160 pixels plus 8 on each side.
  EXPECT_LE(list->height(), 160 + 2 * 8);
  // Entry 12 lies below the list's height: it is scrolled into view to be picked.
  const KitRect last = *kit_testing::PopupItemRect(12);
  // Once scrolled, entry 12 ends inside the list, so a click at its middle hits it.
  EXPECT_LE(last.y + last.height, list->height());
  Click(list, QPoint(last.x + 5, last.y + last.height / 2));
  EXPECT_EQ(kit_testing::OpenPopup(), nullptr);
  view = kit_testing::Inspect(combo.GetId());
  // Picking entry 12 closes the list, selects 12 and puts its text "B" in the box.
  EXPECT_EQ(view->selected_item, 12);
  EXPECT_EQ(view->text, "B");
}

// Where see-through pixels show black (no compositing manager; here the headless platform), a
// popup is its panel alone: no shadow margin and no rounded corners, every edge pixel alike.
TEST(KitPopups, WithoutTranslucencyArePlainPanelsWithoutShadow) {
  Fixture f;
  KitComboBox combo;
  ASSERT_EQ(CreateKeyList(f, combo), 1);
  for (const char* key : {"C", "#C", "D"})
    combo.AddItem(0, MakeWideText(key), KitMakeTextStyle(0x1220), {}, {}, 0xFFFFFFFF);
  KitPopupMenu menu;
  ASSERT_EQ(menu.Create(f.window.GetId()), 1);
  menu.AddItem(1, MakeWideText("退出"), std::nullopt, {}, std::nullopt, {}, {}, &ItemHandler);

  const struct {
    const char* name;
    std::function<void()> open;
    int width;  // the panel's, when known
  } popups[] = {
      {"drop-down list", [&] { Click(f.input(), CentreOf(combo.GetId())); }, 80},
      {"menu", [&] { menu.Popup(40, 22); }, 0},
  };
  for (const auto& popup : popups) {
    SCOPED_TRACE(popup.name);
    popup.open();
    QWidget* widget = kit_testing::OpenPopup();
    ASSERT_NE(widget, nullptr);
    // The menu's width depends on its items, so a width of 0 skips that check.
    if (popup.width > 0) {
      EXPECT_EQ(widget->width(), popup.width);
    }
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const int w = image.width() - 1, h = image.height() - 1;
    // The alpha at the middle of the left edge is the reference. It must be above 0, because a
    // shadow would leave see-through pixels there.
    const int edge = qAlpha(image.pixel(0, h / 2));
    EXPECT_GT(edge, 0);
    // Each corner and the middles of the right and bottom edges must match that alpha; a rounded
    // corner or a fading shadow would change it.
    for (const QPoint at : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h),
                            QPoint(w, h / 2), QPoint(w / 2, h)}) {
      EXPECT_EQ(qAlpha(image.pixel(at)), edge) << at.x() << "," << at.y();
    }
    // Hidden so that the next entry's popup is the only one open.
    widget->hide();
  }
}

TEST(KitEditBox, TypingSelectionDeletionCopyAndInputMethod) {
  Fixture f;
  KitEditBox edit;
  ASSERT_EQ(edit.Create(f.window.GetId(), KitMakeRect(330, 140, 80, 24), MakeWideText(""),
                        std::nullopt, {}, {}, {}, 0x80FFFFFF),
            1);
  edit.EventHandler(&Record);
  const Handle id = edit.GetId();
  QWidget* input = f.input();
  Click(input, CentreOf(id));
  // Each character goes in as its own key event, with key code 0 and the character as its text.
  auto type = [&](const QString& text) {
    for (QChar c : text) Key(input, 0, Qt::NoModifier, QString(c));
  };
  auto text = [&] { return kit_testing::Inspect(id)->text; };

  Events().clear();
  type("120");
  EXPECT_EQ(text(), "120");
  // Three characters give three character events and three change events, one of each per
  // character.
  EXPECT_EQ(CodesOf(id, {KitEventChar}).size(), 3u);
  EXPECT_EQ(CodesOf(id, {KitEventEditChanged}).size(), 3u);

  // Backspace at the end removes "0"; Home moves the caret without changing the text; Delete then
  // removes the "1" after it; End moves the caret back to the end.
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* expected;
  } steps[] = {
      {Qt::Key_Backspace, Qt::NoModifier, "12"},
      {Qt::Key_Home, Qt::NoModifier, "12"},
      {Qt::Key_Delete, Qt::NoModifier, "2"},
      {Qt::Key_End, Qt::NoModifier, "2"},
  };
  for (const Step& s : steps) {
    Key(input, s.key, s.modifiers);
    EXPECT_EQ(text(), s.expected);
  }
  type("拍子");
  // Typing after End appends, so "2" gains "拍子".
  EXPECT_EQ(text(), "2拍子");
  // Shift+Left twice selects "拍子"; Ctrl+C copies it; typing replaces it.
  Key(input, Qt::Key_Left, Qt::ShiftModifier);
  Key(input, Qt::Key_Left, Qt::ShiftModifier);
  // The clipboard is set first, so the next check can pass only if Ctrl+C wrote to it.
  QGuiApplication::clipboard()->setText("old");
  Key(input, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "拍子");
  // Copying leaves the text, and the selection, as they were.
  EXPECT_EQ(text(), "2拍子");
  type("0");
  // The selected "拍子" is replaced by "0", which leaves "20".
  EXPECT_EQ(text(), "20");
  // Ctrl+A then Backspace empties the box.
  Key(input, Qt::Key_A, Qt::ControlModifier);
  Key(input, Qt::Key_Backspace);
  EXPECT_EQ(text(), "");

  // Input method: the composition shows without changing the text; the commit goes in.
  QInputMethodEvent compose(QStringLiteral("pai"), {});
  QApplication::sendEvent(input, &compose);
  EXPECT_EQ(text(), "");
  // A commit-only event with no preedit.
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("拍"));
  QApplication::sendEvent(input, &commit);
  EXPECT_EQ(text(), "拍");

  // SetText replaces the text; typing goes on at its end.
  edit.SetText("96");
  type("1");
  EXPECT_EQ(text(), "961");
}

// A composition in progress goes into the box it was typed in whenever the focus leaves it, as
// in Qt's own edit boxes, and only once.
TEST(KitEditBox, CompositionIsKeptWhenTheFocusMovesOn) {
  // The ways the focus can leave the first box; None keeps the focus there.
  enum class Away { OtherBox, Button, EmptyArea, Hidden, None };
  struct Case {
    const char* name;
    Away away;
    const char* preedit;
    const char* expected;  // the first box's text afterwards
    int changes;           // its change events on the way
  } cases[] = {
      {"another edit box", Away::OtherBox, "你好", "12你好", 1},
      {"a button", Away::Button, "你好", "12你好", 1},
      {"the empty window", Away::EmptyArea, "ni", "12ni", 1},
      {"the box hidden (a page switch)", Away::Hidden, "你好", "12你好", 1},
      {"no composition", Away::OtherBox, "", "12", 0},
      {"focus kept: still composing", Away::None, "你好", "12", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    KitEditBox first, second;
    KitButton button;
    first.Create(f.window.GetId(), KitMakeRect(100, 100, 120, 24), MakeWideText("12"),
                 std::nullopt);
    second.Create(f.window.GetId(), KitMakeRect(100, 140, 120, 24), MakeWideText(""),
                  std::nullopt);
    button.Create(f.window.GetId(), KitMakeRect(100, 180, 80, 30), MakeWideText("go"),
                  std::nullopt);
    first.EventHandler(&Record);
    QWidget* input = f.input();
    Click(input, CentreOf(first.GetId()));
    // End puts the caret after "12", so a composition that goes in lands behind it.
    Key(input, Qt::Key_End);
    QInputMethodEvent compose(QString::fromUtf8(c.preedit), {});
    QApplication::sendEvent(input, &compose);
    // Cleared after composing, so only the change events caused by the focus leaving are counted;
    // exactly one shows that the composition went in once.
    Events().clear();
    switch (c.away) {
      case Away::OtherBox: Click(input, CentreOf(second.GetId())); break;
      case Away::Button: Click(input, CentreOf(button.GetId())); break;
      case Away::EmptyArea: Click(input, QPoint(400, 300)); break;
      // Hiding the focused box counts as the focus leaving it.
      case Away::Hidden: first.Visible(false); break;
      case Away::None: break;
    }
    EXPECT_EQ(kit_testing::Inspect(first.GetId())->text, c.expected);
    EXPECT_EQ(CodesOf(first.GetId(), {KitEventEditChanged}).size(),
              static_cast<std::size_t>(c.changes));
    // Typing on goes where the focus went, without the composition.
    Key(input, 0, Qt::NoModifier, "3");
    // Only in this case is it known which box takes the key: the other box must hold "3" alone,
    // without the composition.
    if (c.away == Away::OtherBox) {
      EXPECT_EQ(kit_testing::Inspect(second.GetId())->text, "3");
    }
    // The first box keeps its text, so the composition did not go in a second time and the "3"
    // went elsewhere.
    if (c.away != Away::None) {
      EXPECT_EQ(kit_testing::Inspect(first.GetId())->text, c.expected);
    }
  }
}

// A text wider than the box scrolls only as far as the caret needs, and back when it gets
// shorter, so the box stays filled to its right edge (as Qt's own line edits do).
TEST(KitEditBox, ScrollsOnlyAsFarAsTheCaretNeeds) {
  enum class Caret { AtLeft, AtRight, AfterText };
  // The gap the test expects between each side of the box and the text or caret.
  constexpr int kPadding = 6;
  struct Case {
    const char* name;
    std::vector<int> keys;  // after typing the long text
    Caret caret;
  } cases[] = {
      {"typed to the end", {}, Caret::AtRight},
      {"three characters taken back", {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace},
       Caret::AtRight},
      {"to the start", {Qt::Key_Home}, Caret::AtLeft},
      {"deleted from the start", {Qt::Key_Home, Qt::Key_Delete, Qt::Key_Delete}, Caret::AtLeft},
      {"back to the end after Home", {Qt::Key_Home, Qt::Key_End}, Caret::AtRight},
      {"taken back until it fits",
       {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace,
        Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace},
       Caret::AfterText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    KitEditBox edit;
    edit.Create(f.window.GetId(), KitMakeRect(100, 100, 80, 24), MakeWideText(""),
                std::nullopt);
    QWidget* input = f.input();
    Click(input, CentreOf(edit.GetId()));
    // Ten CJK characters, far wider than the 80-pixel box.
    for (QChar ch : QString::fromUtf8("你好中文我是一个测试")) Key(input, 0, Qt::NoModifier, QString(ch));
    for (int key : c.keys) Key(input, key);
    // The caret's left edge, taken from the input method's cursor rectangle and made relative to
    // the box's left edge at x 100.
    const qreal caret = input->inputMethodQuery(Qt::ImCursorRectangle).toRectF().left() - 100;
    const QString text = QString::fromStdString(kit_testing::Inspect(edit.GetId())->text);
    switch (c.caret) {
      case Caret::AtLeft: EXPECT_NEAR(caret, kPadding, 1); break;
      // At the right, the caret is expected 80 - 6 = 74 pixels into the box, within one pixel.
      case Caret::AtRight: EXPECT_NEAR(caret, 80 - kPadding, 1); break;
      case Caret::AfterText:  // left-aligned, the caret where the text ends
        // Seven backspaces leave three characters, which fit, so the caret must lie clearly
        // between the two padded edges.
        EXPECT_LT(caret, 80 - kPadding - 1) << text.toStdString();
        EXPECT_GT(caret, kPadding + 1) << text.toStdString();
        break;
    }
    // The picture agrees: ink reaches the box's right part whenever the text is wider.
    if (c.caret == Caret::AtRight) {
      const QImage image = kit_testing::RenderWindow(f.window.GetId());
      int inked = 0;
      // Scans the 12 columns just left of the right padding, x 162 to 173 in the window, over rows
      // 104 to 119, and counts any pixel darker than gray 60 as ink.
      for (int x = 100 + 80 - kPadding - 12; x < 100 + 80 - kPadding; ++x)
        for (int y = 104; y < 120; ++y) inked += qGray(image.pixel(x, y)) < 60 ? 1 : 0;
      EXPECT_GT(inked, 0) << "the box's right part is empty";
    }
  }
}

// A header with its icon shows whole in a column of 80 where five 12-pixel glyphs fit; a longer
// one ends in an ellipsis instead of losing its last characters unseen.
TEST(KitGridList, HeadersShowWholeOrEndInAnEllipsis) {
  // A solid 16 x 16 square, encoded as PNG, serves as the column's icon.
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(QColor(200, 120, 40));
  const Bytes icon_bytes = PngBytes(icon);
  // The grid's header band as drawn with `header` in its only column.
  auto header_band = [&](const char* header) {
    Fixture f;
    KitGridList grid;
    grid.Create(f.window.GetId(), KitMakeRect(20, 100, 200, 120), KitMakeArgb(64, 255, 255, 255));
    grid.AddColumn(MakeWideText(header), KitMakeTextStyle(0x1220), 80,
                   KitImageFromBytes(icon_bytes));
    // Only the 80 x 24 area at the grid's top-left is compared: the column's header.
    return kit_testing::RenderWindow(f.window.GetId()).copy(20, 100, 80, 24);
  };
  struct Case {
    const char* header;
    const char* drawn_as;  // draws the same as this
    const char* not_as;    // and not as this
  } cases[] = {
      {"古风类音源", "古风类音源", "古风类音"},
      {"新世纪类音源", "新世纪类…", "新世纪类音"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    const QImage drawn = header_band(c.header);
    EXPECT_EQ(drawn, header_band(c.drawn_as));
    EXPECT_NE(drawn, header_band(c.not_as));
  }
}

// A press near the left edge dragged to x + 190 in a 200-wide box selects all of "abcdef", as the
// copy shows.
TEST(KitEditBox, MouseDragSelects) {
  Fixture f;
  KitEditBox edit;
  edit.Create(f.window.GetId(), KitMakeRect(100, 100, 200, 24), MakeWideText("abcdef"),
              KitMakeTextStyle(0x1220));
  QWidget* input = f.input();
  const KitRect r = kit_testing::Inspect(edit.GetId())->window_rect;
  Move(input, QPoint(r.x + 2, r.y + 12));
  Press(input, QPoint(r.x + 2, r.y + 12));
  SendMouse(input, QEvent::MouseMove, QPoint(r.x + 190, r.y + 12), Qt::LeftButton);
  Release(input, QPoint(r.x + 190, r.y + 12));
  // Cleared, so the check can pass only if Ctrl+C copied the selection.
  QGuiApplication::clipboard()->clear();
  Key(input, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "abcdef");
}

}  // namespace

namespace {

// Reads a file under assets/ in $TAMBLIX_SOURCE_DIR, or under the working folder when that
// variable is unset. A file that cannot be opened gives empty bytes, and the callers stop on that.
Bytes ReadAsset(const char* relative) {
  const char* root = std::getenv("TAMBLIX_SOURCE_DIR");
  QFile file(QString::fromUtf8(std::string(root ? root : ".") + "/assets/" + relative));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return Bytes(bytes.begin(), bytes.end());
}

TEST(KitGifBox, FramesStepOnTheClockOnlyWhileShown) {
  const Bytes gif = ReadAsset("image/Loding.gif");
  ASSERT_FALSE(gif.empty());
  Fixture f;
  KitGifBox box;
  ASSERT_EQ(box.Create(f.window.GetId(), KitMakeRect(150, 45, 400, 250), gif), 1);
  const QImage first = kit_testing::RenderWindow(f.window.GetId());
  // One timer runs while the box shows, and 200 ms on the test clock move the animation off its
  // first frame.
  EXPECT_EQ(kit_testing::ActiveTimerCount(), 1);
  Clock().Advance(200);
  EXPECT_NE(kit_testing::RenderWindow(f.window.GetId()), first);
  box.Visible(false);
  EXPECT_EQ(kit_testing::ActiveTimerCount(), 0);
  box.Visible(true);
  EXPECT_EQ(kit_testing::ActiveTimerCount(), 1);
  // Hiding the window also stops the timer, though the box itself is still marked visible.
  f.window.Visible(false);
  EXPECT_EQ(kit_testing::ActiveTimerCount(), 0);
  // Frames decoded one at a time as they come up are the file's own frames, across the wrap
  // back to the first.
  std::vector<QImage> reference;
  {
    // Decodes the same bytes frame by frame with QImageReader, converting each to the
    // premultiplied format that FrameImage is compared in.
    QByteArray raw(reinterpret_cast<const char*>(gif.data()), static_cast<qsizetype>(gif.size()));
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    for (QImage image = reader.read(); !image.isNull(); image = reader.read())
      reference.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }
  auto live = kit::LiveAs<kit::GifBoxControl>(box);
  ASSERT_EQ(live->FrameCount(), static_cast<int>(reference.size()));
  // Frame indexes are set directly, out of order and across the wrap from the last frame back to
  // 0, so each FrameImage call must decode the very frame it is asked for.
  for (int frame : {1, 2, static_cast<int>(reference.size()) - 1, 0, 3}) {
    live->frame = frame;
    EXPECT_EQ(live->FrameImage(), reference[static_cast<std::size_t>(frame)]) << "frame " << frame;
  }
  // A second Create of the live box is refused and changes nothing.
  EXPECT_EQ(box.Create(f.window.GetId(), KitMakeRect(0, 0, 10, 10), gif), 0);
  // The refused Create left the box's 400-pixel width as it was.
  EXPECT_EQ(kit_testing::Inspect(box.GetId())->rect.width, 400);
}

// The loading animation with its screen declared one pixel wider than any picture the program
// decodes: no frame of it is decoded and the box shows nothing.
TEST(KitGifBox, AnimationBeyondTheSizeLimitHasNoFrames) {
  Bytes gif = ReadAsset("image/Loding.gif");
  ASSERT_GT(gif.size(), 8u);
  // One past the limit, written to bytes 6 and 7 low byte first, since GIF stores the logical
  // screen width that way.
  const int width = platform::kPictureSideLimit + 1;
  gif[6] = static_cast<std::uint8_t>(width & 0xFF);  // the logical screen's width
  gif[7] = static_cast<std::uint8_t>(width >> 8);
  Fixture f;
  KitGifBox box;
  ASSERT_EQ(box.Create(f.window.GetId(), KitMakeRect(150, 45, 400, 250), gif), 1);
  // With no frame decoded, there is also no timer to step through frames.
  EXPECT_EQ(kit::LiveAs<kit::GifBoxControl>(box)->FrameCount(), 0);
  EXPECT_EQ(kit_testing::ActiveTimerCount(), 0);
}

}  // namespace
