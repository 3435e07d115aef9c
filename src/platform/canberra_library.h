#pragma once
// libcanberra, opened when the first message beep is played (shared_library.h says why). Its
// header gives the types; calls go through the pointers.
#include <canberra.h>

namespace platform {

struct CanberraLibrary {
  decltype(&::ca_context_create) context_create = nullptr;
  decltype(&::ca_context_change_props) context_change_props = nullptr;
  decltype(&::ca_context_play) context_play = nullptr;
};

// Opens the library on the first call, from any thread; null when it is missing or
// incomplete, which callers treat as no sound.
const CanberraLibrary* LoadCanberraLibrary();

}  // namespace platform
