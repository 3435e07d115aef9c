#pragma once
// Records the message beeps the program requests. Test-only.
#include <vector>

namespace platform {
// From now on every beep requested is recorded.
void RecordBeeps();
// Every type requested since RecordBeeps, in order.
std::vector<unsigned> RequestedBeeps();
}  // namespace platform
