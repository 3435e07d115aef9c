#include "capture/capture_state.h"
#include "capture/capture_window.h"
#include "runtime/unit_services.h"

namespace {
constexpr std::uint32_t kPlotColor = 0x00FF00;  // COLORREF green
constexpr std::int32_t kPlotPoints = 256;
}  // namespace

int CapturePlotY(std::uint8_t high_byte) {
  return high_byte < 128 ? (high_byte + 255) / 4 : high_byte / 4;
}

void PlotCaptureBuffer(const std::uint8_t* buffer) {
  for (PlotX = 1; PlotX <= kPlotPoints; ++PlotX) {
    // The byte at 1-based position 2x: the high byte of sample x.
    PlotByteIndex = 2 * PlotX;
    SetBoardPixel(kCaptureBoard, PlotX, CapturePlotY(buffer[PlotByteIndex - 1]), kPlotColor);
  }
}
