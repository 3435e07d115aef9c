#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QEventLoop>
#include <atomic>
#include <optional>

#include "platform/clock.h"
#include "platform/threads.h"
#include "testing/ui_round_trip.h"
#include "platform_test_support.h"

using platform_test::Clock;
using platform_test::RunOffUi;

namespace {

// Each worker's calls run on the UI thread, in the order the worker made them, whether it
// waited for them (RunOnUi, CallOnUi) or not (PostToUi).
TEST(Dispatcher, WorkerCallsRunOnTheUiThreadInOrder) {
  std::vector<std::vector<int>> seen(3);  // UI thread only
  std::atomic<int> off_ui_calls{0};
  for (int w = 0; w < 3; ++w) {
    platform::StartThread([&, w] {
      for (int i = 0; i < 60; ++i) {
        auto record = [&, w, i] {
          if (!platform::IsUiThread()) ++off_ui_calls;
          seen[w].push_back(i);
        };
        switch (i % 3) {
          case 0:
            platform::RunOnUi(record);
            break;
          case 1:
            platform::PostToUi(record);
            break;
          default:
            EXPECT_EQ(platform::CallOnUi<int>([&] { record(); return i; }), i);
        }
      }
    });
  }
  Clock().Settle();
  std::vector<int> expected(60);
  for (int i = 0; i < 60; ++i) expected[i] = i;
  for (const auto& calls : seen) EXPECT_EQ(calls, expected);
  EXPECT_EQ(off_ui_calls, 0);
}

TEST(Dispatcher, UiThreadCallsRunDirectlyAndPostsRunLater) {
  EXPECT_TRUE(platform::IsUiThread());
  std::vector<std::string> order;
  platform::PostToUi([&] { order.push_back("posted"); });
  platform::RunOnUi([&] { order.push_back("direct"); });
  EXPECT_THAT(order, ::testing::ElementsAre("direct"));
  Clock().Settle();
  EXPECT_THAT(order, ::testing::ElementsAre("direct", "posted"));
}

// The program-level wait: a UI-thread wait runs a nested loop (the dispatcher goes on), each
// wake-up re-checks the condition, and nested waits end innermost first.
TEST(Dispatcher, WaitForConditionOnTheUiThread) {
  std::atomic<int> outer{0};
  std::atomic<int> inner{0};
  std::vector<std::string> order;
  platform::StartThread([&] {
    platform::RunOnUi([&] { order.push_back("worker call"); });
    platform::PostToUi([&] {
      platform::WaitForCondition([&] { return inner.load() != 0; });
      order.push_back("inner done");
    });
    platform::ProgramClock().SleepUs(10'000);
    outer = 1;  // the outer wait may end only after the inner one
    platform::WakeWaiters();
    platform::ProgramClock().SleepUs(10'000);
    inner = 1;
    platform::WakeWaiters();
  });
  platform_test::Driver driver([] { Clock().Advance(30); });
  platform::WaitForCondition([&] { return outer.load() != 0; });
  order.push_back("outer done");
  driver.Finish();
  EXPECT_THAT(order, ::testing::ElementsAre("worker call", "inner done", "outer done"));
}

// A worker stays blocked in RunOnUi while the call runs a nested loop; others are not held up.
TEST(Dispatcher, RunOnUiBlocksOnlyItsCaller) {
  std::atomic<bool> release{false};
  std::atomic<bool> first_returned{false};
  std::atomic<int> others{0};
  platform::StartThread([&] {
    platform::RunOnUi([&] { platform::WaitForCondition([&] { return release.load(); }); });
    first_returned = true;
  });
  for (int i = 0; i < 3; ++i) {
    platform::StartThread([&] { platform::RunOnUi([&] { ++others; }); });
  }
  RunOffUi([&] {
    Clock().Settle();
    EXPECT_EQ(others, 3);
    EXPECT_FALSE(first_returned);
    platform::RunOnUi([&] {
      release = true;
      platform::WakeWaiters();
    });
    Clock().Settle();
    EXPECT_TRUE(first_returned);
  });
}

// A round trip queued right behind the task that ends a nested loop, so that the UI thread finds
// both in one batch of posted events, is done only after the loop has unwound and the code
// after it has run: a clock settling on round trips must not see the program before that code.
TEST(Dispatcher, ARoundTripBehindTheEndOfANestedLoopWaitsForTheLoopToUnwind) {
  std::optional<platform::UiRoundTrip> trip;
  std::optional<bool> trip_done_before_unwinding;
  platform::PostToUi([&] {
    QEventLoop nested;
    platform::PostToUi([&] {
      // Both queued while the UI thread is inside this task: they reach it as one batch.
      platform::PostToUi([&] { nested.exit(); });
      trip.emplace();
    });
    nested.exec();
    trip_done_before_unwinding = trip->Done();
  });
  Clock().Settle();
  ASSERT_TRUE(trip_done_before_unwinding.has_value()) << "the loop never unwound";
  EXPECT_FALSE(*trip_done_before_unwinding);
  trip->Wait();
  EXPECT_TRUE(trip->Done());
}

TEST(Dispatcher, ThreadHandlesAreDistinct) {
  const Handle a = platform::StartThread([] {});
  const Handle b = platform::StartThread([] {});
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  platform::ReleaseThreadHandle(a);
  platform::ReleaseThreadHandle(b);
  Clock().Settle();
}

}  // namespace
