/*
 * Paints the kit's push buttons and creates them for the public API. PaintFace draws a rounded,
 * shadowed gradient face for one combination of hover, press and enabled, and PaintButtonFace
 * hands it to DrawFace with a key naming that combination. ButtonControl::Paint uses that face
 * unless the button has an image of its own, then draws the caption on top. ProgramButtonPicture
 * reads a picture from the program folder and reads it again only when that folder's path changes.
 */
#include "kit/internal/button.h"

#include <QPainter>
#include <QPainterPath>

#include "kit/controls.h"
#include "kit/internal/face_cache.h"
#include "kit/internal/paint_bands.h"
#include "kit/internal/window_impl.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/threads.h"

namespace kit {

namespace {
void PaintFace(QPainter& painter, const QRectF& r, bool hovered, bool pressed, bool enabled) {
  // Corners are 5 pixels, or half the height for short buttons: a 6-pixel-high button gets radius
  // 3.
  const qreal radius = std::min<qreal>(5, r.height() / 2);
  // Inset by half a pixel so the 1-pixel outline falls on whole pixel rows.
  const QRectF face = r.adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(face, radius, radius);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // A soft drop shadow under a resting button.
  if (!pressed) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawRoundedRect(face.translated(0, 1), radius, radius);
  }
  QLinearGradient fill(face.topLeft(), face.bottomLeft());
  if (pressed) {
    fill.setColorAt(0, QColor(196, 208, 228, 240));
    fill.setColorAt(1, QColor(222, 230, 244, 240));
  } else if (hovered) {
    fill.setColorAt(0, QColor(255, 255, 255, 250));
    fill.setColorAt(0.5, QColor(240, 246, 255, 250));
    fill.setColorAt(1, QColor(214, 228, 250, 250));
  } else {
    fill.setColorAt(0, QColor(252, 253, 255, 238));
    fill.setColorAt(0.5, QColor(236, 240, 248, 238));
    fill.setColorAt(1, QColor(212, 220, 236, 238));
  }
  painter.fillPath(path, fill);
  // Top sheen.
  QLinearGradient sheen(face.topLeft(), QPointF(face.left(), face.center().y()));
  sheen.setColorAt(0, QColor(255, 255, 255, pressed ? 0 : 90));
  sheen.setColorAt(1, QColor(255, 255, 255, 0));
  painter.fillPath(path, sheen);
  painter.setBrush(Qt::NoBrush);
  const QColor edge = hovered || pressed ? QColor(62, 152, 215, 230) : QColor(255, 255, 255, 150);
  painter.setPen(QPen(edge, 1));
  painter.drawPath(path);
  // An extra inner ring marks hover, but not while the button is pressed or disabled.
  if (hovered && !pressed && enabled) {
    painter.setPen(QPen(QColor(62, 152, 215, 70), 1));
    painter.drawRoundedRect(face.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
  }
  painter.restore();
}
}  // namespace

void PaintButtonFace(QPainter& painter, const QRectF& r, bool hovered, bool pressed, bool enabled) {
  // The key names only the three flags; the size is passed to DrawFace separately.
  const QString key = QStringLiteral("button %1 %2 %3").arg(hovered).arg(pressed).arg(enabled);
  painter.save();
  // The callback paints from (0, 0), so the painter is moved to the button's corner first.
  painter.translate(r.topLeft());
  DrawFace(painter, r.size(), key, [&](QPainter& face_painter) {
    PaintFace(face_painter, QRectF(QPointF(0, 0), r.size()), hovered, pressed, enabled);
  });
  painter.restore();
}

const QImage& ProgramButtonPicture() {
  // Only the UI thread makes buttons. A program folder of its own (as tests set) reads its own.
  static Text* const read_from = new Text;
  static QImage* const picture = new QImage;
  const Text path = platform::ProgramFolder() + "/Imgs/00111[23x23x8BPP].png";
  // Read again only when the path differs from the last one read; a missing or unreadable file
  // leaves a null image.
  if (*read_from != path) {
    *read_from = path;
    const auto bytes = platform::ReadRegularFile(path);
    *picture = bytes ? ImageOf(KitImageFromBytes(*bytes)) : QImage();
  }
  return *picture;
}

void ButtonControl::Paint(QPainter& painter) {
  const QRectF r(0, 0, rect.width, rect.height);
  const bool down = pressed && hovered;
  if (!image.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    InBands(painter, r, [&] {
      painter.drawImage(r, image);
      if (down) {
        // Holding the button down darkens the image, and hover lightens it.
        painter.fillRect(r, QColor(0, 0, 0, 36));
      } else if (hovered) {
        painter.fillRect(r, QColor(255, 255, 255, 34));
      }
    });
  } else {
    PaintButtonFace(painter, r, hovered, down, enabled);
  }
  // Dimmed after the face is drawn, so only the caption is faded.
  if (!enabled) painter.setOpacity(painter.opacity() * 0.5);
  // The caption drops one pixel while the button is held down.
  DrawText(painter, r.translated(0, down ? 1 : 0), text, style);
}

}  // namespace kit

int KitButton::Create(Handle parent, const KitRect& rect, const WideText& caption,
                      const KitOptionalStyle& style, OptInt button_style, OptInt,
                      const KitImage& image, OptBool visible, OptBool disabled) {
  // Unnamed parameters are ignored; the style number defaults to 0 and every button gets the
  // program picture as its adornment.
  int result = 0;
  platform::RunOnUi([&] {
    auto button = std::make_shared<kit::ButtonControl>();
    button->text = kit::ToQString(caption);
    button->image = kit::ImageOf(image);
    button->button_style = button_style.value_or(0);
    button->adornment = kit::ProgramButtonPicture();
    result = kit::Attach(*this, button, parent, rect, style, visible, disabled);
  });
  return result;
}
