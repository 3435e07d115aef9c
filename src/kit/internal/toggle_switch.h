/*
 * Declares an on/off switch. Its knob is drawn at a fractional position, which a timer slides
 * toward the state after a click.
 */
#pragma once
#include "kit/internal/control_impl.h"

namespace kit {

class SwitchControl : public Control {
 public:
  SwitchControl() : Control(Kind::Switch) {}
  bool on = false;
  bool slide_animation = true;
  void Paint(QPainter& painter) override;
  void SlideOnClick() override;
  void Reset() override { slide_timer_.Stop(); }

 private:
  void PaintFace(QPainter& painter);
  void SlideTick();
  qreal knob_ = 0.0;  // 0 off ... 1 on, as drawn
  qreal slide_from_ = 0.0;
  std::int64_t slide_start_ = 0;
  ClockTimer slide_timer_;

 public:
  // Puts the drawn knob straight at the end matching on, without a slide.
  void Settle() { knob_ = on ? 1.0 : 0.0; }
};

}  // namespace kit
