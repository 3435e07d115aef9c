#pragma once
#include "kit/internal/control_impl.h"

namespace kit {

class ButtonControl : public Control {
 public:
  ButtonControl() : Control(Kind::Button) {}
  QImage image;      // drawn in place of the painted look when given
  QImage adornment;  // the program folder's button picture (ProgramButtonPicture)
  int button_style = 0;
  void Paint(QPainter& painter) override;
  void TextChanged() override {}
};

// The program folder's button picture that every button holds: read and decoded once, not once
// for each button (its look is not used).
const QImage& ProgramButtonPicture();

// Paints the toolkit's own rounded button face in `r`.
void PaintButtonFace(QPainter& painter, const QRectF& r, bool hovered, bool pressed, bool enabled);

}  // namespace kit
