/*
 * Paints a label, first a frame chosen by its frame_style and then its text over it, and creates
 * the live label behind the public KitLabel on the UI thread.
 */
#include "kit/internal/label.h"

#include <QPainter>

#include "kit/controls.h"
#include "kit/internal/face_cache.h"
#include "kit/internal/paint_bands.h"
#include "kit/internal/window_impl.h"
#include "platform/threads.h"

namespace kit {

void LabelControl::Paint(QPainter& painter) {
  const QRectF r(0, 0, rect.width, rect.height);
  // Style 1's frame is drawn through DrawFace under a fixed key; every other style paints straight
  // inside InBands.
  if (frame_style == 1) {
    DrawFace(painter, r.size(), QStringLiteral("label 1"), [&](QPainter& p) { PaintFrame(p, r); });
  } else {
    InBands(painter, r, [&] { PaintFrame(painter, r); });
  }
  // Style 1 keeps its text 4 pixels in from the rounded edge on both sides; every other style uses
  // the full width.
  const qreal padding = frame_style == 1 ? 4 : 0;
  DrawText(painter, r.adjusted(padding, 0, -padding, 0), text, style);
}

void LabelControl::PaintFrame(QPainter& painter, const QRectF& r) {
  switch (frame_style) {
    case 1: {
      // A quiet glass panel: faint fill, fine light edge.
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(255, 255, 255, 26));
      painter.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(QColor(255, 255, 255, 84), 1));
      painter.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
      break;
    }
    case 999:
      // An alpha of 1 is all but invisible, yet it leaves every pixel of the label
      // non-transparent.
      painter.fillRect(r, QColor(255, 255, 255, 1));
      break;
    case 10000: {
      QLinearGradient gradient(r.topLeft(), r.bottomLeft());
      gradient.setColorAt(0, QColor(255, 255, 255, 0));
      gradient.setColorAt(1, QColor(255, 255, 255, 200));
      painter.fillRect(r, gradient);
      break;
    }
    case 10001:
      painter.fillRect(r, QColor(255, 255, 255, 200));
      break;
    default:
      break;
  }
}

}  // namespace kit

int KitLabel::Create(Handle parent, const KitRect& rect, const WideText& caption, int frame_style,
                     const KitOptionalStyle& style, OptBool visible, OptBool disabled) {
  int result = 0;
  // The control is built and attached on the UI thread, and Attach's 1 or 0 becomes the return
  // value.
  platform::RunOnUi([&] {
    auto label = std::make_shared<kit::LabelControl>();
    label->text = kit::ToQString(caption);
    label->frame_style = frame_style;
    result = kit::Attach(*this, label, parent, rect, style, visible, disabled);
  });
  return result;
}
