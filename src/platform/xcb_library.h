#pragma once
// The X protocol library, opened when the program first asks the X server something itself
// (shared_library.h says why it is not linked). Its header gives the types; calls go through
// the pointers.
#include <xcb/xcb.h>

namespace platform {

struct XcbLibrary {
  decltype(&::xcb_connect) connect = nullptr;
  decltype(&::xcb_connection_has_error) connection_has_error = nullptr;
  decltype(&::xcb_disconnect) disconnect = nullptr;
  decltype(&::xcb_flush) flush = nullptr;
  decltype(&::xcb_intern_atom) intern_atom = nullptr;
  decltype(&::xcb_intern_atom_reply) intern_atom_reply = nullptr;
  decltype(&::xcb_get_selection_owner) get_selection_owner = nullptr;
  decltype(&::xcb_get_selection_owner_reply) get_selection_owner_reply = nullptr;
  decltype(&::xcb_get_geometry) get_geometry = nullptr;
  decltype(&::xcb_get_geometry_reply) get_geometry_reply = nullptr;
  decltype(&::xcb_translate_coordinates) translate_coordinates = nullptr;
  decltype(&::xcb_translate_coordinates_reply) translate_coordinates_reply = nullptr;
};

// Opens the library on the first call, from any thread; null when it is missing or incomplete.
const XcbLibrary* LoadXcbLibrary();

}  // namespace platform
