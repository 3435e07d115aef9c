#pragma once
// The program-wide capture state, shared by every opening of the capture window: the UI thread
// starts and stops the recording, the wave-in callback thread hands buffers back and draws.
#include <atomic>
#include <cstdint>

#include "platform/basic_types.h"
#include "platform/wave_in.h"

// 0 stopped; 2 while the header points at buffer A (A is with the device); 1 at buffer B.
extern std::atomic<std::int32_t> CaptureState;
extern platform::WaveInHandle CaptureDevice;
extern platform::WaveFormatRecord CaptureFormat;
// One header for both buffers; only its data address is switched between them.
extern platform::WaveHeaderRecord CaptureHeader;
extern std::int32_t CaptureBufferSize;
extern Bytes CaptureBufferA;
extern Bytes CaptureBufferB;
extern std::uint8_t* CaptureBufferAAddress;
extern std::uint8_t* CaptureBufferBAddress;
// The plot's column and the byte it reads (callback thread only).
extern std::int32_t PlotX;
extern std::int32_t PlotByteIndex;
