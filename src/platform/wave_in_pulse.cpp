/*
 * Records through PulseAudio, giving each device count and each opened stream a connection of its
 * own: a context on a private threaded main loop, so no two streams share a loop or a lock.
 * Connect loads the library, starts the loop and waits, bounded, for the context to be ready. A
 * PulseRecordStream then owns that connection, connects a corked record stream and hands read
 * fragments to the sink from the loop's thread. Every wait goes through WaitLocked, which arms a
 * timer on the same loop so that a silent server still ends the wait. Teardown clears callbacks
 * under the lock before releasing the stream, then the connection.
 */
#include "platform/wave_in_pulse.h"

#include <atomic>
#include <functional>
#include <utility>

#include "platform/pulse_library.h"

namespace platform {
namespace {

// Bounds on the waits in WaitLocked, in microseconds: two seconds each for the context to connect
// and for a stream or source-list request.
constexpr pa_usec_t kConnectTimeoutUs = 2'000'000;
constexpr pa_usec_t kRequestTimeoutUs = 2'000'000;
// Bytes per read: 16 ms of audio (512 bytes at 16 kHz, mono, 16 bit).
constexpr std::uint32_t kFragmentMs = 16;

// The library's functions. Reached only through a connection, and a connection exists only once
// the library has been opened.
const PulseLibrary& Pa() { return *LoadPulseLibrary(); }

// Wakes a thread blocked in threaded_mainloop_wait; the 0 means the loop does not wait for the
// woken thread to accept.
void SignalLoop(pa_threaded_mainloop* loop) { Pa().threaded_mainloop_signal(loop, 0); }

// A context on a threaded main loop of its own.
class PulseConnection {
 public:
  // Gives nullptr both when the library cannot be loaded and when the context does not become
  // ready in time, so callers see a single failure: no server.
  static std::unique_ptr<PulseConnection> Connect(const std::string& server) {
    if (LoadPulseLibrary() == nullptr) return nullptr;  // as when no server answers
    std::unique_ptr<PulseConnection> connection(new PulseConnection());
    if (!connection->Open(server)) return nullptr;
    return connection;
  }

  // The state callback is cleared and the context disconnected under the lock, so the loop thread
  // cannot run the callback during teardown. The loop is stopped, ending its thread, before the
  // context is unreffed and the loop freed. If context_new failed, only the loop is stopped and
  // freed.
  ~PulseConnection() {
    if (loop_ == nullptr) return;
    if (context_ != nullptr) {
      Pa().threaded_mainloop_lock(loop_);
      Pa().context_set_state_callback(context_, nullptr, nullptr);
      Pa().context_disconnect(context_);
      Pa().threaded_mainloop_unlock(loop_);
    }
    Pa().threaded_mainloop_stop(loop_);
    if (context_ != nullptr) Pa().context_unref(context_);
    Pa().threaded_mainloop_free(loop_);
  }

  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  pa_threaded_mainloop* loop() const { return loop_; }
  pa_context* context() const { return context_; }

  // With the loop locked, from any thread but the loop's: waits until `done` or the timeout.
  bool WaitLocked(const std::function<bool()>& done, pa_usec_t timeout_us) {
    // Atomics: libpulse's own locking is invisible to thread checkers.
    struct Deadline {
      pa_threaded_mainloop* loop;
      std::atomic<bool> passed{false};
    } deadline{loop_};
    // The timer fires on the loop thread and only sets the flag and signals. `deadline` lives on
    // this frame, so the timer is freed below before returning; the loop is locked again by then,
    // so the timer cannot fire after the free.
    pa_time_event* timer = Pa().context_rttime_new(
        context_, Pa().rtclock_now() + timeout_us,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data) {
          auto* d = static_cast<Deadline*>(data);
          d->passed = true;
          SignalLoop(d->loop);
        },
        &deadline);
    // Without a timer there is no bound, so the condition is checked once instead of waited for.
    if (timer == nullptr) return done();
    while (!done() && !deadline.passed) Pa().threaded_mainloop_wait(loop_);
    Pa().threaded_mainloop_get_api(loop_)->time_free(timer);
    // Re-checked rather than trusting the loop's exit, so a condition met just as the deadline
    // passed still counts as done.
    return done();
  }

 private:
  PulseConnection() = default;

  // On failure, whatever was created stays in loop_ and context_ for the destructor to release.
  // Only a failed start frees both here and clears the pointers, so the destructor then does
  // nothing.
  bool Open(const std::string& server) {
    loop_ = Pa().threaded_mainloop_new();
    if (loop_ == nullptr) return false;
    context_ = Pa().context_new(Pa().threaded_mainloop_get_api(loop_), "Tamblix");
    if (context_ == nullptr) return false;
    // Every context state change wakes the waiter in WaitLocked; the loop is passed as user data
    // because the callback has no other way to reach it.
    Pa().context_set_state_callback(
        context_,
        [](pa_context*, void* loop) { SignalLoop(static_cast<pa_threaded_mainloop*>(loop)); },
        loop_);
    if (Pa().threaded_mainloop_start(loop_) < 0) {
      Pa().context_unref(context_);
      context_ = nullptr;
      Pa().threaded_mainloop_free(loop_);
      loop_ = nullptr;
      return false;
    }
    Pa().threaded_mainloop_lock(loop_);
    bool ready = false;
    // An empty server string becomes nullptr, which leaves the choice to the client library;
    // PA_CONTEXT_NOAUTOSPAWN keeps it from starting a server.
    if (Pa().context_connect(context_, server.empty() ? nullptr : server.c_str(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
      WaitLocked(
          [&] {
            const pa_context_state_t state = Pa().context_get_state(context_);
            // Stops on ready and on any failed or terminated state, so a refused connection ends
            // at once instead of at the timeout.
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
          },
          kConnectTimeoutUs);
      ready = Pa().context_get_state(context_) == PA_CONTEXT_READY;
    }
    Pa().threaded_mainloop_unlock(loop_);
    return ready;
  }

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
};

// Owns its connection but only refers to the sink, which must outlive the stream.
class PulseRecordStream final : public WaveInStream {
 public:
  PulseRecordStream(std::unique_ptr<PulseConnection> connection, WaveInSink& sink)
      : connection_(std::move(connection)), sink_(sink) {}

  // Both callbacks are detached under the loop lock before the unref, so OnState and OnReadable
  // cannot run against a stream being destroyed. Disconnect is asked only of a stream still in a
  // good state.
  ~PulseRecordStream() override {
    if (stream_ != nullptr) {
      Pa().threaded_mainloop_lock(connection_->loop());
      Pa().stream_set_state_callback(stream_, nullptr, nullptr);
      Pa().stream_set_read_callback(stream_, nullptr, nullptr);
      if (PA_STREAM_IS_GOOD(Pa().stream_get_state(stream_))) Pa().stream_disconnect(stream_);
      Pa().stream_unref(stream_);
      Pa().threaded_mainloop_unlock(connection_->loop());
    }
    connection_.reset();  // stops the loop's thread: no callback runs after this
  }

  bool Connect(const WaveFormatRecord& format) {
    pa_sample_spec spec{};
    // 8 bits gives unsigned bytes and any other width is taken as signed 16-bit little-endian;
    // sample_spec_valid then rejects a bad rate or channel count.
    spec.format = format.bits_per_sample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    spec.rate = format.samples_per_second;
    spec.channels = static_cast<std::uint8_t>(format.channels);
    if (!Pa().sample_spec_valid(&spec)) return false;

    pa_buffer_attr attributes{};
    // -1 lets the server choose each of these; only fragsize, the amount delivered per read, is
    // set.
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.tlength = attributes.prebuf = attributes.minreq = static_cast<std::uint32_t>(-1);
    // 16 kHz mono 16-bit: 32000 * 16 / 1000 = 512 bytes, already a multiple of block_align 2. 44.1
    // kHz stereo 16-bit: 176400 * 16 / 1000 = 2822, rounded down to 2820 for block_align 4.
    const std::uint32_t fragment = format.average_bytes_per_second * kFragmentMs / 1000;
    attributes.fragsize = fragment - fragment % format.block_align;

    pa_threaded_mainloop* loop = connection_->loop();
    Pa().threaded_mainloop_lock(loop);
    stream_ = Pa().stream_new(connection_->context(), "Capture", &spec, nullptr);
    bool ready = false;
    if (stream_ != nullptr) {
      Pa().stream_set_state_callback(stream_, &PulseRecordStream::OnState, this);
      Pa().stream_set_read_callback(stream_, &PulseRecordStream::OnReadable, this);
      const auto flags =
          static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
      if (Pa().stream_connect_record(stream_, nullptr, &attributes, flags) >= 0) {
        connection_->WaitLocked(
            [&] {
              const pa_stream_state_t state = Pa().stream_get_state(stream_);
              return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
            },
            kRequestTimeoutUs);
        ready = Pa().stream_get_state(stream_) == PA_STREAM_READY;
      }
    }
    // Set while still locked. OnState reports a broken stream only once ready_ is true, so
    // failures during connect reach the caller as the return value, not the sink.
    ready_ = ready;
    Pa().threaded_mainloop_unlock(loop);
    return ready;
  }

  void Start() override { Cork(false); }
  void Stop() override { Cork(true); }

 private:
  // Fire and forget: nothing waits on the server here.
  void Cork(bool cork) {
    // A stream that is not ready is left alone, so Start and Stop on a broken stream do nothing.
    Pa().threaded_mainloop_lock(connection_->loop());
    if (Pa().stream_get_state(stream_) == PA_STREAM_READY) {
      if (pa_operation* op = Pa().stream_cork(stream_, cork ? 1 : 0, nullptr, nullptr)) {
        Pa().operation_unref(op);
      }
      // After corking, the bytes still buffered are flushed; this is how Stop discards unread
      // data.
      if (cork) {
        if (pa_operation* op = Pa().stream_flush(stream_, nullptr, nullptr)) Pa().operation_unref(op);
      }
    }
    Pa().threaded_mainloop_unlock(connection_->loop());
  }

  // Runs on the loop thread. It first wakes any WaitLocked in Connect. Then, for a stream that had
  // been ready, a fall into a failed or terminated state gives exactly one OnBroken, because
  // ready_ is cleared first.
  static void OnState(pa_stream* stream, void* data) {
    auto* self = static_cast<PulseRecordStream*>(data);
    SignalLoop(self->connection_->loop());
    if (self->ready_ && !PA_STREAM_IS_GOOD(Pa().stream_get_state(stream))) {
      self->ready_ = false;
      self->sink_.OnBroken();
    }
  }

  // Drains everything readable in one call, one fragment per peek. Each peek needs a drop to
  // advance, including a hole, where bytes is null and count is the hole's length.
  static void OnReadable(pa_stream* stream, std::size_t, void* data) {
    auto* self = static_cast<PulseRecordStream*>(data);
    while (Pa().stream_readable_size(stream) > 0) {
      const void* bytes = nullptr;
      std::size_t count = 0;
      if (Pa().stream_peek(stream, &bytes, &count) < 0 || count == 0) break;
      if (bytes != nullptr) self->sink_.OnRecorded(static_cast<const std::uint8_t*>(bytes), count);
      Pa().stream_drop(stream);  // a hole (no bytes) is dropped as well
    }
  }

  std::unique_ptr<PulseConnection> connection_;
  WaveInSink& sink_;
  pa_stream* stream_ = nullptr;
  // Atomic because Connect writes it on the caller's thread while OnState reads it on the loop
  // thread.
  std::atomic<bool> ready_{false};
};

}  // namespace

PulseWaveInDevice::PulseWaveInDevice(std::string server) : server_(std::move(server)) {}

// Opens a connection just for this count, closed on return. Sources whose monitor_of_sink is
// PA_INVALID_INDEX are counted, leaving out monitors of outputs, and the end marker sets done. A
// list not finished by the timeout is cancelled and gives 0 rather than a partial count.
unsigned PulseWaveInDevice::DeviceCount() {
  auto connection = PulseConnection::Connect(server_);
  if (!connection) return 0;
  struct Listing {
    pa_threaded_mainloop* loop;
    std::atomic<unsigned> count{0};
    std::atomic<bool> done{false};
  } listing{connection->loop()};
  Pa().threaded_mainloop_lock(connection->loop());
  pa_operation* op = Pa().context_get_source_info_list(
      connection->context(),
      [](pa_context*, const pa_source_info* info, int end, void* data) {
        auto* l = static_cast<Listing*>(data);
        if (end != 0) {
          l->done = true;
          SignalLoop(l->loop);
        } else if (info->monitor_of_sink == PA_INVALID_INDEX) {
          ++l->count;
        }
      },
      &listing);
  bool complete = false;
  if (op != nullptr) {
    complete = connection->WaitLocked([&] { return listing.done.load(); }, kRequestTimeoutUs);
    if (!complete) Pa().operation_cancel(op);
    Pa().operation_unref(op);
  }
  Pa().threaded_mainloop_unlock(connection->loop());
  return complete ? listing.count.load() : 0;
}

// Each stream gets a connection of its own, which the stream then owns; a failed Connect destroys
// the stream and the connection with it.
std::unique_ptr<WaveInStream> PulseWaveInDevice::OpenStream(const WaveFormatRecord& format,
                                                            WaveInSink& sink) {
  auto connection = PulseConnection::Connect(server_);
  if (!connection) return nullptr;
  auto stream = std::make_unique<PulseRecordStream>(std::move(connection), sink);
  if (!stream->Connect(format)) return nullptr;
  return stream;
}

}  // namespace platform
