// Conversions between Text (UTF-8) and UTF-16LE. The input is taken both ways: as a text and as
// UTF-16LE code units. Valid UTF-8 round-trips exactly; bytes that are not UTF-8 and lone
// surrogates become '?'; nothing reads past the buffers, whether or not they hold a NUL pair.
#include <cstddef>
#include <cstdint>

#include "text/wide_text.h"
#include "fuzz_support.h"

namespace {

bool IsHighSurrogate(std::uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::uint16_t UnitAt(const Bytes& bytes, std::size_t i) {
  return static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

// The units up to the first NUL unit, every lone surrogate replaced by '?'.
Bytes Sanitized(const Bytes& utf16) {
  Bytes out;
  const std::size_t units = utf16.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint16_t unit = UnitAt(utf16, i);
    if (unit == 0) break;
    if (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(UnitAt(utf16, i + 1))) {
      out.insert(out.end(), utf16.begin() + 2 * i, utf16.begin() + 2 * i + 4);
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      out.push_back('?');
      out.push_back(0);
    } else {
      out.push_back(utf16[2 * i]);
      out.push_back(utf16[2 * i + 1]);
    }
  }
  return out;
}

void CheckTextDirection(const Text& input) {
  const Text text = input.substr(0, input.find('\0'));  // the conversion stops at a NUL byte
  const Bytes paired = AnsiToUtf16Bytes(input, 0);
  const Bytes bare = AnsiToUtf16Bytes(input, 1);
  FUZZ_CHECK(paired.size() >= 2 && paired.size() % 2 == 0);
  FUZZ_CHECK(paired[paired.size() - 1] == 0 && paired[paired.size() - 2] == 0);
  FUZZ_CHECK(bare == Bytes(paired.begin(), paired.end() - 2));
  // The result is clean UTF-16 without an early NUL, and stable under a round trip.
  FUZZ_CHECK(Sanitized(paired) == bare);
  const Text back = Utf16ToAnsi(paired);
  FUZZ_CHECK(fuzz::IsValidUtf8(back));
  FUZZ_CHECK(AnsiToUtf16Bytes(back, 1) == bare);

  if (fuzz::IsValidUtf8(text)) {
    FUZZ_CHECK(bare == fuzz::Utf8ToUtf16Bytes(text));
    FUZZ_CHECK(back == text);
  } else {
    FUZZ_CHECK(back != text && back.find('?') != Text::npos);
  }
}

void CheckUnitDirection(const Bytes& input) {
  // As every caller passes them: the units with a NUL pair after them.
  Bytes paired = input;
  paired.resize(input.size() & ~std::size_t{1});
  paired.push_back(0);
  paired.push_back(0);
  const Text text = Utf16ToAnsi(paired);
  FUZZ_CHECK(fuzz::IsValidUtf8(text));
  FUZZ_CHECK(AnsiToUtf16Bytes(text, 1) == Sanitized(paired));

  // Without a NUL pair, or of odd size: still nothing beyond the buffer.
  FUZZ_CHECK(fuzz::IsValidUtf8(Utf16ToAnsi(input)));
}

// The splash spinner's private-use glyphs.
void CheckPrivateUse(std::uint8_t pick) {
  const std::uint32_t code = 0xE052 + pick % (0xE0CB - 0xE052 + 1);
  const Text text{static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                  static_cast<char>(0x80 | (code & 0x3F))};
  const Bytes units{static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(code >> 8), 0, 0};
  FUZZ_CHECK(AnsiToUtf16Bytes(text, 0) == units);
  FUZZ_CHECK(Utf16ToAnsi(units) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  CheckPrivateUse(data[0]);
  CheckTextDirection(Text(data, data + size));
  CheckUnitDirection(Bytes(data, data + size));
  return 0;
}
