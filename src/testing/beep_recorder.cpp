/*
 * Collects the beep types the program requests, for tests. RecordBeeps installs Record as the beep
 * observer, which appends each type under a mutex to one process-long list, and RequestedBeeps
 * returns a copy of that list taken under the same lock.
 */
#include "testing/beep_recorder.h"

#include <mutex>

#include "platform/beep.h"

namespace platform {
namespace {

struct Recorded {
  std::mutex mutex;
  std::vector<unsigned> types;
};

Recorded& TheRecorded() {
  static auto* recorded = new Recorded;  // beeps may come from threads until the process ends
  return *recorded;
}

void Record(unsigned type) {
  Recorded& recorded = TheRecorded();
  std::lock_guard lock(recorded.mutex);
  recorded.types.push_back(type);
}

}  // namespace

void RecordBeeps() { SetBeepObserver(&Record); }

std::vector<unsigned> RequestedBeeps() {
  Recorded& recorded = TheRecorded();
  std::lock_guard lock(recorded.mutex);
  return recorded.types;
}

}  // namespace platform
