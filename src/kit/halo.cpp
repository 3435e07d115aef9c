#include "kit/internal/halo.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kit/internal/kit_internal.h"

namespace kit {

namespace {

// One glyph's coverage, filled and stroked, and where its top left falls relative to the
// whole device pixel the glyph's origin lies in.
struct Piece {
  QImage mask;  // Format_Alpha8, empty for a glyph without an outline
  QPoint offset;
};

// Fills and strokes `outline` (logical units, origin at the glyph's) as the whole line is
// drawn, with the origin at `fraction` of a device pixel.
Piece DrawPiece(const QPainterPath& outline, QPointF fraction, qreal scale) {
  Piece piece;
  if (outline.isEmpty()) return piece;
  // Logical room beyond the outline for the pen and the antialiased edge.
  const qreal reach = kHaloPenWidth / 2 + 2 / scale;
  const QRectF bounds = outline.boundingRect().adjusted(-reach, -reach, reach, reach);
  const QRect device_bounds(QPoint(static_cast<int>(std::floor(bounds.left() * scale)),
                                   static_cast<int>(std::floor(bounds.top() * scale))),
                            QPoint(static_cast<int>(std::ceil(bounds.right() * scale)) + 1,
                                   static_cast<int>(std::ceil(bounds.bottom() * scale)) + 1));
  piece.offset = device_bounds.topLeft();
  piece.mask = QImage(device_bounds.size(), QImage::Format_Alpha8);
  piece.mask.fill(0);
  {
    QPainter p(&piece.mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(fraction - QPointF(device_bounds.topLeft()));
    p.scale(scale, scale);
    p.setPen(QPen(Qt::black, kHaloPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::black);
    p.drawPath(outline);
  }
  // An image once painted on keeps its paint engine (some kilobytes) for as long as it lives;
  // the kept piece is a copy without one.
  piece.mask = piece.mask.copy();
  return piece;
}

// A fingerprint of an outline: the same glyph can come from faces that differ in ways a face's
// names do not tell (a stretched Latin run, a synthetic bold), so pieces are kept by shape.
quint64 OutlineHash(const QPainterPath& outline) {
  quint64 hash = 1469598103934665603ull;
  auto mix = [&hash](quint64 value) {
    hash ^= value;
    hash *= 1099511628211ull;
  };
  mix(static_cast<quint64>(outline.fillRule()));
  for (int i = 0; i < outline.elementCount(); ++i) {
    const QPainterPath::Element e = outline.elementAt(i);
    mix(static_cast<quint64>(e.type));
    quint64 bits = 0;
    std::memcpy(&bits, &e.x, sizeof bits);
    mix(bits);
    std::memcpy(&bits, &e.y, sizeof bits);
    mix(bits);
  }
  return hash;
}

// What a kept piece is looked up by: the outline's shape, where the glyph's origin falls within
// its device pixel, and the scale.
struct PieceKey {
  quint64 outline = 0;
  qreal fraction_x = 0, fraction_y = 0;
  qreal scale = 0;
  bool operator==(const PieceKey&) const = default;
};

size_t qHash(const PieceKey& key, size_t seed = 0) noexcept {
  return qHashMulti(seed, key.outline, key.fraction_x, key.fraction_y, key.scale);
}

// The piece of `outline` with its origin at `device` (device pixels); kept by shape, position
// within the pixel and scale, so a caption that changes draws only the glyphs it has not shown.
Piece PieceFor(const QPainterPath& outline, QPointF device, qreal scale) {
  static QCache<PieceKey, Piece>* const cache = new QCache<PieceKey, Piece>(1024 * 1024);
  const PieceKey key{OutlineHash(outline), device.x() - std::floor(device.x()),
                     device.y() - std::floor(device.y()), scale};
  if (const Piece* hit = cache->object(key)) return *hit;
  Piece piece = DrawPiece(outline, QPointF(key.fraction_x, key.fraction_y), scale);
  // The pixels and about what the image and the cache's node take besides.
  const qsizetype cost = piece.mask.sizeInBytes() + 256;
  if (cost <= cache->maxCost()) cache->insert(key, new Piece(piece), cost);
  return piece;
}

// Adds `piece` into `mask` at `at`, saturating: the rasteriser sums the coverage of
// outlines that overlap a pixel in the same way.
void AddPiece(QImage& mask, const Piece& piece, QPoint at) {
  const QRect target = QRect(at + piece.offset, piece.mask.size()) & mask.rect();
  for (int y = target.top(); y <= target.bottom(); ++y) {
    uchar* out = mask.scanLine(y);
    const uchar* in = piece.mask.constScanLine(y - at.y() - piece.offset.y());
    for (int x = target.left(); x <= target.right(); ++x) {
      const int sum = out[x] + in[x - at.x() - piece.offset.x()];
      out[x] = static_cast<uchar>(std::min(sum, 255));
    }
  }
}

// The glyph runs of a line set in one face, laid out as a single unbroken line.
QList<QGlyphRun> RunsOf(const QString& text, const QFont& font, qreal* ascent) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  QList<QGlyphRun> runs;
  if (line.isValid()) {
    line.setLineWidth(1e6);
    *ascent = line.ascent();
    runs = line.glyphRuns();
  }
  layout.endLayout();
  return runs;
}

// Blurs an 8-bit mask in place with a box of radius 1 (three passes come close to a Gaussian).
void BoxBlur(QImage& mask, int passes) {
  const int w = mask.width(), h = mask.height();
  std::vector<int> row(static_cast<std::size_t>(std::max(w, h)));
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < h; ++y) {
      uchar* line = mask.scanLine(y);
      for (int x = 0; x < w; ++x) row[static_cast<std::size_t>(x)] = line[x];
      for (int x = 0; x < w; ++x) {
        const int a = x > 0 ? row[static_cast<std::size_t>(x - 1)] : 0;
        const int c = x + 1 < w ? row[static_cast<std::size_t>(x + 1)] : 0;
        line[x] = static_cast<uchar>((a + row[static_cast<std::size_t>(x)] + c) / 3);
      }
    }
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) row[static_cast<std::size_t>(y)] = mask.scanLine(y)[x];
      for (int y = 0; y < h; ++y) {
        const int a = y > 0 ? row[static_cast<std::size_t>(y - 1)] : 0;
        const int c = y + 1 < h ? row[static_cast<std::size_t>(y + 1)] : 0;
        mask.scanLine(y)[x] = static_cast<uchar>((a + row[static_cast<std::size_t>(y)] + c) / 3);
      }
    }
  }
}

}  // namespace

QImage HaloMask(const HaloLine& line, qreal scale) {
  const QFontMetricsF metrics(line.font);
  const QSizeF logical((line.runs.isEmpty() ? metrics.horizontalAdvance(line.text) : line.width) +
                           2 * kHaloPad,
                       metrics.height() + 2 * kHaloPad);
  const QSize device(static_cast<int>(std::ceil(logical.width() * scale)),
                     static_cast<int>(std::ceil(logical.height() * scale)));
  QImage mask(device, QImage::Format_Alpha8);
  mask.fill(0);
  qreal ascent = line.glyph_ascent;
  const QList<QGlyphRun> runs =
      line.runs.isEmpty() ? RunsOf(line.text, line.font, &ascent) : line.runs;
  // The runs' positions are from the line's top, whose baseline lies `ascent` below it.
  const QPointF origin(kHaloPad, kHaloPad + metrics.ascent() - ascent);
  for (const QGlyphRun& run : runs) {
    const QRawFont raw = run.rawFont();
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < indexes.size(); ++i) {
      const QPointF at = (origin + positions[i]) * scale;
      const Piece piece = PieceFor(raw.pathForGlyph(indexes[i]), at, scale);
      if (piece.mask.isNull()) continue;
      AddPiece(mask, piece,
               QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))));
    }
  }
  return mask;
}

QImage Halo(const HaloLine& line, const QColor& colour, qreal scale) {
  static QCache<QString, QImage>* const cache = new QCache<QString, QImage>(4 * 1024 * 1024);
  const QString key = line.text + QLatin1Char('\x1f') + FontKey(line.font) + QLatin1Char('\x1f') +
                      QString::number(colour.rgba(), 16) + QLatin1Char('\x1f') +
                      QString::number(scale, 'f', 3);
  if (const QImage* hit = cache->object(key)) return *hit;
  QImage mask = HaloMask(line, scale);
  BoxBlur(mask, std::max(2, static_cast<int>(std::lround(2 * scale))));
  QImage glow(mask.size(), QImage::Format_ARGB32_Premultiplied);
  const QRgb premultiplied = qPremultiply(colour.rgba());
  for (int y = 0; y < mask.height(); ++y) {
    const uchar* in = mask.constScanLine(y);
    auto* out = reinterpret_cast<QRgb*>(glow.scanLine(y));
    for (int x = 0; x < mask.width(); ++x) {
      // Strengthen the blurred edge a little so the outline stays visible on busy pictures.
      const int a = std::min(255, in[x] * 3 / 2);
      out[x] = qRgba(qRed(premultiplied) * a / 255, qGreen(premultiplied) * a / 255,
                     qBlue(premultiplied) * a / 255, qAlpha(premultiplied) * a / 255);
    }
  }
  glow.setDevicePixelRatio(scale);
  cache->insert(key, new QImage(glow), glow.sizeInBytes());
  return glow;
}

}  // namespace kit
