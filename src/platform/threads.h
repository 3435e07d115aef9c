#pragma once
// Worker threads and the UI-thread dispatcher.
// Every call a worker makes on a window, unit or toolkit control goes through RunOnUi: run
// directly on the UI thread, otherwise queued to the UI thread while the caller waits, so each
// thread's calls keep their order. The UI thread never waits for a worker.
#include <functional>

#include "platform/basic_types.h"

namespace platform {

// Makes the calling thread the UI thread. Called once, after the QApplication exists.
void StartUiDispatcher();
bool IsUiThread();

// Runs `call` on the UI thread and returns when it has finished (directly when already there).
// A call may run a nested event loop (a modal window); the calling worker stays blocked until
// it returns, and counts as settled meanwhile.
void RunOnUi(const std::function<void()>& call);

template <typename Result>
Result CallOnUi(const std::function<Result()>& call) {
  Result result{};
  RunOnUi([&] { result = call(); });
  return result;
}

// Queues `call` to the UI thread without waiting (for threads that must not stall).
void PostToUi(std::function<void()> call);

// Starts a worker thread known to the clock (a manual clock waits for it to settle).
// The returned handle is released with ReleaseThreadHandle; the thread is never joined.
// 0 when the system refused the thread: the routine does not run.
Handle StartThread(std::function<void()> routine);
void ReleaseThreadHandle(Handle thread);

// Waits until `done()` is true; `done` is checked again after every WakeWaiters() (any thread).
// On the UI thread: a nested event loop (painting, timers, dispatcher and input go on).
// On a worker: blocks; a manual clock counts the worker as settled while it waits.
void WaitForCondition(const std::function<bool()>& done);
void WakeWaiters();

}  // namespace platform
