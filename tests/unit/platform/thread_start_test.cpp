// A thread the system refuses (a process limit reached): the routine does not run, the caller
// is told, and the program goes on; once threads can be had again, they start as usual.
#include "platform/thread_start.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/beep.h"
#include "platform/threads.h"
#include "platform_test_support.h"

using platform_test::Clock;

namespace {

TEST(ThreadStart, RefusedStartRunsNothingAndTheProgramGoesOn) {
  std::atomic<int> runs{0};
  platform::RefuseThreadStarts(true);
  EXPECT_FALSE(platform::TryStartThread([&] { ++runs; }).joinable());
  EXPECT_EQ(platform::StartThread([&] { ++runs; }), 0);
  platform::PlayMessageBeep(0x10);  // no thread to play it: skipped
  Clock().Settle();                 // nothing left for the clock to wait for
  EXPECT_EQ(runs, 0);

  platform::RefuseThreadStarts(false);
  const Handle started = platform::StartThread([&] { ++runs; });
  EXPECT_NE(started, 0);
  platform::ReleaseThreadHandle(started);
  Clock().Settle();
  EXPECT_EQ(runs, 1);
}

}  // namespace
