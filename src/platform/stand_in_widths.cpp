#include "platform/stand_in_widths.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <cmath>

namespace platform {
namespace {

enum class Run { Other, Blank, Latin };

Run RunOf(QChar c) {
  const char16_t code = c.unicode();
  if (code == u' ') return Run::Blank;
  // Basic Latin, Latin-1 and the Latin extensions; full-width marks stay with CJK.
  if (code > u' ' && code < 0x250 && code != 0xA0) return Run::Latin;
  return Run::Other;
}

qreal PixelSizeOf(const QFont& font) {
  if (font.pixelSize() > 0) return font.pixelSize();
  return QFontInfo(font).pixelSize();
}

}  // namespace

bool StandsInForYaHei(const QFont& font) {
  return IsYaHeiName(DesignFamily(font)) && !IsYaHeiName(font.families().value(0, font.family()));
}

QList<QTextLayout::FormatRange> WindowsLikeWidths(const QString& text, const QFont& font) {
  QList<QTextLayout::FormatRange> formats;
  if (text.isEmpty() || !StandsInForYaHei(font)) return formats;
  // The blank's target width is in whole pixels: a 16 px font gives round(5.33) = 5. The spacing
  // added to each blank is that width minus the face's own blank advance, so it may be negative.
  const qreal blank = std::round(PixelSizeOf(font) * kStandInBlankEm);
  const qreal extra = blank - QFontMetricsF(font).horizontalAdvance(QLatin1Char(' '));
  for (qsizetype start = 0; start < text.size();) {
    const Run run = RunOf(text[start]);
    qsizetype end = start + 1;
    while (end < text.size() && RunOf(text[end]) == run) ++end;
    if (run != Run::Other) {
      QTextLayout::FormatRange range;
      range.start = static_cast<int>(start);
      range.length = static_cast<int>(end - start);
      if (run == Run::Blank) {
        range.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        range.format.setFontLetterSpacing(extra);
      } else {
        range.format.setFontStretch(kStandInLatinStretch);
      }
      formats.push_back(range);
    }
    start = end;
  }
  return formats;
}

qreal WindowsLikeAdvance(const QString& text, const QFont& font) {
  const QList<QTextLayout::FormatRange> widths = WindowsLikeWidths(text, font);
  if (widths.isEmpty()) return QFontMetricsF(font).horizontalAdvance(text);
  QTextLayout layout(text, font);
  layout.setFormats(widths);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // A width no text reaches, so the whole string stays on this one line and its advance is the
  // full width.
  line.setLineWidth(1e6);
  layout.endLayout();
  return line.horizontalAdvance();
}

}  // namespace platform
