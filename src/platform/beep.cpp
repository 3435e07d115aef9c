#include "platform/beep.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/alsa_library.h"
#include "platform/canberra_library.h"
#include "platform/thread_start.h"

namespace platform {
namespace {

const char* EventIdOf(unsigned type) {
  switch (type) {
    case 0x10:
      return "dialog-error";
    case 0x30:
      return "dialog-warning";
    default:
      return "dialog-information";
  }
}

// Sounds are played on a thread of their own: connecting to the sound server may take a
// while, and a message box must not wait for it.
struct BeepPlayer {
  std::mutex mutex;
  std::condition_variable pending;
  std::deque<unsigned> queue;
  bool running = false;

  void Request(unsigned type) {
    std::lock_guard lock(mutex);
    queue.push_back(type);
    if (!running) {
      std::thread player = TryStartThread([this] { Run(); });
      if (!player.joinable()) {
        queue.clear();  // no thread to play it: the beep is skipped, a later one tries again
        return;
      }
      running = true;
      player.detach();
    }
    pending.notify_one();
  }

  void Run() {
    ca_context* context = nullptr;
    const CanberraLibrary* canberra = nullptr;
    bool usable = true;
    for (;;) {
      unsigned type;
      {
        std::unique_lock lock(mutex);
        pending.wait(lock, [this] { return !queue.empty(); });
        type = queue.front();
        queue.pop_front();
      }
      if (usable && !context) {
        SilenceAlsaErrors();
        canberra = LoadCanberraLibrary();
        usable = canberra != nullptr && canberra->context_create(&context) == CA_SUCCESS;
        if (usable) {
          canberra->context_change_props(context, CA_PROP_APPLICATION_NAME, "Tamblix", nullptr);
        }
      }
      if (context) canberra->context_play(context, 0, CA_PROP_EVENT_ID, EventIdOf(type), nullptr);
    }
  }
};

BeepPlayer& Player() {
  static BeepPlayer* player = new BeepPlayer;  // its thread runs until the process ends
  return *player;
}

std::atomic<void (*)(unsigned)> beep_observer{nullptr};

}  // namespace

void PlayMessageBeep(unsigned type) {
  if (auto observer = beep_observer.load()) observer(type);
  Player().Request(type);
}

void SetBeepObserver(void (*observer)(unsigned type)) { beep_observer.store(observer); }

}  // namespace platform
