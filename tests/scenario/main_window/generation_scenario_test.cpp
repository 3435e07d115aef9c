// The generation display: the bar, the eight-second wait, the start message, one count a
// second with its stage captions, the stop at 100 and the final message.
#include <gtest/gtest.h>

#include "main_window_test_support.h"

using namespace main_window_test;

namespace {

constexpr char kLoadingCaption[] = "正在加载内核及配置您的设置，请稍后！";

kit_testing::ControlView Bar(Driver& d) { return d.Control(ProgressBars[1].GetId()); }

void ClickStart(Driver& d) {
  GoToPage(d, 6);
  d.Click(StepButtons[12].GetId());
}

// From a started timer at count 1: every tick up to 100, then the final message.
void RunCountToTheEnd(Driver& d) {
  ASSERT_EQ(d.Caption(kGenerationCounter), "1");
  for (int count = 2; count <= 100; ++count) {
    d.Advance(999);
    ASSERT_EQ(d.Caption(kGenerationCounter), std::to_string(count - 1));
    d.Advance(1);
    const Text text = std::to_string(count);
    ASSERT_EQ(d.Caption(kGenerationCounter), text);
    const auto bar = Bar(d);
    ASSERT_EQ(bar.position, count);
    if (count < 100) {
      ASSERT_EQ(bar.text, GenerationCaption(text));
      ExpectNoMessage(d);
    }
  }
  EXPECT_EQ(Bar(d).text, "匹配成功");
  EXPECT_EQ(d.Read(kProgressTimer, Property::Interval), 0);
  AnswerMessage(d, FinalMessage());
}

TEST(GenerationScenario, FullRunCountsToOneHundredWithItsStageCaptions) {
  RunMainWindow([](Driver& d) {
    ClickStart(d);
    ExpectNoMessage(d);
    const auto bar = Bar(d);
    EXPECT_EQ(bar.kind, "progress");
    EXPECT_EQ(bar.parent, PageIdOf(d, 6));
    EXPECT_EQ(bar.rect.x, 190);
    EXPECT_EQ(bar.rect.y, 270);
    EXPECT_EQ(bar.rect.width, 300);
    EXPECT_EQ(bar.rect.height, 30);
    EXPECT_EQ(bar.minimum, 0);
    EXPECT_EQ(bar.maximum, 100);
    EXPECT_EQ(bar.position, 75);
    EXPECT_EQ(bar.text, kLoadingCaption);

    d.Advance(7999);
    ExpectNoMessage(d);
    d.Advance(1);
    ExpectMessage(d, StartMessage());
    // Nothing counts while the message is open.
    d.Advance(5000);
    EXPECT_EQ(d.Caption(kGenerationCounter), "1");
    EXPECT_EQ(Bar(d).position, 75);
    EXPECT_EQ(Bar(d).text, kLoadingCaption);

    AnswerMessage(d, StartMessage());
    RunCountToTheEnd(d);
    d.Advance(10000);
    ExpectNoMessage(d);
    EXPECT_EQ(d.Caption(kGenerationCounter), "100");
    EXPECT_EQ(Bar(d).text, "匹配成功");
    EXPECT_EQ(LabelText(d, 6), "伴奏未匹配，请设置后开始生成！");
  });
}

TEST(GenerationScenario, SecondStartDuringARunKeepsTheBarAndCountsOn) {
  RunMainWindow([](Driver& d) {
    ClickStart(d);
    d.Advance(8000);
    AnswerMessage(d, StartMessage());
    d.Advance(30000);
    ASSERT_EQ(d.Caption(kGenerationCounter), "31");

    d.Click(StepButtons[12].GetId());  // refused Create: the bar keeps its state
    EXPECT_EQ(Bar(d).position, 31);
    EXPECT_EQ(Bar(d).text, GenerationCaption("31"));
    d.Advance(8000);
    ExpectMessage(d, StartMessage());
    EXPECT_EQ(d.Caption(kGenerationCounter), "39");  // counting goes on under the message
    d.Advance(400);
    Answer(d);
    // Writing the interval restarts its period: the next tick comes a full second later.
    d.Advance(999);
    EXPECT_EQ(d.Caption(kGenerationCounter), "39");
    d.Advance(1);
    EXPECT_EQ(d.Caption(kGenerationCounter), "40");
    d.Advance(60000);
    EXPECT_EQ(d.Caption(kGenerationCounter), "100");
    AnswerMessage(d, FinalMessage());
    d.Advance(5000);
    EXPECT_EQ(d.Caption(kGenerationCounter), "100");
    ExpectNoMessage(d);
  });
}

TEST(GenerationScenario, StartAfterCompletionRunsAgainFromTwoToOneHundred) {
  RunMainWindow([](Driver& d) {
    ClickStart(d);
    d.Advance(8000);
    AnswerMessage(d, StartMessage());
    d.Advance(99000);
    AnswerMessage(d, FinalMessage());

    d.Click(StepButtons[12].GetId());
    EXPECT_EQ(Bar(d).text, "匹配成功");
    EXPECT_EQ(Bar(d).position, 100);
    d.Advance(8000);
    AnswerMessage(d, StartMessage());
    RunCountToTheEnd(d);
    d.Advance(5000);
    ExpectNoMessage(d);
    EXPECT_EQ(d.Caption(kGenerationCounter), "100");
  });
}

// The second start's message is still open when the count reaches 100: the final message
// waits for it, and the second start then runs the count again.
TEST(GenerationScenario, FinalMessageWaitsForAnOpenStartMessage) {
  RunMainWindow([](Driver& d) {
    ClickStart(d);
    d.Advance(8000);
    AnswerMessage(d, StartMessage());
    d.Advance(90000);
    ASSERT_EQ(d.Caption(kGenerationCounter), "91");
    d.Click(StepButtons[12].GetId());
    d.Advance(8000);  // count 99, the second start message opens
    ExpectMessage(d, StartMessage());
    d.Advance(2000);
    EXPECT_EQ(d.Caption(kGenerationCounter), "100");
    EXPECT_EQ(Bar(d).text, "匹配成功");
    EXPECT_EQ(d.Read(kProgressTimer, Property::Interval), 0);
    ExpectMessage(d, StartMessage());  // still the start message
    Answer(d);
    AnswerMessage(d, FinalMessage());
    RunCountToTheEnd(d);
  });
}

}  // namespace
