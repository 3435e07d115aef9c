#pragma once
// The soft outline drawn behind a caption in its second colour: the glyphs filled and stroked
// with a round pen, blurred, and tinted.
//
// UI thread only: the finished halos and the glyph pieces they are made of are kept in caches
// without a lock, as the painting that asks for them runs there.
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include "kit/internal/inside.h"

namespace kit {

// Room left around the glyphs for the halo, in logical pixels.
constexpr int kHaloPad = 3;

// One line of a caption as the halo sees it: its text in `font`, or, when the face's widths
// are adjusted, the glyph runs as laid out (positions from the line's top, `glyph_ascent`
// being the baseline there) and the line's width.
struct HaloLine {
  const QString& text;
  const QFont& font;
  const QList<QGlyphRun>& runs;
  qreal width = 0;
  qreal glyph_ascent = 0;
};

// The halo of `line` at `scale` device pixels per logical pixel, to be drawn with its top left
// at (baseline x - kHaloPad, line top - kHaloPad). Kept: the same captions are painted again
// and again.
QImage Halo(const HaloLine& line, const QColor& colour, qreal scale);

// The halo's coverage before it is blurred: the line's glyphs filled and stroked with the
// halo's pen, at `scale`, as an 8-bit mask of the halo's size. Made of one kept piece per glyph
// and position within a pixel, so a caption that changes (a percentage counting up) draws only
// its new glyphs; the pieces meet as the rasteriser adds overlapping outlines.
QImage HaloMask(const HaloLine& line, qreal scale);

// The pen the glyph outlines are stroked with, in logical pixels.
constexpr qreal kHaloPenWidth = 2.2;

}  // namespace kit
