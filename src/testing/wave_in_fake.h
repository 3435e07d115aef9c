#pragma once
// A recording device for tests: reports the device count it is given and records what the test
// feeds it; one stream at a time. Install it with UseWaveInDevice before the program opens a
// device.
#include <cstdint>
#include <mutex>

#include "platform/basic_types.h"
#include "platform/wave_in_device.h"

namespace platform {

class FakeWaveInDevice : public WaveInDevice {
 public:
  explicit FakeWaveInDevice(unsigned device_count = 1) : device_count_(device_count) {}

  void SetDeviceCount(unsigned count);
  void SetOpenFails(bool fails);  // streams cannot be opened (the count stays as set)

  // Records `bytes` on the open stream, as the audio system's thread would (the layer keeps
  // them only while the device is started). Nothing happens without an open stream.
  void Feed(const Bytes& bytes);
  // The open stream breaks: no bytes follow.
  void Break();

  bool StreamOpen() const;
  bool StreamStarted() const;
  int StreamsOpened() const;

  // WaveInDevice
  unsigned DeviceCount() override;
  std::unique_ptr<WaveInStream> OpenStream(const WaveFormatRecord& format,
                                           WaveInSink& sink) override;

 private:
  class Stream;
  friend class Stream;

  mutable std::mutex mutex_;
  unsigned device_count_;
  bool open_fails_ = false;
  int streams_opened_ = 0;
  WaveInSink* sink_ = nullptr;  // of the open stream
  bool started_ = false;
  bool broken_ = false;
};

}  // namespace platform
