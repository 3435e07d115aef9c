// The wave-in layer on a real PulseAudio server: the test server's microphone carries a 440 Hz
// sine at half scale (scripts/pulse-test-server).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/wave_in.h"
#include "platform/wave_in_device.h"
#include "platform/wave_in_pulse.h"
#include "test_audio_server.h"
#include "wave_in_recorder.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Each event's bytes are copied as 16-bit samples in host byte order; an odd trailing byte is
// dropped.
std::vector<std::int16_t> Samples(const std::vector<WaveInRecorder::Event>& data) {
  std::vector<std::int16_t> samples;
  for (const auto& event : data) {
    const std::size_t count = event.data.size() / 2;
    const std::size_t at = samples.size();
    samples.resize(at + count);
    std::memcpy(samples.data() + at, event.data.data(), count * 2);
  }
  return samples;
}

// Distances between rising zero crossings.
std::vector<int> Periods(const std::vector<std::int16_t>& samples) {
  // last stays at -1 until the first rising crossing, so only full periods are counted: crossings
  // at 10, 46 and 82 give {36, 36}.
  std::vector<int> periods;
  int last = -1;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      if (last >= 0) periods.push_back(static_cast<int>(i) - last);
      last = static_cast<int>(i);
    }
  }
  return periods;
}

// Two 512-byte buffers, 256 samples each, are queued; with requeue on, the recorder puts each
// filled buffer back so the capture keeps going, and the buffers must stay alive while the device
// holds them.
struct Capture {
  WaveInRecorder recorder;
  WaveInHandle device = 0;
  Bytes first = Bytes(512), second = Bytes(512);
  WaveHeaderRecord a, b;

  int Open() {
    recorder.SetRequeue(true);
    const int result = WaveInOpen(&device, kWaveMapper, &kCaptureFormat, &WaveInRecorder::Callback,
                                  recorder.Instance(), kCallbackFunction);
    // On a failed open no header is prepared or queued.
    if (result != WaveInOk) return result;
    for (auto [header, buffer] : {std::pair{&a, &first}, std::pair{&b, &second}}) {
      header->data = buffer->data();
      header->buffer_length = 512;
      WaveInPrepareHeader(device, header, sizeof *header);
      WaveInAddBuffer(device, header, sizeof *header);
    }
    return WaveInStart(device);
  }
};

class PulseWaveInTest : public ::testing::Test {
 protected:
  void TearDown() override { UseWaveInDevice(nullptr); }
};

TEST_F(PulseWaveInTest, UnreachableServerMeansNoDeviceAndNoNotification) {
  // An address whose socket does not exist, so no server can be reached.
  UseWaveInDevice(std::make_shared<PulseWaveInDevice>("unix:/nonexistent/tamblix/native"));
  EXPECT_EQ(WaveInGetNumDevs(), 0u);
  Capture capture;
  EXPECT_EQ(capture.Open(), WaveInNoDriver);
  // A failed open sends no open notification.
  EXPECT_TRUE(capture.recorder.Events().empty());
}

TEST_F(PulseWaveInTest, RecordsTheTestSineIntoEveryBufferWithoutLoss) {
  if (const auto reason = TestAudioServer::MissingReason(); !reason.empty()) GTEST_SKIP() << reason;
  EXPECT_GE(WaveInGetNumDevs(), 1u);
  // The counters are read before and after, so only overflow during this capture counts.
  const auto before = WaveInCountersNow();
  Capture capture;
  ASSERT_EQ(capture.Open(), WaveInOk);
  // 120 buffers of 256 samples make 30720 samples, about 1.9 s at 16000 samples a second.
  ASSERT_TRUE(capture.recorder.WaitForData(120, 20s)) << "about 2 s of audio";
  ASSERT_EQ(WaveInClose(capture.device), WaveInOk);
  const auto after = WaveInCountersNow();

  auto data = capture.recorder.Events(kWaveInDataMessage);
  ASSERT_GE(data.size(), 120u);
  const auto events = capture.recorder.Events();
  EXPECT_EQ(events.front().message, kWaveInOpenMessage);
  EXPECT_EQ(events.back().message, kWaveInCloseMessage);
  // The last two came back from the close, partly filled.
  data.resize(data.size() - 2);
  // Every buffer returned while capturing came back full.
  for (const auto& event : data) ASSERT_EQ(event.bytes_recorded, 512u);
  EXPECT_EQ(after.bytes_overflowed, before.bytes_overflowed);

  // Skip the server's start-up silence; then the sine: half scale, 16000 / 440 samples a period.
  auto samples = Samples(data);
  // 8000 is half the expected peak, which stays clear of the silence at the start.
  const auto loud =
      std::find_if(samples.begin(), samples.end(), [](int s) { return std::abs(s) > 8000; });
  ASSERT_NE(loud, samples.end()) << "no signal recorded";
  samples.erase(samples.begin(), loud);
  const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
  EXPECT_NEAR(*high, 16000, 1000);
  EXPECT_NEAR(*low, -16000, 1000);
  auto periods = Periods(samples);
  ASSERT_GT(periods.size(), 40u);
  // The median: a busy machine may starve the server's feed now and then.
  std::sort(periods.begin(), periods.end());
  // 16000 / 440 ≈ 36.4, so a period of 36 samples, give or take one.
  EXPECT_NEAR(periods[periods.size() / 2], 36, 1);
}

TEST_F(PulseWaveInTest, ServerStoppedMidCaptureEndsTheReadingAndNothingHangs) {
  if (const auto reason = TestAudioServer::MissingReason(); !reason.empty()) GTEST_SKIP() << reason;
  TestAudioServer server;
  ASSERT_TRUE(server.Start());
  // A private server, so stopping it leaves the shared test server running.
  auto device = std::make_shared<PulseWaveInDevice>(server.Address());
  UseWaveInDevice(device);
  ASSERT_EQ(WaveInGetNumDevs(), 1u);
  Capture capture;
  ASSERT_EQ(capture.Open(), WaveInOk);
  ASSERT_TRUE(capture.recorder.WaitForData(10, 20s));

  server.Stop();
  // Requeue is turned off so the buffers given back after the stop are not queued again.
  capture.recorder.SetRequeue(false);
  // Whatever the stream saw of the end, reset and close return and give each buffer back once.
  EXPECT_EQ(WaveInReset(capture.device), WaveInOk);
  const auto after_reset = capture.recorder.Events(kWaveInDataMessage).size();
  EXPECT_EQ(WaveInClose(capture.device), WaveInOk);
  const auto events = capture.recorder.Events();
  EXPECT_EQ(events.back().message, kWaveInCloseMessage);
  // Reset has already returned every buffer, so close must add no further data notification.
  EXPECT_EQ(capture.recorder.Events(kWaveInDataMessage).size(), after_reset);
  // With the server gone there is no device, and opening fails with WaveInNoDriver.
  EXPECT_EQ(WaveInGetNumDevs(), 0u);
  Capture again;
  EXPECT_EQ(again.Open(), WaveInNoDriver);
}

}  // namespace
