#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "testing/manual_clock.h"
#include "platform/threads.h"

namespace {

// The program's own clock: timers in due order, then schedule order; a UI-thread wait returns
// once its time has passed. No timing is asserted beyond the order.
TEST(RealClock, TimersAndWaitOnTheUiThread) {
  if (platform::ManualClockOrNull()) GTEST_SKIP() << "runs alone (ctest runs each test alone)";
  platform::Clock& clock = platform::ProgramClock();
  std::vector<std::string> fired;
  const std::int64_t now = clock.NowUs();
  clock.Schedule(now + 3000, [&] { fired.push_back("c"); });
  clock.Schedule(now + 1000, [&] { fired.push_back("a1"); });
  clock.Schedule(now + 1000, [&] { fired.push_back("a2"); });
  const auto cancelled = clock.Schedule(now + 2000, [&] { fired.push_back("x"); });
  clock.Cancel(cancelled);
  platform::WaitUs(20'000);
  EXPECT_GE(clock.NowUs() - now, 20'000);
  EXPECT_THAT(fired, ::testing::ElementsAre("a1", "a2", "c"));
}

TEST(RealClock, WorkerSleeps) {
  if (platform::ManualClockOrNull()) GTEST_SKIP() << "runs alone (ctest runs each test alone)";
  std::atomic<std::int64_t> slept{0};
  std::atomic<bool> done{false};
  platform::StartThread([&] {
    const std::int64_t start = platform::ProgramClock().NowUs();
    platform::WaitUs(2000);
    slept = platform::ProgramClock().NowUs() - start;
    done = true;
    platform::WakeWaiters();
  });
  platform::WaitForCondition([&] { return done.load(); });
  EXPECT_GE(slept, 2000);
}

}  // namespace
