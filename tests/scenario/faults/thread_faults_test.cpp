// The system refuses new threads (a process limit reached) while the user clicks: the clicks
// start nothing, the program runs on, and a click once threads can be had again works.
#include <gtest/gtest.h>

#include "faults_test_support.h"
#include "platform/thread_start.h"

using namespace faults_test;

namespace {

void ClickStartGeneration(Driver& d) {
  GoToPage(d, 6);
  d.Click(StepButtons[12].GetId());
}

TEST(ThreadFaults, RefusedGenerationThreadsLeaveTheProgramRunning) {
  RunMainWindow([](Driver& d) {
    platform::RefuseThreadStarts(true);
    for (int click = 0; click < 5; ++click) ClickStartGeneration(d);
    d.Advance(10000);
    ExpectNoMessage(d);
    EXPECT_TRUE(MainWindowView(d).visible);
    EXPECT_EQ(d.Control(ProgressBars[1].GetId()).position, 75);

    platform::RefuseThreadStarts(false);
    ClickStartGeneration(d);
    d.Advance(8000);
    AnswerMessage(d, StartMessage());
    d.Advance(1000);
    EXPECT_EQ(d.Control(ProgressBars[1].GetId()).position, 2);
  });
}

}  // namespace
