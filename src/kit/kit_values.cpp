#include "kit/kit_values.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>

#include "kit/internal/kit_internal.h"
#include "platform/code_page.h"

namespace {
int Clamp8(int value) { return std::clamp(value, 0, 255); }
}  // namespace

KitRect KitMakeRect(int x, int y, int width, int height) { return KitRect{x, y, width, height}; }

KitArgb KitArgbFromRgb(std::uint32_t rgb, int alpha) {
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

int KitImage::Width() const { return data_ ? data_->image.width() : 0; }
int KitImage::Height() const { return data_ ? data_->image.height() : 0; }

KitImage KitImageFromBytes(const Bytes& bytes, int width, int height) {
  if (bytes.empty()) return {};
  QByteArray raw(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&raw);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  QImage image = reader.read();  // the first frame of an animation
  if (image.isNull()) return {};
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (width > 0 && height > 0 && (image.width() != width || image.height() != height)) {
    image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return kit::MakeImage(std::move(image));
}

namespace kit {

QString ToQString(const WideText& text) {
  const Bytes& content = text.Content();
  QString result;
  result.reserve(static_cast<qsizetype>(content.size() / 2));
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

const QImage& ImageOf(const KitImage& image) {
  static const QImage* const null_image = new QImage();
  return image.data() ? image.data()->image : *null_image;
}

KitImage MakeImage(QImage image) {
  if (image.isNull()) return {};
  auto data = std::make_shared<KitImage::Data>();
  data->image = std::move(image);
  return KitImage(std::move(data));
}

}  // namespace kit
