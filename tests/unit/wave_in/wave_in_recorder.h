/*
 * Records every notification that a wave-in device sends to a callback, so tests can check order,
 * thread and buffer contents afterwards. Callback is the static function given to WaveInOpen, and
 * Instance() is its instance value. Under the mutex it copies the header fields and the recorded
 * bytes, then wakes any waiters. Only for data notifications does it then give the header back or
 * close the device, as the two switches ask. Events waits for callbacks already sent before it
 * copies the list, and WaitForData blocks on the condition variable.
 */
#pragma once
// Records the notifications of a wave-in device, with a copy of each returned buffer.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/basic_types.h"
#include "platform/wave_in.h"
#include "platform/wave_in_device.h"

// Mono 16-bit PCM at 16000 Hz. Block align is 1 channel × 2 bytes = 2, and the average rate is
// 16000 × 2 = 32000 bytes per second; the failing-open cases break these one field at a time.
inline constexpr platform::WaveFormatRecord kCaptureFormat{
    platform::kWaveFormatPcm, 1, 16000, 32000, 2, 16, 0};

class WaveInRecorder {
 public:
  struct Event {
    std::uint32_t message = 0;
    platform::WaveHeaderRecord* header = nullptr;
    std::thread::id thread;
    std::uint32_t bytes_recorded = 0;
    std::uint32_t flags = 0;
    Bytes data;  // the recorded part of the buffer
  };

  // The object's own address travels as the callback's instance value, so the recorder must
  // outlive every device opened with it.
  std::uintptr_t Instance() { return reinterpret_cast<std::uintptr_t>(this); }
  void SetRequeue(bool requeue) { requeue_ = requeue; }
  void SetCloseOnData(bool close) { close_on_data_ = close; }

  static void Callback(platform::WaveInHandle device, std::uint32_t message,
                       std::uintptr_t instance, std::uintptr_t param1, std::uintptr_t) {
    auto* self = reinterpret_cast<WaveInRecorder*>(instance);
    auto* header = reinterpret_cast<platform::WaveHeaderRecord*>(param1);
    Event event;
    event.message = message;
    event.header = header;
    event.thread = std::this_thread::get_id();
    if (header != nullptr) {
      event.bytes_recorded = header->bytes_recorded;
      event.flags = header->flags;
      // Only the recorded part is copied, and it is copied now, because a re-queued header's
      // buffer can be filled again before the test looks.
      event.data.assign(header->data, header->data + header->bytes_recorded);
    }
    {
      std::lock_guard lock(self->mutex_);
      self->events_.push_back(std::move(event));
      if (message == platform::kWaveInDataMessage) ++self->data_count_;
      self->changed_.notify_all();
    }
    // The lock is released first, so mutex_ is not held across the calls back into the device
    // layer below.
    if (message != platform::kWaveInDataMessage) return;
    if (self->requeue_) platform::WaveInAddBuffer(device, header, sizeof *header);
    if (self->close_on_data_) platform::WaveInClose(device);
  }

  // Every notification so far (waits for those already sent).
  std::vector<Event> Events() {
    platform::WaitForWaveInCallbacks();
    std::lock_guard lock(mutex_);
    return events_;
  }
  // Real devices: waits until `count` buffers have come back; false after `timeout`.
  bool WaitForData(std::size_t count, std::chrono::seconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wakeups and returns true at once if the count was already
    // reached.
    return changed_.wait_for(lock, timeout, [&] { return data_count_ >= count; });
  }
  std::vector<Event> Events(std::uint32_t message) {
    auto all = Events();
    std::erase_if(all, [&](const Event& e) { return e.message != message; });
    return all;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Event> events_;
  std::size_t data_count_ = 0;
  // These are atomic because the test thread sets them while the callback thread reads them.
  std::atomic<bool> requeue_{false};
  std::atomic<bool> close_on_data_{false};
};
