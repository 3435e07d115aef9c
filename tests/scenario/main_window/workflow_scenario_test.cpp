// The workflow steps of the main window: styles, the sound source, options, companion
// programs, web pages and the title-bar menu.
#include <gtest/gtest.h>

#include <QRect>
#include <QWidget>
#include <fstream>

#include "main_window_test_support.h"

using namespace main_window_test;

namespace {

// A table-driven walk through the style state. Each row performs one action and gives the state
// and the number of controller starts expected afterwards. The variable state carries the previous
// row's result, which decides the message the next action expects.
TEST(MainWindowWorkflow, StyleStateOrdersTheSoundSourceSteps) {
  RunMainWindow([](Driver& d) {
    enum Action { Style, Read, Controller };
    const struct {
      Action action;
      const char* state_after;
      int controller_starts_after;
    } rows[] = {
        {Read, "0", 0},        // no style yet
        {Controller, "0", 0},  // nothing read yet
        {Style, "1", 0},      {Controller, "1", 0}, {Read, "2", 0},
        {Read, "2", 0},  // a second read right after the first is refused
        {Controller, "2", 1}, {Controller, "2", 2},  // every further click starts it again
        {Style, "1", 2},                             // a new style takes the workflow back
        {Controller, "1", 2}, {Read, "2", 2},       {Controller, "2", 3},
    };
    Text state = "0";
    for (const auto& row : rows) {
      SCOPED_TRACE(testing::Message() << "action " << row.action << " in state " << state);
      switch (row.action) {
        case Style:
          ChooseStyle(d, 5, "民谣");
          EXPECT_EQ(SelectedPage(d), 4);
          break;
        case Read:
          GoToPage(d, 4);
          d.Click(MainButtons[1].GetId());
          // Reading is accepted only in state "1". In "0", and also in "2", it shows the
          // missing-style message, so the row that reads twice in a row sees that message and
          // stays in "2".
          AnswerMessage(d, state == "1" ? ReadingMessage() : MissingStyleMessage());
          break;
        case Controller:
          GoToPage(d, 4);
          d.Click(MainButtons[21].GetId());
          // The controller starts without a message only in state "2"; otherwise the
          // missing-source message appears and nothing starts.
          if (state == "2") {
            ExpectNoMessage(d);
          } else {
            AnswerMessage(d, MissingSourceMessage());
          }
          break;
      }
      // Each action must leave no box open behind it.
      ExpectNoMessage(d);
      state = StyleStateOf(d);
      EXPECT_EQ(state, row.state_after);
      EXPECT_EQ(StartsOf(d, "Corvane/Corvane.exe"), row.controller_starts_after);
      // Label 5 shows the called status once the controller has started at least once. The later
      // style change back to state "1" does not reset it.
      EXPECT_EQ(LabelText(d, 5),
                row.controller_starts_after ? "当前音源状态：已调用音源" : "当前音源状态：未读取");
    }
  });
}

// Checks the order of a style click: both style labels change while the message is still open and
// the page stays 1. Only answering the message moves to page 4 and sets state "1".
TEST(MainWindowWorkflow, StyleLabelsChangeBeforeTheMessageAndThePageAfterIt) {
  RunMainWindow([](Driver& d) {
    const struct {
      int button;
      const char* word;
    } rows[] = {{8, "说唱"}, {0, "古风"}, {14, "R&B"}, {10, "Hip Hop"}, {17, "拉丁"}};
    for (const auto& row : rows) {
      SCOPED_TRACE(row.word);
      GoToPage(d, 1);
      d.Click(MainButtons[row.button].GetId());
      ASSERT_TRUE(d.MessageBox().has_value());
      const Text chosen = Text("当前选择风格：") + row.word;
      EXPECT_EQ(LabelText(d, 0), chosen);
      EXPECT_EQ(LabelText(d, 26), chosen);
      EXPECT_EQ(SelectedPage(d), 1);
      AnswerMessage(
          d,
          "点击确定开始获取" + Text(row.word) +
              "音源，请保持网络通畅！ \r\n如网速过慢或无法连接网络等情况请在官网手动下载独立音源！\r\nVelquor网！ - " +
              Host());
      EXPECT_EQ(SelectedPage(d), 4);
      EXPECT_EQ(StyleStateOf(d), "1");
      EXPECT_EQ(LabelText(d, 13),
                "当前选择风格：未选择");  // the second overview line keeps its text
    }
  });
}

// Follows the reading step: the animation shown during the wait, the exact 8000 ms the wait lasts,
// the grid that appears only after the loaded message is answered, and how a second reading
// enlarges that grid.
TEST(MainWindowWorkflow, LoadingFillsTheGridAfterEightSecondsAndASecondRunExtendsIt) {
  RunMainWindow([](Driver& d) {
    ChooseStyle(d, 3, "流行");
    ReadSoundSource(d);
    const auto animation = d.Control(AnimatedPictures[0].GetId());
    EXPECT_EQ(animation.kind, "gif");
    EXPECT_EQ(animation.parent, PageIdOf(d, 4));
    EXPECT_EQ(animation.rect.x, 150);
    EXPECT_EQ(animation.rect.y, 45);
    EXPECT_EQ(animation.rect.width, 400);
    EXPECT_EQ(animation.rect.height, 250);
    EXPECT_TRUE(animation.visible);

    // The controller can be started during the wait.
    d.Click(MainButtons[21].GetId());
    ExpectNoMessage(d);
    EXPECT_EQ(StartsOf(d, "Corvane/Corvane.exe"), 1);

    // At the boundary there is no message after 7999 ms, and the animation is hidden exactly at
    // 8000 ms.
    d.Advance(7999);
    ExpectNoMessage(d);
    d.Advance(1);
    EXPECT_FALSE(d.Control(AnimatedPictures[0].GetId()).visible);
    EXPECT_EQ(SoundSourceGrid[0].GetId(), 0);  // only once the message is closed
    AnswerMessage(d, LoadedMessage());

    const Handle grid = SoundSourceGrid[0].GetId();
    ASSERT_NE(grid, 0);
    const auto view = d.Control(grid);
    EXPECT_EQ(view.parent, PageIdOf(d, 4));
    EXPECT_EQ(view.rect.x, 20);
    EXPECT_EQ(view.rect.y, 30);
    EXPECT_EQ(view.rect.width, 670);
    EXPECT_EQ(view.rect.height, 290);
    EXPECT_TRUE(view.visible);
    // The grid is disabled, which is why the click on it below raises nothing.
    EXPECT_FALSE(view.enabled);
    EXPECT_EQ(view.handler, OnMainControlEvent);
    // The first run gives 17 columns and 25 rows, and all 425 cells must read 已读取 with an icon.
    EXPECT_EQ(view.columns, 17);
    EXPECT_EQ(view.rows, 25);
    // Reads one cell through the UI side; a cell without text reads as an empty string.
    auto cell = [&](int r, int c) {
      Text text;
      bool icon = false;
      d.OnUi([&] {
        text = kit_testing::GridCellText(grid, r, c).value_or("");
        icon = kit_testing::GridCellHasIcon(grid, r, c);
      });
      return std::make_pair(text, icon);
    };
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 17; ++c) {
        ASSERT_EQ(cell(r, c), std::make_pair(Text("已读取"), true))
            << "row " << r << " column " << c;
      }
    }
    EXPECT_EQ(LabelText(d, 25), "音源调用：已加载完毕");
    EXPECT_EQ(LabelText(d, 5),
              "当前音源状态：已调用音源");  // the page-4 status is not the loader's

    // The grid takes no mouse input.
    d.Click(grid);
    ExpectNoMessage(d);

    // A second run: no new animation, seventeen more columns and twenty-five more rows.
    ChooseStyle(d, 3, "流行");
    ReadSoundSource(d);
    EXPECT_FALSE(d.Control(AnimatedPictures[0].GetId()).visible);
    d.Advance(8000);
    EXPECT_FALSE(d.Control(AnimatedPictures[0].GetId()).visible);
    AnswerMessage(d, LoadedMessage());
    const auto second = d.Control(grid);
    EXPECT_EQ(second.columns, 34);
    EXPECT_EQ(second.rows, 50);
    for (int r = 0; r < 50; ++r) {
      for (int c = 0; c < 34; ++c) {
        // After the second run the grid is 34 by 50. The first 25 rows are filled in columns 0 to
        // 17, and the new rows 25 to 49 only in column 0. So cell (10, 17) is filled, (10, 18) is
        // empty, (30, 0) is filled and (30, 1) is empty.
        const bool filled = r < 25 ? c <= 17 : c == 0;
        const auto [text, icon] = cell(r, c);
        ASSERT_EQ(text, filled ? "已读取" : "") << "row " << r << " column " << c;
        ASSERT_EQ(icon, filled) << "row " << r << " column " << c;
      }
    }
  });
}

// The NQ-Z matching button shows the same message and sets label 14 in every state, and it never
// changes the style state.
TEST(MainWindowWorkflow, MatchingButtonWorksInEveryState) {
  RunMainWindow([](Driver& d) {
    const Text message =
        "音源解码器已加载！NQ-Z内核启动成功！\r\n如网速过慢或无法连接网络等情况请在官网手动下载独立音源！\r\nVelquor网！ - " +
        Host();
    // Step 0 runs in state "0", step 1 after choosing a style, and step 2 after reading. The state
    // read before the click must be unchanged after it.
    for (int step = 0; step < 3; ++step) {
      if (step == 1) ChooseStyle(d, 0, "古风");
      if (step == 2) ReadSoundSource(d);
      const Text state = StyleStateOf(d);
      GoToPage(d, 4);
      d.Click(MainButtons[2].GetId());
      AnswerMessage(d, message);
      EXPECT_EQ(LabelText(d, 14), "当前选择音源:NQ-Z智能匹配");
      EXPECT_EQ(StyleStateOf(d), state);
    }
  });
}

// Each listed box is clicked twice, expecting states 1 and then 0. The message shows first, the
// installer starts only once the message is answered, and the box's new state is checked after
// that.
TEST(MainWindowWorkflow, CheckBoxesShowTheirMessagesAndStartInstallers) {
  RunMainWindow([](Driver& d) {
    const Text installer_tail =
        "\r\n如您不会安装可参考官方视频教程或联系客服！\r\nVelquor网！ - " + Host();
    const struct {
      int box;
      int page;
      Text message;
      const char* installer;  // nullptr: none
    } rows[] = {
        {0, 5,
         "检测到您第一次使用，即将安装内核母带处理插件：“iZotope Ozone  Advanced Tamblix高级版(Pro)”" +
             installer_tail,
         "Quillet/1.exe"},
        {1, 5,
         "检测到您第一次使用，即将安装内核动态处理插件：“AOM Factory Total Bundle 1.7.3 Win/Mac高品质动态处理”" +
             installer_tail,
         "Quillet/2.exe"},
        {2, 5,
         "检测到您第一次使用，即将安装内核智能均衡：“AOM Factory Total Bundle 1.7.3 Win/Mac高品质EQ均衡”" +
             installer_tail,
         "Quillet/2.exe"},
        {3, 5, "开启成功！\r\nVelquor网！ - " + Host(), nullptr},
        {4, 5, "开启成功！\r\nVelquor网！ - " + Host(), nullptr},
        {79, 2, "智能匹配男声音阶开启成功！\r\n\r\nVelquor网\r\n" + Host(), nullptr},
        {80, 2, "智能匹配女声音阶开启成功！\r\n\r\nVelquor网\r\n" + Host(), nullptr},
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(testing::Message() << "check box " << row.box);
      GoToPage(d, row.page);
      // Ticking and unticking alike: the message, then the installer; the box toggles after.
      for (int expected_state : {1, 0}) {
        // The count is taken before the click, so the check is relative to starts from earlier
        // rows and clicks.
        const int installs = row.installer ? StartsOf(d, row.installer) : 0;
        d.Click(MainCheckBoxes[row.box].GetId());
        ExpectMessage(d, row.message);
        if (row.installer) {
          EXPECT_EQ(StartsOf(d, row.installer), installs);
        }
        Answer(d);
        if (row.installer) {
          EXPECT_EQ(StartsOf(d, row.installer), installs + 1);
        }
        EXPECT_EQ(d.Control(MainCheckBoxes[row.box].GetId()).checked, expected_state);
      }
    }
    // Totals: box 0 starts the first installer twice; boxes 1 and 2 share the second installer and
    // start it twice each, giving 4. No box changes the style state.
    EXPECT_EQ(StartsOf(d, "Quillet/1.exe"), 2);
    EXPECT_EQ(StartsOf(d, "Quillet/2.exe"), 4);
    EXPECT_EQ(StyleStateOf(d), "0");
  });
}

// The chorus box answers every click with the out-of-service message and ends unticked each time.
TEST(MainWindowWorkflow, ChorusBoxEndsUntickedAfterEveryClick) {
  RunMainWindow([](Driver& d) {
    GoToPage(d, 2);
    for (int click = 0; click < 3; ++click) {
      d.Click(MainCheckBoxes[81].GetId());
      AnswerMessage(d, "合唱功能已维护停用，请等待后续新版本开启！\r\nVelquor网\r\n" + Host());
      EXPECT_EQ(d.Control(MainCheckBoxes[81].GetId()).checked, 0) << "click " << click;
    }
  });
}

// The three export boxes tick without a message. The export button opens its file dialog whatever
// the boxes say; answering with a path gives no message and leaves the export note unchanged.
TEST(MainWindowWorkflow, ExportOptionsOnlyToggle) {
  RunMainWindow([](Driver& d) {
    GoToPage(d, 7);
    for (int box : {5, 6, 7}) {
      d.Click(MainCheckBoxes[box].GetId());
      ExpectNoMessage(d);
      EXPECT_EQ(d.Control(MainCheckBoxes[box].GetId()).checked, 1);
    }
    d.Click(StepButtons[16].GetId());  // 导出 ignores them
    ASSERT_TRUE(d.FileDialogOpen());
    d.AnswerFileDialog(d.UserFolder() + "song.wav");
    SettleAfterModal(d);
    ExpectNoMessage(d);
    EXPECT_EQ(LabelText(d, 6), "伴奏未匹配，请设置后开始生成！");
  });
}

// Each switch is turned on and then off. The message appears while the switch still shows its old
// position, 1 - turned_to, and only after answering and 500 ms of sliding does it reach turned_to.
// Switch 5 is clicked first, so the beat line reads 智能对拍 for the later switches too.
TEST(MainWindowWorkflow, SwitchesShowTheirMessagesBeforeTheySlide) {
  RunMainWindow([](Driver& d) {
    GoToPage(d, 2);
    const struct {
      int index;
      Text message;
    } rows[] = {
        {5,
         "智能对拍开启成功，开启此功能后将会损坏干声。如有需要请备份您的干声！\r\nVelquor网！ - " +
             Host()},
        {6,
         "最佳速度开启成功，开启此功能后您录制干声时设置的速度将无效，内核自动校准最佳速度!\r\nVelquor网！ - " +
             Host()},
        {7,
         "智能人声伴奏对齐开启成功，开启此功能后编曲的质量会大幅度降低和您的人声强制对齐，如无特殊情况请勿开启此功能!\r\n"
         "Velquor网！ - " +
             Host()},
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(testing::Message() << "switch " << row.index);
      for (int turned_to : {1, 0}) {
        d.Click(OptionSwitches[row.index].GetId());
        ExpectMessage(d, row.message);
        EXPECT_EQ(d.Control(OptionSwitches[row.index].GetId()).on, 1 - turned_to);
        Answer(d);
        d.Advance(500);  // the slide
        EXPECT_EQ(d.Control(OptionSwitches[row.index].GetId()).on, turned_to);
        EXPECT_EQ(LabelText(d, 27), "当前节拍设定：智能对拍");
      }
    }
  });
}

// Clicking switch 6 alone leaves the beat overview line on its manual text; only a click on switch
// 5 rewrites it.
TEST(MainWindowWorkflow, SwitchFiveRewritesTheBeatLineOnlyWhenUsed) {
  RunMainWindow([](Driver& d) {
    GoToPage(d, 2);
    d.Click(OptionSwitches[6].GetId());
    Answer(d);
    EXPECT_EQ(LabelText(d, 27), "当前节拍设定：手动录制调节");
    d.Click(OptionSwitches[5].GetId());
    Answer(d);
    EXPECT_EQ(LabelText(d, 27), "当前节拍设定：智能对拍");
  });
}

// Hovering and pressing on a control, then releasing over another one, makes neither act: no
// message, no page change, no state change, no progress bar, and no address opened or program
// started.
TEST(MainWindowWorkflow, HoveringAndPressingWithoutReleaseDoNothing) {
  RunMainWindow([](Driver& d) {
    const struct {
      int page;
      const KitControl* control;
    } rows[] = {{1, &MainButtons[0]},    {1, &MainButtons[8]}, {2, &MainCheckBoxes[81]},
                {2, &OptionSwitches[5]}, {4, &MainButtons[1]}, {5, &MainCheckBoxes[0]},
                {6, &StepButtons[12]},   {8, &StepButtons[17]}};
    for (const auto& row : rows) {
      GoToPage(d, row.page);
      d.Hover(row.control->GetId());
      d.Press(row.control->GetId());
      // A full click on StepButtons[2] would switch to page 3, so the unchanged page shows the
      // release did not act on that button either.
      d.Release(StepButtons[2].GetId());  // let go elsewhere: neither control acts
      ExpectNoMessage(d);
      EXPECT_EQ(SelectedPage(d), row.page);
    }
    EXPECT_EQ(StyleStateOf(d), "0");
    EXPECT_EQ(ProgressBars[1].GetId(), 0);
    EXPECT_TRUE(d.OpenedAddresses().empty());
    EXPECT_TRUE(d.StartedPrograms().empty());
  });
}

// Typing a tempo and picking key item 4 and octave item 8 change only those controls. The key and
// octave overview lines keep their default text, and the style state stays "0".
TEST(MainWindowWorkflow, PickingAKeyOrOctaveOrTypingATempoChangesNothingElse) {
  RunMainWindow([](Driver& d) {
    GoToPage(d, 2);
    d.TypeText(MainEditBoxes[2].GetId(), "128");
    EXPECT_EQ(d.Control(MainEditBoxes[2].GetId()).text, "128");
    d.Click(MainDropDowns[0].GetId());
    ASSERT_TRUE(PopupOpen(d));
    d.ClickPopupItem(4);
    SettleAfterModal(d);
    d.Click(MainDropDowns[1].GetId());
    d.ClickPopupItem(8);
    SettleAfterModal(d);
    ExpectNoMessage(d);
    EXPECT_EQ(d.Control(MainDropDowns[0].GetId()).selected_item, 4);
    EXPECT_EQ(d.Control(MainDropDowns[1].GetId()).selected_item, 8);
    EXPECT_EQ(LabelText(d, 10), "当前音阶：默认音阶");
    EXPECT_EQ(LabelText(d, 11), "当前八度：默认八度");
    EXPECT_EQ(StyleStateOf(d), "0");
  });
}

// Importing always fails, whether a real file is chosen or the dialog is cancelled. Recording
// starts the recorder program once per click and marks the vocal as recorded. Analysing opens the
// capture window, which closes after 15000 ms and marks the waveform as analysed.
TEST(MainWindowWorkflow, DryVocalSteps) {
  RunMainWindow([](Driver& d) {
    const Text import_failed =
        "导入失败，请检查后重试！导入文件格式需为：.mp3.wava.wav.wma.ogg.ape.acc等主流播放文件格式\r\nVelquor网！ - " +
        Host();
    // Chosen or cancelled, the import fails.
    const Text vocal = d.UserFolder() + "vocal.wav";
    // Writes a small file so the dialog answer names a file that exists.
    std::ofstream(vocal) << "RIFF";
    // First a chosen file, then an empty optional for a cancelled dialog; both end in the same
    // failure message.
    for (std::optional<Text> choice : {std::optional<Text>(vocal), std::optional<Text>()}) {
      d.Click(StepButtons[9].GetId());
      ASSERT_TRUE(d.FileDialogOpen());
      ExpectNoMessage(d);
      d.AnswerFileDialog(choice);
      SettleAfterModal(d);
      AnswerMessage(d, import_failed);
    }
    EXPECT_EQ(LabelText(d, 3), "当前状态：未导入干声波形    解析状态：波形未解析");

    for (int run = 1; run <= 2; ++run) {
      d.Click(StepButtons[10].GetId());
      ExpectNoMessage(d);
      // Each click starts the program again, so the count goes 1, then 2.
      EXPECT_EQ(StartsOf(d, "Brevand/Brevand.exe"), run);
      EXPECT_EQ(LabelText(d, 3), "当前状态：干声录制完毕    解析状态：波形未解析");
    }

    // The capture window closes itself after 15 seconds; the page's own text comes last.
    for (int run = 1; run <= 2; ++run) {
      d.Click(StepButtons[11].GetId());
      EXPECT_TRUE(d.IsLoaded(FormId::CaptureForm));
      if (d.PlainMessageBox()) d.AnswerPlainMessageBox();  // no recording device here
      d.Advance(15000);
      SettleAfterModal(d);
      EXPECT_FALSE(d.IsLoaded(FormId::CaptureForm));
      EXPECT_EQ(LabelText(d, 3), "当前状态：干声录制完毕    解析状态：波形解析完毕");
    }
  });
}

// The reset button only shows its message, leaving style state "0", generation counter "1" and
// page 6. Play and pause on page 7 do nothing, and a cancelled export dialog raises no message.
TEST(MainWindowWorkflow, PageButtonsWithoutWorkflowEffect) {
  RunMainWindow([](Driver& d) {
    GoToPage(d, 6);
    d.Click(StepButtons[13].GetId());
    AnswerMessage(d, "已恢复初始状态，请从第一步重新开始设置\r\n\r\nVelquor网！ - " + Host());
    EXPECT_EQ(StyleStateOf(d), "0");
    EXPECT_EQ(d.Caption(kGenerationCounter), "1");
    EXPECT_EQ(SelectedPage(d), 6);

    GoToPage(d, 7);
    for (int button : {14, 15}) {
      d.Click(StepButtons[button].GetId());
      ExpectNoMessage(d);
      EXPECT_FALSE(d.FileDialogOpen());
      EXPECT_EQ(SelectedPage(d), 7);
    }
    d.Click(StepButtons[16].GetId());
    ASSERT_TRUE(d.FileDialogOpen());
    d.AnswerFileDialog(std::nullopt);
    SettleAfterModal(d);
    ExpectNoMessage(d);
  });
}

// Each product button is clicked twice and opens its own page each time. Menu items 1, 3, 4 and 5
// each open the site's start page. That makes 3 × 2 + 4 = 10 opened addresses in all.
TEST(MainWindowWorkflow, ProductLinksAndMenuItemsOpenTheirPages) {
  RunMainWindow([](Driver& d) {
    const Text site = platform::SiteAddress();
    GoToPage(d, 8);
    const struct {
      int button;
      const char* page;
    } products[] = {{17, "/col.jsp?id=419"}, {18, "/col.jsp?id=428"}, {19, "/col.jsp?id=426"}};
    for (const auto& product : products) {
      d.Click(StepButtons[product.button].GetId());
      d.Click(StepButtons[product.button].GetId());
      ExpectNoMessage(d);
    }
    // 进入官网, 分享赢软件免费使用, 帮助中心 and 意见反馈 all open the start page.
    for (int item : {1, 3, 4, 5}) {
      ChooseMenuItem(d, item);
      ExpectNoMessage(d);
    }
    for (const auto& product : products)
      EXPECT_EQ(OpensOf(d, site + product.page), 2) << product.page;
    EXPECT_EQ(OpensOf(d, site), 4);
    EXPECT_EQ(d.OpenedAddresses().size(), 10u);
  });
}

// The update check shows its first message, then its second exactly 1000 ms later (none at 999),
// and opens no address. Item 6 shows the about text. Item 7, the separator, does nothing and
// leaves the window loaded.
TEST(MainWindowWorkflow, UpdateCheckWaitsOneSecondBetweenItsMessagesAndAboutNamesTheMaker) {
  RunMainWindow([](Driver& d) {
    ChooseMenuItem(d, 2);
    AnswerMessage(d, "\r\n\r\n                正在检查更新");
    ExpectNoMessage(d);
    d.Advance(999);
    ExpectNoMessage(d);
    d.Advance(1);
    AnswerMessage(
        d,
        "                已是最新版本\r\n\r\n                Velquor网 - 助力音乐人！\r\n       " +
            Host());
    EXPECT_TRUE(d.OpenedAddresses().empty());

    ChooseMenuItem(d, 6);
    AnswerMessage(
        d,
        "Tamblix高音质智能编曲客户端V5.1\r\n版权所有 © 2026 Velquor音乐科技有限公司\r\nVelquor网！ - " +
            Host());

    ChooseMenuItem(d, 7);  // the separator does nothing
    ExpectNoMessage(d);
    EXPECT_TRUE(d.IsLoaded(FormId::MainForm));
  });
}

// Three skin clicks each leave a background after the 1000 ms cross-fade. With the form moved to
// Left 0, the menu opens 130 pixels left of the 720-wide window's right edge and 22 pixels below
// its top.
TEST(MainWindowWorkflow, SkinKeepsABackgroundAndTheMenuOpensNearTheRightEdge) {
  RunMainWindow([](Driver& d) {
    for (int click = 0; click < 3; ++click) {
      d.ClickTitleButton(MainKitWindow->GetId(), KitTitleSkin);
      d.Advance(1000);  // the background cross-fade
      ExpectNoMessage(d);
      EXPECT_TRUE(MainWindowView(d).has_background);
    }

    // At the left edge of the screen the menu has room beside the window's right edge.
    d.OnUi([] { WriteProperty(UnitRef{FormId::MainForm}, Property::Left, 0); });
    d.ClickTitleButton(MainKitWindow->GetId(), KitTitleMenu);
    ExpectNoMessage(d);
    const kit_testing::WindowView window = MainWindowView(d);
    std::optional<QRect> popup;
    d.OnUi([&] {
      if (QWidget* open = kit_testing::OpenPopup()) popup = open->geometry();
    });
    ASSERT_TRUE(popup.has_value());
    EXPECT_EQ(popup->x(), window.geometry.x + 720 - 130);
    EXPECT_EQ(popup->y(), window.geometry.y + 22);
  });
}

}  // namespace
