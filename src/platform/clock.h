#pragma once
// The one program clock. Every wait, designer timer and toolkit timer or animation reads it.
// In the program it is the steady real clock; tests install a manual clock (SetProgramClock)
// and advance it.
#include <cstdint>
#include <functional>

namespace platform {

using TimerId = std::uint64_t;

class Clock {
 public:
  virtual ~Clock() = default;
  // Program time in microseconds since the clock was made.
  virtual std::int64_t NowUs() const = 0;
  // Blocks the calling thread for `us` microseconds of program time.
  // Must not be called on the UI thread (see WaitUs).
  virtual void SleepUs(std::int64_t us) = 0;
  // Any thread: runs `callback` on the UI thread when program time reaches `due_us`.
  // Timers due at the same time run in the order they were scheduled.
  virtual TimerId Schedule(std::int64_t due_us, std::function<void()> callback) = 0;
  // Any thread; cancelling an unknown or already fired timer does nothing.
  virtual void Cancel(TimerId id) = 0;
};

// The program clock (the real clock unless SetProgramClock was called first).
Clock& ProgramClock();

// On the UI thread: runs a nested event loop for `us` microseconds of program time that keeps
// painting, timers and the UI dispatcher going and drops user input. On any other thread:
// sleeps on the clock.
void WaitUs(std::int64_t us);

// Test harnesses: replaces the program clock (a manual clock that the test advances). Call
// before anything uses the clock; the clock must live for the rest of the process.
void SetProgramClock(Clock& clock);

}  // namespace platform
