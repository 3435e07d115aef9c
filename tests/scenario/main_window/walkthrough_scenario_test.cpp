// The whole workflow as a user walks it, from the decoder message to the final message.
#include <gtest/gtest.h>

#include "main_window_test_support.h"

using namespace main_window_test;

namespace {

// Follows one user path through the whole workflow (style, reading, controller, generation and
// export), answering each message in turn and checking the page or status after each step.
TEST(MainWindowWalkthrough, StyleSourceControllerAndGeneration) {
  RunMainWindow([](Driver& d) {
    EXPECT_EQ(SelectedPage(d), 3);
    d.Click(StepButtons[0].GetId());  // 风格设定
    EXPECT_EQ(SelectedPage(d), 1);
    d.Click(MainButtons[0].GetId());  // 古风
    AnswerMessage(
        d,
        "点击确定开始获取古风音源，请保持网络通畅！ \r\n如网速过慢或无法连接网络等情况请在官网手动下载独立音源！\r\n"
        "Velquor网！ - " +
            Host());
    // Answering the style message moves on to the sound-source page.
    EXPECT_EQ(SelectedPage(d), 4);

    d.Click(MainButtons[1].GetId());  // 读取音源
    AnswerMessage(d, ReadingMessage());
    EXPECT_TRUE(d.Control(AnimatedPictures[0].GetId()).shown);
    // Loading the sound source takes 8000 ms before the loaded message shows.
    d.Advance(8000);
    AnswerMessage(d, LoadedMessage());
    EXPECT_TRUE(d.Control(SoundSourceGrid[0].GetId()).shown);
    EXPECT_FALSE(d.Control(AnimatedPictures[0].GetId()).shown);

    d.Click(MainButtons[21].GetId());  // 音源控制器
    ExpectNoMessage(d);
    // Starting the controller shows no message and updates page 4's status label.
    EXPECT_EQ(StartsOf(d, "Corvane/Corvane.exe"), 1);
    EXPECT_EQ(LabelText(d, 5), "当前音源状态：已调用音源");

    d.Click(StepButtons[5].GetId());  // 编曲生成
    EXPECT_EQ(SelectedPage(d), 6);
    d.Click(StepButtons[12].GetId());  // 开始生成
    EXPECT_TRUE(d.Control(ProgressBars[1].GetId()).shown);
    d.Advance(8000);
    AnswerMessage(d, StartMessage());
    // After 50 seconds the bar stands at 51; another 49 seconds end generation with its final
    // caption and message.
    d.Advance(50000);
    EXPECT_EQ(d.Control(ProgressBars[1].GetId()).position, 51);
    d.Advance(49000);
    EXPECT_EQ(d.Control(ProgressBars[1].GetId()).text, "匹配成功");
    AnswerMessage(d, FinalMessage());

    d.Click(StepButtons[6].GetId());  // 导出作品
    EXPECT_EQ(SelectedPage(d), 7);
    ExpectNoMessage(d);
  });
}

}  // namespace
