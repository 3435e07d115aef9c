#pragma once
// The platform's ANSI code page is UTF-8. Conversions to and from UTF-16LE code units; what
// cannot be converted (bytes that are not UTF-8, a lone surrogate) becomes '?'.
#include <cstdint>
#include <string>

#include "platform/basic_types.h"

namespace platform {
std::u16string AnsiToUtf16(const Text& text);
Text Utf16ToAnsi(const std::u16string& units);
// GBK (code page 936) bytes to UTF-16, for file formats that hold GBK (glibc iconv).
std::u16string GbkToUtf16(const std::string& gbk);
}  // namespace platform
