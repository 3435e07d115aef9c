#include "kit/internal/frame_lines.h"

#include <algorithm>
#include <array>

namespace kit {
namespace {
// The lines lie half a pixel and one and a half pixels inside the edge; antialiasing reaches
// one pixel further. Along a corner the arcs stay within the radius plus that.
constexpr int kEdgeStrip = 3;
constexpr int kCornerMargin = 2;

// The strips along the four edges and the squares of the four corners.
std::array<QRect, 8> FrameLinesRects(int w, int h, int radius) {
  const int s = kEdgeStrip, c = radius + kCornerMargin;
  return {QRect(0, 0, w, s),     QRect(0, h - s, w, s),    QRect(0, 0, s, h),
          QRect(w - s, 0, s, h), QRect(0, 0, c, c),        QRect(w - c, 0, c, c),
          QRect(0, h - c, c, c), QRect(w - c, h - c, c, c)};
}
}  // namespace

void DrawFrameLines(QPainter& painter, int w, int h, qreal radius) {
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 255, 255, 46), 1));
  painter.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), radius - 1, radius - 1);
  painter.setPen(QPen(QColor(0, 0, 0, 110), 1));
  painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);
}

QRegion FrameLinesArea(int w, int h, int radius) {
  QRegion area;
  for (const QRect& rect : FrameLinesRects(w, h, radius)) area += rect;
  return area;
}

bool ReachesFrameLines(const QRect& bounds, int w, int h, int radius) {
  const auto rects = FrameLinesRects(w, h, radius);
  return std::any_of(rects.begin(), rects.end(),
                     [&](const QRect& rect) { return bounds.intersects(rect); });
}

}  // namespace kit
