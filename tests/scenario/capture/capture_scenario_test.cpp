// The capture window against a fake recording device: what each notification draws, the
// alternation of the two buffers, the stop, the 15-second close and the missing device.
#include <gmock/gmock.h>

#include <QEvent>
#include <QStringList>
#include <memory>

#include "capture_test_support.h"
#include "platform/handles.h"
#include "platform/wave_in_fake.h"

using namespace capture_test;
using platform::FakeWaveInDevice;
using ::testing::Each;

namespace {

std::shared_ptr<FakeWaveInDevice> InstallFake(unsigned devices = 1) {
  auto fake = std::make_shared<FakeWaveInDevice>(devices);
  platform::UseWaveInDevice(fake);
  return fake;
}

// The titles a window takes, as it takes them (UI thread).
class TitleRecorder : public QObject {
 public:
  QStringList seen;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowTitleChange)
      seen.push_back(static_cast<QWidget*>(watched)->windowTitle());
    return false;
  }
};

const Bytes kRamp = BufferOf([](int x) { return x - 1; });       // every high byte 0..255
const Bytes kFalling = BufferOf([](int x) { return 256 - x; });  // and backwards

TEST(CaptureWindow, DrawsEachFullBufferAndHandsTheOtherOneToTheDevice) {
  RunOnMainWindow([](Driver& d) {
    auto fake = InstallFake();
    OpenCaptureWindow(d);
    Sync(d);
    ASSERT_TRUE(d.IsLoaded(FormId::CaptureForm));
    // The designer's 260 x 153 counts frame and title bar: the client area is the board, no
    // bands of window colour beside or below it.
    d.OnUi([] {
      QWidget* window = platform::WidgetFromHandle(DesignerWindowHandle(FormId::CaptureForm));
      QWidget* board = runtime_testing::UnitWidgetOf(kCaptureBoard);
      ASSERT_NE(window, nullptr);
      ASSERT_NE(board, nullptr);
      EXPECT_EQ(window->size(), QSize(256, 127));
      EXPECT_EQ(board->geometry(), window->rect());
    });
    EXPECT_EQ(d.Caption(kCaptureWindow), kRecordingTitle);
    EXPECT_TRUE(fake->StreamStarted());
    EXPECT_EQ(CaptureState.load(), 2);
    EXPECT_THAT(BoardRows(d), Each(kNoPoint));

    // A buffer half full draws nothing.
    fake->Feed(Bytes(kRamp.begin(), kRamp.begin() + 300));
    Sync(d);
    EXPECT_THAT(BoardRows(d), Each(kNoPoint));

    struct Step {
      const Bytes& fed;
      std::int32_t state;
      const std::uint8_t* queued;
      const Bytes& drawn;
    };
    const Step steps[] = {
        {kRamp, 1, CaptureBufferBAddress, CaptureBufferA},     // A drawn, B queued
        {kFalling, 2, CaptureBufferAAddress, CaptureBufferB},  // B drawn, A queued
        {kRamp, 1, CaptureBufferBAddress, CaptureBufferA},
    };
    bool first = true;
    for (const Step& step : steps) {
      SCOPED_TRACE(step.state);
      fake->Feed(first ? Bytes(step.fed.begin() + 300, step.fed.end()) : step.fed);
      first = false;
      Sync(d);
      EXPECT_EQ(CaptureState.load(), step.state);
      EXPECT_EQ(CaptureHeader.data, step.queued);
      EXPECT_EQ(CaptureHeader.flags & platform::kWaveHeaderInQueue, platform::kWaveHeaderInQueue);
      EXPECT_EQ(step.drawn, step.fed);
      // The board shows this buffer only: it was cleared first.
      EXPECT_EQ(BoardRows(d), RowsOf(step.fed));
    }
    d.Advance(kCaptureAutoCloseMs);
  });
}

TEST(CaptureWindow, StopGivesNothingBackAndAStartRecordsAgain) {
  RunOnMainWindow([](Driver& d) {
    auto fake = InstallFake();
    OpenCaptureWindow(d);
    fake->Feed(kRamp);
    Sync(d);
    ASSERT_EQ(BoardRows(d), RowsOf(kRamp));

    // 停止获取数据: the reset's buffer finds state 0 and only clears the board.
    const auto before = platform::WaveInCountersNow();
    d.OnUi(&StopVoiceCapture);
    Sync(d);
    EXPECT_EQ(CaptureState.load(), 0);
    EXPECT_EQ(platform::WaveInCountersNow().data_notifications - before.data_notifications, 1u);
    EXPECT_EQ(CaptureHeader.flags, platform::kWaveHeaderDone);  // returned, unprepared, not queued
    EXPECT_FALSE(fake->StreamOpen());
    EXPECT_THAT(BoardRows(d), Each(kNoPoint));
    EXPECT_EQ(d.Caption(kCaptureWindow), kStoppedTitle);
    fake->Feed(kFalling);
    Sync(d);
    EXPECT_THAT(BoardRows(d), Each(kNoPoint));

    // 开始获取数据 on the same window records again, into a fresh pair of buffers.
    d.OnUi(&StartVoiceCapture);
    Sync(d);
    EXPECT_EQ(fake->StreamsOpened(), 2);
    EXPECT_EQ(d.Caption(kCaptureWindow), kRecordingTitle);
    EXPECT_EQ(CaptureHeader.data, CaptureBufferAAddress);
    EXPECT_EQ(CaptureBufferA, Bytes(512));
    fake->Feed(kFalling);
    Sync(d);
    EXPECT_EQ(BoardRows(d), RowsOf(kFalling));

    // A start while recording leaves the running capture's header and buffers alone.
    const std::uint8_t* queued = CaptureHeader.data;
    d.OnUi(&StartVoiceCapture);
    Sync(d);
    EXPECT_EQ(fake->StreamsOpened(), 2);
    EXPECT_EQ(CaptureHeader.data, queued);
    EXPECT_EQ(CaptureBufferA, kFalling);
    fake->Feed(kRamp);
    Sync(d);
    EXPECT_EQ(BoardRows(d), RowsOf(kRamp));
    d.Advance(kCaptureAutoCloseMs);
  });
}

// Each opening's thread closes whatever capture window is open 15 s after its own opening and
// then writes the status, even after the step has written its own.
TEST(CaptureWindow, ClosesFifteenSecondsAfterItsOpeningWhicheverWindowIsOpen) {
  RunOnMainWindow([](Driver& d) {
    auto fake = InstallFake();
    OpenCaptureWindow(d);  // t = 0
    d.Advance(kCaptureAutoCloseMs - 1);
    EXPECT_TRUE(d.IsLoaded(FormId::CaptureForm));
    d.Advance(1);
    EXPECT_FALSE(d.IsLoaded(FormId::CaptureForm));
    EXPECT_FALSE(fake->StreamOpen());
    EXPECT_EQ(StatusText(d), kStatusFromStep);

    OpenCaptureWindow(d);  // t = 15 s: a second opening records normally
    fake->Feed(kRamp);
    Sync(d);
    EXPECT_EQ(d.Caption(kCaptureWindow), kRecordingTitle);
    EXPECT_EQ(BoardRows(d), RowsOf(kRamp));
    d.Advance(5000);  // closed early by the user
    d.OnUi([] { RequestWindowClose(DesignerWindowHandle(FormId::CaptureForm)); });
    Sync(d);
    EXPECT_FALSE(d.IsLoaded(FormId::CaptureForm));
    EXPECT_EQ(StatusText(d), kStatusFromStep);

    OpenCaptureWindow(d);  // t = 20 s: the second opening's thread closes it at 30 s
    fake->Feed(kFalling);
    Sync(d);
    EXPECT_EQ(BoardRows(d), RowsOf(kFalling));
    d.Advance(10000 - 1);
    EXPECT_TRUE(d.IsLoaded(FormId::CaptureForm));
    d.Advance(1);
    EXPECT_FALSE(d.IsLoaded(FormId::CaptureForm));
    EXPECT_EQ(StatusText(d), kStatusFromStep);
    EXPECT_EQ(fake->StreamsOpened(), 3);

    d.Advance(5000);  // t = 35 s: the third opening's thread writes late and finds no window
    EXPECT_EQ(StatusText(d), kStatusFromCapture);
    EXPECT_FALSE(d.IsLoaded(FormId::CaptureForm));
  });
}

// The window's own close stops the device, whose close notification titles the window while
// it still exists: the last title it ever shows is the stopped one.
TEST(CaptureWindow, ItsCloseTitlesTheWindowBeforeItGoes) {
  RunOnMainWindow([](Driver& d) {
    auto fake = InstallFake();
    OpenCaptureWindow(d);
    std::unique_ptr<TitleRecorder> titles;  // made and used on the UI thread, as its window is
    d.OnUi([&] {
      QWidget* window = platform::WidgetFromHandle(DesignerWindowHandle(FormId::CaptureForm));
      ASSERT_NE(window, nullptr);
      titles = std::make_unique<TitleRecorder>();
      window->installEventFilter(titles.get());
    });
    d.Advance(kCaptureAutoCloseMs);
    Sync(d);
    EXPECT_FALSE(d.IsLoaded(FormId::CaptureForm));
    d.OnUi([&] {
      ASSERT_NE(titles, nullptr);
      EXPECT_THAT(titles->seen, ::testing::ElementsAre(QString(kStoppedTitle)));
      titles.reset();
    });
  });
}

TEST(CaptureWindow, WithoutADeviceShowsThePlainBoxAndClosesFifteenSecondsAfterIt) {
  RunOnMainWindow([](Driver& d) {
    auto fake = InstallFake(0);
    OpenCaptureWindow(d);
    const auto box = d.PlainMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, "没有可用的通道！");
    EXPECT_EQ(box->title, "信息");
    d.Advance(30000);  // the box is still open: the closing thread has not started
    EXPECT_TRUE(d.IsLoaded(FormId::CaptureForm));
    d.AnswerPlainMessageBox();
    Sync(d);
    EXPECT_EQ(d.Caption(kCaptureWindow), kDesignTitle);
    EXPECT_THAT(BoardRows(d), Each(kNoPoint));
    EXPECT_EQ(fake->StreamsOpened(), 0);
    d.Advance(kCaptureAutoCloseMs - 1);
    EXPECT_TRUE(d.IsLoaded(FormId::CaptureForm));
    d.Advance(1);
    EXPECT_FALSE(d.IsLoaded(FormId::CaptureForm));
    EXPECT_EQ(StatusText(d), kStatusFromStep);
  });
}

TEST(CaptureWindow, AFailedOpenKeepsTheDesignTitleAndStillCloses) {
  RunOnMainWindow([](Driver& d) {
    auto fake = InstallFake();
    fake->SetOpenFails(true);
    OpenCaptureWindow(d);
    Sync(d);
    EXPECT_FALSE(d.PlainMessageBox().has_value());
    EXPECT_EQ(d.Caption(kCaptureWindow), kDesignTitle);
    EXPECT_THAT(BoardRows(d), Each(kNoPoint));
    d.Advance(kCaptureAutoCloseMs);
    EXPECT_FALSE(d.IsLoaded(FormId::CaptureForm));
    EXPECT_EQ(StatusText(d), kStatusFromStep);
  });
}

}  // namespace
