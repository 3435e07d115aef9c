// Builds windows that hold every kind of control in its states and checks them against
// docs/screenshots/kit_*.png (TAMBLIX_WRITE_SCREENSHOTS=1 rewrites those). Run with
// QT_SCALE_FACTOR, the same scenes are checked against the _x1.5 and _x2 pictures.
#include <QFile>
#include <QPainter>

#include "kit/internal/control_impl.h"
#include "kit/internal/window_impl.h"
#include "kit_test_support.h"
#include "resources/embedded_files.h"
#include "support/screenshot_check.h"

namespace {

using namespace kit_test;

// Reads a file under assets/ of the source tree named by the environment variable, or of the
// working directory when that is unset. A file that cannot be opened gives an empty buffer and no
// error, so the caller decides what an empty picture means.
Bytes Asset(const std::string& relative) {
  const char* root = std::getenv("TAMBLIX_SOURCE_DIR");
  QFile file(QString::fromUtf8(std::string(root ? root : ".") + "/assets/" + relative));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return Bytes(bytes.begin(), bytes.end());
}

// The single size is passed as both width and height, so Picture(name, 40) asks for a 40 by 40
// image and the default 0 passes 0 for both.
KitImage Picture(const std::string& name, int size = 0) {
  return KitImageFromBytes(Asset("image/" + name), size, size);
}

// Puts a control into a mouse state as if the pointer were over it or pressing it.
void Pose(KitControl& control, bool hovered, bool pressed) {
  auto live = kit::LiveOf(control);
  live->hovered = hovered;
  live->pressed = pressed;
  // Both flags are written before the notification, so the control sees hovered and pressed
  // together, e.g. a pressed look for (true, true), rather than an in-between state.
  live->StateChanged();
}

// The window's image with the open popup (if any) drawn where it lies on the screen.
QImage Shot(const KitWindow& window, QWidget* form) {
  // The popup is grabbed from its own widget below and drawn over this render.
  QImage image = kit_testing::RenderWindow(window.GetId());
  if (QWidget* popup = kit_testing::OpenPopup()) {
    // The popup's place relative to the form, in logical pixels, measured through global screen
    // coordinates so that it works wherever the form lies.
    const QPoint offset = popup->mapToGlobal(QPoint(0, 0)) - form->mapToGlobal(QPoint(0, 0));
    const QImage pop = popup->grab().toImage();
    // Canvas sizes are in device pixels: logical extent times the ratio. For example, an offset of
    // 600 plus a popup 160 wide at ratio 1.5 needs 1140 pixels. The canvas widens for a popup that
    // overhangs the window but is never smaller than the window image.
    const qreal dpr = image.devicePixelRatio();
    QImage canvas(
        std::max(image.width(),
                 static_cast<int>((offset.x() + pop.deviceIndependentSize().width()) * dpr)),
        std::max(image.height(),
                 static_cast<int>((offset.y() + pop.deviceIndependentSize().height()) * dpr)),
        QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, both drawImage calls take logical coordinates, matching the logical
    // offset computed above.
    canvas.setDevicePixelRatio(dpr);
    // Areas covered by neither image stay transparent, so Check later gives them the desktop
    // colour like the window's own corners.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, image);
    // Drawn after the window image, so the popup lies on top where the two overlap.
    painter.drawImage(offset, pop);
    painter.end();
    image = canvas;
  }
  return image;
}

// On a neutral desktop colour, so that the window's rounded corners show. At a device pixel
// ratio other than 1 (QT_SCALE_FACTOR) the file name says which.
void Check(const QImage& image, const char* name) {
  // A null image stops the test here, naming the picture, instead of comparing an empty image.
  ASSERT_FALSE(image.isNull()) << name;
  QString file = QString::fromUtf8(name);
  const qreal dpr = image.devicePixelRatio();
  // Ratio 1.5 turns kit_window.png into kit_window_x1.5.png and ratio 2 turns it into
  // kit_window_x2.png.
  if (dpr != 1.0) file.replace(QStringLiteral(".png"), QStringLiteral("_x%1.png").arg(dpr));
  QImage device = image;
  // With the ratio reset to 1, the image is drawn pixel for pixel, so the picture compared holds
  // device pixels and is not scaled back to logical size.
  device.setDevicePixelRatio(1.0);
  // RGB32 has no alpha, so the comparison sees only opaque pixels, with the window blended onto
  // the fill.
  QImage out(device.size(), QImage::Format_RGB32);
  out.fill(QColor(236, 238, 242));
  QPainter painter(&out);
  painter.drawImage(0, 0, device);
  painter.end();
  EXPECT_TRUE(screenshots::MatchesCommitted(out, file.toStdString()));
}

// A handler with the menu callback's signature. It ignores every argument and returns 0. It is
// given to each menu item except the separator.
int NoOp(Handle, Handle, int, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
         std::int64_t) {
  return 0;
}

// Builds the main window with every control kind, most of them on the first tab's page.
// Construction initialises the kit and loads the shipped skin. The message-box test constructs one
// first for the theme colour this sets.
struct Showcase {
  // The 720 by 480 host widget whose handle becomes the window's parent.
  Form form{720, 480};
  KitWindow window;
  KitImageButton nav[4];
  KitTabControl tabs;
  KitImageButton page_buttons[3];
  KitLabel labels[4];
  KitButton buttons[4];
  KitCheckBox boxes[4];
  KitSwitch switches[2];
  KitEditBox edit;
  KitComboBox combo;
  KitProgressBar progress;
  KitGridList grid;
  KitImageBox image_box;
  KitPopupMenu menu;

  Showcase() {
    KitInitialize();
    LoadShippedSkin();
    window.Create(form.handle(), KitMakeTextStyle(0x1020),
                  MakeWideText("Tamblix高音质智能编曲客户端V5.1（Halvenor尊享版）"), std::nullopt,
                  0x16F, true, Picture("bkg1.jpg"), 1);
    // The navigation buttons, the tab control and the menu hang on the window handle. Every other
    // control hangs on the page handle taken below.
    const Handle w = window.GetId();
    // Navigation buttons: normal, hover, pressed, and one fading.
    const char* nav_names[][2] = {{"干声录入_正常.png", "干声录入_点燃.png"},
                                  {"风格设定_正常.png", "风格设定_点燃.png"},
                                  {"音源设定_正常.png", "音源设定_点燃.png"},
                                  {"速度设定_正常.png", "速度设定_点燃.png"}};
    const char* nav_captions[] = {"干声录入", "风格设定", "音源调用", "编曲设定"};
    const std::uint32_t frames[][2] = {
        {0x0000FF, 0x00FF00}, {0x000000, 0xFFFFFF}, {0x00FF00, 0x00FFFF}, {0xFF0000, 0x0000FF}};
    for (int i = 0; i < 4; ++i) {
      // Buttons step 74 pixels, to x = 10, 84, 158, 232, each 70 wide, which leaves 4-pixel gaps.
      // The first picture is passed again as the third image, all at size 40.
      nav[i].Create(w, KitMakeRect(10 + 74 * i, 30, 70, 70), Picture(nav_names[i][0], 40),
                    Picture(nav_names[i][1], 40), Picture(nav_names[i][0], 40),
                    MakeWideText(nav_captions[i]), std::nullopt, 6, std::nullopt, frames[i][0],
                    frames[i][1]);
    }
    tabs.Create(w, KitMakeRect(10, 90, 700, 380), 0, 0xFF000000, 0x48FFFFFF, 5, 0);
    tabs.AddTab(MakeWideText("干声录入"), Picture("00008[16x16x8BPP].png"));
    // Taken after the single AddTab, so index 1 addresses the page of the tab just added.
    const Handle page = tabs.GetPage(1);
    const char* page_names[] = {"干声导入", "干声录制", "波形解析"};
    // Each caption begins with CR LF, so its text starts one line down.
    const char* page_captions[] = {"\r\n干声导入", "\r\n干声录制", "\r\n干声声波解析"};
    for (int i = 0; i < 3; ++i) {
      const std::string base = page_names[i];
      // Buttons sit at x = 20, 180 and 340, 150 wide. The lit picture is requested at 256, the
      // other two at 130.
      page_buttons[i].Create(page, KitMakeRect(20 + 160 * i, 4, 150, 150),
                             Picture(base + "_正常.png", 130), Picture(base + "_点燃.png", 256),
                             Picture(base + "_正常.png", 130), MakeWideText(page_captions[i]),
                             std::nullopt, 6, std::nullopt, 0x8050FF, 0x00FFFF);
    }
    labels[0].Create(page, KitMakeRect(500, 8, 190, 24), MakeWideText("当前选择风格：古风"), 1,
                     std::nullopt);
    labels[1].Create(page, KitMakeRect(500, 40, 190, 40), MakeWideText("温馨提示：风格决定类型！"),
                     1,
                     KitMakeTextStyle(std::nullopt, std::nullopt, 16, KitArgbFromRgb(0x0000FF, 254),
                                      KitArgbFromRgb(0xFFFFFF, 254)));
    labels[2].Create(page, KitMakeRect(500, 88, 190, 30), MakeWideText("渐变带 10000"), 10000,
                     KitMakeTextStyle(0x1020));
    labels[3].Create(page, KitMakeRect(500, 122, 190, 30), MakeWideText("白带 10001"), 10001,
                     KitMakeTextStyle(0x1020));

    const KitTextStyle black_on_white =
        KitMakeTextStyle(std::nullopt, std::nullopt, std::nullopt, 0xFE000000, 0xFEFFFFFF);
    const char* button_texts[] = {"古风", "流行说唱", "R&B", "不可用"};
    for (int i = 0; i < 4; ++i) {
      // Buttons sit 110 apart from x = 20, and only the fourth passes true as the last argument.
      buttons[i].Create(page, KitMakeRect(20 + 110 * i, 166, 100, 30),
                        MakeWideText(button_texts[i]), black_on_white, std::nullopt, std::nullopt,
                        KitImage(), std::nullopt, i == 3);
    }
    const char* box_texts[] = {"母带处理", "动态压缩", "智能均衡", "合唱设置"};
    for (int i = 0; i < 4; ++i) {
      // Boxes sit 120 apart from x = 20. The second and fourth are created with OptInt(1) and the
      // other two with none, so both variants appear side by side.
      boxes[i].Create(page, KitMakeRect(20 + 120 * i, 206, 115, 30), MakeWideText(box_texts[i]),
                      KitMakeTextStyle(0x1220), i == 1 || i == 3 ? OptInt(1) : std::nullopt);
    }
    // The two switches differ only in the fifth argument, 0 here and 1 below.
    switches[0].Create(page, KitMakeRect(500, 166, 70, 24), std::nullopt, std::nullopt, 0, 1);
    switches[1].Create(page, KitMakeRect(590, 166, 70, 24), std::nullopt, std::nullopt, 1, 1);
    edit.Create(page, KitMakeRect(500, 206, 90, 24), MakeWideText("120 BPM"), std::nullopt, {}, {},
                {}, 0x80FFFFFF);
    combo.Create(page, KitMakeRect(600, 206, 80, 24), 160, 24, 0xFF3E98D7, 0x0A9488C7,
                 MakeWideText("默认音阶"), 0xFFFFFFFF, 0xFF0088FF, KitMakeTextStyle(0x1220), {}, {},
                 {}, 0x0AFFFFFF);
    const char* keys[] = {"C", "#C", "D", "#D", "E", "F", "#F", "G", "#G", "A", "#A", "B"};
    // Item keys run from 1 to 12 and n - 1 indexes the names, so key 1 is "C" and key 12 is "B".
    for (int n = 1; n <= 12; ++n)
      combo.AddItem(n, MakeWideText(keys[n - 1]), KitMakeTextStyle(0x1220), {}, {}, 0xFFFFFFFF);
    // The value 68 lies between 0 and 100, as the caption's 68% reads.
    progress.Create(page, KitMakeRect(20, 246, 430, 30), 100, 0, 68,
                    MakeWideText("智能生成前奏 当前进度：68%"), 1, std::nullopt,
                    KitMakeArgb(255, 123, 165, 239), KitMakeArgb(255, 106, 142, 205),
                    KitArgbFromRgb(0xFFFFFF, 150), KitArgbFromRgb(0x808080, 150), std::nullopt);
    grid.Create(page, KitMakeRect(20, 284, 430, 66), KitMakeArgb(64, 255, 255, 255), std::nullopt,
                true);
    const KitTextStyle cell = KitMakeTextStyle(0x1220);
    const char* headers[] = {"鼓类音源",   "古风类音源", "流行类音源",
                             "摇滚类音源", "民谣类音源", "古典类音源"};
    const char* icons[] = {"00119[16x16x8BPP].png", "00677[16x16x8BPP].png",
                           "00009[16x16x8BPP].png", "00010[16x16x8BPP].png",
                           "00010[16x16x8BPP].png", "00010[16x16x8BPP].png"};
    // Six columns of 80 pixels make 480, wider than the grid's 430.
    for (int c = 0; c < 6; ++c)
      grid.AddColumn(MakeWideText(headers[c]), cell, 80, Picture(icons[c]));
    for (int r = 0; r < 3; ++r) {
      // AddRow fills column 0 of each row and SetCell fills columns 1 to 5, so all 18 cells carry
      // the same text and icon.
      grid.AddRow(MakeWideText("已读取"), cell, std::nullopt, std::nullopt,
                  Picture("00005[16x16x8BPP].png"), 25, 25);
      for (int c = 1; c < 6; ++c)
        grid.SetCell(r, c, MakeWideText("已读取"), cell, Picture("00005[16x16x8BPP].png"));
    }
    // The icon comes from embedded bytes, not from assets/, so it does not depend on the source
    // directory.
    image_box.Create(
        page, KitMakeRect(470, 290, 40, 40),
        KitImageFromBytes(EmbeddedToBytes(TAMBLIX_EMBEDDED_BYTES(embedded_icon_information_png))));
    // Created on the window and shown only when a test calls Popup.
    menu.Create(w);
    const char* menu_items[] = {"进入官网", "检查更新", "分享赢软件免费使用",
                                "帮助中心", "意见反馈", "关于界面...",
                                "",         "退出"};
    const char* menu_icons[] = {"00005[16x16x8BPP].png",
                                "00007[16x16x8BPP].png",
                                "00011[16x16x8BPP].png",
                                "00008[16x16x8BPP].png",
                                "00009[16x16x8BPP].png",
                                "",
                                "",
                                ""};
    // The first character of the icon name decides between loading and empty bytes, so items 6 to
    // 8 get no icon. Item 7 is the separator: empty text, OptInt(1) and a null handler.
    for (int n = 1; n <= 8; ++n) {
      const bool separator = n == 7;
      menu.AddItem(n, MakeWideText(menu_items[n - 1]), std::nullopt,
                   *menu_icons[n - 1] ? Asset(std::string("image/") + menu_icons[n - 1]) : Bytes(),
                   separator ? OptInt(1) : std::nullopt, {}, {}, separator ? nullptr : &NoOp);
    }
    window.Visible(true);
    // Every test starts from the window as it stands 500 ms of test time after being shown.
    Clock().Advance(500);
  }
};

TEST(KitScreenshots, EveryControlInItsStates) {
  Showcase s;
  // Clicks, keys and moves go to the window's widget in window coordinates.
  QWidget* input = kit_testing::WindowWidget(s.window.GetId());
  // States: hover and press on navigation and page buttons, hover and press on text buttons
  // and check boxes, the close button hovered, text selected in the focused edit box.
  Pose(s.nav[1], true, false);
  Pose(s.nav[2], true, true);
  Pose(s.page_buttons[1], true, false);
  Pose(s.page_buttons[2], true, true);
  Pose(s.buttons[1], true, false);
  Pose(s.buttons[2], true, true);
  Pose(s.boxes[2], true, false);
  Pose(s.boxes[3], true, true);
  // Clicking focuses the edit box. End, then three Shift+Left presses, select the last three
  // characters of "120 BPM", namely "BPM".
  Click(input, CentreOf(s.edit.GetId()));
  Key(input, Qt::Key_End);
  for (int i = 0; i < 3; ++i) Key(input, Qt::Key_Left, Qt::ShiftModifier);
  const KitRect close = *kit_testing::TitleButtonRect(s.window.GetId(), KitTitleClose);
  // Points the mouse at the centre of the close button's rectangle so that it is hovered.
  Move(input, QPoint(close.x + close.width / 2, close.y + close.height / 2));
  Clock().Advance(300);
  Check(Shot(s.window, s.form.widget()), "kit_window.png");
}

TEST(KitScreenshots, OpenDropDownList) {
  Showcase s;
  QWidget* input = kit_testing::WindowWidget(s.window.GetId());
  // Clicking the combo box opens its list as a popup, which must exist before the item is hovered.
  Click(input, CentreOf(s.combo.GetId()));
  Clock().Advance(200);
  QWidget* list = kit_testing::OpenPopup();
  ASSERT_NE(list, nullptr);
  const KitRect third = *kit_testing::PopupItemRect(3);
  // The point lies 10 pixels into the third item and at its vertical middle, given to the list
  // widget.
  Move(list, QPoint(third.x + 10, third.y + third.height / 2));
  Check(Shot(s.window, s.form.widget()), "kit_dropdown.png");
}

TEST(KitScreenshots, OpenPopupMenu) {
  Showcase s;
  // With a 720-pixel-wide window the menu opens at x = 720 - 130 - 150 = 440, y = 22.
  s.menu.Popup(s.window.GetWidth() - 130 - 150, 22);
  Clock().Advance(200);
  QWidget* popup = kit_testing::OpenPopup();
  ASSERT_NE(popup, nullptr);
  const KitRect second = *kit_testing::PopupItemRect(2);
  // Hovers the second item, 10 pixels in from its left and at its vertical middle.
  Move(popup, QPoint(second.x + 10, second.y + second.height / 2));
  Check(Shot(s.window, s.form.widget()), "kit_menu.png");
}

TEST(KitScreenshots, MessageBoxLikeWindow) {
  // The message box's recipe: theme colour at alpha 250, background transparency 20, two bands,
  // text, icon and one button, close button only.
  Showcase main_window;  // sets the theme colour from its picture
  Form form(350, 150);
  KitWindow box;
  KitLabel bands[3];
  KitImageBox icon;
  KitButton ok;
  // Called before Create, as the recipe above has it.
  box.BackgroundTransparency(20);
  box.Create(form.handle(), KitMakeTextStyle(0x1021),
             MakeWideText("Velquor - 专业致力于音乐人发展！ "), std::nullopt, 0x23, false,
             KitImage(), KitArgbFromRgb(KitThemeColor(), 250));
  const Handle w = box.GetId();
  // The bands stack from y 30 to 70 and from 70 to 149, inset 1 pixel on each side of the
  // 350-pixel box.
  bands[0].Create(w, KitMakeRect(1, 30, 348, 40), MakeWideText(""), 10000,
                  KitMakeTextStyle(0x1020));
  bands[1].Create(w, KitMakeRect(1, 70, 348, 79), MakeWideText(""), 10001,
                  KitMakeTextStyle(0x1020));
  // The text starts at x 72, right of the icon, which spans x 18 to 58.
  bands[2].Create(w, KitMakeRect(72, 38, 264, 64),
                  MakeWideText("智能对拍开启成功，开启此功能后将会损坏干声。如有需要请备份您的干声"
                               "！\r\nVelquor网！ - www.velquor.example"),
                  999,
                  KitMakeTextStyle(0x1020, std::nullopt, std::nullopt, KitGetDefaultTextColor(),
                                   KitGetDefaultTextColor2()));
  icon.Create(
      w, KitMakeRect(18, 36, 40, 40),
      KitImageFromBytes(EmbeddedToBytes(TAMBLIX_EMBEDDED_BYTES(embedded_icon_information_png))));
  ok.Create(
      w, KitMakeRect(270, 114, 70, 28), MakeWideText("确定"),
      KitMakeTextStyle(std::nullopt, std::nullopt, std::nullopt, KitArgbFromRgb(0x800000, 254)), 0,
      std::nullopt, KitImage(), true, false);
  box.ShowAnimation(KitAnimationZoom, 10);
  // The steps run in this order: show animation, relayout, layered, then visible.
  box.Relayout();
  box.Layered(true);
  box.Visible(true);
  Clock().Advance(500);
  Pose(ok, true, false);
  // No popup is open, so the window's render is checked without Shot.
  Check(kit_testing::RenderWindow(w), "kit_message_box.png");
}

}  // namespace
