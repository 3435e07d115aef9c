#include "testing/manual_clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

#include <atomic>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/scheduler.h"
#include "platform/thread_activity.h"
#include "platform/threads.h"
#include "testing/ui_round_trip.h"

namespace platform {
namespace {

using detail::Scheduler;
using detail::TheScheduler;

// Also the observer of the program's threads: it keeps what each StartThread thread is doing and
// counts every change, all under the dispatcher's lock, to know when the program has settled.
class ManualClockImpl : public ManualClock, public ThreadActivityObserver {
 public:
  std::int64_t NowUs() const override { return now_.load(); }

  void SleepUs(std::int64_t us) override {
    if (us <= 0) return;
    Scheduler& s = TheScheduler();
    std::unique_lock lock(s.mutex);
    Sleeper sleeper{CurrentThreadHandle()};
    queue_.emplace(NewKey(now_.load() + us, sleeper.thread), Entry{0, &sleeper});
    if (threads_.count(sleeper.thread)) {
      SetState(sleeper.thread, ThreadState::Sleeping);
    } else {
      NoteActivity();
    }
    s.changed.wait(lock, [&] { return sleeper.woken; });
  }

  TimerId Schedule(std::int64_t due_us, std::function<void()> callback) override {
    Scheduler& s = TheScheduler();
    std::lock_guard lock(s.mutex);
    const TimerId id = next_id_++;
    const Key key = NewKey(due_us, CurrentThreadHandle());
    queue_.emplace(key, Entry{id, nullptr});
    queued_.emplace(id, key);
    callbacks_.emplace(id, std::move(callback));
    return id;
  }

  void Cancel(TimerId id) override {
    Scheduler& s = TheScheduler();
    std::lock_guard lock(s.mutex);
    auto found = queued_.find(id);
    if (found != queued_.end()) {
      queue_.erase(found->second);
      queued_.erase(found);
    }
    callbacks_.erase(id);  // also when already handed to the UI thread but not yet run
  }

  void Advance(std::int64_t ms) override {
    SelfSettling self(*this);
    SettleNow();
    const std::int64_t target = now_.load() + ms * 1000;
    for (;;) {
      TimerId timer = 0;
      bool started;
      {
        Scheduler& s = TheScheduler();
        std::lock_guard lock(s.mutex);
        started = s.started;
        if (queue_.empty() || queue_.begin()->first.due > target) break;
        auto node = queue_.extract(queue_.begin());
        ++epoch_;
        now_.store(node.key().due);
        if (node.mapped().sleeper) {
          Sleeper* sleeper = node.mapped().sleeper;
          sleeper->woken = true;
          // Marked running by the waker, so the settle below waits for it to block again.
          SetState(sleeper->thread, ThreadState::Running);
          NoteActivity();
        } else {
          timer = node.mapped().timer;
          queued_.erase(timer);
        }
      }
      if (timer) {
        if (started) {
          detail::EnqueueUiTask([this, timer] { RunTimer(timer); });
        } else {
          RunTimer(timer);
        }
      }
      SettleNow();
    }
    if (now_.load() < target) now_.store(target);
  }

  void Settle() override {
    SelfSettling self(*this);
    SettleNow();
  }

  // ---- what the program's threads do (the dispatcher's lock held) ----
  void ThreadStarted(Handle thread) override {
    threads_[thread] = Thread{next_rank_++, ThreadState::Running};
    NoteActivity();
  }
  void ThreadFinished(Handle thread) override {
    threads_.erase(thread);
    NoteActivity();
  }
  void StateChanged(Handle thread, ThreadState state) override { SetState(thread, state); }
  void WaitersWoken() override {
    for (auto& [handle, thread] : threads_) {
      if (thread.state == ThreadState::Waiting) thread.state = ThreadState::Running;
    }
    NoteActivity();
  }
  void UiActivity() override { NoteActivity(); }

 private:
  struct Key {
    std::int64_t due;
    // Entries made between the same two steps of the clock come from threads that ran at the
    // same time; ordering them by thread (UI first, then start order) instead of by who took
    // the lock first keeps every run the same.
    std::uint64_t epoch;
    std::uint64_t rank;
    std::uint64_t seq;
    auto operator<=>(const Key&) const = default;
  };
  struct Sleeper {
    Handle thread;  // 0 for a thread not started with StartThread
    bool woken = false;
  };
  struct Thread {
    std::uint64_t rank;  // start order; breaks ties between threads that ran at the same time
    ThreadState state;
  };
  struct Entry {
    TimerId timer;
    Sleeper* sleeper;
  };

  // The calling thread, when a worker, counts as settled while it advances the clock.
  class SelfSettling {
   public:
    explicit SelfSettling(ManualClockImpl& clock) : clock_(clock), thread_(CurrentThreadHandle()) {
      Set(ThreadState::Settling);
    }
    ~SelfSettling() { Set(ThreadState::Running); }

   private:
    void Set(ThreadState state) {
      if (!thread_) return;
      std::lock_guard lock(TheScheduler().mutex);
      clock_.SetState(thread_, state);
    }
    ManualClockImpl& clock_;
    Handle thread_;
  };

  // With the dispatcher's lock held, as everything below.
  void NoteActivity() {
    Scheduler& s = TheScheduler();
    ++activity_;
    s.changed.notify_all();
    // A UI thread settling the clock sleeps in the event dispatcher; let it look again.
    if (s.ui_events) s.ui_events->wakeUp();
  }

  void SetState(Handle thread, ThreadState state) {
    auto found = threads_.find(thread);
    if (found == threads_.end() || found->second.state == state) return;
    found->second.state = state;
    NoteActivity();
  }

  bool ThreadsSettled() const {
    for (const auto& [handle, thread] : threads_) {
      if (thread.state == ThreadState::Running) return false;
    }
    return true;
  }

  Key NewKey(std::int64_t due, Handle thread) {
    std::uint64_t rank = 0;
    if (auto found = threads_.find(thread); found != threads_.end()) {
      rank = found->second.rank;
    } else if (!IsUiThreadLocked()) {
      rank = std::numeric_limits<std::uint64_t>::max();
    }
    return Key{due, epoch_, rank, seq_++};
  }

  static bool IsUiThreadLocked() {
    const Scheduler& s = TheScheduler();
    return s.started && s.ui_thread == std::this_thread::get_id();
  }

  void RunTimer(TimerId id) {
    std::function<void()> callback;
    {
      Scheduler& s = TheScheduler();
      std::lock_guard lock(s.mutex);
      auto found = callbacks_.find(id);
      if (found == callbacks_.end()) return;  // cancelled meanwhile
      callback = std::move(found->second);
      callbacks_.erase(found);
    }
    callback();
  }

  // Settled: every worker blocked (clock, UI call, condition) or finished, and two round trips
  // through the UI thread's queue in a row saw nothing new happen.
  void SettleNow() {
    Scheduler& s = TheScheduler();
    const bool on_ui = IsUiThread();
    int clean = 0;
    while (clean < 2) {
      std::uint64_t before;
      if (on_ui) {
        for (;;) {
          {
            std::lock_guard lock(s.mutex);
            if (ThreadsSettled()) {
              before = activity_;
              break;
            }
          }
          QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
      } else {
        std::unique_lock lock(s.mutex);
        s.changed.wait(lock, [&] { return ThreadsSettled(); });
        before = activity_;
      }
      UiRoundTrip().Wait();
      std::lock_guard lock(s.mutex);
      clean = ThreadsSettled() && activity_ == before ? clean + 1 : 0;
    }
  }

  std::atomic<std::int64_t> now_{0};
  // Guarded by the scheduler's lock.
  std::map<Key, Entry> queue_;
  std::unordered_map<TimerId, Key> queued_;
  std::unordered_map<TimerId, std::function<void()>> callbacks_;
  std::map<Handle, Thread> threads_;  // the StartThread threads still running
  std::uint64_t next_rank_ = 1;
  std::uint64_t activity_ = 0;  // every change the settling looks for
  std::uint64_t epoch_ = 0;
  std::uint64_t seq_ = 0;
  TimerId next_id_ = 1;
};

std::mutex manual_clock_mutex;
ManualClockImpl* manual_clock = nullptr;

}  // namespace

ManualClock& UseManualClock() {
  std::lock_guard lock(manual_clock_mutex);
  if (!manual_clock) {
    manual_clock = new ManualClockImpl;  // never destroyed: threads may sleep on it at the end
    SetThreadActivityObserver(manual_clock);
    SetProgramClock(*manual_clock);
  }
  return *manual_clock;
}

ManualClock* ManualClockOrNull() {
  std::lock_guard lock(manual_clock_mutex);
  return manual_clock;
}

}  // namespace platform
