#include "platform/clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <map>
#include <unordered_map>

#include "platform/scheduler.h"
#include "platform/threads.h"

namespace platform {
namespace {

using detail::Scheduler;
using detail::TheScheduler;
using detail::ThreadState;

// ---- the real clock ----

class RealClock : public Clock {
 public:
  std::int64_t NowUs() const override {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now() - start_)
        .count();
  }

  void SleepUs(std::int64_t us) override {
    if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
  }

  TimerId Schedule(std::int64_t due_us, std::function<void()> callback) override {
    TimerId id;
    {
      std::lock_guard lock(mutex_);
      id = next_id_++;
      const Key key{due_us, id};
      queue_.emplace(key, std::move(callback));
      keys_.emplace(id, key);
    }
    if (IsUiThread()) {
      Rearm();
    } else {
      PostToUi([this] { Rearm(); });
    }
    return id;
  }

  void Cancel(TimerId id) override {
    std::lock_guard lock(mutex_);
    auto found = keys_.find(id);
    if (found == keys_.end()) return;
    queue_.erase(found->second);
    keys_.erase(found);
  }

 private:
  using Key = std::pair<std::int64_t, TimerId>;  // due, then schedule order

  // Runs what is due now, in order; timers scheduled by these callbacks wait for the next round.
  void Fire() {
    const std::int64_t now = NowUs();
    TimerId last;
    {
      std::lock_guard lock(mutex_);
      last = next_id_;
    }
    for (;;) {
      std::function<void()> callback;
      {
        std::lock_guard lock(mutex_);
        const auto next = std::find_if(queue_.begin(), queue_.end(),
                                       [&](const auto& entry) { return entry.first.second < last; });
        if (next == queue_.end() || next->first.first > now) break;
        callback = std::move(next->second);
        keys_.erase(next->first.second);
        queue_.erase(next);
      }
      callback();
    }
    Rearm();
  }

  void Rearm() {
    if (!timer_) {
      timer_ = new QTimer;  // lives as long as the clock: for the whole process
      timer_->setSingleShot(true);
      timer_->setTimerType(Qt::PreciseTimer);
      QObject::connect(timer_, &QTimer::timeout, [this] { Fire(); });
    }
    std::int64_t due;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) {
        timer_->stop();
        return;
      }
      due = queue_.begin()->first.first;
    }
    const std::int64_t wait_us = std::max<std::int64_t>(0, due - NowUs());
    timer_->start(static_cast<int>(std::min<std::int64_t>((wait_us + 999) / 1000, 1 << 30)));
  }

  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::mutex mutex_;
  std::map<Key, std::function<void()>> queue_;
  std::unordered_map<TimerId, Key> keys_;
  TimerId next_id_ = 1;
  QTimer* timer_ = nullptr;  // UI thread
};

// ---- the manual clock ----

class ManualClockImpl : public ManualClock {
 public:
  std::int64_t NowUs() const override { return now_.load(); }

  void SleepUs(std::int64_t us) override {
    if (us <= 0) return;
    Scheduler& s = TheScheduler();
    std::unique_lock lock(s.mutex);
    Sleeper sleeper{detail::CurrentWorker()};
    queue_.emplace(NewKey(now_.load() + us, sleeper.worker), Entry{0, &sleeper});
    if (sleeper.worker) {
      detail::SetState(s, sleeper.worker, ThreadState::Sleeping);
    } else {
      detail::NoteActivity(s);
    }
    s.changed.wait(lock, [&] { return sleeper.woken; });
  }

  TimerId Schedule(std::int64_t due_us, std::function<void()> callback) override {
    Scheduler& s = TheScheduler();
    std::lock_guard lock(s.mutex);
    const TimerId id = next_id_++;
    const Key key = NewKey(due_us, detail::CurrentWorker());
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
    SelfSettling self;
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
          detail::SetState(s, sleeper->worker, ThreadState::Running);
          detail::NoteActivity(s);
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
    SelfSettling self;
    SettleNow();
  }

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
    detail::Worker* worker;
    bool woken = false;
  };
  struct Entry {
    TimerId timer;
    Sleeper* sleeper;
  };

  // The calling thread, when a worker, counts as settled while it advances the clock.
  class SelfSettling {
   public:
    SelfSettling() : worker_(detail::CurrentWorker()) { Set(ThreadState::Settling); }
    ~SelfSettling() { Set(ThreadState::Running); }

   private:
    void Set(ThreadState state) {
      if (!worker_) return;
      Scheduler& s = TheScheduler();
      std::lock_guard lock(s.mutex);
      detail::SetState(s, worker_, state);
    }
    detail::Worker* worker_;
  };

  Key NewKey(std::int64_t due, detail::Worker* worker) {
    std::uint64_t rank = 0;
    if (worker) {
      rank = worker->rank;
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
  static void SettleNow() {
    Scheduler& s = TheScheduler();
    const bool on_ui = IsUiThread();
    int clean = 0;
    while (clean < 2) {
      std::uint64_t before;
      if (on_ui) {
        for (;;) {
          {
            std::lock_guard lock(s.mutex);
            if (detail::WorkersSettled(s)) {
              before = s.activity;
              break;
            }
          }
          QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
      } else {
        std::unique_lock lock(s.mutex);
        s.changed.wait(lock, [&] { return detail::WorkersSettled(s); });
        before = s.activity;
      }
      detail::UiRoundTrip();
      std::lock_guard lock(s.mutex);
      clean = detail::WorkersSettled(s) && s.activity == before ? clean + 1 : 0;
    }
  }

  std::atomic<std::int64_t> now_{0};
  // Guarded by the scheduler's lock.
  std::map<Key, Entry> queue_;
  std::unordered_map<TimerId, Key> queued_;
  std::unordered_map<TimerId, std::function<void()>> callbacks_;
  std::uint64_t epoch_ = 0;
  std::uint64_t seq_ = 0;
  TimerId next_id_ = 1;
};

std::mutex clock_mutex;
Clock* program_clock = nullptr;
ManualClockImpl* manual_clock = nullptr;

// Drops user input to every window while a UI-thread wait runs.
class InputFilter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::NonClientAreaMouseButtonRelease:
      case QEvent::NonClientAreaMouseButtonDblClick:
      case QEvent::NonClientAreaMouseMove:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletMove:
      case QEvent::TabletRelease:
        return true;
      default:
        return false;
    }
  }
};

class InputBlock {
 public:
  InputBlock() {
    if (depth_++ == 0 && QCoreApplication::instance()) {
      static InputFilter* filter = new InputFilter;  // UI thread only, kept for the process
      filter_ = filter;
      QCoreApplication::instance()->installEventFilter(filter_);
    }
  }
  ~InputBlock() {
    if (--depth_ == 0 && filter_ && QCoreApplication::instance()) {
      QCoreApplication::instance()->removeEventFilter(filter_);
    }
  }

 private:
  static inline int depth_ = 0;
  static inline InputFilter* filter_ = nullptr;
};

}  // namespace

Clock& ProgramClock() {
  std::lock_guard lock(clock_mutex);
  if (!program_clock) program_clock = new RealClock;  // never destroyed
  return *program_clock;
}

ManualClock& UseManualClock() {
  std::lock_guard lock(clock_mutex);
  if (!manual_clock) {
    manual_clock = new ManualClockImpl;
    program_clock = manual_clock;
  }
  return *manual_clock;
}

ManualClock* ManualClockOrNull() {
  std::lock_guard lock(clock_mutex);
  return manual_clock;
}

void WaitUs(std::int64_t us) {
  if (!IsUiThread()) {
    ProgramClock().SleepUs(us);
    return;
  }
  InputBlock block;
  if (us <= 0) {
    QCoreApplication::processEvents();
    return;
  }
  QEventLoop loop;
  Clock& clock = ProgramClock();
  const TimerId timer = clock.Schedule(clock.NowUs() + us, [&loop] { loop.quit(); });
  loop.exec();
  clock.Cancel(timer);  // the loop may have ended early (the application is quitting)
}

}  // namespace platform
