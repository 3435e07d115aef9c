#pragma once
// The PulseAudio client library, opened when the first device count or capture needs it
// (shared_library.h says why). Its headers give the types; calls go through the pointers.
#include <pulse/pulseaudio.h>

namespace platform {

// Each member is the library's pa_<name>.
struct PulseLibrary {
  decltype(&::pa_context_connect) context_connect = nullptr;
  decltype(&::pa_context_disconnect) context_disconnect = nullptr;
  decltype(&::pa_context_get_source_info_list) context_get_source_info_list = nullptr;
  decltype(&::pa_context_get_state) context_get_state = nullptr;
  decltype(&::pa_context_new) context_new = nullptr;
  decltype(&::pa_context_rttime_new) context_rttime_new = nullptr;
  decltype(&::pa_context_set_state_callback) context_set_state_callback = nullptr;
  decltype(&::pa_context_unref) context_unref = nullptr;
  decltype(&::pa_operation_cancel) operation_cancel = nullptr;
  decltype(&::pa_operation_unref) operation_unref = nullptr;
  decltype(&::pa_rtclock_now) rtclock_now = nullptr;
  decltype(&::pa_sample_spec_valid) sample_spec_valid = nullptr;
  decltype(&::pa_stream_connect_record) stream_connect_record = nullptr;
  decltype(&::pa_stream_cork) stream_cork = nullptr;
  decltype(&::pa_stream_disconnect) stream_disconnect = nullptr;
  decltype(&::pa_stream_drop) stream_drop = nullptr;
  decltype(&::pa_stream_flush) stream_flush = nullptr;
  decltype(&::pa_stream_get_state) stream_get_state = nullptr;
  decltype(&::pa_stream_new) stream_new = nullptr;
  decltype(&::pa_stream_peek) stream_peek = nullptr;
  decltype(&::pa_stream_readable_size) stream_readable_size = nullptr;
  decltype(&::pa_stream_set_read_callback) stream_set_read_callback = nullptr;
  decltype(&::pa_stream_set_state_callback) stream_set_state_callback = nullptr;
  decltype(&::pa_stream_unref) stream_unref = nullptr;
  decltype(&::pa_threaded_mainloop_free) threaded_mainloop_free = nullptr;
  decltype(&::pa_threaded_mainloop_get_api) threaded_mainloop_get_api = nullptr;
  decltype(&::pa_threaded_mainloop_lock) threaded_mainloop_lock = nullptr;
  decltype(&::pa_threaded_mainloop_new) threaded_mainloop_new = nullptr;
  decltype(&::pa_threaded_mainloop_signal) threaded_mainloop_signal = nullptr;
  decltype(&::pa_threaded_mainloop_start) threaded_mainloop_start = nullptr;
  decltype(&::pa_threaded_mainloop_stop) threaded_mainloop_stop = nullptr;
  decltype(&::pa_threaded_mainloop_unlock) threaded_mainloop_unlock = nullptr;
  decltype(&::pa_threaded_mainloop_wait) threaded_mainloop_wait = nullptr;
};

// Opens the library on the first call, from any thread; null when it is missing or
// incomplete, which callers treat as no audio server.
const PulseLibrary* LoadPulseLibrary();

}  // namespace platform
