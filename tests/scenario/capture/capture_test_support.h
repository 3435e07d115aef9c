#pragma once
// Helpers of the capture-window scenarios: the main window's 干声声波解析 step opens the window.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "capture/capture_state.h"
#include "capture/capture_window.h"
#include "core/program_objects.h"
#include "platform/wave_in.h"
#include "platform/wave_in_device.h"
#include "testing/runtime_testing.h"
#include "support/scenario.h"

namespace capture_test {

using scenario::Driver;

constexpr char kDesignTitle[] = "实时音频采集";
constexpr char kRecordingTitle[] = "正在解析波形数据中，请稍候！";
constexpr char kStoppedTitle[] = "停止获取数据！";
constexpr char kStatusFromCapture[] = "当前状态：已导入干声波形    解析状态：解析完毕";
constexpr char kStatusFromStep[] = "当前状态：干声录制完毕    解析状态：波形解析完毕";
constexpr int kNoPoint = -1;
constexpr int kSeveralPoints = -2;

// Starts on the main window (the decoder message dismissed).
inline void RunOnMainWindow(const std::function<void(Driver&)>& body) {
  scenario::Options options;
  options.start = scenario::Start::MainWindow;
  scenario::RunScenario(options, [&](Driver& d) {
    if (d.MessageBox()) d.AnswerMessageBox();
    body(d);
  });
}

// The device's notifications delivered and what they posted to the UI thread done.
inline void Sync(Driver& d) {
  ASSERT_TRUE(platform::WaitForWaveInCallbacks());
  d.Settle();
}

inline void OpenCaptureWindow(Driver& d) {
  d.Click(StepButtons[11].GetId());
  Sync(d);
}

inline Text StatusText(Driver& d) { return d.Control(MainLabels[3].GetId()).text; }

inline QImage BoardImage(Driver& d) {
  QImage image;
  d.OnUi([&] {
    if (QWidget* board = runtime_testing::UnitWidgetOf(kCaptureBoard))
      image = board->grab().toImage();
  });
  return image;
}

// Per column of the board: the row of its one green point, kNoPoint or kSeveralPoints.
// Anything neither black nor green is reported as several points.
inline std::vector<int> BoardRows(const QImage& image) {
  std::vector<int> rows(image.width(), kNoPoint);
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      const QRgb pixel = image.pixel(x, y);
      if (pixel == qRgb(0, 0, 0)) continue;
      rows[x] = pixel == qRgb(0, 255, 0) && rows[x] == kNoPoint ? y : kSeveralPoints;
    }
  }
  return rows;
}
inline std::vector<int> BoardRows(Driver& d) { return BoardRows(BoardImage(d)); }

// A buffer whose sample x (1-based) has the high byte high(x); the low bytes are noise the
// plot must not read.
template <typename High>
Bytes BufferOf(High high) {
  Bytes buffer(512);
  for (int x = 1; x <= 256; ++x) {
    buffer[2 * x - 2] = static_cast<std::uint8_t>(0xA5 ^ x);
    buffer[2 * x - 1] = static_cast<std::uint8_t>(high(x));
  }
  return buffer;
}

// The rows a buffer must show: column 0 is never drawn, x = 256 falls off the board.
inline std::vector<int> RowsOf(const Bytes& buffer, int width = 256) {
  std::vector<int> rows(width, kNoPoint);
  for (int x = 1; x < width; ++x) rows[x] = CapturePlotY(buffer[2 * x - 1]);
  return rows;
}

}  // namespace capture_test
