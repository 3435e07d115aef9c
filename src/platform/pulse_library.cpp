/*
 * Loads the PulseAudio client library at run time and fills a PulseLibrary with pointers to the
 * pa_ functions it uses. OpenOnce runs the binding lambda at most once per process, from whichever
 * thread asks first, and caches the result. OpenLibraryFunctions opens libpulse.so.0 and binds
 * each name to its member through Bind. If the library or any one function is missing, every
 * pointer stays null and LoadPulseLibrary returns null on this and every later call.
 */
#include "platform/pulse_library.h"

#include "platform/shared_library.h"

namespace platform {

const PulseLibrary* LoadPulseLibrary() {
  // The lambda fills the one static PulseLibrary that OpenOnce owns; its return value decides
  // whether that object or null is handed out.
  return OpenOnce<PulseLibrary>([](PulseLibrary& library) {
    // Each Bind pairs an exported name with a member whose type, taken from the library's header
    // declaration, fixes the pointer type stored.
    return OpenLibraryFunctions(
        "libpulse.so.0",
        {Bind("pa_context_connect", library.context_connect),
         Bind("pa_context_disconnect", library.context_disconnect),
         Bind("pa_context_get_source_info_list", library.context_get_source_info_list),
         Bind("pa_context_get_state", library.context_get_state),
         Bind("pa_context_new", library.context_new),
         Bind("pa_context_rttime_new", library.context_rttime_new),
         Bind("pa_context_set_state_callback", library.context_set_state_callback),
         Bind("pa_context_unref", library.context_unref),
         Bind("pa_operation_cancel", library.operation_cancel),
         Bind("pa_operation_unref", library.operation_unref),
         Bind("pa_rtclock_now", library.rtclock_now),
         Bind("pa_sample_spec_valid", library.sample_spec_valid),
         Bind("pa_stream_connect_record", library.stream_connect_record),
         Bind("pa_stream_cork", library.stream_cork),
         Bind("pa_stream_disconnect", library.stream_disconnect),
         Bind("pa_stream_drop", library.stream_drop),
         Bind("pa_stream_flush", library.stream_flush),
         Bind("pa_stream_get_state", library.stream_get_state),
         Bind("pa_stream_new", library.stream_new),
         Bind("pa_stream_peek", library.stream_peek),
         Bind("pa_stream_readable_size", library.stream_readable_size),
         Bind("pa_stream_set_read_callback", library.stream_set_read_callback),
         Bind("pa_stream_set_state_callback", library.stream_set_state_callback),
         Bind("pa_stream_unref", library.stream_unref),
         Bind("pa_threaded_mainloop_free", library.threaded_mainloop_free),
         Bind("pa_threaded_mainloop_get_api", library.threaded_mainloop_get_api),
         Bind("pa_threaded_mainloop_lock", library.threaded_mainloop_lock),
         Bind("pa_threaded_mainloop_new", library.threaded_mainloop_new),
         Bind("pa_threaded_mainloop_signal", library.threaded_mainloop_signal),
         Bind("pa_threaded_mainloop_start", library.threaded_mainloop_start),
         Bind("pa_threaded_mainloop_stop", library.threaded_mainloop_stop),
         Bind("pa_threaded_mainloop_unlock", library.threaded_mainloop_unlock),
         Bind("pa_threaded_mainloop_wait", library.threaded_mainloop_wait)});
  });
}

}  // namespace platform
