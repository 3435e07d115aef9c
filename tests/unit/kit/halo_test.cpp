// The halo behind a caption is put together from one kept piece per glyph; it must be the
// outline Qt draws for the whole line at once.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

#include "kit/internal/halo.h"

namespace {

// The whole line filled and stroked in one drawing: the halo's coverage drawn the plain way.
QImage WholeLineMask(const kit::HaloLine& line, qreal scale) {
  const QFontMetricsF metrics(line.font);
  const QSizeF logical(
      (line.runs.isEmpty() ? metrics.horizontalAdvance(line.text) : line.width) + 2 * kit::kHaloPad,
      metrics.height() + 2 * kit::kHaloPad);
  QImage mask(QSize(static_cast<int>(std::ceil(logical.width() * scale)),
                    static_cast<int>(std::ceil(logical.height() * scale))),
              QImage::Format_Alpha8);
  mask.fill(0);
  QPainterPath path;
  if (line.runs.isEmpty()) {
    path.addText(QPointF(kit::kHaloPad, kit::kHaloPad + metrics.ascent()), line.font, line.text);
  } else {
    const QPointF origin(kit::kHaloPad, kit::kHaloPad + metrics.ascent() - line.glyph_ascent);
    for (const QGlyphRun& run : line.runs) {
      for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i) {
        path.addPath(run.rawFont()
                         .pathForGlyph(run.glyphIndexes()[i])
                         .translated(origin + run.positions()[i]));
      }
    }
  }
  QPainter p(&mask);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  p.setPen(QPen(Qt::black, kit::kHaloPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::black);
  p.drawPath(path);
  return mask;
}

QFont Face(const char* family, int pixels, bool bold) {
  QFont font(QString::fromUtf8(family));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

TEST(KitHalo, PiecesMakeTheOutlineOfTheWholeLine) {
  const struct {
    const char* text;
    QFont font;
  } captions[] = {
      {"纠正干声音色并匹配音源 当前进度：37%", Face("Noto Sans CJK SC", 14, false)},
      {"纠正干声音色并匹配音源 当前进度：38%", Face("Noto Sans CJK SC", 14, false)},
      {"风格选择", Face("Noto Sans CJK SC", 18, true)},
      {"Velquor www.velquor.example 0123456789", Face("Noto Sans CJK SC", 12, false)},
      {"用户协议 AaBbCc ...", Face("Noto Serif CJK SC", 13, false)},
      {"古风类音源", Face("Noto Sans CJK SC", 15, false)},
  };
  for (const qreal scale : {1.0, 1.5, 2.0}) {
    for (const auto& caption : captions) {
      const QString text = QString::fromUtf8(caption.text);
      const QList<QGlyphRun> none;
      // Both ways a line reaches the halo: as text, and as runs laid out with moved glyphs.
      QTextLayout layout(text, caption.font);
      layout.beginLayout();
      QTextLine laid = layout.createLine();
      laid.setLineWidth(1e6);
      layout.endLayout();
      const QList<QGlyphRun> runs = laid.glyphRuns();
      for (const bool as_runs : {false, true}) {
        const kit::HaloLine line{text, caption.font, as_runs ? runs : none,
                                 laid.naturalTextWidth(), laid.ascent()};
        // Twice: the second time every piece comes from the kept ones.
        for (int pass = 0; pass < 2; ++pass) {
          const QImage expected = WholeLineMask(line, scale);
          const QImage actual = kit::HaloMask(line, scale);
          ASSERT_EQ(actual.size(), expected.size()) << caption.text;
          int largest = 0, differing = 0, inked = 0;
          for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
              const int a = actual.constScanLine(y)[x], e = expected.constScanLine(y)[x];
              largest = std::max(largest, std::abs(a - e));
              differing += a != e;
              inked += e != 0;
            }
          }
          ASSERT_GT(inked, 0) << caption.text;
          // Where two glyphs' outlines share a pixel the rasteriser rounds their sum once, the
          // pieces each on its own: one level, at a few pixels.
          EXPECT_LE(largest, 1) << caption.text << " at scale " << scale << " runs " << as_runs;
          EXPECT_LE(differing, inked / 50)
              << caption.text << " at scale " << scale << " runs " << as_runs;
        }
      }
    }
  }
}

}  // namespace
