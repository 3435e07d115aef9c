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

// Whether any pixel of `line` (a row or column of the image) holds ink.
bool InkAlong(const QImage& image, const QRect& line, QRgb paper) {
  return !InkBands(image, line, paper).empty();
}

// A caption wider than its box breaks at a character; a line that does not fit the box's height
// is left out whole: no glyph is ever cut at the box's edges.
TEST(KitText, CaptionsThatDoNotFitBreakOrLeaveLinesOutNeverCutAGlyph) {
  const struct {
    const char* name;
    bool check_box;
    int width, height;
    const char* text;
    int lines;
  } cases[] = {
      {"the export option's check box", true, 150, 30, "混缩后导出（未调用人声伴奏对齐务选！）", 2},
      {"a one-line label", false, 140, 24, "设置说明：1.请您根据您的实际情况来调整设置", 1},
      {"three lines in room for two", false, 100, 34, "第一行\r\n第二行\r\n第三行", 2},
      {"a box lower than a line", false, 100, 8, "古风", 0},
      {"a box narrower than a glyph", false, 6, 24, "古", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    const KitRect rect = KitMakeRect(100, 100, c.width, c.height);
    // No halo and no frame: every pixel unlike the window is a glyph's.
    const auto white = KitMakeArgb(255, 255, 255, 255);
    KitCheckBox box;
    KitLabel label;
    if (c.check_box) {
      ASSERT_EQ(box.Create(f.window.GetId(), rect, MakeWideText(c.text),
                           KitMakeTextStyle(KitTextFormat::Left | KitTextFormat::VCenter,
                                            std::nullopt, 12, white)),
                1);
    } else {
      ASSERT_EQ(label.Create(f.window.GetId(), rect, MakeWideText(c.text), 0,
                             KitMakeTextStyle(KitTextFormat::HCenter | KitTextFormat::VCenter,
                                              std::nullopt, 12, white)),
                1);
    }
    const QImage image =
        kit_testing::RenderWindow(f.window.GetId()).convertToFormat(QImage::Format_ARGB32);
    const QRgb paper = image.pixel(90, 90);
    // The check box's own square lies left of its caption.
    const QRect text_area(c.check_box ? 125 : 100, 100, c.check_box ? c.width - 25 : c.width,
                          c.height);
    EXPECT_EQ(static_cast<int>(InkBands(image, text_area, paper).size()), c.lines);
    EXPECT_FALSE(InkAlong(image, QRect(text_area.right(), 100, 1, c.height), paper));
    EXPECT_FALSE(InkAlong(image, QRect(text_area.left(), 100, text_area.width(), 1), paper));
    EXPECT_FALSE(InkAlong(image, QRect(text_area.left(), text_area.bottom(), text_area.width(), 1), paper));
  }
}

}  // namespace
