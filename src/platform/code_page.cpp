/*
 * Converts between UTF-8 bytes, which serve as the ANSI text, and UTF-16 code units, and decodes
 * GBK bytes to UTF-16 through iconv. AnsiToUtf16 decodes each UTF-8 sequence by hand and passes
 * the code point to AppendCodePoint. Utf16ToAnsi joins surrogate pairs and passes code points to
 * AppendUtf8. Input that cannot be converted becomes a '?' in place rather than making the call
 * fail.
 */
#include "platform/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace platform {
namespace {

constexpr char16_t kReplacement = u'?';

// Bytes 80..BF, whose top two bits are 10, only ever follow a lead byte.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

void AppendCodePoint(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out.push_back(static_cast<char16_t>(code));
  } else {
    // Supplementary plane: U+1F600 leaves 0xF600, giving high unit 0xD83D and low unit 0xDE00.
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
  }
}

// Callers pass only code points up to 0x10FFFF that are not surrogates; U+00E9 takes the second
// branch and becomes C3 A9.
void AppendUtf8(Text& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

std::u16string AnsiToUtf16(const Text& text) {
  std::u16string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int length = 0;
    char32_t code = 0;
    if (lead >= 0xC0 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      // A stray continuation byte or a byte that never starts a sequence (F5..FF).
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    // Stops at the first byte that is not a continuation without consuming it, so in E2 41 the 41
    // is read again as 'A' after one '?'.
    while (j < size && j < i + length && IsContinuation(bytes[j])) {
      code = (code << 6) | (bytes[j] & 0x3F);
      ++j;
    }
    const bool complete = j == i + length;
    i = j;
    // The smallest code point each length may encode, indexed by length; a longer form than
    // needed, such as C0 80 for U+0000, is refused.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!complete || code < kSmallest[length] || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      out.push_back(kReplacement);
    } else {
      AppendCodePoint(out, code);
    }
  }
  return out;
}

Text Utf16ToAnsi(const std::u16string& units) {
  Text out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    // A high surrogate followed by a low one is one code point; the extra ++i consumes the low
    // unit.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      out.push_back('?');
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::u16string GbkToUtf16(const std::string& gbk) {
  std::u16string out;
  iconv_t converter = iconv_open("UTF-16LE", "GBK");
  if (converter == reinterpret_cast<iconv_t>(-1)) return out;
  // Room for four output bytes per input byte plus slack; a full buffer (E2BIG) is drained and
  // iconv is called again.
  std::vector<char> buffer(gbk.size() * 4 + 8);
  char* in = const_cast<char*>(gbk.data());
  std::size_t in_left = gbk.size();
  while (in_left > 0) {
    char* out_ptr = buffer.data();
    std::size_t out_left = buffer.size();
    const std::size_t result = iconv(converter, &in, &in_left, &out_ptr, &out_left);
    const std::size_t produced = buffer.size() - out_left;
    // Assembles little-endian byte pairs into code units.
    for (std::size_t k = 0; k + 1 < produced; k += 2) {
      out.push_back(static_cast<char16_t>(static_cast<unsigned char>(buffer[k]) |
                                          (static_cast<unsigned char>(buffer[k + 1]) << 8)));
    }
    if (result != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // An invalid or truncated sequence: one '?' for its first byte, then go on after it.
    out.push_back(kReplacement);
    // Skips only the offending byte, so a valid character after it is still decoded.
    ++in;
    --in_left;
  }
  iconv_close(converter);
  return out;
}

}  // namespace platform
