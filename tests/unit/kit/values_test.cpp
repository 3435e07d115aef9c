// Colours, text-style defaults, the default font choice and picture decoding.
#include <QBuffer>
#include <QImage>
#include <thread>
#include <vector>

#include "kit/internal/kit_internal.h"
#include "kit_test_support.h"

namespace {

TEST(KitValues, ArgbFromWindowsRgbAndComponents) {
  struct Case {
    std::uint32_t rgb;
    int alpha;
    KitArgb expected;
  } cases[] = {
      {0x000000, 254, 0xFE000000},  {0xFFFFFF, 254, 0xFEFFFFFF},
      {0x800000, 254, 0xFE000080},  // navy
      {0xFF8800, 255, 0xFF0088FF},  {0x8050FF, 150, 0x96FF5080},
      {0x123456, 300, 0xFF563412},   // alpha clamped
      {0xAB123456, -5, 0x00563412},  // the high byte of a Windows RGB value is not a colour
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KitArgbFromRgb(c.rgb, c.alpha), c.expected) << std::hex << c.rgb;
  }
  // With no alpha given, the result is fully opaque.
  EXPECT_EQ(KitArgbFromRgb(0xFFFFFF), 0xFFFFFFFFu);
  EXPECT_EQ(KitMakeArgb(255, 62, 152, 215), 0xFF3E98D7u);
  EXPECT_EQ(KitMakeArgb(10, 148, 136, 199), 0x0A9488C7u);
  // Arguments are alpha, red, green, blue, each clamped: 999 becomes FF, -1 becomes 00, 256
  // becomes FF, so 0xFF00FF00.
  EXPECT_EQ(KitMakeArgb(999, -1, 256, 0), 0xFF00FF00u);
}

// ResolveStyle fills every unset field from the defaults: with no style at all this is format
// 0x1250, a 12-pixel font, text colour FE000000 and second colour FEFFFFFF.
TEST(KitValues, StyleFieldsNotGivenTakeTheDefaults) {
  KitInitialize();
  const kit::Style whole = kit::ResolveStyle(std::nullopt);
  EXPECT_EQ(whole.format, 0x1250u);
  EXPECT_EQ(whole.font.pixelSize(), 12);
  EXPECT_EQ(whole.color.rgba(), 0xFE000000u);
  EXPECT_EQ(whole.color2.rgba(), 0xFEFFFFFFu);

  // Format, size and colour are given but no font name or second colour, so those come from the
  // defaults while the given fields win; the test expects this format to yield a bold font.
  const kit::Style partial =
      kit::ResolveStyle(KitMakeTextStyle(0x1221, std::nullopt, 20, 0xFEFF0000));
  EXPECT_EQ(partial.format, 0x1221u);
  EXPECT_TRUE(partial.font.bold());
  EXPECT_EQ(partial.font.pixelSize(), 20);
  EXPECT_EQ(partial.color.rgba(), 0xFEFF0000u);
  EXPECT_EQ(partial.color2.rgba(), 0xFEFFFFFFu);
  EXPECT_EQ(KitGetDefaultTextColor(), 0xFE000000u);
  EXPECT_EQ(KitGetDefaultTextColor2(), 0xFEFFFFFFu);
}

// ChooseDefaultFont turns the list of installed faces into a family name and the face actually
// used: if the first family or its counterpart is installed, that family is chosen, otherwise the
// second family, which falls back to a fixed face even when nothing is installed.
TEST(KitValues, DefaultFontIsYaHeiWhenItOrItsCounterpartIsInstalled) {
  struct Case {
    QStringList installed;
    const char* family;
    const char* face;
  } cases[] = {
      {{"DejaVu Sans", "Microsoft YaHei"}, "微软雅黑", "Microsoft YaHei"},
      {{"微软雅黑"}, "微软雅黑", "微软雅黑"},
      {{"Noto Sans CJK SC", "Noto Serif CJK SC"}, "微软雅黑", "Noto Sans CJK SC"},
      {{"Noto Serif CJK SC", "DejaVu Sans"}, "宋体", "Noto Serif CJK SC"},
      {{"SimSun"}, "宋体", "SimSun"},
      {{}, "宋体", "Noto Serif CJK SC"},
  };
  for (const Case& c : cases) {
    // The list is passed in directly, so these cases do not depend on the fonts of the machine
    // running the test.
    const kit::DefaultFont font = kit::ChooseDefaultFont(c.installed);
    EXPECT_EQ(font.family, c.family) << c.installed.join(",").toStdString();
    EXPECT_EQ(font.face.toStdString(), c.face);
  }
  // This machine has Noto Sans CJK SC: the named faces map onto the installed ones.
  KitInitialize();
  EXPECT_EQ(KitDefaultFontFamily(), "微软雅黑");
  // FaceForFamily maps a family name onto the face chosen for it on this machine.
  EXPECT_EQ(kit::FaceForFamily(QString::fromUtf8("微软雅黑")).toStdString(), "Noto Sans CJK SC");
  EXPECT_EQ(kit::FaceForFamily(QString::fromUtf8("宋体")).toStdString(), "Noto Serif CJK SC");
}

// Writes the image in the named format into an in-memory buffer; if QImage::save fails, the buffer
// stays empty and so do the returned bytes.
Bytes Encode(const QImage& image, const char* format) {
  QByteArray raw;
  QBuffer buffer(&raw);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return Bytes(raw.begin(), raw.end());
}

// The source is 23 x 17 and half transparent; zero width and height keep that size, while a width
// and height both given scale to them exactly, even 130 x 130 against the source's proportions.
TEST(KitValues, PicturesDecodeAtTheirOwnOrTheRequestedSize) {
  QImage source(23, 17, QImage::Format_ARGB32);
  source.fill(QColor(10, 200, 30, 128));
  struct Case {
    const char* format;
    int width, height;
    int expected_width, expected_height;
  } cases[] = {
      {"PNG", 0, 0, 23, 17},
      {"PNG", 130, 130, 130, 130},
      {"BMP", 0, 0, 23, 17},
      {"JPG", 40, 0, 23, 17},  // one size alone is no request
  };
  for (const Case& c : cases) {
    const KitImage image = KitImageFromBytes(Encode(source, c.format), c.width, c.height);
    ASSERT_FALSE(image.IsNull()) << c.format;
    EXPECT_EQ(image.Width(), c.expected_width) << c.format;
    EXPECT_EQ(image.Height(), c.expected_height) << c.format;
  }
  // A GIF gives its first frame (a 1 x 1 picture here).
  const char gif[] =
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
      "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
  // sizeof counts the string literal's closing nul, which is not part of the picture, hence the
  // minus one.
  const KitImage first = KitImageFromBytes(Bytes(gif, gif + sizeof(gif) - 1));
  ASSERT_FALSE(first.IsNull());
  EXPECT_EQ(first.Width(), 1);
  // Empty input, a cut-off PNG header and 64 bytes of filler all give a null image, even when a
  // size is requested.
  EXPECT_TRUE(KitImageFromBytes({}).IsNull());
  EXPECT_TRUE(KitImageFromBytes({0x89, 'P', 'N', 'G', 1, 2, 3}).IsNull());
  EXPECT_TRUE(KitImageFromBytes(Bytes(64, 0xAB), 40, 40).IsNull());
}

// Cells of a grid make the same icon from the same bytes again and again: they share one decoded
// copy, decoded once even when threads ask for it at the same moment. Large pictures and other
// sizes get their own.
TEST(KitValues, SmallPicturesFromTheSameBytesShareOneDecodedCopy) {
  // 16 x 16 counts as small here, unlike the 256 x 256 picture further down.
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(QColor(200, 10, 30));
  const Bytes icon_bytes = Encode(icon, "PNG");
  std::vector<KitImage> cells(8);
  std::vector<std::thread> threads;
  for (KitImage& cell : cells) {
    // Each thread decodes and also calls ImageOf within the thread, so the requests for the same
    // bytes overlap in time.
    threads.emplace_back([&] {
      cell = KitImageFromBytes(icon_bytes);
      kit::ImageOf(cell);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const KitImage& cell : cells) {
    // Equal constBits pointers mean every cell reads one and the same pixel buffer.
    EXPECT_EQ(kit::ImageOf(cell).constBits(), kit::ImageOf(cells[0]).constBits());
  }
  EXPECT_EQ(kit::ImageOf(cells[0]).pixel(3, 3), QColor(200, 10, 30).rgb());

  const KitImage scaled = KitImageFromBytes(icon_bytes, 32, 32);
  EXPECT_EQ(scaled.Width(), 32);
  // A requested size gives a separate decoded copy even for the same bytes.
  EXPECT_NE(kit::ImageOf(scaled).constBits(), kit::ImageOf(cells[0]).constBits());

  QImage picture(256, 256, QImage::Format_ARGB32);
  picture.fill(QColor(0, 90, 200));
  const Bytes picture_bytes = Encode(picture, "PNG");
  const KitImage first = KitImageFromBytes(picture_bytes);
  const KitImage second = KitImageFromBytes(picture_bytes);
  EXPECT_NE(kit::ImageOf(first).constBits(), kit::ImageOf(second).constBits());
  // Different buffers, but equal content: the large picture is decoded once per request.
  EXPECT_EQ(kit::ImageOf(first), kit::ImageOf(second));
}

}  // namespace
