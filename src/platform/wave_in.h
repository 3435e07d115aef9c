#pragma once
// Audio input in the wave-in manner: open the default input with a callback function, hand it
// buffers through one header record each, start, reset and close. Any thread may call these.
//
// Notifications (open, data, close) of one device reach the callback in order on a callback
// thread of the layer: never on the UI thread and never on the audio system's own thread, so the
// callback may call WaveInAddBuffer (re-queue) without risk of deadlock. A callback must never
// wait on the UI thread (RunOnUi, CallOnUi, a message box): WaveInClose on the UI thread waits
// for the callback thread, so such a callback deadlocks the close; it posts its window updates
// with PostToUi instead. Failures are results:
// an unreachable audio system gives no device, a broken stream simply stops filling buffers.
#include <cstddef>
#include <cstdint>

namespace platform {

// Pointer-sized: the device handle and the header's addresses.
using WaveInHandle = std::uintptr_t;

// Results.
enum WaveInResult : int {
  WaveInOk = 0,
  WaveInBadDeviceId = 2,
  WaveInInvalidHandle = 5,
  WaveInNoDriver = 6,
  WaveInInvalidParameter = 11,
  WaveInBadFormat = 32,
  WaveInStillPlaying = 33,  // the header is still queued
  WaveInUnprepared = 34,    // the header was not prepared
};

// Notification messages.
constexpr std::uint32_t kWaveInOpenMessage = 0x3BE;
constexpr std::uint32_t kWaveInCloseMessage = 0x3BF;
constexpr std::uint32_t kWaveInDataMessage = 0x3C0;  // param1: the header's address

constexpr std::uint32_t kWaveMapper = 0xFFFFFFFF;        // the default input device
constexpr std::uint32_t kCallbackFunction = 0x00030000;  // the only callback kind offered

// Header flags.
constexpr std::uint32_t kWaveHeaderDone = 0x01;
constexpr std::uint32_t kWaveHeaderPrepared = 0x02;
constexpr std::uint32_t kWaveHeaderInQueue = 0x10;

constexpr std::uint16_t kWaveFormatPcm = 1;

#pragma pack(push, 1)
// The audio format: 18 bytes, as the wave-in interface takes it.
struct WaveFormatRecord {
  std::uint16_t format_tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samples_per_second = 0;
  std::uint32_t average_bytes_per_second = 0;
  std::uint16_t block_align = 0;
  std::uint16_t bits_per_sample = 0;
  std::uint16_t extra_size = 0;
};
#pragma pack(pop)
static_assert(sizeof(WaveFormatRecord) == 18);

// One buffer handed to the device. While queued the layer owns bytes_recorded and flags; the
// caller owns the rest.
struct WaveHeaderRecord {
  std::uint8_t* data = nullptr;
  std::uint32_t buffer_length = 0;
  std::uint32_t bytes_recorded = 0;
  std::uintptr_t user_data = 0;
  std::uint32_t flags = 0;
  std::uint32_t loops = 0;
  WaveHeaderRecord* next = nullptr;
  std::uintptr_t reserved = 0;
};

// Runs on the layer's callback thread; it must not wait on the UI thread (see above).
using WaveInCallback = void (*)(WaveInHandle device, std::uint32_t message, std::uintptr_t instance,
                                std::uintptr_t param1, std::uintptr_t param2);

// Number of recording devices; 0 when the audio system cannot be reached.
unsigned WaveInGetNumDevs();

// Opens device `device_id` (kWaveMapper: the default input) for `format`; `flags` must be
// kCallbackFunction. On success *device is set before the open notification is sent. On
// failure no notification is sent and *device is left alone.
int WaveInOpen(WaveInHandle* device, std::uint32_t device_id, const WaveFormatRecord* format,
               WaveInCallback callback, std::uintptr_t instance, std::uint32_t flags);
int WaveInPrepareHeader(WaveInHandle device, WaveHeaderRecord* header, std::uint32_t header_size);
int WaveInUnprepareHeader(WaveInHandle device, WaveHeaderRecord* header, std::uint32_t header_size);
// Queues a prepared header; its buffer is filled to buffer_length, then the data notification.
int WaveInAddBuffer(WaveInHandle device, WaveHeaderRecord* header, std::uint32_t header_size);
int WaveInStart(WaveInHandle device);
// Stops recording and returns every queued header (done, with a data notification each).
int WaveInReset(WaveInHandle device);
// Stops, returns what is still queued, sends the close notification and forgets the handle.
// Returns once every notification of the device has been delivered (bounded by a timeout,
// and not waited for when called from the device's own callback).
int WaveInClose(WaveInHandle device);

}  // namespace platform
