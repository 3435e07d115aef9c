#pragma once
#include "kit/internal/control_impl.h"

namespace kit {

class ProgressBarControl : public Control {
 public:
  ProgressBarControl() : Control(Kind::Progress) {}
  double minimum = 0, maximum = 100, position = 0;
  int type = 1;
  QColor bar, bar2, back, border;
  void Paint(QPainter& painter) override;
  void TextChanged() override { ScheduleRepaint(); }
  void Reset() override { repaint_timer_.Stop(); }
  void SetPosition(double value);
  // The bar repaints itself shortly after any change, without being asked.
  void ScheduleRepaint();

 private:
  void PaintBar(QPainter& painter, const QRectF& r);  // all but the caption
  ClockTimer repaint_timer_;
};

// Of three range values: the largest is the maximum, the smallest the minimum, the remaining
// one the position.
struct ProgressRange {
  double minimum, maximum, position;
};
ProgressRange RangeOf(double value1, double value2, double value3);

}  // namespace kit
