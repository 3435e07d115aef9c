// The main window as built: every control's place, kind, caption, state and handler.
#include <gtest/gtest.h>

#include "main_window_test_support.h"

using namespace main_window_test;

namespace {

// One expected control. The name only labels the failure trace. The control is read through GetId
// at check time, so a control that was never created shows up as handle 0. The rect is in the
// coordinates of the parent that page selects.
struct Row {
  const char* name;
  const KitControl* control;
  const char* kind;
  int page;  // 0: on the window itself
  // Compared one field at a time, so a failure names the wrong coordinate.
  KitRect rect;
  const char* text;  // nullptr: not checked
  // Compared by identity with the control's handler; nullptr requires that no handler is set.
  KitEventHandler handler;
};

// Checks every row against the driver's view of its control: it exists, has the given kind,
// belongs to the main window, sits on the window or the numbered page at the exact rect, is
// visible and enabled, and has the given caption and handler, plus the shared look of its kind.
// The ASSERT_NE on the handle returns from this function, so one missing control stops the checks
// of all later rows.
void ExpectControls(Driver& d, const std::vector<Row>& rows) {
  // Read once, because every control must belong to this window whatever its direct parent is.
  const Handle window_id = MainKitWindow->GetId();
  for (const Row& row : rows) {
    // Tags each failure with the row's name, since many rows share the same kind and page.
    SCOPED_TRACE(row.name);
    const Handle id = row.control->GetId();
    ASSERT_NE(id, 0) << "not created";
    const kit_testing::ControlView view = d.Control(id);
    EXPECT_EQ(view.kind, row.kind);
    EXPECT_EQ(view.window_id, window_id);
    // Page 0 means the window itself. Any other number is turned into that page's handle in the
    // page container, so a control on the wrong page fails here even when its rect is right.
    EXPECT_EQ(view.parent, row.page == 0 ? window_id : PageIdOf(d, row.page));
    EXPECT_EQ(view.rect.x, row.rect.x);
    EXPECT_EQ(view.rect.y, row.rect.y);
    EXPECT_EQ(view.rect.width, row.rect.width);
    EXPECT_EQ(view.rect.height, row.rect.height);
    EXPECT_TRUE(view.visible);
    EXPECT_TRUE(view.enabled);
    // nullptr skips the caption check, which the switch rows use. An empty string instead requires
    // an empty caption, as in the tempo box row.
    if (row.text) {
      EXPECT_EQ(view.text, row.text);
    }
    EXPECT_EQ(view.handler, row.handler);
    // The looks the pages share.
    if (view.kind == "label") {
      EXPECT_EQ(view.frame_style, 1);
    }
    if (view.kind == "check_box") {
      // Every check box also starts unticked, so a test that ticks one expects state 1 after its
      // first click.
      EXPECT_EQ(view.text_format, 0x1220u);
      EXPECT_EQ(view.checked, 0);
    }
    if (view.kind == "image_button") {
      EXPECT_EQ(view.state_effect, KitStateEffectFade);
      EXPECT_EQ(view.corner_radius, 0);
      // All three pictures are required here, so the scenario without pictures checks its button
      // directly instead of calling this function.
      EXPECT_TRUE(view.has_normal_image && view.has_hover_image && view.has_pressed_image);
    }
  }
}

// Short names for the three handlers the rows expect: the main control handler, the step and
// navigation buttons' handler, and the one shared by menu items and option switches.
const KitEventHandler kMain = OnMainControlEvent;
const KitEventHandler kStep = OnStepButtonEvent;
const KitEventHandler kSwitch = OnMenuOrSwitchEvent;

// Starts through RunScenario rather than RunMainWindow, because this test checks the exact text of
// the decoder message, which that helper only checks for presence. It then checks the window and
// the workflow's starting state.
TEST(MainWindowLayout, OpensOnTheDryVocalPageAfterTheDecoderMessage) {
  scenario::RunScenario(MainWindowOptions(), [](Driver& d) {
    // The last line ends with the site domain, which is read at run time, so the text is compared
    // whatever the platform returns.
    ExpectMessage(
        d, "音源解码器加载成功\r\n解码器版本号：V5.3.9.1(RAR高级版)\r\nVelquor网！ - " + Domain());
    Answer(d);
    ExpectNoMessage(d);

    const kit_testing::WindowView window = MainWindowView(d);
    EXPECT_EQ(window.title, kWindowTitle);
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.flags, 0x16Fu);
    EXPECT_EQ(window.show_animation, KitAnimationRoll);
    EXPECT_EQ(window.close_animation, KitAnimationFade);
    EXPECT_TRUE(window.has_background);
    // The window is 720 by 480; the menu-position test relies on the same width.
    EXPECT_EQ(window.geometry.width, 720);
    EXPECT_EQ(window.geometry.height, 480);

    // Page 3, the dry-vocal page, is selected at start, not page 1, which was built first.
    EXPECT_EQ(SelectedPage(d), 3);
    EXPECT_EQ(LabelText(d, 3), "当前状态：未导入干声波形    解析状态：波形未解析");
    EXPECT_TRUE(d.Control(MainLabels[3].GetId()).shown);
    EXPECT_FALSE(d.Control(MainLabels[0].GetId()).shown);  // page 1 was built first
    // Style state "0" and generation counter "1" are the idle values that the reset button later
    // restores. A progress timer interval of 0 shows that no generation is running. Both state
    // holders stay hidden.
    EXPECT_EQ(StyleStateOf(d), "0");
    EXPECT_EQ(d.Caption(kGenerationCounter), "1");
    EXPECT_EQ(d.Read(kProgressTimer, Property::Interval), 0);
    EXPECT_FALSE(d.IsShown(kStyleState));
    EXPECT_FALSE(d.IsShown(kGenerationCounter));
  });
}

TEST(MainWindowLayout, NavigationBarAndPageStack) {
  RunMainWindow([](Driver& d) {
    // Navigation buttons in index order with their window positions. They are 74 pixels apart (70
    // wide plus a 4 pixel gap) but not placed in index order: button 2 is leftmost at x 10, and
    // the slot at x 528 between buttons 6 and 8 is empty.
    ExpectControls(
        d,
        {
            {"风格设定", &StepButtons[0], "image_button", 0, {84, 30, 70, 70}, "风格设定", kStep},
            {"编曲设定", &StepButtons[1], "image_button", 0, {232, 30, 70, 70}, "编曲设定", kStep},
            {"干声录入", &StepButtons[2], "image_button", 0, {10, 30, 70, 70}, "干声录入", kStep},
            {"音源调用", &StepButtons[3], "image_button", 0, {158, 30, 70, 70}, "音源调用", kStep},
            {"最后设定", &StepButtons[4], "image_button", 0, {306, 30, 70, 70}, "最后设定", kStep},
            {"编曲生成", &StepButtons[5], "image_button", 0, {380, 30, 70, 70}, "编曲生成", kStep},
            {"导出作品", &StepButtons[6], "image_button", 0, {454, 30, 70, 70}, "导出作品", kStep},
            {"其他产品", &StepButtons[8], "image_button", 0, {602, 30, 70, 70}, "其他产品", kStep},
        });
    // Button index 7 is never created, which is why page 8 is reached through button 8.
    EXPECT_EQ(StepButtons[7].GetId(), 0);
    // Only one page container exists, so every page handle comes from container 0.
    EXPECT_EQ(PageContainers[1].GetId(), 0);

    // The page stack is a tab control at (10, 90) in the window, 700 by 380.
    const auto stack = d.Control(PageContainers[0].GetId());
    EXPECT_EQ(stack.kind, "tab");
    EXPECT_EQ(stack.parent, MainKitWindow->GetId());
    EXPECT_EQ(stack.rect.x, 10);
    EXPECT_EQ(stack.rect.y, 90);
    EXPECT_EQ(stack.rect.width, 700);
    EXPECT_EQ(stack.rect.height, 380);
    // A page's origin lies at (10, 117) in the window.
    const auto label = d.Control(MainLabels[3].GetId());
    // Worked out: label 3 sits at (190, 280) on page 3, so in the window it is at (10 + 190, 117 +
    // 280) = (200, 397).
    EXPECT_EQ(label.window_rect.x, 10 + 190);
    EXPECT_EQ(label.window_rect.y, 117 + 280);

    // Each navigation button shows its page; the click's redraw changes no radius.
    const struct {
      int button;
      int page;
    } pages[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {8, 8}, {8, 8}, {2, 3}};
    for (const auto& row : pages) {
      d.Click(StepButtons[row.button].GetId());
      EXPECT_EQ(SelectedPage(d), row.page) << "button " << row.button;
      // Navigation never raises a message box.
      ExpectNoMessage(d);
    }
    // The bound 20 goes past the highest step button used here (19). Indices with no created
    // control return handle 0 and are skipped.
    for (int i = 0; i < 20; ++i) {
      if (StepButtons[i].GetId()) {
        EXPECT_EQ(d.Control(StepButtons[i].GetId()).corner_radius, 0);
      }
    }
  });
}

// Checks pages 1 and 2 with one ExpectControls call by appending the settings rows to the style
// rows.
TEST(MainWindowLayout, StyleAndSettingsPages) {
  RunMainWindow([](Driver& d) {
    std::vector<Row> rows = {{"style label",
                              &MainLabels[0],
                              "label",
                              1,
                              {105, 20, 500, 20},
                              "当前选择风格：未选择",
                              nullptr}};
    // The sixteen style captions in page order, left to right and then top to bottom.
    const char* const captions[] = {"古风",     "流行",   "摇滚",    "民谣", "古典", "民族",
                                    "流行说唱", "新世纪", "Hip Hop", "戏曲", "电子", "爵士",
                                    "R&B",      "轻音乐", "蓝调",    "拉丁"};
    // Button indices for those captions. Indices 1 and 2 are skipped because MainButtons[1] and
    // [2] are the 读取音源 and NQ-Z buttons on page 4.
    const int indices[] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    for (int i = 0; i < 16; ++i) {
      // Four buttons per row: caption i goes to column i % 4 and row i / 4, so x = 50 + 160 *
      // column and y = 70 + 50 * row. For example, i = 5 (民族) is in column 1, row 1, at (210,
      // 120).
      rows.push_back({captions[i],
                      &MainButtons[indices[i]],
                      "button",
                      1,
                      {50 + 160 * (i % 4), 70 + 50 * (i / 4), 100, 30},
                      captions[i],
                      kMain});
    }
    // The hint lies below the grid: the last grid row starts at y 220 and is 30 high, so it ends
    // at 250, above the hint at 270.
    rows.push_back({"hint",
                    &MainLabels[1],
                    "label",
                    1,
                    {10, 270, 670, 40},
                    "温馨提示：风格的选择决定最终作品的类型！",
                    nullptr});
    // The settings page has three switches, each between two labels on the row at y 250, the tempo
    // box beside its label, the three scale check boxes at y 210 and the two drop-down lists at y
    // 50.
    const std::vector<Row> settings = {
        {"对拍 label",
         &MainLabels[18],
         "label",
         2,
         {60, 250, 120, 24},
         "NQ-Z智能最佳对拍",
         nullptr},
        {"速度 label",
         &MainLabels[19],
         "label",
         2,
         {260, 250, 120, 24},
         "NQ-Z智能最佳速度",
         nullptr},
        {"对齐 label",
         &MainLabels[20],
         "label",
         2,
         {455, 250, 135, 24},
         "NQ-Z智能伴奏人声对齐",
         nullptr},
        {"switch 5", &OptionSwitches[5], "switch", 2, {180, 250, 70, 24}, nullptr, kSwitch},
        {"switch 6", &OptionSwitches[6], "switch", 2, {380, 250, 70, 24}, nullptr, kSwitch},
        {"switch 7", &OptionSwitches[7], "switch", 2, {590, 250, 70, 24}, nullptr, kSwitch},
        {"tempo label", &MainLabels[2], "label", 2, {230, 140, 100, 24}, "速度设置：", nullptr},
        {"tempo box", &MainEditBoxes[2], "edit", 2, {330, 140, 80, 24}, "", nullptr},
        {"男声",
         &MainCheckBoxes[79],
         "check_box",
         2,
         {115, 210, 150, 24},
         "智能匹配男声音阶",
         kMain},
        {"女声",
         &MainCheckBoxes[80],
         "check_box",
         2,
         {315, 210, 150, 24},
         "智能匹配女声音阶",
         kMain},
        {"合唱", &MainCheckBoxes[81], "check_box", 2, {515, 210, 150, 24}, "合唱设置", kMain},
        {"note",
         &MainLabels[9],
         "label",
         2,
         {105, 20, 500, 20},
         "设置说明：1.请您根据您的实际情况来调整设置，强烈建议调用NQ-Z智能内核！",
         nullptr},
        {"key list", &MainDropDowns[0], "combo", 2, {115, 50, 80, 24}, "默认音阶", nullptr},
        {"octave list", &MainDropDowns[1], "combo", 2, {515, 50, 80, 24}, "默认八度", nullptr},
    };
    rows.insert(rows.end(), settings.begin(), settings.end());
    ExpectControls(d, rows);

    // Only the first style button's two text colours are checked, as a sample of the style
    // buttons.
    const auto style_button = d.Control(MainButtons[0].GetId());
    EXPECT_EQ(style_button.text_color, 0xFE000000u);
    EXPECT_EQ(style_button.text_color2, 0xFEFFFFFFu);
    // The hint is drawn in a larger font than the other labels and in its own colour.
    const auto hint = d.Control(MainLabels[1].GetId());
    EXPECT_EQ(hint.font_size, 20);
    EXPECT_EQ(hint.text_color, 0xFEFF0000u);
    // All three switches start off; switch indices 3 and 4 are never created.
    for (int k : {5, 6, 7}) EXPECT_EQ(d.Control(OptionSwitches[k].GetId()).on, 0);
    for (int k : {3, 4}) EXPECT_EQ(OptionSwitches[k].GetId(), 0);

    const auto key = d.Control(MainDropDowns[0].GetId());
    // The key list holds the twelve pitch names from C to B and the octave list holds the numbers
    // 1 to 8. Both start on their first item.
    EXPECT_EQ(key.items,
              (std::vector<Text>{"C", "#C", "D", "#D", "E", "F", "#F", "G", "#G", "A", "#A", "B"}));
    EXPECT_EQ(key.selected_item, 0);
    const auto octave = d.Control(MainDropDowns[1].GetId());
    EXPECT_EQ(octave.items, (std::vector<Text>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(octave.selected_item, 0);

    // Every created check box routes to the main handler.
    for (int i = 0; i < 100; ++i) {
      if (MainCheckBoxes[i].GetId()) {
        EXPECT_EQ(d.Control(MainCheckBoxes[i].GetId()).handler, kMain) << i;
      }
    }
  });
}

// Pages 3 to 5: the three dry-vocal buttons 180 pixels apart at x 90, 270 and 450; the three
// sound-source buttons 150 apart at y 320; the mixing overview in two columns at x 105 and 375
// with rows 40 apart; and five mixing check boxes 100 apart at y 260.
TEST(MainWindowLayout, DryVocalSoundSourceAndMixingPages) {
  RunMainWindow([](Driver& d) {
    // The captions of the large image buttons begin with a line break, and the rows match that
    // exactly.
    ExpectControls(
        d,
        {
            {"干声导入",
             &StepButtons[9],
             "image_button",
             3,
             {90, 80, 150, 150},
             "\r\n干声导入",
             kStep},
            {"干声录制",
             &StepButtons[10],
             "image_button",
             3,
             {270, 80, 150, 150},
             "\r\n干声录制",
             kStep},
            {"干声声波解析",
             &StepButtons[11],
             "image_button",
             3,
             {450, 80, 150, 150},
             "\r\n干声声波解析",
             kStep},
            {"vocal status",
             &MainLabels[3],
             "label",
             3,
             {190, 280, 310, 24},
             "当前状态：未导入干声波形    解析状态：波形未解析",
             nullptr},
            {"vocal note",
             &MainLabels[4],
             "label",
             3,
             {105, 20, 500, 20},
             "干声解析说明：您可以将已录制完毕的干声直接导入或者点击《干声录制》录制您的干声！",
             nullptr},
            {"source status",
             &MainLabels[5],
             "label",
             4,
             {105, 5, 500, 20},
             "当前音源状态：未读取",
             nullptr},
            {"音源控制器", &MainButtons[21], "button", 4, {150, 320, 90, 30}, "音源控制器", kMain},
            {"读取音源", &MainButtons[1], "button", 4, {300, 320, 90, 30}, "读取音源", kMain},
            {"NQ-Z智能匹配",
             &MainButtons[2],
             "button",
             4,
             {450, 320, 90, 30},
             "NQ-Z智能匹配",
             kMain},
            {"overview style",
             &MainLabels[26],
             "label",
             5,
             {105, 40, 250, 24},
             "当前选择风格：未选择",
             nullptr},
            {"overview wave",
             &MainLabels[7],
             "label",
             5,
             {105, 80, 250, 24},
             "干声波形状态：未解析",
             nullptr},
            {"overview tempo",
             &MainLabels[8],
             "label",
             5,
             {105, 120, 250, 24},
             "当前速度设定：手动录制调节",
             nullptr},
            {"overview beat",
             &MainLabels[27],
             "label",
             5,
             {105, 160, 250, 24},
             "当前节拍设定：手动录制调节",
             nullptr},
            {"overview source",
             &MainLabels[25],
             "label",
             5,
             {105, 200, 250, 24},
             "音源调用：未调用",
             nullptr},
            {"overview key",
             &MainLabels[10],
             "label",
             5,
             {375, 40, 250, 24},
             "当前音阶：默认音阶",
             nullptr},
            {"overview octave",
             &MainLabels[11],
             "label",
             5,
             {375, 80, 250, 24},
             "当前八度：默认八度",
             nullptr},
            {"overview align",
             &MainLabels[12],
             "label",
             5,
             {375, 120, 250, 24},
             "人声伴奏是否对齐：否",
             nullptr},
            {"overview style 2",
             &MainLabels[13],
             "label",
             5,
             {375, 160, 250, 24},
             "当前选择风格：未选择",
             nullptr},
            {"overview chosen",
             &MainLabels[14],
             "label",
             5,
             {375, 200, 250, 24},
             "当前选择音源：未选择",
             nullptr},
            {"母带处理",
             &MainCheckBoxes[0],
             "check_box",
             5,
             {115, 260, 150, 30},
             "母带处理",
             kMain},
            {"动态压缩",
             &MainCheckBoxes[1],
             "check_box",
             5,
             {215, 260, 150, 30},
             "动态压缩",
             kMain},
            {"智能均衡",
             &MainCheckBoxes[2],
             "check_box",
             5,
             {315, 260, 150, 30},
             "智能均衡",
             kMain},
            {"匹对解析前奏",
             &MainCheckBoxes[3],
             "check_box",
             5,
             {415, 260, 150, 30},
             "匹对解析前奏",
             kMain},
            {"匹对解析尾奏",
             &MainCheckBoxes[4],
             "check_box",
             5,
             {515, 260, 150, 30},
             "匹对解析尾奏",
             kMain},
        });
    // Nothing of the loading step exists before 读取音源.
    EXPECT_EQ(AnimatedPictures[0].GetId(), 0);
    EXPECT_EQ(SoundSourceGrid[0].GetId(), 0);
  });
}

// Pages 6 to 8: two large generation buttons; the export page's note, three buttons and three
// export check boxes; and three product buttons 200 pixels apart.
TEST(MainWindowLayout, GenerationExportAndProductPages) {
  RunMainWindow([](Driver& d) {
    ExpectControls(
        d,
        {
            {"开始生成",
             &StepButtons[12],
             "image_button",
             6,
             {150, 80, 150, 150},
             "\r\n开始生成",
             kStep},
            {"重新设定",
             &StepButtons[13],
             "image_button",
             6,
             {400, 80, 150, 150},
             "\r\n重新设定",
             kStep},
            {"export note",
             &MainLabels[6],
             "label",
             7,
             {105, 20, 500, 20},
             "伴奏未匹配，请设置后开始生成！",
             nullptr},
            {"播放", &StepButtons[14], "image_button", 7, {100, 80, 150, 150}, "\r\n播放", kStep},
            {"暂停", &StepButtons[15], "image_button", 7, {300, 80, 150, 150}, "\r\n暂停", kStep},
            {"导出", &StepButtons[16], "image_button", 7, {500, 80, 150, 150}, "\r\n导出", kStep},
            {"只导出编曲",
             &MainCheckBoxes[5],
             "check_box",
             7,
             {115, 260, 150, 30},
             "只导出编曲",
             kMain},
            {"混缩后导出",
             &MainCheckBoxes[6],
             "check_box",
             7,
             {315, 260, 150, 30},
             "混缩后导出（未调用人声伴奏对齐务选！）",
             kMain},
            {"全部导出",
             &MainCheckBoxes[7],
             "check_box",
             7,
             {515, 260, 150, 30},
             "全部导出",
             kMain},
            {"product 1",
             &StepButtons[17],
             "image_button",
             8,
             {80, 80, 150, 150},
             "\r\n声卡调试助手",
             kStep},
            {"product 2",
             &StepButtons[18],
             "image_button",
             8,
             {280, 80, 150, 150},
             "\r\n人声修音精灵",
             kStep},
            {"product 3",
             &StepButtons[19],
             "image_button",
             8,
             {480, 80, 150, 150},
             "\r\n节拍校准大师",
             kStep},
        });
    // The generation progress bar exists only after 开始生成 is pressed, as the walkthrough shows.
    EXPECT_EQ(ProgressBars[1].GetId(), 0);
  });
}

// Reads both pop-up menus' item captions. An empty caption is a separator, so the main menu's
// separator is item 7 and the song menu has three separators.
TEST(MainWindowLayout, MenusAreBuiltWithTheirItems) {
  RunMainWindow([](Driver& d) {
    const auto main_menu = d.Control(PopupMenus[0].GetId());
    EXPECT_EQ(main_menu.items,
              (std::vector<Text>{"进入官网", "检查更新", "分享赢软件免费使用", "帮助中心",
                                 "意见反馈", "关于界面...", "", "退出"}));
    const auto song_menu = d.Control(PopupMenus[1].GetId());
    EXPECT_EQ(song_menu.items,
              (std::vector<Text>{"播放", "", "添加本地歌曲...", "添加本地歌曲文件夹...", "",
                                 "打开文件所在目录...", "歌曲信息...", "", "删除", "删除(包括文件)",
                                 "清空列表"}));
    // Items are known by position, separators counted; the separator has no handler.
    for (int n = 1; n <= 8; ++n) {
      // GetItemId is 1-based and counts separators, so items 1 to 8 cover the whole main menu.
      const Handle item = PopupMenus[0].GetItemId(n);
      ASSERT_NE(item, 0) << n;
      EXPECT_EQ(d.Control(item).handler, n == 7 ? nullptr : kSwitch) << n;
    }
    // Only three song-menu items are sampled: the first, the first after a separator, and the
    // last. All three go to the song-list handler.
    for (int n : {1, 3, 11})
      EXPECT_EQ(d.Control(PopupMenus[1].GetItemId(n)).handler, OnSongListMenuEvent) << n;
  });
}

// Runs the main window with pictures_present false, passed as RunMainWindow's second argument. It
// shows that missing pictures raise no message and that the window, captions and navigation still
// work.
TEST(MainWindowLayout, MissingPicturesLeaveTheWindowWorking) {
  scenario::Options options = MainWindowOptions();
  options.pictures_present = false;
  RunMainWindow(
      [](Driver& d) {
        ExpectNoMessage(d);
        const kit_testing::WindowView window = MainWindowView(d);
        EXPECT_TRUE(window.visible);
        // Without pictures, the background and all three button pictures are absent, while the
        // caption stays.
        EXPECT_FALSE(window.has_background);
        const auto button = d.Control(StepButtons[0].GetId());
        EXPECT_FALSE(button.has_normal_image || button.has_hover_image || button.has_pressed_image);
        EXPECT_EQ(button.text, "风格设定");
        d.Click(StepButtons[0].GetId());
        EXPECT_EQ(SelectedPage(d), 1);
      },
      options);
}

}  // namespace
