/*
 * A text label control holding a frame_style number and a private PaintFrame helper beside its
 * Paint.
 */
#pragma once
#include "kit/internal/control_impl.h"

namespace kit {

class LabelControl : public Control {
 public:
  LabelControl() : Control(Kind::Label) {}
  int frame_style = 0;
  void Paint(QPainter& painter) override;
  void TextChanged() override {}  // no repaint until asked

 private:
  void PaintFrame(QPainter& painter, const QRectF& r);
};

}  // namespace kit
