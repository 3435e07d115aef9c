/*
 * Builds the toolkit's plain values (rectangles, ARGB colours, text styles) and converts text
 * between the toolkit's wide and ANSI forms and Qt strings.
 */
#include "kit/kit_values.h"

#include <algorithm>

#include "kit/internal/kit_internal.h"
#include "platform/code_page.h"

namespace {
// Out-of-range components are clamped rather than wrapped, so 300 becomes 255 and -5 becomes 0
// instead of spilling into the next byte.
int Clamp8(int value) { return std::clamp(value, 0, 255); }
}  // namespace

KitRect KitMakeRect(int x, int y, int width, int height) { return KitRect{x, y, width, height}; }

KitArgb KitArgbFromRgb(std::uint32_t rgb, int alpha) {
  // A Windows RGB value holds red in the low byte and blue in the third, so the bytes are swapped:
  // 0x00332211 with alpha 255 gives 0xFF112233.
  const std::uint32_t red = rgb & 0xFF, green = (rgb >> 8) & 0xFF, blue = (rgb >> 16) & 0xFF;
  return (static_cast<std::uint32_t>(Clamp8(alpha)) << 24) | (red << 16) | (green << 8) | blue;
}

KitArgb KitMakeArgb(int alpha, int red, int green, int blue) {
  return (static_cast<std::uint32_t>(Clamp8(alpha)) << 24) |
         (static_cast<std::uint32_t>(Clamp8(red)) << 16) |
         (static_cast<std::uint32_t>(Clamp8(green)) << 8) |
         static_cast<std::uint32_t>(Clamp8(blue));
}

KitTextStyle KitMakeTextStyle(std::optional<std::uint32_t> format, std::optional<WideText> family,
                              std::optional<int> size, std::optional<KitArgb> color,
                              std::optional<KitArgb> color2) {
  KitTextStyle style;
  style.format = format;
  style.family = std::move(family);
  style.size = size;
  style.color = color;
  style.color2 = color2;
  return style;
}

namespace kit {

QString ToQString(const WideText& text) {
  const Bytes& content = text.Content();
  QString result;
  result.reserve(static_cast<qsizetype>(content.size() / 2));
  // Reads the bytes as little-endian UTF-16 code units, two bytes each, and stops at the first
  // zero unit; a trailing odd byte is ignored.
  for (std::size_t i = 0; i + 1 < content.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(content[i] | (content[i + 1] << 8));
    if (unit == 0) break;
    result.append(QChar(unit));
  }
  return result;
}

QString ToQString(const Text& text) {
  return QString::fromStdU16String(platform::AnsiToUtf16(text));
}

Text FromQString(const QString& text) { return platform::Utf16ToAnsi(text.toStdU16String()); }

QColor ToQColor(KitArgb argb) { return QColor::fromRgba(argb); }

}  // namespace kit
