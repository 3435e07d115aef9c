#include "capture/capture_state.h"
#include "capture/capture_window.h"
#include "runtime/unit_services.h"

using namespace platform;

void StartVoiceCapture() {
  if (WaveInGetNumDevs() < 1) {
    ShowPlainMessageBox("没有可用的通道！", 0, "信息");
    return;
  }
  // The header and both buffers belong to a capture that is still running until its stop.
  if (CaptureState != 0) return;
  CaptureBufferSize = 512;
  CaptureFormat = {kWaveFormatPcm, 1, 16000, 32000, 2, 16, 0};
  WaveInOpen(&CaptureDevice, kWaveMapper, &CaptureFormat, &OnWaveInMessage, 0, kCallbackFunction);
  CaptureBufferA = ZeroBytes(static_cast<std::size_t>(CaptureBufferSize));
  CaptureBufferB = ZeroBytes(static_cast<std::size_t>(CaptureBufferSize));
  CaptureBufferAAddress = CaptureBufferA.data();
  CaptureBufferBAddress = CaptureBufferB.data();
  CaptureHeader.data = CaptureBufferAAddress;
  CaptureHeader.buffer_length = static_cast<std::uint32_t>(CaptureBufferSize);
  CaptureHeader.flags = 0;
  CaptureHeader.loops = 1;
  WaveInPrepareHeader(CaptureDevice, &CaptureHeader, sizeof CaptureHeader);
  WaveInAddBuffer(CaptureDevice, &CaptureHeader, sizeof CaptureHeader);
  CaptureState = 2;
  WaveInStart(CaptureDevice);
}

void OnWaveInMessage(WaveInHandle, std::uint32_t message, std::uintptr_t, std::uintptr_t,
                     std::uintptr_t) {
  ClearDrawingBoard(kCaptureBoard);
  switch (message) {
    case kWaveInDataMessage: {
      // The state moves on only if no stop came in between: a stopped capture's buffer is
      // never given back to the device.
      std::int32_t state = 1;
      if (CaptureState.compare_exchange_strong(state, 2)) {
        CaptureHeader.data = CaptureBufferAAddress;
        WaveInAddBuffer(CaptureDevice, &CaptureHeader, sizeof CaptureHeader);
        PlotCaptureBuffer(CaptureBufferBAddress);
      } else if (state == 2 && CaptureState.compare_exchange_strong(state, 1)) {
        CaptureHeader.data = CaptureBufferBAddress;
        WaveInAddBuffer(CaptureDevice, &CaptureHeader, sizeof CaptureHeader);
        PlotCaptureBuffer(CaptureBufferAAddress);
      }
      break;
    }
    case kWaveInOpenMessage:
      PostTextProperty(kCaptureWindow, Property::Caption, "正在解析波形数据中，请稍候！");
      break;
    case kWaveInCloseMessage:
      PostTextProperty(kCaptureWindow, Property::Caption, "停止获取数据！");
      break;
    default:
      break;
  }
}

void StopVoiceCapture() {
  // First, so that the buffer the reset returns is not given back.
  CaptureState = 0;
  WaveInReset(CaptureDevice);
  WaveInUnprepareHeader(CaptureDevice, &CaptureHeader, sizeof CaptureHeader);
  WaveInClose(CaptureDevice);
}
