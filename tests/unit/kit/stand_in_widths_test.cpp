// Captions in 微软雅黑 drawn with the face that stands in for it get the Windows face's widths:
// a run of blanks is as wide as the layouts expect, with or without the halo behind the text.
#include "platform/stand_in_widths.h"

#include <QImage>

#include "kit/internal/kit_internal.h"
#include "kit_test_support.h"

namespace {

using namespace kit_test;

bool InkInColumn(const QImage& image, int x, const QRect& area, QRgb paper) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb p = image.pixel(x, y);
    if (std::abs(qRed(p) - qRed(paper)) + std::abs(qGreen(p) - qGreen(paper)) +
            std::abs(qBlue(p) - qBlue(paper)) >
        90)
      return true;
  }
  return false;
}

TEST(KitStandInWidths, ThirteenBlanksHoldFourCharactersOfTheSameSize) {
  ASSERT_TRUE(platform::StandsInForYaHei(kit::ResolveStyle(std::nullopt).font));
  EXPECT_FALSE(platform::StandsInForYaHei(
      kit::ResolveStyle(KitMakeTextStyle(KitTextFormat::Left, MakeWideText("宋体"), 12)).font));
  for (std::uint32_t halo : {0u, KitTextFormat::SecondBrush}) {
    Fixture f;
    KitLabel label;
    const QRect area(100, 100, 300, 24);
    // Two characters, thirteen blanks, a comma.
    ASSERT_EQ(label.Create(f.window.GetId(), KitMakeRect(area.x(), area.y(), area.width(), 24),
                           MakeWideText("同意             ,然后"), 0,
                           KitMakeTextStyle(KitTextFormat::Left | KitTextFormat::VCenter | halo,
                                            std::nullopt, 12, KitMakeArgb(255, 255, 255, 255),
                                            KitMakeArgb(255, 0, 0, 0))),
              1);
    const QImage image =
        kit_testing::RenderWindow(f.window.GetId()).convertToFormat(QImage::Format_ARGB32);
    const QRgb paper = image.pixel(90, 90);
    int first_after_gap = -1;
    for (int x = area.x() + 30; x < area.right() && first_after_gap < 0; ++x) {
      if (InkInColumn(image, x, area, paper)) first_after_gap = x;
    }
    // The comma comes after 24 px of characters and 4 * 12 px of blanks.
    EXPECT_GE(first_after_gap, area.x() + 24 + 48) << "halo " << halo;
    EXPECT_LE(first_after_gap, area.x() + 24 + 56) << "halo " << halo;
  }
}

}  // namespace

// Carets, selections and menu widths measure with the same widths the text is drawn with.
TEST(KitStandInWidths, TheMeasuredAdvanceIsWhereTheDrawnTextEnds) {
  Fixture f;
  KitLabel label;
  const QRect area(100, 100, 300, 24);
  const char* text = "120 BPM  Halvenor";
  const KitTextStyle style = KitMakeTextStyle(KitTextFormat::Left | KitTextFormat::VCenter,
                                              std::nullopt, 12, KitMakeArgb(255, 255, 255, 255));
  ASSERT_EQ(label.Create(f.window.GetId(), KitMakeRect(area.x(), area.y(), area.width(), 24),
                         MakeWideText(text), 0, style),
            1);
  const QImage image =
      kit_testing::RenderWindow(f.window.GetId()).convertToFormat(QImage::Format_ARGB32);
  const QRgb paper = image.pixel(90, 90);
  int last_ink = -1;
  for (int x = area.left(); x <= area.right(); ++x) {
    if (InkInColumn(image, x, area, paper)) last_ink = x;
  }
  const qreal advance =
      platform::WindowsLikeAdvance(QString::fromUtf8(text), kit::ResolveStyle(style).font);
  EXPECT_NEAR(last_ink + 1, area.x() + advance, 2.0);
}
