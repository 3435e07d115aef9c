// The face standing in for 微软雅黑 sets the terms window's texts as wide as the layout expects:
// the title fits its label and the link laid over the blanks of the notice leaves its comma clear;
// word-wrapped captions keep the Windows face's line height.
#include "platform/stand_in_widths.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTextLayout>
#include <QWidget>
#include <cstring>
#include <memory>
#include <optional>

#include "resources/program_layouts.h"
#include "runtime/internal/unit_widgets.h"

namespace {

using runtime::detail::LabelUnit;
using runtime::detail::LinkUnit;

const runtime::UnitLayout& TermsUnit(const char* name) {
  for (const runtime::UnitLayout& unit : TermsFormLayout().units) {
    if (std::strcmp(unit.name, name) == 0) return unit;
  }
  ADD_FAILURE() << "no unit " << name;
  return TermsFormLayout().units.front();
}

// The laid-out caption as the label paints it: its font and the widths given to that font.
std::unique_ptr<QTextLayout> LaidOut(const QLabel& label) {
  auto layout = std::make_unique<QTextLayout>(label.text(), label.font());
  layout->setFormats(platform::WindowsLikeWidths(label.text(), label.font()));
  layout->beginLayout();
  layout->createLine().setLineWidth(1e6);
  layout->endLayout();
  return layout;
}

bool Ink(const QImage& image, int x, QRgb paper) {
  for (int y = 0; y < image.height(); ++y) {
    const QRgb p = image.pixel(x, y);
    if (std::abs(qRed(p) - qRed(paper)) + std::abs(qGreen(p) - qGreen(paper)) +
            std::abs(qBlue(p) - qBlue(paper)) >
        60)
      return true;
  }
  return false;
}

class TermsTextWidths : public ::testing::Test {
 protected:
  QWidget form;
};

TEST_F(TermsTextWidths, TheTitleFitsItsLabel) {
  const runtime::UnitLayout& unit = TermsUnit("标签2");
  LabelUnit title(unit, &form);
  title.setText(QString::fromUtf8(unit.caption));
  ASSERT_TRUE(platform::StandsInForYaHei(title.font()));
  EXPECT_LE(LaidOut(title)->lineAt(0).naturalTextWidth(), unit.width);
}

TEST_F(TermsTextWidths, TheLinkEndsBeforeTheCommaAfterTheBlanks) {
  const runtime::UnitLayout& notice_unit = TermsUnit("标签5");
  const runtime::UnitLayout& link_unit = TermsUnit("超级链接框1");
  LabelUnit notice(notice_unit, &form);
  notice.setText(QString::fromUtf8(notice_unit.caption));
  notice.setGeometry(notice_unit.x, notice_unit.y, notice_unit.width, notice_unit.height);
  LinkUnit link(link_unit, &form);
  link.setText(QString::fromUtf8(link_unit.caption));

  const QString text = notice.text();
  const int gap = static_cast<int>(text.indexOf(QLatin1Char(' ')));
  const int comma = static_cast<int>(text.indexOf(QLatin1Char(',')));
  ASSERT_GT(gap, 0);
  ASSERT_GT(comma, gap);
  const auto layout = LaidOut(notice);
  const QTextLine line = layout->lineAt(0);
  // Where the blanks begin, the link begins; its box (painted over the notice) ends at or before
  // the comma, and its caption fits that box.
  EXPECT_NEAR(notice_unit.x + line.cursorToX(gap), link_unit.x, 1.0);
  EXPECT_LE(link_unit.x + link_unit.width, notice_unit.x + line.cursorToX(comma));
  EXPECT_LE(LaidOut(link)->lineAt(0).naturalTextWidth(), link_unit.width);

  // And so it is painted: no ink in the notice under the link's box, the comma just after it.
  const QImage image = notice.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  const QRgb paper = image.pixel(image.width() - 1, 0);
  const int box_left = link_unit.x - notice_unit.x;
  const int box_right = box_left + link_unit.width;
  for (int x = box_left + 1; x < box_right; ++x) EXPECT_FALSE(Ink(image, x, paper)) << "x " << x;
  bool comma_ink = false;
  for (int x = box_right; x < box_right + 4; ++x) comma_ink = comma_ink || Ink(image, x, paper);
  EXPECT_TRUE(comma_ink);
}

TEST(StandInWidths, BlanksGrowAndLatinNarrowsWhileCjkKeepsItsSize) {
  const QString cjk = QString::fromUtf8("同意许可条款");
  for (int size : {12, 14, 20}) {
    const QFont font = runtime::detail::MakeFont("微软雅黑", -size, 400);
    const QString text = QStringLiteral("Halvenor") + cjk + QStringLiteral("   ,");
    QTextLayout plain(text, font), adjusted(text, font);
    adjusted.setFormats(platform::WindowsLikeWidths(text, font));
    for (QTextLayout* layout : {&plain, &adjusted}) {
      layout->beginLayout();
      layout->createLine().setLineWidth(1e6);
      layout->endLayout();
    }
    const QTextLine before = plain.lineAt(0), after = adjusted.lineAt(0);
    const int cjk_start = 8, blanks = cjk_start + static_cast<int>(cjk.size());
    EXPECT_LT(after.cursorToX(cjk_start), before.cursorToX(cjk_start)) << size;
    EXPECT_DOUBLE_EQ(after.cursorToX(blanks) - after.cursorToX(cjk_start),
                     before.cursorToX(blanks) - before.cursorToX(cjk_start))
        << size;
    // Whole pixels, a third of the size each.
    EXPECT_DOUBLE_EQ(after.cursorToX(blanks + 3) - after.cursorToX(blanks),
                     3 * std::round(size / 3.0))
        << size;
  }
}

TEST(StandInWidths, OnlyAStandInForYaHeiIsAdjusted) {
  // Fonts as the layouts get them, by the face they name.
  const struct {
    const char* face;
    bool adjusted;
  } designed[] = {
      {"微软雅黑", true},
      {"Microsoft YaHei", true},
      {"宋体", false},
      {"Noto Sans CJK SC", false},  // the stand-in by its own name
      {"", false},                  // the runtime's face for units designed without one
  };
  // Fonts naming the faces themselves.
  const struct {
    const char* name;
    QStringList families;
    QFont::StyleHint hint;
    bool adjusted;
  } named[] = {
      {"微软雅黑 itself", {QString::fromUtf8("微软雅黑")}, QFont::SansSerif, false},
      {"微软雅黑 itself, stand-in after it",
       {QString::fromUtf8("微软雅黑"), QStringLiteral("Noto Sans CJK SC")},
       QFont::AnyStyle,
       false},
      {"the stand-in marked for 宋体", {QStringLiteral("Noto Sans CJK SC")}, QFont::Serif, false},
  };
  const auto check = [](const QFont& font, bool adjusted, const char* name) {
    EXPECT_EQ(platform::StandsInForYaHei(font), adjusted) << name;
    EXPECT_EQ(platform::WindowsLikeWidths(QStringLiteral("a b"), font).isEmpty(), !adjusted)
        << name;
  };
  for (const auto& c : designed) {
    check(runtime::detail::MakeFont(c.face, -12, 400), c.adjusted, c.face);
  }
  for (const auto& c : named) {
    QFont font;
    font.setFamilies(c.families);
    font.setStyleHint(c.hint);
    font.setPixelSize(12);
    check(font, c.adjusted, c.name);
  }
}

// Several lines keep the Windows face's line height: 1.32 em for 微软雅黑, 1.15 em for 宋体, in
// whole pixels, under either name of the face; every other face keeps its own spacing.
TEST(StandInLineHeights, WrappedLinesKeepTheWindowsFacesSpacing) {
  const struct {
    const char* face;
    int height;
    std::optional<qreal> line_height;
  } cases[] = {
      {"微软雅黑", -12, 16},   {"微软雅黑", 20, 26}, {"Microsoft YaHei", -16, 21},
      {"宋体", -12, 14},       {"SimSun", -16, 18},  {"Noto Sans CJK SC", -12, std::nullopt},
      {"", -12, std::nullopt},
  };
  for (const auto& c : cases) {
    const QFont font = runtime::detail::MakeFont(c.face, c.height, 400);
    EXPECT_EQ(platform::WindowsLineHeight(font), c.line_height) << c.face << " " << c.height;
  }
  // A face sized in points still gets a line height in pixels.
  QFont points = runtime::detail::MakeFont("微软雅黑", -12, 400);
  points.setPointSize(9);
  EXPECT_GT(platform::WindowsLineHeight(points).value_or(0), 0);
}

}  // namespace
