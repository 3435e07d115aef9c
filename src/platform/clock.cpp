/*
 * Implements the program clock and the UI-thread wait. The real clock keeps timers in one map
 * ordered by due time and fires them from a single-shot Qt timer on the UI thread. Schedule may
 * run on any thread but posts the rearm to the UI thread, so the QTimer is touched only there.
 * Fire runs due callbacks one at a time with the mutex released, so they may schedule or cancel.
 * WaitUs runs a nested event loop while an input filter drops user input.
 */
#include "platform/clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/threads.h"

namespace platform {
namespace {

// ---- the real clock ----

class RealClock : public Clock {
 public:
  // Microseconds since start_, which is set when the clock object is made.
  std::int64_t NowUs() const override {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now() - start_)
        .count();
  }

  // Zero or negative returns at once.
  void SleepUs(std::int64_t us) override {
    if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
  }

  // The key is (due, id), so equal due times sort by schedule order; keys_ maps the id back to its
  // key for Cancel.
  TimerId Schedule(std::int64_t due_us, std::function<void()> callback) override {
    TimerId id;
    {
      std::lock_guard lock(mutex_);
      id = next_id_++;
      const Key key{due_us, id};
      queue_.emplace(key, std::move(callback));
      keys_.emplace(id, key);
    }
    // The QTimer lives on the UI thread, so from elsewhere the rearm is posted there.
    if (IsUiThread()) {
      Rearm();
    } else {
      PostToUi([this] { Rearm(); });
    }
    return id;
  }

  // An id already taken by Fire was erased from keys_ before its callback ran, so cancelling it
  // then does nothing.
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
    // now is read once, so time spent in callbacks does not pull later timers into this round.
    const std::int64_t now = NowUs();
    TimerId last;
    {
      std::lock_guard lock(mutex_);
      // Ids from last on were scheduled during this round and are skipped. For example, with
      // next_id_ at 5, a callback that schedules id 5 due now leaves it for the next start(0).
      last = next_id_;
    }
    for (;;) {
      std::function<void()> callback;
      {
        std::lock_guard lock(mutex_);
        const auto next = std::find_if(queue_.begin(), queue_.end(),
                                       [&](const auto& entry) { return entry.first.second < last; });
        // The map is ordered by due time, so the first older entry found is the earliest; once it
        // is not due, nothing else is.
        if (next == queue_.end() || next->first.first > now) break;
        callback = std::move(next->second);
        keys_.erase(next->first.second);
        queue_.erase(next);
      }
      // Run without the mutex, so the callback may Schedule or Cancel.
      callback();
    }
    // Re-arms for whatever is left, including the timers skipped this round.
    Rearm();
  }

  void Rearm() {
    // Created on the first Rearm, which always runs on the UI thread.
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
    // Rounds up to whole milliseconds so it never fires early (1500 us gives 2 ms) and caps at
    // 2^30 ms to fit an int.
    timer_->start(static_cast<int>(std::min<std::int64_t>((wait_us + 999) / 1000, 1 << 30)));
  }

  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::mutex mutex_;
  std::map<Key, std::function<void()>> queue_;
  std::unordered_map<TimerId, Key> keys_;
  TimerId next_id_ = 1;
  QTimer* timer_ = nullptr;  // UI thread
};

// Guards program_clock for ProgramClock and SetProgramClock.
std::mutex clock_mutex;
Clock* program_clock = nullptr;

// Drops user input to every window while a UI-thread wait runs.
class InputFilter : public QObject {
 public:
  // Returning true swallows the event; every other type passes through.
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
  // depth_ counts nested blocks: the filter is installed at the outermost one and removed when the
  // last ends. Without an application object, nothing is installed.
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

// Made on first use unless SetProgramClock ran first.
Clock& ProgramClock() {
  std::lock_guard lock(clock_mutex);
  if (!program_clock) program_clock = new RealClock;  // never destroyed
  return *program_clock;
}

void SetProgramClock(Clock& clock) {
  std::lock_guard lock(clock_mutex);
  program_clock = &clock;
}

// Off the UI thread the wait is a plain sleep on the clock.
void WaitUs(std::int64_t us) {
  if (!IsUiThread()) {
    ProgramClock().SleepUs(us);
    return;
  }
  InputBlock block;
  // A zero or negative wait still handles pending events once, with input blocked.
  if (us <= 0) {
    QCoreApplication::processEvents();
    return;
  }
  QEventLoop loop;
  Clock& clock = ProgramClock();
  // The callback captures the loop by reference, so the Cancel below keeps it from running after
  // the loop is gone.
  const TimerId timer = clock.Schedule(clock.NowUs() + us, [&loop] { loop.quit(); });
  loop.exec();
  clock.Cancel(timer);  // the loop may have ended early (the application is quitting)
}

}  // namespace platform
