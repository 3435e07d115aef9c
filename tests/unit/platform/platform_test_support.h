#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "testing/manual_clock.h"
#include "platform/threads.h"

namespace platform_test {

// Runs `body` on a thread of its own (as the scenario driver does) while the UI thread keeps
// its event loop going; returns when the body has finished.
class Driver;
void RunOffUi(const std::function<void()>& body);

// A driver thread started now and finished with Finish(), which keeps the UI thread's loop
// going meanwhile (the driver's Advance needs the UI thread to settle).
class Driver {
 public:
  explicit Driver(std::function<void()> body)
      : thread_([this, body = std::move(body)] {
          body();
          finished_ = true;
          platform::WakeWaiters();
        }) {}
  ~Driver() { Finish(); }
  void Finish() {
    if (!thread_.joinable()) return;
    platform::WaitForCondition([this] { return finished_.load(); });
    thread_.join();
  }

 private:
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

inline platform::ManualClock& Clock() { return *platform::ManualClockOrNull(); }

inline std::int64_t NowMs() { return platform::ProgramClock().NowUs() / 1000; }

// A log written from several threads.
class Log {
 public:
  void Add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

inline void RunOffUi(const std::function<void()>& body) { Driver driver(body); }

}  // namespace platform_test
