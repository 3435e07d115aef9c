#include <QCache>
#include <QFontInfo>
#include <QGlyphRun>
#include <QPainter>
#include <QStaticText>
#include <QTextLayout>
#include <array>
#include <cmath>

#include "kit/internal/halo.h"
#include "kit/internal/kit_internal.h"
#include "platform/stand_in_widths.h"

namespace kit {

int AlignmentOf(std::uint32_t format) {
  int flags = 0;
  if (format & KitTextFormat::HCenter) {
    flags |= Qt::AlignHCenter;
  } else if (format & KitTextFormat::Right) {
    flags |= Qt::AlignRight;
  } else {
    flags |= Qt::AlignLeft;
  }
  if (format & KitTextFormat::VCenter) {
    flags |= Qt::AlignVCenter;
  } else if (format & KitTextFormat::Bottom) {
    flags |= Qt::AlignBottom;
  } else {
    flags |= Qt::AlignTop;
  }
  return flags;
}

namespace {

struct Line {
  QString text;
  qreal width = 0;
  qreal height = 0;
  qreal ascent = 0;        // from the line's top to its baseline, as set
  qreal glyph_ascent = 0;  // the same in the face's own line
  qreal ink_top = 0, ink_bottom = 0;  // the glyphs' extent about the baseline (top negative)
  QStaticText glyphs;      // shaped once, drawn many times
  QList<QGlyphRun> runs;   // instead, when the face's widths are adjusted (origin: line top)
};

// Line pitch of multi-line captions, in pixel sizes: the faces the layouts were made for set
// lines about 1.3 em apart, the CJK faces here about 1.45 em, which would push the last line of
// a tight caption out of its rectangle.
constexpr qreal kLinePitch = 1.3;

qreal PixelSize(const QFont& font) {
  if (font.pixelSize() > 0) return font.pixelSize();
  return QFontInfo(font).pixelSize();
}

std::vector<Line> LayOut(const QString& text, const QFont& font, qreal width, bool wrap) {
  QString normalized = text;
  normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  std::vector<Line> lines;
  const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
  for (const QString& paragraph : paragraphs) {
    QTextLayout layout(paragraph, font);
    const QList<QTextLayout::FormatRange> widths = platform::WindowsLikeWidths(paragraph, font);
    layout.setFormats(widths);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(wrap ? std::max<qreal>(width, 1) : 1e6);
      lines.push_back(Line{paragraph.mid(line.textStart(), line.textLength()),
                           line.naturalTextWidth(),
                           line.height(),
                           line.ascent(),
                           line.ascent(),
                           0,
                           0,
                           QStaticText(),
                           {}});
      if (!widths.isEmpty()) lines.back().runs = line.glyphRuns();
    }
    layout.endLayout();
  }
  if (lines.size() > 1) {
    // Lines closer together, each glyph row centred in its narrower line.
    const qreal pitch = std::round(kLinePitch * PixelSize(font) * 4) / 4;
    for (Line& line : lines) {
      if (line.height <= pitch) continue;
      line.ascent -= (line.height - pitch) / 2;
      line.height = pitch;
    }
  }
  const QFontMetricsF metrics(font);
  for (Line& line : lines) {
    const QRectF ink = metrics.tightBoundingRect(line.text);
    line.ink_top = ink.top();
    line.ink_bottom = ink.bottom();
    if (!line.runs.isEmpty()) continue;
    line.glyphs.setText(line.text);
    line.glyphs.setTextFormat(Qt::PlainText);
    line.glyphs.setPerformanceHint(QStaticText::AggressiveCaching);
    line.glyphs.prepare(QTransform(), font);
  }
  return lines;
}

}  // namespace

QString FontKey(const QFont& font) {
  struct Recent {
    QFont font;
    QString key;
  };
  constexpr int kKept = 8;
  static auto* const recent = new std::array<Recent, kKept>();
  static int next = 0;
  for (const Recent& entry : *recent) {
    if (!entry.key.isEmpty() && entry.font == font) return entry.key;
  }
  Recent& entry = (*recent)[next];
  next = (next + 1) % kKept;
  entry.font = font;
  entry.key = font.key();
  return entry.key;
}

namespace {

// Captions are painted again and again with the same text, face and width: their layout and
// shaping are kept (the key holds everything the layout depends on).
std::vector<Line> CachedLayOut(const QString& text, const QFont& font, qreal width, bool wrap) {
  static QCache<QString, std::vector<Line>>* const cache =
      new QCache<QString, std::vector<Line>>(4000);
  QString key = text + QLatin1Char('\x1f') + FontKey(font) + QLatin1Char('\x1f') +
                (wrap ? QString::number(width, 'f', 2) : QStringLiteral("-"));
  if (const std::vector<Line>* hit = cache->object(key)) return *hit;
  auto* lines = new std::vector<Line>(LayOut(text, font, width, wrap));
  // A copy (shared strings and glyph runs: cheap), so no later insertion can evict it from
  // under the caller.
  std::vector<Line> kept = *lines;
  cache->insert(key, lines, static_cast<qsizetype>(lines->size()) + 1);
  return kept;
}

// Tolerance of the fit, in pixels: an antialiased edge may reach a fraction beyond the glyph box.
constexpr qreal kFitSlack = 0.5;

// The lines of a caption as shown in `width`: a line that is wider breaks at a character, as
// multi-line captions do, so no glyph is cut at the side.
std::vector<Line> LinesWithin(const QString& text, const QFont& font, qreal width) {
  std::vector<Line> lines = CachedLayOut(text, font, width, false);
  for (const Line& line : lines) {
    if (line.width > width + kFitSlack) return CachedLayOut(text, font, width, true);
  }
  return lines;
}

// Top of a block of lines `total` high in `rect`, by the vertical alignment.
qreal BlockTop(const QRectF& rect, qreal total, int align) {
  if (align & Qt::AlignVCenter) return rect.top() + (rect.height() - total) / 2;
  if (align & Qt::AlignBottom) return rect.bottom() - total;
  return rect.top();
}

qreal BaselineY(qreal line_top, const Line& line) { return std::round(line_top + line.ascent); }

// How many lines, from the first, fit the rectangle's height with their glyphs whole; the
// lines below them are left out, never cut through.
std::size_t LinesFittingHeight(const std::vector<Line>& lines, const QRectF& rect, int align) {
  for (std::size_t count = lines.size(); count > 0; --count) {
    qreal total = 0;
    for (std::size_t i = 0; i < count; ++i) total += lines[i].height;
    const qreal top = BlockTop(rect, total, align);
    const Line& first = lines.front();
    const Line& last = lines[count - 1];
    const qreal last_top = top + total - last.height;
    if (BaselineY(top, first) + first.ink_top >= rect.top() - kFitSlack &&
        BaselineY(last_top, last) + last.ink_bottom <= rect.bottom() + kFitSlack) {
      return count;
    }
  }
  return 0;
}

}  // namespace

void DrawText(QPainter& painter, const QRectF& rect, const QString& text, const Style& style,
              qreal opacity) {
  if (text.isEmpty() || rect.isEmpty()) return;
  std::vector<Line> lines = LinesWithin(text, style.font, rect.width());
  const int align = AlignmentOf(style.format);
  lines.resize(LinesFittingHeight(lines, rect, align));
  qreal total = 0;
  for (const Line& line : lines) total += line.height;
  qreal y = BlockTop(rect, total, align);
  const bool halo = style.format & KitTextFormat::SecondBrush;
  painter.save();
  painter.setFont(style.font);
  painter.setOpacity(painter.opacity() * opacity);
  for (const Line& line : lines) {
    qreal x = rect.left();
    if (align & Qt::AlignHCenter) {
      x = rect.left() + (rect.width() - line.width) / 2;
    } else if (align & Qt::AlignRight) {
      x = rect.right() - line.width;
    }
    const QPointF baseline(std::round(x), BaselineY(y, line));
    // A single glyph wider than the rectangle cannot break: it is left out rather than cut.
    if (!line.text.isEmpty() && line.width <= rect.width() + kFitSlack) {
      if (halo && style.color2.alpha() > 0) {
        // A soft blurred outline in the second colour keeps the text readable on pictures.
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QImage glow =
            Halo(HaloLine{line.text, style.font, line.runs, line.width, line.glyph_ascent},
                 style.color2, dpr * painter.worldTransform().m11());
        painter.drawImage(QPointF(baseline.x() - kHaloPad, baseline.y() - line.ascent - kHaloPad),
                          glow);
      }
      painter.setPen(style.color);
      const QPointF top_left(baseline.x(), baseline.y() - line.glyph_ascent);
      if (line.runs.isEmpty()) {
        painter.drawStaticText(top_left, line.glyphs);
      } else {
        for (const QGlyphRun& run : line.runs) painter.drawGlyphRun(top_left, run);
      }
    }
    y += line.height;
  }
  painter.restore();
}

}  // namespace kit
