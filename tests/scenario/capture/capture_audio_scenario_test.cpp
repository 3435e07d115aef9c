// The capture window on a real audio server (scripts/pulse-test-server: a 440 Hz sine at half
// scale on the default source). The manual clock follows real time while real buffers arrive.
#include <gmock/gmock.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "capture_test_support.h"
#include "support/screenshot_check.h"
#include "platform/wave_in_pulse.h"
#include "unit/wave_in/test_audio_server.h"

using namespace capture_test;
using namespace std::chrono_literals;

namespace {

#define SKIP_WITHOUT_AUDIO_SERVER()                                            \
  if (const auto reason = TestAudioServer::MissingReason(); !reason.empty()) { \
    GTEST_SKIP() << reason;                                                    \
  }

// Moves program time along with real time until `until_ms`, each step once about 100 ms of
// new buffers have come back; `each_step` runs after every step. False when the buffers stop.
bool FollowRealTime(Driver& d, std::int64_t until_ms, const std::function<void()>& each_step = {}) {
  const auto real_start = std::chrono::steady_clock::now();
  const std::int64_t program_start = d.NowMs();
  std::uint64_t awaited = platform::WaveInCountersNow().data_notifications;
  while (d.NowMs() < until_ms) {
    awaited += 6;
    if (!platform::WaitForWaveInData(awaited, 5s)) {
      ADD_FAILURE() << "no buffer came back at " << d.NowMs() << " ms";
      return false;
    }
    const auto real_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - real_start)
                             .count();
    const std::int64_t step = std::min(until_ms, program_start + real_ms) - d.NowMs();
    if (step > 0) d.Advance(step);
    if (each_step) each_step();
  }
  return true;
}

// Columns 1..255 each with one point, column 0 empty: one buffer's plot, complete.
bool Complete(const std::vector<int>& rows) {
  return rows.size() == 256 && rows[0] == kNoPoint &&
         std::all_of(rows.begin() + 1, rows.end(), [](int y) { return y >= 0; });
}

// Distances between the columns where the plot goes from a negative sample (above row 63)
// to a positive one (below it).
std::vector<int> RisingCrossings(const std::vector<int>& rows) {
  std::vector<int> distances;
  int last_sign = 0, last_crossing = -1;
  for (int x = 1; x < static_cast<int>(rows.size()); ++x) {
    const int sign = rows[x] > 63 ? 1 : rows[x] < 63 ? -1 : 0;
    if (sign == 0) continue;
    if (sign > 0 && last_sign < 0) {
      if (last_crossing >= 0) distances.push_back(x - last_crossing);
      last_crossing = x;
    }
    last_sign = sign;
  }
  return distances;
}

// The band the half-scale sine sweeps (rows 47..79, with a margin): where the trace lies in it
// depends on the moment the picture is taken. The board around it must stay black.
const screenshots::Mask kWaveform{QRect(0, 40, 256, 48), "the live waveform's phase"};

// One buffer's points follow the test sine: both sides of the silent row at about half scale,
// 16000 / 440 columns a period.
bool FollowsTheSine(const std::vector<int>& rows) {
  const auto [low, high] = std::minmax_element(rows.begin() + 1, rows.end());
  const auto periods = RisingCrossings(rows);
  return *low <= 50 && *high >= 77 && periods.size() >= 5 &&
         std::all_of(periods.begin(), periods.end(), [](int p) { return p >= 34 && p <= 39; });
}

TEST(CaptureWindowAudio, DrawsTheRealSineForFifteenSecondsAndLosesNoBuffer) {
  SKIP_WITHOUT_AUDIO_SERVER();
  RunOnMainWindow([](Driver& d) {
    const auto before = platform::WaveInCountersNow();
    const auto real_start = std::chrono::steady_clock::now();
    OpenCaptureWindow(d);
    Sync(d);
    ASSERT_TRUE(d.IsLoaded(FormId::CaptureForm)) << "no device on the test server?";
    ASSERT_FALSE(d.PlainMessageBox().has_value());
    EXPECT_EQ(d.Caption(kCaptureWindow), kRecordingTitle);

    std::vector<std::vector<int>> plots;  // complete ones, after the server's first second
    bool screenshot_taken = false;
    ASSERT_TRUE(FollowRealTime(d, kCaptureAutoCloseMs - 1, [&] {
      if (d.NowMs() <= 1000) return;
      const QImage window = d.Grab(FormId::CaptureForm);
      auto rows = BoardRows(window.copy(0, 0, 256, 127));
      if (!Complete(rows)) return;  // caught between the clearing and the last point
      if (!screenshot_taken && FollowsTheSine(rows)) {
        EXPECT_TRUE(screenshots::MatchesCommitted(window, "capture.png", {kWaveform}));
        screenshot_taken = true;
      }
      plots.push_back(std::move(rows));
    }));
    EXPECT_TRUE(screenshot_taken) << "no whole plot of the sine to hold against capture.png";
    EXPECT_TRUE(d.IsLoaded(FormId::CaptureForm));
    d.Advance(1);
    EXPECT_FALSE(d.IsLoaded(FormId::CaptureForm));
    EXPECT_EQ(StatusText(d), kStatusFromStep);
    const auto real_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - real_start)
                             .count();
    const auto after = platform::WaveInCountersNow();

    // Every buffer went back to the device and came back full; the stop's reset returned the
    // last one, partly filled; nothing waited in vain for a buffer.
    const auto buffers = after.data_notifications - before.data_notifications;
    const auto bytes = after.bytes_recorded - before.bytes_recorded;
    EXPECT_GE(bytes, 512 * (buffers - 1));
    EXPECT_LE(bytes, 512 * buffers);
    EXPECT_EQ(after.bytes_overflowed, before.bytes_overflowed);
    ::testing::Test::RecordProperty("buffers", static_cast<int>(buffers));
    ::testing::Test::RecordProperty("real_ms", static_cast<int>(real_ms));
    std::printf("%llu buffers in %lld ms of real time (%.0f expected at 16 ms each)\n",
                static_cast<unsigned long long>(buffers), static_cast<long long>(real_ms),
                real_ms / 16.0);

    // A busy machine may starve the server's feed now and then: most plots show the sine.
    ASSERT_GE(plots.size(), 20u) << "too few complete plots seen";
    const auto regular = std::count_if(plots.begin(), plots.end(), FollowsTheSine);
    EXPECT_GE(regular * 10, static_cast<long>(plots.size()) * 8)
        << regular << " of " << plots.size() << " plots follow the sine";
  });
}

TEST(CaptureWindowAudio, ServerStoppedMidCaptureLeavesTheProgramRunning) {
  SKIP_WITHOUT_AUDIO_SERVER();
  TestAudioServer server;
  ASSERT_TRUE(server.Start());
  RunOnMainWindow([&](Driver& d) {
    platform::UseWaveInDevice(std::make_shared<platform::PulseWaveInDevice>(server.Address()));
    OpenCaptureWindow(d);
    ASSERT_TRUE(FollowRealTime(d, 1000));  // real buffers come back

    server.Stop();
    d.Advance(kCaptureAutoCloseMs - 1 - d.NowMs());
    EXPECT_TRUE(d.IsLoaded(FormId::CaptureForm));
    d.Advance(1);
    EXPECT_FALSE(d.IsLoaded(FormId::CaptureForm));
    EXPECT_EQ(StatusText(d), kStatusFromStep);

    // The program goes on: the step opens the window again, now without a device.
    OpenCaptureWindow(d);
    const auto box = d.PlainMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, "没有可用的通道！");
    d.AnswerPlainMessageBox();
    d.Advance(kCaptureAutoCloseMs);
    EXPECT_FALSE(d.IsLoaded(FormId::CaptureForm));
  });
}

}  // namespace
