/*
 * Binds the X protocol library's functions, by their exported names, into one table of XcbLibrary
 * pointers; OpenOnce builds it on the first call and each later caller, X11DisplayCheck among
 * them, gets the same table.
 */
#include "platform/xcb_library.h"

#include "platform/shared_library.h"

namespace platform {

const XcbLibrary* LoadXcbLibrary() {
  return OpenOnce<XcbLibrary>([](XcbLibrary& library) {
    // Each Bind pairs an exported symbol with the XcbLibrary field it fills, so a field added to
    // the struct needs its Bind here too.
    return OpenLibraryFunctions(
        "libxcb.so.1",
        {Bind("xcb_connect", library.connect),
         Bind("xcb_connection_has_error", library.connection_has_error),
         Bind("xcb_disconnect", library.disconnect), Bind("xcb_flush", library.flush),
         Bind("xcb_intern_atom", library.intern_atom),
         Bind("xcb_intern_atom_reply", library.intern_atom_reply),
         Bind("xcb_get_selection_owner", library.get_selection_owner),
         Bind("xcb_get_selection_owner_reply", library.get_selection_owner_reply),
         Bind("xcb_get_geometry", library.get_geometry),
         Bind("xcb_get_geometry_reply", library.get_geometry_reply),
         Bind("xcb_translate_coordinates", library.translate_coordinates),
         Bind("xcb_translate_coordinates_reply", library.translate_coordinates_reply)});
  });
}

}  // namespace platform
