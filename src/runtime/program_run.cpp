// The end of the program, worker threads and waits.
#include <QCoreApplication>
#include <atomic>

#include "platform/clock.h"
#include "platform/shell.h"
#include "platform/threads.h"
#include "runtime/designer_runtime.h"

namespace {

std::atomic<Routine> exit_routine{nullptr};
std::atomic<bool> exit_routine_ran{false};

[[noreturn]] void FinishProgram(int code) {
  if (!exit_routine_ran.exchange(true)) {
    if (Routine routine = exit_routine.load()) routine();
  }
  platform::EndProcessNow(code);
}

}  // namespace

void RegisterExitRoutine(Routine routine) { exit_routine.store(routine); }

void ExitProgram(int code) {
  if (platform::IsUiThread()) FinishProgram(code);
  // The clean-up runs where the windows live; this thread never goes on.
  platform::PostToUi([code] { FinishProgram(code); });
  for (;;) platform::WaitForCondition([] { return false; });
}

void ProcessPendingEvents() {
  // A worker has no messages of its own: its windows' work runs on the UI thread.
  if (platform::IsUiThread()) QCoreApplication::processEvents();
}

Handle StartThread(Routine routine) {
  return platform::StartThread([routine] { routine(); });
}

Handle StartThread(void (*routine)(int), int argument) {
  return platform::StartThread([routine, argument] { routine(argument); });
}

void ReleaseThreadHandle(Handle thread) { platform::ReleaseThreadHandle(thread); }

void StartDetachedThread(Routine routine) { ReleaseThreadHandle(StartThread(routine)); }

void WaitMilliseconds(int ms) { platform::WaitUs(static_cast<std::int64_t>(ms) * 1000); }

void WaitMicroseconds(std::int64_t us) { platform::WaitUs(us); }
