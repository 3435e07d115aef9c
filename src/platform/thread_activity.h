#pragma once
// A seam for test harnesses: an observer told of every change in what the program's threads do.
// A manual clock uses it to know when the program has settled. The program installs none, and
// then each report costs one atomic load.
#include "platform/basic_types.h"

namespace platform {

enum class ThreadState {
  Running,
  Sleeping,     // on the clock
  BlockedOnUi,  // in RunOnUi, the call queued or running on the UI thread
  Waiting,      // in WaitForCondition
  Settling,     // itself in ManualClock::Advance or Settle
};

// Every call comes with the UI dispatcher's lock held, so that the observer sees thread states
// and the UI thread's queue change together; an observer neither takes that lock nor calls back
// into the dispatcher. `thread` is a StartThread handle.
class ThreadActivityObserver {
 public:
  virtual void ThreadStarted(Handle thread) = 0;  // before it runs
  virtual void ThreadFinished(Handle thread) = 0;
  virtual void StateChanged(Handle thread, ThreadState state) = 0;
  // WakeWaiters: every thread waiting in WaitForCondition is running again.
  virtual void WaitersWoken() = 0;
  // A call queued to the UI thread or finished there.
  virtual void UiActivity() = 0;

 protected:
  ~ThreadActivityObserver() = default;
};

// Installs the observer; once, before any thread but the caller's uses the dispatcher. It is
// never removed.
void SetThreadActivityObserver(ThreadActivityObserver* observer);
// The StartThread handle of the calling thread; 0 on any other thread.
Handle CurrentThreadHandle();

}  // namespace platform
