#pragma once
// The seam under the wave-in layer: the audio system that records. The program uses
// PulseAudio (wave_in_pulse.h); tests install a fake (testing/wave_in_fake.h) or a PulseAudio device of
// their own server.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/wave_in.h"

namespace platform {

// Where a stream's recorded bytes go. Called on the audio system's thread.
class WaveInSink {
 public:
  virtual void OnRecorded(const std::uint8_t* bytes, std::size_t count) = 0;
  // The stream ended by itself (server gone, device lost): no bytes follow.
  virtual void OnBroken() = 0;

 protected:
  ~WaveInSink() = default;
};

// One open record stream. Its destructor closes it: no sink call runs or follows once it has
// returned, and it never waits on the audio system without a timeout.
class WaveInStream {
 public:
  virtual ~WaveInStream() = default;
  virtual void Start() = 0;  // bytes begin to reach the sink
  virtual void Stop() = 0;   // bytes stop; recorded but unread bytes are discarded
};

class WaveInDevice {
 public:
  virtual ~WaveInDevice() = default;
  virtual unsigned DeviceCount() = 0;
  // A stopped stream of the default input in `format`, or nullptr when none can be opened.
  // The sink outlives the stream.
  virtual std::unique_ptr<WaveInStream> OpenStream(const WaveFormatRecord& format,
                                                   WaveInSink& sink) = 0;
};

// Installs the audio system behind the layer; nullptr restores the PulseAudio default.
// Devices already open keep the system they were opened on.
void UseWaveInDevice(std::shared_ptr<WaveInDevice> device);

// ---- tests and benchmarks ----
// Waits until every notification sent so far has been delivered and its callback has returned.
// False when that took longer than a few seconds (a callback that never returns).
bool WaitForWaveInCallbacks();

struct WaveInCounters {
  std::uint64_t data_notifications = 0;  // sent: full buffers and those returned by reset or close
  std::uint64_t bytes_recorded = 0;      // bytes written into queued buffers
  std::uint64_t bytes_overflowed = 0;    // bytes dropped because the backlog was full
};
// Totals since the process started.
WaveInCounters WaveInCountersNow();
// Real devices: waits until `total` data notifications have been delivered since the process
// started; false after `timeout`.
bool WaitForWaveInData(std::uint64_t total, std::chrono::milliseconds timeout);

}  // namespace platform
