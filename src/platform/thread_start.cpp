/*
 * Starts threads through one gate that turns a system refusal, real or forced by the test flag,
 * into an empty std::thread instead of an exception.
 */
#include "platform/thread_start.h"

#include <atomic>
#include <system_error>

namespace platform {
namespace {

std::atomic<bool> refuse_starts{false};

}  // namespace

std::thread TryStartThread(std::function<void()> routine) {
  try {
    if (refuse_starts.load(std::memory_order_relaxed)) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    return std::thread(std::move(routine));
  } catch (const std::system_error&) {
    return {};
  }
}

void RefuseThreadStarts(bool refuse) { refuse_starts.store(refuse, std::memory_order_relaxed); }

}  // namespace platform
