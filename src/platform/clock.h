#pragma once
// The one program clock. Every wait, designer timer and toolkit timer or animation reads it.
// In the program it is the steady real clock; tests install a manual clock and advance it.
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
  // Must not be called on the UI thread (see WaitOnUiThread).
  virtual void SleepUs(std::int64_t us) = 0;
  // UI thread only: runs `callback` on the UI thread when program time reaches `due_us`.
  // Timers due at the same time run in the order they were scheduled.
  virtual TimerId Schedule(std::int64_t due_us, std::function<void()> callback) = 0;
  // UI thread only; cancelling an unknown or already fired timer does nothing.
  virtual void Cancel(TimerId id) = 0;
};

// The program clock (the real clock unless UseManualClock was called first).
Clock& ProgramClock();

// On the UI thread: runs a nested event loop for `us` microseconds of program time that keeps
// painting, timers and the UI dispatcher going and drops user input. On any other thread:
// sleeps on the clock.
void WaitUs(std::int64_t us);

// ---- tests ----
class ManualClock : public Clock {
 public:
  // Moves program time forward by `ms`. Due timers fire in time order on the UI thread,
  // sleeping threads wake in time order; each step waits until the program has settled
  // (UI thread idle at whatever nesting depth, every worker sleeping on the clock, finished,
  // or blocked in a call the UI thread is running). Callable from any thread; on the UI
  // thread it processes events itself while it waits.
  virtual void Advance(std::int64_t ms) = 0;
  // Waits until the program has settled without moving time.
  virtual void Settle() = 0;
};

// Replaces the program clock with a manual clock starting at 0. Call before anything uses the
// clock (before the UI dispatcher is started). Returns the clock.
ManualClock& UseManualClock();
// The manual clock, or nullptr when the real clock is in use.
ManualClock* ManualClockOrNull();

}  // namespace platform
