/*
 * Posts a task that posts a second task, and the second sets a shared done flag under the
 * scheduler's mutex and wakes its condition variable. Done and Wait read that flag under the same
 * mutex.
 */
#include "testing/ui_round_trip.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "platform/scheduler.h"
#include "platform/threads.h"

namespace platform {

using detail::Scheduler;
using detail::TheScheduler;

// Shared with the queued lambdas, so the flag outlives a UiRoundTrip destroyed before they run.
struct UiRoundTrip::State {
  bool done = false;  // guarded by the scheduler's lock
};

UiRoundTrip::UiRoundTrip() : state_(std::make_shared<State>()) {
  Scheduler& s = TheScheduler();
  {
    std::lock_guard lock(s.mutex);
    // Without a started dispatcher nothing would run the tasks, so the trip counts as done at
    // once.
    if (!s.started || !s.dispatcher) {
      state_->done = true;
      return;
    }
  }
  // Round once more, so that it counts only after a loop that its batch ended has unwound.
  detail::EnqueueUiTask(
      [state = state_] {
        detail::EnqueueUiTask(
            [state] {
              Scheduler& scheduler = TheScheduler();
              std::lock_guard lock(scheduler.mutex);
              state->done = true;
              scheduler.changed.notify_all();
            },
            false);
      },
      false);
}

bool UiRoundTrip::Done() const {
  std::lock_guard lock(TheScheduler().mutex);
  return state_->done;
}

void UiRoundTrip::Wait() const {
  if (IsUiThread()) {
    // On the UI thread the queued tasks run only while events are processed, so blocking on the
    // condition variable here would never see done.
    while (!Done()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return;
  }
  Scheduler& s = TheScheduler();
  std::unique_lock lock(s.mutex);
  s.changed.wait(lock, [this] { return state_->done; });
}

}  // namespace platform
