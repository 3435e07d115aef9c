/*
 * Emulates a waveIn-style recording API on top of a pluggable device, a PulseWaveInDevice unless
 * another is installed. Each open handle maps to a Session in a registry. The device's stream
 * pushes bytes into its session, which copies them into the caller's queued headers in order and
 * returns each full one through a notification. Notifications pass through a per-session queue to
 * that session's callback thread, so the caller's callback does not run on the audio thread.
 * Global counters and a count of undelivered notifications let tests wait for callbacks and data.
 */
#include "platform/wave_in.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/thread_start.h"
#include "platform/wave_in_device.h"
#include "platform/wave_in_pulse.h"

namespace platform {
namespace {

// Bytes that arrive while no buffer is queued (between a full buffer and its re-queue) wait
// here for the next buffer, as a driver's own buffering would keep them; about 2 s at 16 kHz.
constexpr std::size_t kBacklogLimit = 64 * 1024;
// How long a close waits for the callback thread to deliver the device's last notifications.
constexpr auto kDeliveryTimeout = std::chrono::seconds(5);

// Totals over every session since the process started: headers returned (whether full or emptied
// by a stop), bytes copied into headers, and bytes dropped because the backlog was full.
std::atomic<std::uint64_t> data_notification_count{0};
std::atomic<std::uint64_t> recorded_byte_count{0};
std::atomic<std::uint64_t> overflowed_byte_count{0};

// Notifications sent and not yet delivered, over every device.
std::mutex delivery_mutex;
std::condition_variable delivery_done;
// undelivered rises in SendLocked and falls after the callback returns, so zero means every queued
// notification has reached its callback. delivered_data counts only data notifications.
std::uint64_t undelivered = 0;
std::uint64_t delivered_data = 0;

void NoteSent() {
  std::lock_guard lock(delivery_mutex);
  ++undelivered;
}

void NoteDelivered(std::uint32_t message) {
  std::lock_guard lock(delivery_mutex);
  --undelivered;
  if (message == kWaveInDataMessage) ++delivered_data;
  delivery_done.notify_all();
}

// One open device: its queue of headers and its callback thread.
class Session final : public WaveInSink {
 public:
  Session(WaveInHandle handle, WaveInCallback callback, std::uintptr_t instance)
      : handle_(handle), callback_(callback), instance_(instance) {}

  // Bytes that arrive before Start, after Reset, during close or after the stream broke are
  // dropped and are not counted as overflow. Other bytes join the backlog up to kBacklogLimit:
  // with 65 000 bytes held and 1 000 arriving, 536 are kept and 464 are counted as overflow. As
  // much as fits then goes into queued headers.
  void OnRecorded(const std::uint8_t* bytes, std::size_t count) override {
    std::lock_guard lock(mutex_);
    if (!started_ || closing_ || broken_) return;
    const std::size_t room = kBacklogLimit - backlog_.size();
    const std::size_t kept = std::min(room, count);
    backlog_.insert(backlog_.end(), bytes, bytes + kept);
    if (kept < count) overflowed_byte_count += count - kept;
    FillQueuedLocked();
  }

  // Nothing clears this flag again, so every later OnRecorded call ignores its data.
  void OnBroken() override {
    std::lock_guard lock(mutex_);
    broken_ = true;
  }

  // The callback thread: delivers notifications in order until the close notification.
  static void Run(std::shared_ptr<Session> self) {
    // Each notification is taken under the lock, but the callback runs with the lock released. A
    // callback may therefore call back into this session, even Close, without deadlock.
    for (;;) {
      Notification next;
      {
        std::unique_lock lock(self->mutex_);
        self->wake_.wait(lock, [&] { return !self->pending_.empty(); });
        next = self->pending_.front();
        self->pending_.pop_front();
      }
      self->callback_(self->handle_, next.message, self->instance_,
                      reinterpret_cast<std::uintptr_t>(next.header), 0);
      // The close notification ends the thread. finished_ tells a Close waiting on wake_ that the
      // thread may now be joined.
      const bool last = next.message == kWaveInCloseMessage;
      if (last) {
        std::lock_guard lock(self->mutex_);
        self->finished_ = true;
        self->wake_.notify_all();
      }
      NoteDelivered(next.message);
      if (last) return;
    }
  }

  void AttachStream(std::unique_ptr<WaveInStream> stream, std::shared_ptr<WaveInDevice> device) {
    stream_ = std::move(stream);
    device_ = std::move(device);
  }

  // False when the system refused the thread.
  bool StartThread(std::shared_ptr<Session> self) {
    // The thread holds its own shared_ptr, so the session lives until Run returns, even after the
    // registry has dropped it.
    thread_ = TryStartThread([self = std::move(self)] { Run(self); });
    return thread_.joinable();
  }

  void SendOpen() {
    std::lock_guard lock(mutex_);
    SendLocked(kWaveInOpenMessage, nullptr);
  }

  // This only marks the header and allocates nothing, so preparing twice just sets the flag again.
  int Prepare(WaveHeaderRecord* header) {
    std::lock_guard lock(mutex_);
    header->flags |= kWaveHeaderPrepared;
    return WaveInOk;
  }

  int Unprepare(WaveHeaderRecord* header) {
    std::lock_guard lock(mutex_);
    if (header->flags & kWaveHeaderInQueue) return WaveInStillPlaying;
    header->flags &= ~kWaveHeaderPrepared;
    return WaveInOk;
  }

  // The checks run in this order, so a closing session reports an invalid handle before any header
  // fault. A queued header restarts with zero bytes and its done flag cleared, and it may be
  // filled at once from bytes already in the backlog.
  int Add(WaveHeaderRecord* header) {
    std::lock_guard lock(mutex_);
    if (closing_) return WaveInInvalidHandle;
    if (!(header->flags & kWaveHeaderPrepared)) return WaveInUnprepared;
    if (header->flags & kWaveHeaderInQueue) return WaveInStillPlaying;
    if (header->data == nullptr || header->buffer_length == 0) return WaveInInvalidParameter;
    header->flags = (header->flags & ~kWaveHeaderDone) | kWaveHeaderInQueue;
    header->bytes_recorded = 0;
    queue_.push_back(header);
    FillQueuedLocked();
    return WaveInOk;
  }

  // Stream calls are made outside mutex_: the audio thread may be waiting for it inside
  // OnRecorded while the stream waits for the audio thread.
  int Start() {
    {
      std::lock_guard lock(mutex_);
      if (closing_) return WaveInInvalidHandle;
      started_ = true;
    }
    std::lock_guard stream_lock(stream_mutex_);
    if (stream_) stream_->Start();
    return WaveInOk;
  }

  // Returns every queued header, filled or not, each with its own data notification, and drops the
  // backlog. The stream is stopped afterwards, outside mutex_.
  int Reset() {
    {
      std::lock_guard lock(mutex_);
      if (closing_) return WaveInInvalidHandle;
      StopLocked();
    }
    std::lock_guard stream_lock(stream_mutex_);
    if (stream_) stream_->Stop();
    return WaveInOk;
  }

  // The handle is already gone from the registry, so no new call reaches this session.
  void Close() {
    {
      // Setting closing_ first makes OnRecorded and Add refuse, so no header is queued between the
      // stop and the close notification.
      std::lock_guard lock(mutex_);
      closing_ = true;
      StopLocked();
    }
    {
      std::lock_guard stream_lock(stream_mutex_);
      // The stream is destroyed under stream_mutex_ only, not mutex_, for the same reason that
      // Start calls it outside mutex_.
      stream_.reset();
    }
    std::unique_lock lock(mutex_);
    // Notifications are delivered in order, so the close notification follows the data
    // notifications of every header returned by the stop.
    SendLocked(kWaveInCloseMessage, nullptr);
    if (std::this_thread::get_id() == thread_.get_id()) {
      thread_.detach();  // closed from its own callback: the thread ends after this call
      return;
    }
    // Waits until the callback thread has delivered everything up to the close. On timeout the
    // thread is detached instead of joined, so Close returns within kDeliveryTimeout.
    const bool delivered = wake_.wait_for(lock, kDeliveryTimeout, [&] { return finished_; });
    lock.unlock();
    if (delivered) {
      thread_.join();
    } else {
      thread_.detach();  // a callback that never returns; the thread keeps the session alive
    }
  }

 private:
  struct Notification {
    std::uint32_t message = 0;
    WaveHeaderRecord* header = nullptr;
  };

  // Each notification is counted as sent before it is queued, so WaitForWaveInCallbacks cannot see
  // zero while one is still waiting.
  void SendLocked(std::uint32_t message, WaveHeaderRecord* header) {
    NoteSent();
    pending_.push_back({message, header});
    wake_.notify_all();
  }

  void ReturnFrontLocked() {
    WaveHeaderRecord* header = queue_.front();
    queue_.pop_front();
    header->flags = (header->flags & ~kWaveHeaderInQueue) | kWaveHeaderDone;
    ++data_notification_count;
    SendLocked(kWaveInDataMessage, header);
  }

  // Copies the backlog into headers, front header first. Example: 3 000 backlog bytes and a 2
  // 000-byte header already holding 500 give that header 1 500 bytes, return it, and put the last
  // 1 500 into the next header. Bytes with no header left stay in the backlog, which is erased in
  // one step after the loop.
  void FillQueuedLocked() {
    std::size_t taken = 0;
    while (!queue_.empty() && taken < backlog_.size()) {
      WaveHeaderRecord* header = queue_.front();
      const std::size_t count = std::min<std::size_t>(
          header->buffer_length - header->bytes_recorded, backlog_.size() - taken);
      std::memcpy(header->data + header->bytes_recorded, backlog_.data() + taken, count);
      header->bytes_recorded += static_cast<std::uint32_t>(count);
      taken += count;
      recorded_byte_count += count;
      if (header->bytes_recorded == header->buffer_length) ReturnFrontLocked();
    }
    backlog_.erase(backlog_.begin(), backlog_.begin() + static_cast<std::ptrdiff_t>(taken));
  }

  void StopLocked() {
    started_ = false;
    backlog_.clear();
    while (!queue_.empty()) ReturnFrontLocked();
  }

  const WaveInHandle handle_;
  const WaveInCallback callback_;
  const std::uintptr_t instance_;
  std::shared_ptr<WaveInDevice> device_;
  std::mutex stream_mutex_;
  std::unique_ptr<WaveInStream> stream_;
  std::thread thread_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<WaveHeaderRecord*> queue_;
  std::vector<std::uint8_t> backlog_;
  std::deque<Notification> pending_;
  bool started_ = false;
  bool closing_ = false;
  bool broken_ = false;
  bool finished_ = false;
};

// The registry: handles mapped to sessions, the handle counter, and the device that new opens use,
// all guarded by registry_mutex.
std::mutex registry_mutex;
std::unordered_map<WaveInHandle, std::shared_ptr<Session>> sessions;
WaveInHandle last_handle = 0;
std::shared_ptr<WaveInDevice> installed_device;

// Installs the Pulse-backed device on first use when none was set through UseWaveInDevice.
std::shared_ptr<WaveInDevice> CurrentDevice() {
  std::lock_guard lock(registry_mutex);
  if (!installed_device) installed_device = std::make_shared<PulseWaveInDevice>();
  return installed_device;
}

std::shared_ptr<Session> FindSession(WaveInHandle device) {
  std::lock_guard lock(registry_mutex);
  const auto found = sessions.find(device);
  return found == sessions.end() ? nullptr : found->second;
}

// Accepts only mono or stereo, 8- or 16-bit PCM from 1 000 to 192 000 Hz whose derived fields
// agree. Example: stereo 16-bit at 16 000 Hz needs block_align 4 and 64 000 bytes per second.
bool ValidFormat(const WaveFormatRecord& format) {
  if (format.format_tag != kWaveFormatPcm) return false;
  if (format.channels < 1 || format.channels > 2) return false;
  if (format.bits_per_sample != 8 && format.bits_per_sample != 16) return false;
  if (format.samples_per_second < 1000 || format.samples_per_second > 192000) return false;
  if (format.block_align != format.channels * format.bits_per_sample / 8) return false;
  return format.average_bytes_per_second == format.samples_per_second * format.block_align;
}

// Shared front end of the three header calls: an unknown handle is reported before a null or
// undersized header.
template <typename Call>
int WithHeader(WaveInHandle device, WaveHeaderRecord* header, std::uint32_t header_size,
               Call call) {
  const auto session = FindSession(device);
  if (!session) return WaveInInvalidHandle;
  if (header == nullptr || header_size < sizeof(WaveHeaderRecord)) return WaveInInvalidParameter;
  return call(*session, header);
}

}  // namespace

void UseWaveInDevice(std::shared_ptr<WaveInDevice> device) {
  std::lock_guard lock(registry_mutex);
  installed_device = std::move(device);
}

unsigned WaveInGetNumDevs() { return CurrentDevice()->DeviceCount(); }

int WaveInOpen(WaveInHandle* device, std::uint32_t device_id, const WaveFormatRecord* format,
               WaveInCallback callback, std::uintptr_t instance, std::uint32_t flags) {
  // Only the callback-function mode is supported; any other flags value is rejected.
  if (device == nullptr || callback == nullptr || flags != kCallbackFunction) {
    return WaveInInvalidParameter;
  }
  if (format == nullptr || !ValidFormat(*format)) return WaveInBadFormat;
  auto system = CurrentDevice();
  // kWaveMapper stands for any device and skips the device id range check.
  if (device_id != kWaveMapper && device_id >= system->DeviceCount()) return WaveInBadDeviceId;

  WaveInHandle handle = 0;
  {
    std::lock_guard lock(registry_mutex);
    handle = ++last_handle;  // never reused: a late call on a closed handle finds nothing
  }
  auto session = std::make_shared<Session>(handle, callback, instance);
  // The stream pushes into the session as its sink, so the session must exist before the stream is
  // opened.
  auto stream = system->OpenStream(*format, *session);
  if (!stream) return WaveInNoDriver;
  // Without its callback thread the device is as unavailable as one that does not open; the
  // stream closes as it goes out of scope.
  if (!session->StartThread(session)) return WaveInNoDriver;
  // The stream is attached only after the thread has started. Then the handle is published, and
  // SendOpen queues the open notification.
  session->AttachStream(std::move(stream), std::move(system));
  *device = handle;
  {
    std::lock_guard lock(registry_mutex);
    sessions.emplace(handle, session);
  }
  session->SendOpen();
  return WaveInOk;
}

int WaveInPrepareHeader(WaveInHandle device, WaveHeaderRecord* header, std::uint32_t header_size) {
  return WithHeader(device, header, header_size,
                    [](Session& session, WaveHeaderRecord* h) { return session.Prepare(h); });
}

int WaveInUnprepareHeader(WaveInHandle device, WaveHeaderRecord* header,
                          std::uint32_t header_size) {
  return WithHeader(device, header, header_size,
                    [](Session& session, WaveHeaderRecord* h) { return session.Unprepare(h); });
}

int WaveInAddBuffer(WaveInHandle device, WaveHeaderRecord* header, std::uint32_t header_size) {
  return WithHeader(device, header, header_size,
                    [](Session& session, WaveHeaderRecord* h) { return session.Add(h); });
}

int WaveInStart(WaveInHandle device) {
  const auto session = FindSession(device);
  return session ? session->Start() : WaveInInvalidHandle;
}

int WaveInReset(WaveInHandle device) {
  const auto session = FindSession(device);
  return session ? session->Reset() : WaveInInvalidHandle;
}

// The handle leaves the registry before Close runs. A second close, or any later call on this
// handle, gets WaveInInvalidHandle while this close waits for delivery.
int WaveInClose(WaveInHandle device) {
  std::shared_ptr<Session> session;
  {
    std::lock_guard lock(registry_mutex);
    const auto found = sessions.find(device);
    if (found == sessions.end()) return WaveInInvalidHandle;
    session = std::move(found->second);
    sessions.erase(found);
  }
  session->Close();
  return WaveInOk;
}

// True when every notification sent by any session has been delivered within kDeliveryTimeout.
bool WaitForWaveInCallbacks() {
  std::unique_lock lock(delivery_mutex);
  return delivery_done.wait_for(lock, kDeliveryTimeout, [] { return undelivered == 0; });
}

// total is compared with the running count of data notifications delivered since the process
// started, not with those delivered after this call.
bool WaitForWaveInData(std::uint64_t total, std::chrono::milliseconds timeout) {
  std::unique_lock lock(delivery_mutex);
  return delivery_done.wait_for(lock, timeout, [&] { return delivered_data >= total; });
}

// Each counter is loaded on its own, so the three values need not describe one instant.
WaveInCounters WaveInCountersNow() {
  return {data_notification_count.load(), recorded_byte_count.load(), overflowed_byte_count.load()};
}

}  // namespace platform
