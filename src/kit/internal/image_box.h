/*
 * A control that paints the one picture it holds.
 */
#pragma once
#include "kit/internal/control_impl.h"

namespace kit {

class ImageBoxControl : public Control {
 public:
  ImageBoxControl() : Control(Kind::ImageBox) {}
  QImage image;
  void Paint(QPainter& painter) override;
};

}  // namespace kit
