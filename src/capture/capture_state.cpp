/*
 * Defines the capture state shared by the UI thread and the wave-in callback thread. It is reset
 * at start-up and its buffers are freed at clean-up. CaptureState is its only atomic member.
 */
#include "capture/capture_state.h"

#include "capture/capture_routines.h"
#include "capture/capture_window.h"

std::atomic<std::int32_t> CaptureState{0};
platform::WaveInHandle CaptureDevice = 0;
platform::WaveFormatRecord CaptureFormat;
platform::WaveHeaderRecord CaptureHeader;
std::int32_t CaptureBufferSize = 0;
Bytes CaptureBufferA;
Bytes CaptureBufferB;
std::uint8_t* CaptureBufferAAddress = nullptr;
std::uint8_t* CaptureBufferBAddress = nullptr;
std::int32_t PlotX = 0;
std::int32_t PlotByteIndex = 0;

// Called from CreateProgramObjects before any capture can start, so CaptureState begins at 0
// (stopped).
void CreateCaptureState() {
  CaptureState = 0;
  CaptureDevice = 0;
  CaptureFormat = {};
  CaptureHeader = {};
  CaptureBufferSize = 0;
  CaptureBufferA.clear();
  CaptureBufferB.clear();
  CaptureBufferAAddress = nullptr;
  CaptureBufferBAddress = nullptr;
  PlotX = 0;
  PlotByteIndex = 0;
}

void ReleaseCaptureState() {
  // A device still holding a buffer would go on writing into it.
  if (CaptureState != 0) StopVoiceCapture();
  // The header and both address copies point into the buffers, so they are nulled before the
  // buffers are emptied.
  CaptureHeader.data = nullptr;
  CaptureBufferAAddress = nullptr;
  CaptureBufferBAddress = nullptr;
  Bytes().swap(CaptureBufferA);
  Bytes().swap(CaptureBufferB);
}
