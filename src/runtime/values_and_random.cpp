// Random numbers and the conversions between numbers, texts and byte sets.
#include <algorithm>
#include <charconv>
#include <mutex>
#include <optional>
#include <random>

#include "runtime/designer_runtime.h"
#include "runtime/internal/runtime_internal.h"

namespace {

// One engine shared by all threads and always used under the mutex. It starts from a fixed seed,
// so draws repeat from run to run until SeedRandom is called.
struct RandomState {
  std::mutex mutex;
  std::mt19937 engine{5489u};
  std::optional<std::uint32_t> default_seed;
};

RandomState& Random() {
  // Never deleted, so calls made during static destruction still find the state.
  static RandomState* state = new RandomState;
  return *state;
}

}  // namespace

void SeedRandom(std::optional<std::uint32_t> seed) {
  RandomState& r = Random();
  std::lock_guard lock(r.mutex);
  // With no seed given, the default set through SetDefaultRandomSeed is used; with neither, a
  // random_device value reseeds the engine, so the sequences differ between runs.
  if (!seed) seed = r.default_seed;
  r.engine.seed(seed ? *seed : std::random_device{}());
}

int RandomInRange(int low, int high) {
  // Reversed bounds are swapped because the distribution needs low <= high: RandomInRange(10, 3)
  // draws from 3 through 10, both included.
  if (low > high) std::swap(low, high);
  RandomState& r = Random();
  std::lock_guard lock(r.mutex);
  return std::uniform_int_distribution<int>(low, high)(r.engine);
}

// The leading number of the text; 0 when it starts with none.
double TextToNumber(const Text& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin != end && (*begin == ' ' || *begin == '\t' || *begin == '\r' || *begin == '\n'))
    ++begin;
  // A single leading '+' is skipped because from_chars rejects it, so " +2.5x" gives 2.5.
  if (begin != end && *begin == '+') ++begin;
  double value = 0;
  const auto result = std::from_chars(begin, end, value, std::chars_format::general);
  // No leading number, or a value out of double's range, gives 0.
  return result.ec == std::errc() ? value : 0.0;
}

Text ToText(double number) {
  // Zero is handled first so that -0.0 also prints as "0" and not "-0"; other values get to_chars'
  // shortest round-trip form.
  if (number == 0) return "0";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return Text(buffer, result.ptr);
}

Bytes ToByteSet(std::int32_t value) {
  // Little-endian order: -2 becomes bits FFFFFFFE and then the bytes FE FF FF FF.
  const auto bits = static_cast<std::uint32_t>(value);
  return Bytes{static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
               static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

std::size_t ByteSetLength(const Bytes& bytes) { return bytes.size(); }

Bytes ZeroBytes(std::size_t count) { return Bytes(count, 0); }

namespace runtime::detail {
void SetDefaultRandomSeed(std::optional<std::uint32_t> seed) {
  RandomState& r = Random();
  std::lock_guard lock(r.mutex);
  r.default_seed = seed;
}
}  // namespace runtime::detail
