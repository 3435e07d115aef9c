#pragma once
// The program clock's test side: a manual clock that the test advances, installed in place of
// the real clock. Test-only: linked by tests, benchmarks and fuzzers, never by the program.
#include <cstdint>

#include "platform/clock.h"

namespace platform {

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
