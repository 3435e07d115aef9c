#pragma once
// The fine frame of a rounded window: a light inner line and a dark outer one along the
// outline. The lines touch only the pixels of FrameLinesArea, so a repaint that leaves that
// area alone need not stroke them at all (each stroke walks the whole outline).
#include <QPainter>
#include <QRegion>

#include "kit/internal/inside.h"

namespace kit {

// Strokes both lines of a w x h window whose corners have `radius` (logical pixels).
void DrawFrameLines(QPainter& painter, int w, int h, qreal radius);

// Every pixel the lines may touch: thin strips along the edges and the corner squares.
QRegion FrameLinesArea(int w, int h, int radius);
// Whether `bounds` reaches that area: a cheap test before the region is built.
bool ReachesFrameLines(const QRect& bounds, int w, int h, int radius);

}  // namespace kit
