#pragma once
// Typed system beeps: the desktop sound theme's dialog-information / dialog-error /
// dialog-warning events through libcanberra. Where no sound can be played nothing happens.
namespace platform {
// type: 0x40 information, 0x10 error, 0x30 warning (others: information).
void PlayMessageBeep(unsigned type);
// Test harnesses: told of every beep requested, on the requesting thread (nullptr: no one).
void SetBeepObserver(void (*observer)(unsigned type));
}  // namespace platform
