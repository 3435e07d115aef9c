#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QWidget>

#include "platform/clock.h"
#include "testing/manual_clock.h"
#include "platform/threads.h"
#include "platform_test_support.h"

using platform::ProgramClock;
using platform_test::Clock;
using platform_test::Log;
using platform_test::NowMs;
using platform_test::RunOffUi;
using ::testing::ElementsAre;

namespace {

void ScheduleLogged(Log& log, std::int64_t due_ms, const std::string& name) {
  ProgramClock().Schedule(due_ms * 1000, [&log, name] {
    log.Add(name + "@" + std::to_string(NowMs()) + (platform::IsUiThread() ? "" : " off-ui"));
  });
}

TEST(ManualClock, TimersFireInTimeOrderThenInScheduleOrder) {
  Log log;
  ScheduleLogged(log, 30, "c");
  ScheduleLogged(log, 10, "a1");
  ScheduleLogged(log, 20, "b");
  ScheduleLogged(log, 10, "a2");
  const auto cancelled = ProgramClock().Schedule(15'000, [&log] { log.Add("cancelled"); });
  ProgramClock().Cancel(cancelled);
  ProgramClock().Cancel(cancelled);  // twice, and an unknown id: nothing happens
  ProgramClock().Cancel(987654);
  // A timer scheduled by a callback still fires within the same advance when it is due.
  ProgramClock().Schedule(12'000, [&log] {
    log.Add("d@" + std::to_string(NowMs()));
    ScheduleLogged(log, 25, "e");
  });

  Clock().Advance(25);
  EXPECT_THAT(log.Lines(), ElementsAre("a1@10", "a2@10", "d@12", "b@20", "e@25"));
  EXPECT_EQ(ProgramClock().NowUs(), 25'000);
  Clock().Advance(5);
  EXPECT_EQ(log.Lines().back(), "c@30");
  EXPECT_EQ(log.Lines().size(), 6u);
}

TEST(ManualClock, SleepingWorkersWakeInTimeOrder) {
  Log log;
  for (int ms : {30, 10, 20, 10}) {
    platform::StartThread([&log, ms] {
      ProgramClock().SleepUs(ms * 1000);
      log.Add(std::to_string(ms) + "@" + std::to_string(NowMs()));
    });
  }
  Clock().Advance(15);
  EXPECT_THAT(log.Lines(), ElementsAre("10@10", "10@10"));
  Clock().Advance(100);
  EXPECT_THAT(log.Lines(), ElementsAre("10@10", "10@10", "20@20", "30@30"));
  EXPECT_EQ(NowMs(), 115);
}

// Advance returns only when what the wake-ups set off has run: nothing to wait for afterwards.
TEST(ManualClock, AdvanceReturnsSettledFromTheUiThread) {
  int ticks = 0;  // written on the UI thread only
  std::atomic<int> worker_steps{0};
  platform::StartThread([&] {
    for (int i = 0; i < 5; ++i) {
      ProgramClock().SleepUs(10'000);
      platform::RunOnUi([&] { ++ticks; });
      platform::PostToUi([&] { ++ticks; });
      ++worker_steps;
    }
  });
  Clock().Advance(35);
  EXPECT_EQ(ticks, 6);
  EXPECT_EQ(worker_steps, 3);
  Clock().Advance(100);
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(worker_steps, 5);
}

// A worker blocked in a UI call that runs a nested loop counts as settled and holds up nobody:
// the clock goes on, other workers and timers run, and the nested loop ends on the clock.
TEST(ManualClock, WorkerBlockedInNestedLoopIsSettled) {
  std::atomic<int> modal_state{0};
  std::atomic<int> counter{0};
  platform::StartThread([&] {
    platform::RunOnUi([&] {
      QEventLoop loop;
      ProgramClock().Schedule(ProgramClock().NowUs() + 50'000, [&] { loop.quit(); });
      modal_state = 1;
      loop.exec();
      modal_state = 2;
    });
    modal_state = 3;
  });
  platform::StartThread([&] {
    for (int i = 0; i < 8; ++i) {
      ProgramClock().SleepUs(10'000);
      platform::RunOnUi([&] { ++counter; });
    }
  });
  RunOffUi([&] {
    Clock().Advance(30);
    EXPECT_EQ(modal_state, 1);
    EXPECT_EQ(counter, 3);
    Clock().Advance(30);
    EXPECT_EQ(modal_state, 3);
    EXPECT_EQ(counter, 6);
  });
}

// A worker can drive the clock too (as the scenario driver does); it does not wait for itself.
TEST(ManualClock, AdvanceFromAWorker) {
  std::atomic<bool> done{false};
  Log log;
  ScheduleLogged(log, 20, "timer");
  platform::StartThread([&] {
    platform::StartThread([&] {
      ProgramClock().SleepUs(10'000);
      log.Add("sleeper@" + std::to_string(NowMs()));
    });
    Clock().Advance(40);
    log.Add("advanced@" + std::to_string(NowMs()));
    done = true;
    platform::WakeWaiters();
  });
  platform::WaitForCondition([&] { return done.load(); });
  EXPECT_THAT(log.Lines(), ElementsAre("sleeper@10", "timer@20", "advanced@40"));
}

TEST(ManualClock, WaitForConditionOnWorkerCountsAsSettled) {
  std::atomic<bool> flag{false};
  std::atomic<int> stage{0};
  platform::StartThread([&] {
    stage = 1;
    platform::WaitForCondition([&] { return flag.load(); });
    stage = 2;
  });
  Clock().Settle();
  EXPECT_EQ(stage, 1);
  ProgramClock().Schedule(10'000, [&] {
    flag = true;
    platform::WakeWaiters();
  });
  Clock().Advance(10);
  EXPECT_EQ(stage, 2);
}

// A UI-thread wait runs on the clock, keeps timers and the dispatcher going and drops input.
TEST(ManualClock, WaitUsOnUiThreadKeepsTimersAndDropsInput) {
  struct KeyCounter : QWidget {
    int keys = 0;
    void keyPressEvent(QKeyEvent*) override { ++keys; }
  } widget;
  Log log;
  ScheduleLogged(log, 40, "timer");
  ProgramClock().Schedule(50'000, [&] {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(&widget, &key);
  });
  platform_test::Driver driver([&] {
    platform::RunOnUi([&] { log.Add("call@" + std::to_string(NowMs())); });
    Clock().Advance(60);
    Clock().Advance(60);
  });
  platform::WaitUs(100'000);
  EXPECT_EQ(NowMs(), 100);
  EXPECT_THAT(log.Lines(), ElementsAre("call@0", "timer@40"));
  EXPECT_EQ(widget.keys, 0);
  driver.Finish();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QCoreApplication::sendEvent(&widget, &key);
  EXPECT_EQ(widget.keys, 1);
}

TEST(ManualClock, WaitUsOnWorkerSleepsOnTheClock) {
  std::atomic<std::int64_t> woke_at{-1};
  platform::StartThread([&] {
    platform::WaitUs(25'000);
    woke_at = NowMs();
  });
  Clock().Advance(24);
  EXPECT_EQ(woke_at, -1);
  Clock().Advance(1);
  EXPECT_EQ(woke_at, 25);
}

// Three designer-style timers and three workers that wait and write, some due at the same
// times, must interleave the same way on every run.
TEST(ManualClock, TimersAndWorkersInterleaveDeterministically) {
  auto run = [] {
    auto log = std::make_shared<Log>();
    const std::int64_t start = NowMs();
    auto stamp = [start](const std::string& name) {
      return name + "@" + std::to_string(NowMs() - start);
    };
    struct Ticker {
      std::function<void()> tick;
    };
    std::vector<std::shared_ptr<Ticker>> tickers;
    for (int t = 0; t < 3; ++t) {
      auto ticker = std::make_shared<Ticker>();
      const int interval = 20 + 10 * t;
      auto count = std::make_shared<int>(0);
      ticker->tick = [ticker = ticker.get(), interval, count, log, stamp, t] {
        log->Add(stamp("timer" + std::to_string(t)));
        if (++*count < 6) {
          ProgramClock().Schedule(ProgramClock().NowUs() + interval * 1000, ticker->tick);
        }
      };
      ProgramClock().Schedule(ProgramClock().NowUs() + interval * 1000, ticker->tick);
      tickers.push_back(ticker);
    }
    for (int w = 0; w < 3; ++w) {
      platform::StartThread([w, log, stamp] {
        for (int i = 0; i < 5; ++i) {
          ProgramClock().SleepUs((20 + 10 * w) * 1000);
          log->Add(stamp("worker" + std::to_string(w)));
          platform::RunOnUi([&] { log->Add(stamp("ui-call" + std::to_string(w))); });
        }
      });
    }
    RunOffUi([] {
      for (int step = 0; step < 10; ++step) Clock().Advance(25);
    });
    return log->Lines();
  };
  const std::vector<std::string> first = run();
  ASSERT_EQ(first.size(), 18u + 30u);
  for (int i = 1; i < 100; ++i) {
    ASSERT_EQ(run(), first) << "run " << i;
  }
}

}  // namespace
