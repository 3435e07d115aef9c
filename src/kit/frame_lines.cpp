#include "kit/internal/frame_lines.h"

namespace kit {
namespace {
// The lines lie half a pixel and one and a half pixels inside the edge; antialiasing reaches
// one pixel further. Along a corner the arcs stay within the radius plus that.
constexpr int kEdgeStrip = 3;
constexpr int kCornerMargin = 2;
}  // namespace

void DrawFrameLines(QPainter& painter, int w, int h, qreal radius) {
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 255, 255, 46), 1));
  painter.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), radius - 1, radius - 1);
  painter.setPen(QPen(QColor(0, 0, 0, 110), 1));
  painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);
}

QRegion FrameLinesArea(int w, int h, int radius) {
  const int s = kEdgeStrip, c = radius + kCornerMargin;
  QRegion area;
  area += QRect(0, 0, w, s);
  area += QRect(0, h - s, w, s);
  area += QRect(0, 0, s, h);
  area += QRect(w - s, 0, s, h);
  area += QRect(0, 0, c, c);
  area += QRect(w - c, 0, c, c);
  area += QRect(0, h - c, c, c);
  area += QRect(w - c, h - c, c, c);
  return area;
}

bool ReachesFrameLines(const QRect& bounds, int w, int h, int radius) {
  const int s = kEdgeStrip, c = radius + kCornerMargin;
  if (bounds.isEmpty()) return false;
  if (bounds.top() < s || bounds.left() < s || bounds.bottom() >= h - s || bounds.right() >= w - s)
    return true;
  for (const QRect& corner :
       {QRect(0, 0, c, c), QRect(w - c, 0, c, c), QRect(0, h - c, c, c), QRect(w - c, h - c, c, c)})
    if (bounds.intersects(corner)) return true;
  return false;
}

}  // namespace kit
