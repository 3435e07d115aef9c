#pragma once
// The capture window: while it is open it records the default input into two alternating
// 512-byte buffers and draws each full one as 256 green points; it closes itself after 15 s.
#include <cstdint>

#include "platform/wave_in.h"
#include "runtime/designer_runtime.h"

constexpr UnitRef kCaptureWindow{FormId::CaptureForm};
constexpr UnitRef kCaptureBoard{FormId::CaptureForm, "画板1"};

constexpr int kCaptureAutoCloseMs = 15000;

// Window events and buttons (UI thread).
void OnCaptureFormCreated();
void OnCaptureFormDestroyed();
void StartVoiceCapture();
void StopVoiceCapture();
// The device's notifications (its callback thread); only the message is looked at.
void OnWaveInMessage(platform::WaveInHandle device, std::uint32_t message, std::uintptr_t instance,
                     std::uintptr_t param1, std::uintptr_t param2);
// Worker: closes the window 15 s after it opened.
void CaptureAutoCloseThread();

// The board row of a sample's high byte: silence (0 or 255) on 63, positive samples below it
// (63..95), negative ones above it (32..63).
int CapturePlotY(std::uint8_t high_byte);
// Draws the 256 points of a buffer on the board (x = 1..256; the last column is clipped).
void PlotCaptureBuffer(const std::uint8_t* buffer);
