#pragma once
// Internal to the platform layer (and the test library's manual clock): what the UI dispatcher
// and the worker threads share. One lock guards it all, and a thread-activity observer is told of
// every change under it, so a manual clock sees thread states, queued UI work and its own queue
// change together.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/basic_types.h"
#include "platform/thread_activity.h"

class QObject;
class QEventLoop;
class QAbstractEventDispatcher;

namespace platform::detail {

struct UiWaiter {
  const std::function<bool()>* done;
  QEventLoop* loop;
};

struct Scheduler {
  std::mutex mutex;
  // Notified when a call finishes on the UI thread and on wake-ups; an activity observer
  // notifies it on every change it sees.
  std::condition_variable changed;

  // UI dispatcher: one Qt event per task, each event runs the oldest task.
  std::deque<std::function<void()>> tasks;
  QObject* dispatcher = nullptr;
  QAbstractEventDispatcher* ui_events = nullptr;
  std::thread::id ui_thread;
  bool started = false;

  // WaitForCondition / WakeWaiters.
  std::uint64_t wake_generation = 0;
  std::vector<UiWaiter*> ui_waiters;  // UI thread only
};

// Never destroyed: threads still running at process end must find it intact.
Scheduler& TheScheduler();

// The observer of thread activity a test harness installed, or null; reported to with the lock
// held.
extern std::atomic<ThreadActivityObserver*> activity_observer;
inline ThreadActivityObserver* ActivityObserver() {
  return activity_observer.load(std::memory_order_acquire);
}

// Queues `task` to the UI thread (in order; runs inside nested event loops too). Takes the lock.
// `blocked`, when given, is the StartThread thread that waits for the task: it counts as blocked
// from the moment the task is queued, never before. A task that is no activity is not reported.
void EnqueueUiTask(std::function<void()> task, bool is_activity = true, Handle blocked = 0);

}  // namespace platform::detail
