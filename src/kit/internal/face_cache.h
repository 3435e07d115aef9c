#pragma once
// Faces painted again and again with the same size and state (buttons, switches, progress bars,
// panels) are painted once into a kept picture and then drawn as that picture: an antialiased
// face with gradients costs tens of microseconds to paint, its picture a few to draw.
#include <QSizeF>
#include <QString>
#include <functional>

#include "kit/internal/inside.h"

class QPainter;

namespace kit {

// Draws the face `paint` makes in (0, 0, size) of the painter's local coordinates. `key` names
// everything its look depends on besides its size and the pixel ratio. Off the pixel grid (a
// fractional pixel ratio or offset) the face is painted directly.
void DrawFace(QPainter& painter, const QSizeF& size, const QString& key,
              const std::function<void(QPainter&)>& paint);

}  // namespace kit
