// Work that overlaps: loading runs and generation threads started again before the earlier
// ones ended, a worker's box asked for while another box is open, and clicks while the window's
// show animation still runs.
#include <gtest/gtest.h>

#include "faults_test_support.h"

using namespace faults_test;

namespace {

void ClickStart(Driver& d) {
  GoToPage(d, 6);
  d.Click(StepButtons[12].GetId());
}

// Answers every box that opens, each one of `allowed`, until `last` has been answered and the
// program has then been quiet for `quiet_ms`. Returns the texts in the order they came.
std::vector<Text> AnswerUntilQuietAfter(Driver& d, const Text& last,
                                        const std::vector<Text>& allowed, std::int64_t quiet_ms,
                                        int max_seconds) {
  std::vector<Text> seen;
  std::int64_t quiet = 0;
  bool last_seen = false;
  for (int second = 0; second < max_seconds && !(last_seen && quiet >= quiet_ms); ++second) {
    if (const auto box = d.MessageBox()) {
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), box->text), allowed.end())
          << "unexpected box: " << box->text;
      seen.push_back(box->text);
      last_seen = last_seen || box->text == last;
      Answer(d);
      quiet = 0;
      continue;
    }
    d.Advance(1000);
    quiet += 1000;
  }
  EXPECT_TRUE(last_seen) << "no box with the last message within " << max_seconds << " s";
  EXPECT_FALSE(d.MessageBox().has_value()) << "boxes still open after " << max_seconds << " s";
  return seen;
}

TEST(OverlapFaults, TwoLoadingRunsWithinTheWaitBothFinishOnOneGrid) {
  RunMainWindow([](Driver& d) {
    ChooseStyle(d, 3, "流行");
    ReadSoundSource(d);
    d.Advance(3000);
    ChooseStyle(d, 3, "流行");
    ReadSoundSource(d);
    EXPECT_EQ(StyleStateOf(d), "2");

    d.Advance(4999);
    ExpectNoMessage(d);
    d.Advance(1);
    AnswerMessage(d, LoadedMessage());
    const std::vector<Text> rest = AnswerUntilQuietAfter(d, LoadedMessage(), {LoadedMessage()}, 10000, 30);
    EXPECT_EQ(rest, std::vector<Text>{LoadedMessage()});

    const Handle grid = SoundSourceGrid[0].GetId();
    ASSERT_NE(grid, 0);
    const auto view = d.Control(grid);
    EXPECT_TRUE(view.visible);
    EXPECT_GE(view.columns, 17);
    EXPECT_GE(view.rows, 25);
    EXPECT_FALSE(d.Control(AnimatedPictures[0].GetId()).visible);
    EXPECT_EQ(LabelText(d, 25), "音源调用：已加载完毕");
    EXPECT_TRUE(MainWindowView(d).visible);
  });
}

TEST(OverlapFaults, ThreeGenerationStartsShowThreeStartMessagesAndEndAtOneHundred) {
  RunMainWindow([](Driver& d) {
    for (int start = 0; start < 3; ++start) {
      if (start > 0) d.Advance(1000);
      ClickStart(d);
      ExpectNoMessage(d);
    }
    d.Advance(5999);
    ExpectNoMessage(d);
    d.Advance(1);
    ExpectMessage(d, StartMessage());

    const std::vector<Text> seen =
        AnswerUntilQuietAfter(d, FinalMessage(), {StartMessage(), FinalMessage()}, 20000, 400);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), StartMessage()), 3);
    EXPECT_GE(std::count(seen.begin(), seen.end(), FinalMessage()), 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), FinalMessage());
    EXPECT_EQ(d.Caption(kGenerationCounter), "100");
    EXPECT_EQ(d.Control(ProgressBars[1].GetId()).text, "匹配成功");
    EXPECT_EQ(d.Read(kProgressTimer, Property::Interval), 0);
  });
}

// The generation's start message is open when the loading run asks for its own box: the open
// box stays as it is, and the loading message follows once it has been answered.
TEST(OverlapFaults, WorkerBoxWaitsForTheOpenBox) {
  RunMainWindow([](Driver& d) {
    ClickStart(d);
    d.Advance(1000);
    ChooseStyle(d, 3, "流行");
    ReadSoundSource(d);
    d.Advance(7000);
    ExpectMessage(d, StartMessage());
    d.Advance(3000);  // the loading run's eight seconds have passed under the open box
    ExpectMessage(d, StartMessage());
    Answer(d);
    d.Advance(10);
    AnswerMessage(d, LoadedMessage());
    ExpectNoMessage(d);
    EXPECT_NE(SoundSourceGrid[0].GetId(), 0);
    EXPECT_EQ(LabelText(d, 25), "音源调用：已加载完毕");
  });
}

TEST(OverlapFaults, ClicksWhileTheShowAnimationRunsAreHandled) {
  scenario::RunScenario(NothingLoaded(), [](Driver& d) {
    LoadMainWindow(d);
    ASSERT_TRUE(d.MessageBox().has_value()) << "the decoder message is missing";
    Answer(d);
    // No time has passed since the window was shown: its animation is still at its start.
    ChooseStyle(d, 5, "民谣");
    EXPECT_EQ(SelectedPage(d), 4);
    EXPECT_EQ(StyleStateOf(d), "1");
    d.Advance(1000);
    ExpectNoMessage(d);
    EXPECT_TRUE(MainWindowView(d).visible);
    GoToPage(d, 6);
    EXPECT_EQ(SelectedPage(d), 6);
  });
}

}  // namespace
