#pragma once
#include "kit/internal/control_impl.h"

namespace kit {

class ImageButtonControl : public Control {
 public:
  ImageButtonControl() : Control(Kind::ImageButton) {}
  enum State { kNormal = 0, kHover = 1, kPressed = 2 };
  // Decoded when a state is first drawn: most buttons are never hovered or pressed.
  KitImage images[3];
  int state_effect = 0;
  int corner_radius = 0;
  QColor frame, inner_frame;

  void Paint(QPainter& painter) override;
  void StateChanged() override;
  void TextChanged() override {}
  void Reset() override { fade_timer_.Stop(); }

 private:
  State CurrentState() const;
  const QImage& StateImage(State state) const;
  QRectF ImageArea(const QImage& image) const;  // where the picture goes, the caption aside
  // The height of a one-line caption set under the pictures, as on a navigation bar; 0 when
  // there is none or it starts with a line break (then it is set over the whole button).
  qreal CaptionLineBelow() const;
  void PaintStateFace(QPainter& painter, State state) const;  // one state at full strength
  void PaintState(QPainter& painter, State state, qreal opacity);
  void FadeTick();
  State shown_ = kNormal;
  State previous_ = kNormal;
  qreal fade_ = 1.0;  // 1: the shown state alone
  std::int64_t fade_start_ = 0;
  ClockTimer fade_timer_;
};

}  // namespace kit
