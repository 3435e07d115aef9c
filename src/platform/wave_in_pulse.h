#pragma once
// The wave-in layer's audio system on PulseAudio (PipeWire serves the same protocol): the
// source list for the device count, a record stream on a threaded main loop for recording.
// Every wait on the server is bounded, so an absent, stalled or vanished server is a result.
#include <string>

#include "platform/wave_in_device.h"

namespace platform {

class PulseWaveInDevice : public WaveInDevice {
 public:
  // `server`: a server address such as "unix:/path/native"; empty: the client's default
  // (PULSE_SERVER, then the user's server). A server is never spawned.
  explicit PulseWaveInDevice(std::string server = {});

  // Sources that are not monitors of an output; 0 when no server answers.
  unsigned DeviceCount() override;
  std::unique_ptr<WaveInStream> OpenStream(const WaveFormatRecord& format,
                                           WaveInSink& sink) override;

 private:
  std::string server_;
};

}  // namespace platform
