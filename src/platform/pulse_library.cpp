#include "platform/pulse_library.h"

#include "platform/shared_library.h"

namespace platform {

const PulseLibrary* LoadPulseLibrary() {
  return OpenOnce<PulseLibrary>([](PulseLibrary& library) {
#define TAMBLIX_PULSE_BIND(name) Bind("pa_" #name, library.name),
    return OpenLibraryFunctions("libpulse.so.0", {TAMBLIX_PULSE_FUNCTIONS(TAMBLIX_PULSE_BIND)});
#undef TAMBLIX_PULSE_BIND
  });
}

}  // namespace platform
