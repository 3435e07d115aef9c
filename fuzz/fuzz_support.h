#pragma once
// Small helpers shared by the fuzz targets.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/basic_types.h"

namespace fuzz {

// Aborts, so that libFuzzer stores the input and reports it; says which check failed.
inline void CheckAt(bool condition, const char* what, int line) {
  if (condition) return;
  std::fprintf(stderr, "check failed at line %d: %s\n", line, what);
  std::abort();
}
#define FUZZ_CHECK(condition) ::fuzz::CheckAt((condition), #condition, __LINE__)

// Reads the fuzzer's bytes as a program; past the end every read gives zeros.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return size_ == 0; }

  std::uint8_t Byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }

  // A position or count: mostly small signed values, sometimes the extremes that overflow a
  // careless doubling or addition.
  int Number() {
    const std::uint8_t b = Byte();
    switch (b) {
      case 0x80: return INT_MIN;
      case 0x81: return INT_MAX;
      case 0x82: return INT_MAX / 2 + 1;
      case 0x83: return INT_MIN / 2 - 1;
      case 0x84: {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return static_cast<int>(value);
      }
      default: return static_cast<std::int8_t>(b);
    }
  }

  // A piece of bytes of up to 31 bytes; a few codes stand for the empty and NUL-only pieces
  // the text operations treat specially.
  Bytes Piece() {
    const std::uint8_t b = Byte();
    switch (b) {
      case 0xFF: return Bytes{0, 0};
      case 0xFE: return Bytes{0};
      case 0xFD: return Bytes{0, 0, 0, 0};
      case 0xFC: return Bytes{};
      default: break;
    }
    Bytes piece;
    for (std::size_t n = b & 0x1F; n > 0 && size_ > 0; --n) piece.push_back(Byte());
    return piece;
  }

  Text TextPiece() {
    const Bytes piece = Piece();
    return Text(piece.begin(), piece.end());
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
inline bool IsValidUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      code = lead & 0x07;
    } else {
      return false;
    }
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000)) return false;
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += extra + 1;
  }
  return true;
}

// UTF-16LE bytes of a valid UTF-8 text (see IsValidUtf8), without a NUL pair.
inline Bytes Utf8ToUtf16Bytes(const std::string& text) {
  Bytes out;
  auto unit = [&out](std::uint32_t u) {
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    std::uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) code = (code << 6) | (text[i + k] & 0x3F);
    if (code >= 0x10000) {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
    i += extra + 1;
  }
  return out;
}

}  // namespace fuzz
