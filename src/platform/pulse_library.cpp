#include "platform/pulse_library.h"

#include <mutex>

#include "platform/shared_library.h"

namespace platform {

const PulseLibrary* LoadPulseLibrary() {
  static PulseLibrary library;
  static bool usable = false;
  static std::once_flag once;
  std::call_once(once, [] {
#define TAMBLIX_PULSE_BIND(name) Bind("pa_" #name, library.name),
    usable = OpenLibraryFunctions("libpulse.so.0", {TAMBLIX_PULSE_FUNCTIONS(TAMBLIX_PULSE_BIND)});
#undef TAMBLIX_PULSE_BIND
  });
  return usable ? &library : nullptr;
}

}  // namespace platform
