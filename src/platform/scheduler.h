#pragma once
// Internal to the platform layer: what the UI dispatcher, the worker threads and the manual
// clock share. One lock guards it all, so a manual clock sees thread states, queued UI work and
// its own queue change together.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/basic_types.h"

class QObject;
class QEventLoop;
class QAbstractEventDispatcher;

namespace platform::detail {

enum class ThreadState {
  Running,
  Sleeping,     // on the clock
  BlockedOnUi,  // in RunOnUi, the call queued or running on the UI thread
  Waiting,      // in WaitForCondition
  Settling,     // itself in ManualClock::Advance or Settle
};

struct Worker {
  Handle handle = 0;
  std::uint64_t rank = 0;  // start order; breaks ties between threads that ran at the same time
  ThreadState state = ThreadState::Running;
};

struct UiWaiter {
  const std::function<bool()>* done;
  QEventLoop* loop;
};

struct Scheduler {
  std::mutex mutex;
  // Notified on every change below: thread states, finished calls, wake-ups.
  std::condition_variable changed;
  std::uint64_t activity = 0;
  std::map<Handle, std::unique_ptr<Worker>> workers;
  std::uint64_t next_rank = 1;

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
// The calling thread's record when it was started with StartThread.
Worker* CurrentWorker();

// With the lock held.
void NoteActivity(Scheduler& s);
void SetState(Scheduler& s, Worker* worker, ThreadState state);
bool WorkersSettled(const Scheduler& s);

// Queues `task` to the UI thread (in order; runs inside nested event loops too). Takes the lock.
// `blocked`, when given, is the worker that waits for the task: it counts as blocked from the
// moment the task is queued, never before.
void EnqueueUiTask(std::function<void()> task, bool is_activity = true, Worker* blocked = nullptr);

}  // namespace platform::detail
