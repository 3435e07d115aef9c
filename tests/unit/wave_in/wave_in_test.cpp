// The wave-in layer against the fake device: order and thread of notifications, the header
// queue, reset and close, errors as results.
#include "platform/wave_in.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <numeric>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/thread_start.h"
#include "platform/wave_in_device.h"
#include "testing/wave_in_fake.h"
#include "wave_in_recorder.h"

using namespace platform;

namespace {

// Gives bytes counting up from `first` that wrap past 255, so each offset in a fed stream can be
// recognized; Ramp(4, 7) is 7, 8, 9, 10.
Bytes Ramp(std::size_t count, std::uint8_t first = 0) {
  Bytes bytes(count);
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

class WaveInTest : public ::testing::Test {
 protected:
  void SetUp() override { UseWaveInDevice(fake_); }
  void TearDown() override {
    // Tests that close the device themselves set device_ back to 0, so the device is not closed
    // twice here.
    if (device_ != 0) WaveInClose(device_);
    UseWaveInDevice(nullptr);
  }

  void Open() {
    // ASSERT in a void helper ends only the helper, not the test, so later steps can run on
    // device_ 0.
    ASSERT_EQ(WaveInOpen(&device_, kWaveMapper, &kCaptureFormat, &WaveInRecorder::Callback,
                         recorder_.Instance(), kCallbackFunction),
              WaveInOk);
  }

  // A prepared and queued header over `buffer`.
  void Queue(WaveHeaderRecord& header, Bytes& buffer) {
    header.data = buffer.data();
    // The length is narrowed to 32 bits, which is enough for the 512-byte buffers used here.
    header.buffer_length = static_cast<std::uint32_t>(buffer.size());
    ASSERT_EQ(WaveInPrepareHeader(device_, &header, sizeof header), WaveInOk);
    ASSERT_EQ(WaveInAddBuffer(device_, &header, sizeof header), WaveInOk);
  }

  std::shared_ptr<FakeWaveInDevice> fake_ = std::make_shared<FakeWaveInDevice>();
  WaveInRecorder recorder_;
  WaveInHandle device_ = 0;
  // Alive until TearDown has closed the device, which returns what is still queued.
  Bytes first_ = Bytes(512), second_ = Bytes(512);
  WaveHeaderRecord a_, b_;
};

// Without a callback thread there is no device: the open fails as an unopenable input does,
// nothing is left open, and the next open, with threads to be had, works.
TEST_F(WaveInTest, OpenWithoutACallbackThreadFailsAsAnUnavailableDevice) {
  // Thread starts are refused so the open cannot get its callback thread. They are allowed again
  // right after, before the second Open needs one.
  RefuseThreadStarts(true);
  WaveInHandle device = 0;
  EXPECT_EQ(WaveInOpen(&device, kWaveMapper, &kCaptureFormat, &WaveInRecorder::Callback,
                       recorder_.Instance(), kCallbackFunction),
            WaveInNoDriver);
  RefuseThreadStarts(false);
  // The failed open leaves the handle at its prior 0 and opens no stream on the fake.
  EXPECT_EQ(device, 0u);
  EXPECT_FALSE(fake_->StreamOpen());
  EXPECT_TRUE(recorder_.Events().empty());
  Open();
  // The later open sends exactly one notification, and it is the open one.
  ASSERT_TRUE(WaitForWaveInCallbacks());
  ASSERT_EQ(recorder_.Events().size(), 1u);
  EXPECT_EQ(recorder_.Events()[0].message, kWaveInOpenMessage);
}

TEST_F(WaveInTest, FillsQueuedBuffersInOrderOnTheCallbackThread) {
  Open();
  Bytes &first = first_, &second = second_;
  WaveHeaderRecord &a = a_, &b = b_;
  Queue(a, first);
  Queue(b, second);
  ASSERT_EQ(WaveInStart(device_), WaveInOk);
  const Bytes fed = Ramp(1024, 7);
  fake_->Feed(Bytes(fed.begin(), fed.begin() + 300));  // neither buffer full yet
  // 300 + 400 = 700 bytes: a fills at 512 and is returned, and the other 188 start b.
  fake_->Feed(Bytes(fed.begin() + 300, fed.begin() + 700));
  ASSERT_TRUE(WaitForWaveInCallbacks());
  EXPECT_EQ(b.bytes_recorded, 188u);
  // The last 324 bytes bring b to 188 + 324 = 512, so both buffers come back full before the close
  // notification.
  fake_->Feed(Bytes(fed.begin() + 700, fed.end()));
  ASSERT_EQ(WaveInClose(device_), WaveInOk);
  device_ = 0;

  const auto events = recorder_.Events();
  ASSERT_EQ(events.size(), 4u);
  const std::uint32_t expected[] = {kWaveInOpenMessage, kWaveInDataMessage, kWaveInDataMessage,
                                    kWaveInCloseMessage};
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].message, expected[i]) << "notification " << i;
    // Every notification comes on one callback thread, and that thread is not the test's.
    EXPECT_NE(events[i].thread, std::this_thread::get_id()) << "notification " << i;
    EXPECT_EQ(events[i].thread, events[0].thread) << "notification " << i;
  }
  EXPECT_EQ(events[1].header, &a);
  EXPECT_EQ(events[2].header, &b);
  for (const auto* event : {&events[1], &events[2]}) {
    EXPECT_EQ(event->bytes_recorded, 512u);
    // Returned headers are done and still prepared, with no in-queue flag.
    EXPECT_EQ(event->flags, kWaveHeaderDone | kWaveHeaderPrepared);
  }
  EXPECT_EQ(events[1].data, Bytes(fed.begin(), fed.begin() + 512));
  EXPECT_EQ(events[2].data, Bytes(fed.begin() + 512, fed.end()));
}

// One header given back from the callback, as the capture window does: bytes that arrive
// before the re-queue wait for it, so nothing is lost and nothing deadlocks.
TEST_F(WaveInTest, BytesArrivingBeforeTheRequeueFillTheNextBuffer) {
  recorder_.SetRequeue(true);
  Open();
  Bytes& buffer = first_;
  WaveHeaderRecord& header = a_;
  Queue(header, buffer);
  ASSERT_EQ(WaveInStart(device_), WaveInOk);
  const auto before = WaveInCountersNow();
  // 2660 bytes meet one 512-byte header. Each return re-queues the same header, so it fills five
  // times and keeps the last 100 bytes.
  const Bytes fed = Ramp(5 * 512 + 100, 3);
  fake_->Feed(fed);  // five buffers' worth in one delivery
  ASSERT_TRUE(WaitForWaveInCallbacks());
  const auto after = WaveInCountersNow();

  const auto data = recorder_.Events(kWaveInDataMessage);
  ASSERT_EQ(data.size(), 5u);
  for (std::size_t i = 0; i < data.size(); ++i) {
    // Buffer i holds stream offsets 512·i up to 512·(i+1); for i = 1 that is 512 to 1023. This
    // shows each copy was taken before the refill.
    EXPECT_EQ(data[i].data, Bytes(fed.begin() + 512 * i, fed.begin() + 512 * (i + 1))) << i;
  }
  EXPECT_EQ(header.bytes_recorded, 100u);  // the rest is in the queued buffer
  // The counters are compared against the snapshot taken before feeding. All 2660 bytes were
  // counted and none overflowed.
  EXPECT_EQ(after.bytes_recorded - before.bytes_recorded, fed.size());
  EXPECT_EQ(after.bytes_overflowed, before.bytes_overflowed);
}

TEST_F(WaveInTest, ResetReturnsTheQueuedBufferOnceAndStopsRecording) {
  Open();
  Bytes& buffer = first_;
  WaveHeaderRecord& header = a_;
  Queue(header, buffer);
  fake_->Feed(Ramp(64));  // not started: dropped
  ASSERT_EQ(WaveInStart(device_), WaveInOk);
  EXPECT_TRUE(fake_->StreamStarted());
  fake_->Feed(Ramp(100, 1));
  ASSERT_EQ(WaveInReset(device_), WaveInOk);
  EXPECT_FALSE(fake_->StreamStarted());
  fake_->Feed(Ramp(512));                 // stopped: dropped
  ASSERT_TRUE(WaitForWaveInCallbacks());  // the returned header is the test's again
  // The header can be unprepared only out of the queue, and the reset has taken it out.
  EXPECT_EQ(WaveInUnprepareHeader(device_, &header, sizeof header), WaveInOk);
  EXPECT_EQ(WaveInReset(device_), WaveInOk);  // nothing queued: nothing returned
  ASSERT_EQ(WaveInClose(device_), WaveInOk);
  device_ = 0;

  const auto events = recorder_.Events();
  // There are three notifications: open, the one return from the first reset, and close. The
  // second reset and the close added no data notification.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].message, kWaveInDataMessage);
  EXPECT_EQ(events[1].header, &header);
  EXPECT_EQ(events[1].bytes_recorded, 100u);
  // It is Ramp(100, 1) and not Ramp(64), because the 64 bytes fed before start never reached the
  // buffer.
  EXPECT_EQ(events[1].data, Ramp(100, 1));
  EXPECT_EQ(events[1].flags & kWaveHeaderInQueue, 0u);
  EXPECT_EQ(events[2].message, kWaveInCloseMessage);
  // After unprepare, only the done flag is left on the header.
  EXPECT_EQ(header.flags, kWaveHeaderDone);
}

TEST_F(WaveInTest, CloseReturnsWhatIsStillQueuedBeforeItsCloseNotification) {
  Open();
  Bytes &first = first_, &second = second_;
  WaveHeaderRecord &a = a_, &b = b_;
  Queue(a, first);
  Queue(b, second);
  ASSERT_EQ(WaveInStart(device_), WaveInOk);
  // Nothing was fed, so both headers come back from the close itself, a before b, and then the
  // close notification follows.
  ASSERT_EQ(WaveInClose(device_), WaveInOk);
  EXPECT_FALSE(fake_->StreamOpen());
  // Close returns after delivering: nothing arrives later.
  const auto events = recorder_.Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1].header, &a);
  EXPECT_EQ(events[2].header, &b);
  EXPECT_EQ(events[3].message, kWaveInCloseMessage);
  // The handle is gone for good.
  EXPECT_EQ(WaveInStart(device_), WaveInInvalidHandle);
  EXPECT_EQ(WaveInAddBuffer(device_, &a, sizeof a), WaveInInvalidHandle);
  EXPECT_EQ(WaveInUnprepareHeader(device_, &a, sizeof a), WaveInInvalidHandle);
  EXPECT_EQ(WaveInReset(device_), WaveInInvalidHandle);
  EXPECT_EQ(WaveInClose(device_), WaveInInvalidHandle);
  // The close has already happened, so TearDown must not close again.
  device_ = 0;
}

TEST_F(WaveInTest, CloseFromTheCallbackItselfDoesNotWaitForItself) {
  recorder_.SetCloseOnData(true);
  Open();
  Bytes& buffer = first_;
  WaveHeaderRecord& header = a_;
  Queue(header, buffer);
  ASSERT_EQ(WaveInStart(device_), WaveInOk);
  fake_->Feed(Ramp(512));
  ASSERT_TRUE(WaitForWaveInCallbacks());
  EXPECT_FALSE(fake_->StreamOpen());
  const auto events = recorder_.Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].message, kWaveInCloseMessage);
  // The callback already closed the device, so TearDown must not close it again.
  device_ = 0;
}

TEST_F(WaveInTest, BrokenStreamStopsFillingButResetAndCloseStillWork) {
  Open();
  Bytes& buffer = first_;
  WaveHeaderRecord& header = a_;
  Queue(header, buffer);
  ASSERT_EQ(WaveInStart(device_), WaveInOk);
  fake_->Feed(Ramp(10));
  fake_->Break();
  // 600 bytes would fill the 512-byte buffer, but after Break nothing more arrives and no data
  // notification appears.
  fake_->Feed(Ramp(600));
  ASSERT_TRUE(WaitForWaveInCallbacks());
  EXPECT_TRUE(recorder_.Events(kWaveInDataMessage).empty());
  // The reset still returns the header holding the 10 bytes fed before the break.
  EXPECT_EQ(WaveInReset(device_), WaveInOk);
  EXPECT_EQ(WaveInClose(device_), WaveInOk);
  device_ = 0;
  const auto data = recorder_.Events(kWaveInDataMessage);
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].bytes_recorded, 10u);
  EXPECT_EQ(recorder_.Events().back().message, kWaveInCloseMessage);
}

TEST_F(WaveInTest, HeaderMisuseIsRefused) {
  Open();
  Bytes& buffer = first_;
  WaveHeaderRecord& header = a_;
  // Only the data pointer and length are set, and the header is not prepared, so queuing it is
  // refused.
  header = {buffer.data(), 512};
  EXPECT_EQ(WaveInAddBuffer(device_, &header, sizeof header), WaveInUnprepared);
  // A size one byte short is refused, as a null header is.
  EXPECT_EQ(WaveInPrepareHeader(device_, &header, sizeof header - 1), WaveInInvalidParameter);
  EXPECT_EQ(WaveInPrepareHeader(device_, nullptr, sizeof header), WaveInInvalidParameter);
  ASSERT_EQ(WaveInPrepareHeader(device_, &header, sizeof header), WaveInOk);
  WaveHeaderRecord empty{nullptr, 512};
  // A header with no data pointer can be prepared but not queued.
  ASSERT_EQ(WaveInPrepareHeader(device_, &empty, sizeof empty), WaveInOk);
  EXPECT_EQ(WaveInAddBuffer(device_, &empty, sizeof empty), WaveInInvalidParameter);
  ASSERT_EQ(WaveInAddBuffer(device_, &header, sizeof header), WaveInOk);
  // A header already in the queue can be neither added again nor unprepared.
  EXPECT_EQ(WaveInAddBuffer(device_, &header, sizeof header), WaveInStillPlaying);
  EXPECT_EQ(WaveInUnprepareHeader(device_, &header, sizeof header), WaveInStillPlaying);
  // device_ + 1000 serves as a handle that no open returned.
  EXPECT_EQ(WaveInAddBuffer(device_ + 1000, &header, sizeof header), WaveInInvalidHandle);
  ASSERT_EQ(WaveInClose(device_), WaveInOk);
  device_ = 0;
}

// Describes one failing open: the fake's device count and whether it refuses the stream, then the
// WaveInOpen arguments and the result expected.
struct OpenCase {
  const char* name;
  unsigned devices;
  bool open_fails;
  WaveFormatRecord format;
  std::uint32_t device_id;
  std::uint32_t flags;
  int result;
};

// gtest names the parameter by its name field in output instead of dumping its bytes.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class WaveInOpenTest : public WaveInTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(WaveInOpenTest, FailedOpenSendsNothingAndLeavesTheHandleAlone) {
  const OpenCase& c = GetParam();
  fake_->SetDeviceCount(c.devices);
  fake_->SetOpenFails(c.open_fails);
  EXPECT_EQ(WaveInGetNumDevs(), c.devices);
  // The value 77 shows that each failing open leaves the caller's handle untouched.
  WaveInHandle device = 77;
  EXPECT_EQ(WaveInOpen(&device, c.device_id, &c.format, &WaveInRecorder::Callback,
                       recorder_.Instance(), c.flags),
            c.result);
  EXPECT_EQ(device, 77u);
  EXPECT_FALSE(fake_->StreamOpen());
  ASSERT_TRUE(WaitForWaveInCallbacks());
  EXPECT_TRUE(recorder_.Events().empty());
}

// Builds a record with no extra bytes, so each case can change a single field of kCaptureFormat.
constexpr WaveFormatRecord Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                                  std::uint32_t average, std::uint16_t align, std::uint16_t bits) {
  return {tag, channels, rate, average, align, bits, 0};
}

// WrongBlockAlign gives 4 where 1 channel × 2 bytes is 2, and WrongAverage gives 16000 where 16000
// × 2 = 32000. TwelveBits keeps 24000 = 16000 × 12 / 8 consistent and is refused anyway.
// DeviceIdBeyondCount asks for id 1 when there is one device, whose only id is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaveInOpenTest,
    ::testing::Values(OpenCase{"NoDevice", 0, false, kCaptureFormat, kWaveMapper, kCallbackFunction,
                               WaveInNoDriver},
                      OpenCase{"StreamRefused", 1, true, kCaptureFormat, kWaveMapper,
                               kCallbackFunction, WaveInNoDriver},
                      OpenCase{"DeviceIdBeyondCount", 1, false, kCaptureFormat, 1,
                               kCallbackFunction, WaveInBadDeviceId},
                      OpenCase{"NotAFunctionCallback", 1, false, kCaptureFormat, kWaveMapper, 0,
                               WaveInInvalidParameter},
                      OpenCase{"NotPcm", 1, false, Format(3, 1, 16000, 32000, 2, 16), kWaveMapper,
                               kCallbackFunction, WaveInBadFormat},
                      OpenCase{"WrongBlockAlign", 1, false, Format(1, 1, 16000, 32000, 4, 16),
                               kWaveMapper, kCallbackFunction, WaveInBadFormat},
                      OpenCase{"WrongAverage", 1, false, Format(1, 1, 16000, 16000, 2, 16),
                               kWaveMapper, kCallbackFunction, WaveInBadFormat},
                      OpenCase{"TwelveBits", 1, false, Format(1, 1, 16000, 24000, 2, 12),
                               kWaveMapper, kCallbackFunction, WaveInBadFormat}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
