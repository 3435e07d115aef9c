#pragma once
// The PulseAudio client library, opened when the first device count or capture needs it
// (shared_library.h says why). Its headers give the types; calls go through the pointers.
#include <pulse/pulseaudio.h>

namespace platform {

#define TAMBLIX_PULSE_FUNCTIONS(X)                                                          \
  X(context_connect) X(context_disconnect) X(context_get_source_info_list)                  \
  X(context_get_state) X(context_new) X(context_rttime_new) X(context_set_state_callback)   \
  X(context_unref) X(operation_cancel) X(operation_unref) X(rtclock_now)                    \
  X(sample_spec_valid) X(stream_connect_record) X(stream_cork) X(stream_disconnect)         \
  X(stream_drop) X(stream_flush) X(stream_get_state) X(stream_new) X(stream_peek)           \
  X(stream_readable_size) X(stream_set_read_callback) X(stream_set_state_callback)          \
  X(stream_unref) X(threaded_mainloop_free) X(threaded_mainloop_get_api)                    \
  X(threaded_mainloop_lock) X(threaded_mainloop_new) X(threaded_mainloop_signal)            \
  X(threaded_mainloop_start) X(threaded_mainloop_stop) X(threaded_mainloop_unlock)          \
  X(threaded_mainloop_wait)

// Each member is the library's pa_<name>.
struct PulseLibrary {
#define TAMBLIX_PULSE_MEMBER(name) decltype(&::pa_##name) name = nullptr;
  TAMBLIX_PULSE_FUNCTIONS(TAMBLIX_PULSE_MEMBER)
#undef TAMBLIX_PULSE_MEMBER
};

// Opens the library on the first call, from any thread; null when it is missing or
// incomplete, which callers treat as no audio server.
const PulseLibrary* LoadPulseLibrary();

}  // namespace platform
