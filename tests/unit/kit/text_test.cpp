// Captions of more than one line: they fit the rectangles their layouts were made for.
#include <QImage>

#include "kit_test_support.h"

namespace {

using namespace kit_test;

// Rows of the label holding ink (pixels unlike the window colour), grouped into bands of
// consecutive rows: one band per line of text.
std::vector<std::pair<int, int>> InkBands(const QImage& image, const QRect& area, QRgb paper) {
  std::vector<std::pair<int, int>> bands;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    bool ink = false;
    for (int x = area.left(); x <= area.right() && !ink; ++x) {
      const QRgb p = image.pixel(x, y);
      ink = std::abs(qRed(p) - qRed(paper)) + std::abs(qGreen(p) - qGreen(paper)) +
                std::abs(qBlue(p) - qBlue(paper)) > 90;
    }
    if (!ink) continue;
    if (!bands.empty() && bands.back().second == y - 1) {
      bands.back().second = y;
    } else {
      bands.push_back({y, y});
    }
  }
  return bands;
}

TEST(KitText, LinesOfATightLabelAllFitAndOneLineStaysPut) {
  const struct {
    const char* name;
    const char* text;
    int height;
    int lines;
  } cases[] = {
      // Four lines, one of them empty: the message box's 64-px label.
      {"message box text", "智能匹配男声音阶开启成功！\r\n\r\nVelquor网\r\nwww.velquor.example", 64, 3},
      {"wrapped", "智能匹配男声音阶开启成功！智能匹配女声音阶开启成功！\r\nVelquor网\r\nwww.velquor.example", 64, 4},
      {"one line", "Velquor网！ - www.velquor.example", 24, 1},
  };
  for (const auto& c : cases) {
    Fixture f;
    KitLabel label;
    ASSERT_EQ(label.Create(f.window.GetId(), KitMakeRect(100, 100, 264, c.height),
                           MakeWideText(c.text), 0,
                           KitMakeTextStyle(KitTextFormat::Left, std::nullopt, 12, KitMakeArgb(255, 255, 255, 255))),
              1);
    const QImage image = kit_testing::RenderWindow(f.window.GetId())
                             .convertToFormat(QImage::Format_ARGB32);
    const QRgb paper = image.pixel(90, 90);
    const QRect area(100, 100, 264, c.height);
    const auto bands = InkBands(image, area, paper);
    ASSERT_EQ(static_cast<int>(bands.size()), c.lines) << c.name;
    // The last line's glyphs end above the label's bottom edge, not cut by it.
    EXPECT_LT(bands.back().second, area.bottom()) << c.name;
  }
}

}  // namespace
