#pragma once
// Typed system beeps: the desktop sound theme's dialog-information / dialog-error /
// dialog-warning events through libcanberra. Where no sound can be played nothing happens.
#include <vector>

namespace platform {
// type: 0x40 information, 0x10 error, 0x30 warning (others: information).
void PlayMessageBeep(unsigned type);
// Tests: every type requested so far, in order.
std::vector<unsigned> RequestedBeeps();
}  // namespace platform
