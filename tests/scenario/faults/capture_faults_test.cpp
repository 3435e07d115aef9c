// Faults of the audio input under the capture window: no input, an input that cannot be opened,
// one that breaks in the middle of a capture, and the window asked for again while a capture
// runs or right after one closed. Each fault must leave the capture state clean, so that the
// next opening on a working input records as usual.
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>

#include "testing/wave_in_fake.h"
#include "scenario/capture/capture_test_support.h"

using namespace capture_test;
using platform::FakeWaveInDevice;
using ::testing::Each;

namespace {

const Bytes kRamp = BufferOf([](int x) { return x - 1; });
const Bytes kFalling = BufferOf([](int x) { return 256 - x; });

std::shared_ptr<FakeWaveInDevice> InstallFake() {
  auto fake = std::make_shared<FakeWaveInDevice>(1);
  platform::UseWaveInDevice(fake);
  return fake;
}

// Nothing of a capture is left running: no stream, the header with no device, state stopped.
void ExpectCaptureIdle(Driver& d, const FakeWaveInDevice& fake) {
  Sync(d);
  EXPECT_EQ(CaptureState.load(), 0);
  EXPECT_FALSE(fake.StreamOpen());
  EXPECT_EQ(CaptureHeader.flags & platform::kWaveHeaderInQueue, 0u);
}

// An opening on a working input: recording title, each full buffer drawn, closed after 15 s.
void ExpectNormalOpening(Driver& d, FakeWaveInDevice& fake) {
  const int streams = fake.StreamsOpened();
  const std::int64_t opened = d.NowMs();
  OpenCaptureWindow(d);
  ASSERT_TRUE(d.IsLoaded(FormId::CaptureForm));
  EXPECT_FALSE(d.PlainMessageBox().has_value());
  EXPECT_EQ(d.Caption(kCaptureWindow), kRecordingTitle);
  EXPECT_EQ(fake.StreamsOpened(), streams + 1);
  fake.Feed(kRamp);
  Sync(d);
  EXPECT_EQ(BoardRows(d), RowsOf(kRamp));
  fake.Feed(kFalling);
  Sync(d);
  EXPECT_EQ(BoardRows(d), RowsOf(kFalling));
  d.Advance(opened + kCaptureAutoCloseMs - d.NowMs());
  EXPECT_FALSE(d.IsLoaded(FormId::CaptureForm));
  ExpectCaptureIdle(d, fake);
}

struct InputFault {
  std::string name;
  std::function<void(FakeWaveInDevice&)> before_opening;
  std::function<void(Driver&, FakeWaveInDevice&)> while_open;  // after the window has opened
  bool no_channel_box;        // "没有可用的通道！" comes up
  const char* title_while_open;
  bool board_shows_ramp;      // the last buffer before the fault stays on the board
  std::function<void(FakeWaveInDevice&)> repair;
};

void PrintTo(const InputFault& fault, std::ostream* out) { *out << fault.name; }

class CaptureInputFaults : public testing::TestWithParam<InputFault> {};

TEST_P(CaptureInputFaults, WindowStillClosesAfterFifteenSecondsAndTheNextOpeningRecords) {
  const InputFault& fault = GetParam();
  RunOnMainWindow([&](Driver& d) {
    auto fake = InstallFake();
    const Text status_before = StatusText(d);
    fault.before_opening(*fake);
    OpenCaptureWindow(d);
    if (fault.no_channel_box) {
      const auto box = d.PlainMessageBox();
      ASSERT_TRUE(box.has_value());
      EXPECT_EQ(box->text, "没有可用的通道！");
      EXPECT_EQ(box->title, "信息");
      d.AnswerPlainMessageBox();
      Sync(d);
    } else {
      EXPECT_FALSE(d.PlainMessageBox().has_value());
    }
    const std::int64_t opened = d.NowMs();
    ASSERT_TRUE(d.IsLoaded(FormId::CaptureForm));
    fault.while_open(d, *fake);
    Sync(d);

    // Buffers offered after the fault draw nothing new.
    fake->Feed(kFalling);
    Sync(d);
    EXPECT_EQ(d.Caption(kCaptureWindow), fault.title_while_open);
    if (fault.board_shows_ramp) {
      EXPECT_EQ(BoardRows(d), RowsOf(kRamp));
    } else {
      EXPECT_THAT(BoardRows(d), Each(kNoPoint));
    }
    EXPECT_EQ(StatusText(d), status_before);  // the step writes only once the window has closed

    d.Advance(opened + kCaptureAutoCloseMs - 1 - d.NowMs());
    EXPECT_TRUE(d.IsLoaded(FormId::CaptureForm));
    d.Advance(1);
    EXPECT_FALSE(d.IsLoaded(FormId::CaptureForm));
    EXPECT_EQ(StatusText(d), kStatusFromStep);
    EXPECT_FALSE(d.PlainMessageBox().has_value());
    ExpectCaptureIdle(d, *fake);

    fault.repair(*fake);
    ExpectNormalOpening(d, *fake);
  });
}

void Nothing(FakeWaveInDevice&) {}
void NothingWhileOpen(Driver&, FakeWaveInDevice&) {}

INSTANTIATE_TEST_SUITE_P(
    Faults, CaptureInputFaults,
    testing::Values(
        InputFault{"NoInputDevice", [](FakeWaveInDevice& f) { f.SetDeviceCount(0); },
                   NothingWhileOpen, true, kDesignTitle, false,
                   [](FakeWaveInDevice& f) { f.SetDeviceCount(1); }},
        InputFault{"InputCannotBeOpened", [](FakeWaveInDevice& f) { f.SetOpenFails(true); },
                   NothingWhileOpen, false, kDesignTitle, false,
                   [](FakeWaveInDevice& f) { f.SetOpenFails(false); }},
        // The audio server goes away after one buffer: the stream stops filling.
        InputFault{"InputBreaksMidway", Nothing,
                   [](Driver& d, FakeWaveInDevice& f) {
                     f.Feed(kRamp);
                     Sync(d);
                     EXPECT_EQ(BoardRows(d), RowsOf(kRamp));
                     f.Break();
                   },
                   false, kRecordingTitle, true, Nothing},
        // The input is lost between two buffers and the devices with it.
        InputFault{"InputVanishesMidway", Nothing,
                   [](Driver& d, FakeWaveInDevice& f) {
                     f.Feed(kRamp);
                     Sync(d);
                     f.Break();
                     f.SetDeviceCount(0);
                   },
                   false, kRecordingTitle, true,
                   [](FakeWaveInDevice& f) { f.SetDeviceCount(1); }}),
    [](const testing::TestParamInfo<InputFault>& info) { return info.param.name; });

// While the capture window is open the main window takes no clicks: the step cannot open a
// second window or start a second recording, and the running one goes on undisturbed.
TEST(CaptureReopenFaults, StepClickedAgainWhileRecordingChangesNothing) {
  RunOnMainWindow([](Driver& d) {
    auto fake = InstallFake();
    const Text status_before = StatusText(d);
    OpenCaptureWindow(d);
    fake->Feed(kRamp);
    Sync(d);
    d.Advance(5000);
    OpenCaptureWindow(d);
    OpenCaptureWindow(d);
    EXPECT_EQ(fake->StreamsOpened(), 1);
    EXPECT_TRUE(fake->StreamStarted());
    EXPECT_EQ(StatusText(d), status_before);
    EXPECT_EQ(d.Caption(kCaptureWindow), kRecordingTitle);
    fake->Feed(kFalling);
    Sync(d);
    EXPECT_EQ(BoardRows(d), RowsOf(kFalling));

    d.Advance(kCaptureAutoCloseMs - 5000);
    EXPECT_FALSE(d.IsLoaded(FormId::CaptureForm));
    EXPECT_EQ(StatusText(d), kStatusFromStep);
    ExpectCaptureIdle(d, *fake);
    d.Advance(kCaptureAutoCloseMs);  // no second closing thread writes late
    EXPECT_EQ(StatusText(d), kStatusFromStep);
    ExpectNormalOpening(d, *fake);
  });
}

// Closed by the user and opened again at once: the new window records under its own title
// (the earlier device's close notice does not reach it) until the earlier opening's thread
// closes it; that thread's late status text then stands, and the new opening's thread finds
// no window.
TEST(CaptureReopenFaults, OpenedAgainRightAfterAnEarlyCloseRecordsUntilTheFirstThreadCloses) {
  RunOnMainWindow([](Driver& d) {
    auto fake = InstallFake();
    OpenCaptureWindow(d);  // t = 0
    fake->Feed(kRamp);
    Sync(d);
    d.Advance(3000);
    d.OnUi([] { RequestWindowClose(DesignerWindowHandle(FormId::CaptureForm)); });
    Sync(d);
    ASSERT_FALSE(d.IsLoaded(FormId::CaptureForm));
    EXPECT_EQ(StatusText(d), kStatusFromStep);
    ExpectCaptureIdle(d, *fake);

    OpenCaptureWindow(d);  // t = 3 s
    ASSERT_TRUE(d.IsLoaded(FormId::CaptureForm));
    EXPECT_EQ(d.Caption(kCaptureWindow), kRecordingTitle);
    EXPECT_EQ(CaptureHeader.data, CaptureBufferAAddress);
    fake->Feed(kFalling);
    Sync(d);
    EXPECT_EQ(BoardRows(d), RowsOf(kFalling));
    EXPECT_EQ(d.Caption(kCaptureWindow), kRecordingTitle);

    d.Advance(kCaptureAutoCloseMs - 3000 - 1);
    EXPECT_TRUE(d.IsLoaded(FormId::CaptureForm));
    d.Advance(1);  // t = 15 s: the first opening's thread
    EXPECT_FALSE(d.IsLoaded(FormId::CaptureForm));
    EXPECT_EQ(StatusText(d), kStatusFromStep);
    ExpectCaptureIdle(d, *fake);

    d.Advance(3000);  // t = 18 s: the second opening's thread
    EXPECT_EQ(StatusText(d), kStatusFromCapture);
    EXPECT_FALSE(d.IsLoaded(FormId::CaptureForm));
    EXPECT_EQ(fake->StreamsOpened(), 2);
  });
}

}  // namespace
