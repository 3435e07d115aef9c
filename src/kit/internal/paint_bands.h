#pragma once
// Qt's raster engine hands every fill of 96 spans or more (an antialiased face about 32 rows
// tall, a picture drawn scaled over 96 rows) to its thread pool and waits for it to finish; on
// a busy machine each hand-off costs far more than the fill. InBands paints such a drawing in
// bands of a few rows, each under its own clip, so that no single fill reaches that size. The
// bands are whole device rows and every pixel lies in exactly one, so the result is the
// drawing done at once.
#include <QPaintDevice>
#include <QPainter>
#include <QImage>
#include <QRectF>
#include <algorithm>
#include <cmath>

#include "kit/internal/inside.h"

namespace kit {

constexpr int kBandRows = 8;
// A picture drawn unscaled is one span a row: bands of this many device rows stay under it.
constexpr int kPictureBandDeviceRows = 88;

// `draw` paints into `painter` within `bounds` (local coordinates); it runs once per band.
template <class Draw>
void InBands(QPainter& painter, const QRectF& bounds, Draw&& draw, int rows = kBandRows) {
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QTransform& t = painter.worldTransform();
  // Bands fall on whole device rows only under a whole pixel ratio and a whole translation.
  const bool aligned =
      dpr == std::floor(dpr) && t.type() <= QTransform::TxTranslate && t.dy() == std::floor(t.dy());
  const int top = static_cast<int>(std::floor(bounds.top()));
  const int bottom = static_cast<int>(std::ceil(bounds.bottom()));
  if (!aligned || bottom - top <= rows) {
    draw();
    return;
  }
  constexpr int kFar = 1 << 20;  // the first and last bands reach past anything drawn
  for (int y = top; y < bottom; y += rows) {
    const int from = y == top ? -kFar : y;
    const int to = y + rows >= bottom ? kFar : y + rows;
    painter.save();
    painter.setClipRect(QRect(-kFar, from, 2 * kFar, to - from), Qt::IntersectClip);
    draw();
    painter.restore();
  }
}

// The rows of a band for a picture drawn unscaled: as many as one fill may take without the
// thread pool.
inline int PictureBandRows(const QPainter& painter) {
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  return std::max(1, static_cast<int>(kPictureBandDeviceRows / std::max<qreal>(dpr, 1)));
}

// Draws a picture unscaled at (0, 0) of the painter's local coordinates, in such bands.
inline void DrawPictureInBands(QPainter& painter, const QImage& picture) {
  InBands(painter, QRectF(QPointF(0, 0), picture.deviceIndependentSize()),
          [&] { painter.drawImage(QPointF(0, 0), picture); }, PictureBandRows(painter));
}

}  // namespace kit
