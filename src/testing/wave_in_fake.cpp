/*
 * Fakes a recording device. OpenStream hands out a Stream that points back at the device, and the
 * device's mutex guards the sink, flags and counter that Feed, Break, the stream's methods and the
 * queries share. At most one stream is open at a time, and destroying it clears the sink so
 * another can be opened.
 */
#include "testing/wave_in_fake.h"

namespace platform {

class FakeWaveInDevice::Stream final : public WaveInStream {
 public:
  explicit Stream(FakeWaveInDevice& device) : device_(device) {}
  // Destroying the stream closes it: the sink is cleared under the lock, so no later Feed or Break
  // reaches it.
  ~Stream() override {
    std::lock_guard lock(device_.mutex_);
    device_.sink_ = nullptr;
    device_.started_ = false;
  }
  void Start() override {
    std::lock_guard lock(device_.mutex_);
    device_.started_ = true;
  }
  void Stop() override {
    std::lock_guard lock(device_.mutex_);
    device_.started_ = false;
  }

 private:
  FakeWaveInDevice& device_;
};

void FakeWaveInDevice::SetDeviceCount(unsigned count) {
  std::lock_guard lock(mutex_);
  device_count_ = count;
}

void FakeWaveInDevice::SetOpenFails(bool fails) {
  std::lock_guard lock(mutex_);
  open_fails_ = fails;
}

void FakeWaveInDevice::Feed(const Bytes& bytes) {
  // Held while the sink runs, as an audio system holds its loop: the stream cannot close
  // under a running delivery.
  std::lock_guard lock(mutex_);
  if (sink_ != nullptr && !broken_ && !bytes.empty()) sink_->OnRecorded(bytes.data(), bytes.size());
}

void FakeWaveInDevice::Break() {
  std::lock_guard lock(mutex_);
  // A break is reported once per stream; a repeat call, or one with no open stream, does nothing.
  if (sink_ == nullptr || broken_) return;
  broken_ = true;
  sink_->OnBroken();
}

bool FakeWaveInDevice::StreamOpen() const {
  std::lock_guard lock(mutex_);
  return sink_ != nullptr;
}

bool FakeWaveInDevice::StreamStarted() const {
  std::lock_guard lock(mutex_);
  return started_;
}

int FakeWaveInDevice::StreamsOpened() const {
  std::lock_guard lock(mutex_);
  return streams_opened_;
}

unsigned FakeWaveInDevice::DeviceCount() {
  std::lock_guard lock(mutex_);
  return device_count_;
}

std::unique_ptr<WaveInStream> FakeWaveInDevice::OpenStream(const WaveFormatRecord&,
                                                           WaveInSink& sink) {
  std::lock_guard lock(mutex_);
  // Opening fails while a stream is open. A successful open clears broken_ and started_, so the
  // state of an earlier stream does not carry over.
  if (open_fails_ || device_count_ == 0 || sink_ != nullptr) return nullptr;
  sink_ = &sink;
  broken_ = false;
  started_ = false;
  ++streams_opened_;
  return std::make_unique<Stream>(*this);
}

}  // namespace platform
