#include "platform/canberra_library.h"

#include <mutex>

#include "platform/shared_library.h"

namespace platform {

const CanberraLibrary* LoadCanberraLibrary() {
  static CanberraLibrary library;
  static bool usable = false;
  static std::once_flag once;
  std::call_once(once, [] {
    usable = OpenLibraryFunctions(
        "libcanberra.so.0", {Bind("ca_context_create", library.context_create),
                             Bind("ca_context_change_props", library.context_change_props),
                             Bind("ca_context_play", library.context_play)});
  });
  return usable ? &library : nullptr;
}

}  // namespace platform
