/*
 * Opens libcanberra.so.0 once and binds the three context functions the beep player calls through.
 */
#include "platform/canberra_library.h"

#include "platform/shared_library.h"

namespace platform {

const CanberraLibrary* LoadCanberraLibrary() {
  return OpenOnce<CanberraLibrary>([](CanberraLibrary& library) {
    // All three names are bound together; per the header, one missing makes the result null.
    return OpenLibraryFunctions(
        "libcanberra.so.0", {Bind("ca_context_create", library.context_create),
                             Bind("ca_context_change_props", library.context_change_props),
                             Bind("ca_context_play", library.context_play)});
  });
}

}  // namespace platform
