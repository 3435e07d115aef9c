/*
 * Draws a progress bar whose position stays inside a range built from three numbers. Create sorts
 * the three values into minimum, position and maximum. SetPosition clamps later values into that
 * range and asks for a repaint through a timer. Paint hands PaintBar to DrawFace under a text key
 * built from the fill fraction, the type and the colours, then draws the caption on top.
 */
#include "kit/internal/progress_bar.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "kit/controls.h"
#include "kit/internal/face_cache.h"
#include "kit/internal/window_impl.h"
#include "platform/threads.h"

namespace kit {

constexpr std::int64_t kRepaintUs = 10'000;

// The middle value becomes the position, so the order of the arguments does not matter:
// RangeOf(50, 0, 100) and RangeOf(0, 100, 50) both give minimum 0, maximum 100 and position 50.
ProgressRange RangeOf(double value1, double value2, double value3) {
  double values[3] = {value1, value2, value3};
  std::sort(values, values + 3);
  return ProgressRange{values[0], values[2], values[1]};
}

void ProgressBarControl::SetPosition(double value) {
  position = std::clamp(value, minimum, maximum);
  ScheduleRepaint();
}

void ProgressBarControl::ScheduleRepaint() {
  // While the timer runs, further calls neither restart it nor add to it, so many position changes
  // within one kRepaintUs interval end in a single Invalidate.
  if (repaint_timer_.Active()) return;
  repaint_timer_.Start(kRepaintUs, [this] { Invalidate(); });
}

void ProgressBarControl::Paint(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF r(0.5, 0.5, rect.width - 1, rect.height - 1);
  const double span = maximum - minimum;
  // A range of zero width draws an empty bar instead of dividing by zero.
  const double fraction = span > 0 ? std::clamp((position - minimum) / span, 0.0, 1.0) : 0.0;
  // The fraction is printed with 17 significant digits, enough to tell any two different doubles
  // apart.
  const QString key = QStringLiteral("progress %1 %2 %3 %4 %5 %6 %7")
                          .arg(fraction, 0, 'g', 17)
                          .arg(type)
                          .arg(bar.rgba())
                          .arg(bar2.rgba())
                          .arg(back.rgba())
                          .arg(border.rgba())
                          .arg(rect.height > rect.width);
  DrawFace(painter, QSizeF(rect.width, rect.height), key, [&](QPainter& p) { PaintBar(p, r); });
  DrawText(painter, r, text, style);
}

void ProgressBarControl::PaintBar(QPainter& painter, const QRectF& r) {
  const qreal radius = std::min<qreal>(6, r.height() / 2);
  QPainterPath outline;
  outline.addRoundedRect(r, radius, radius);
  painter.fillPath(outline, back);
  const double span = maximum - minimum;
  const double fraction = span > 0 ? std::clamp((position - minimum) / span, 0.0, 1.0) : 0.0;
  // Type 1 always fills horizontally; any other type fills upward from the bottom when the bar is
  // taller than it is wide.
  const bool vertical = type != 1 && rect.height > rect.width;
  // The fill sits 2 pixels inside the outline. Example: a bar 200 wide gives r a width of 199 and
  // the fill 195, and at fraction 0.25 the fill is 48.75 wide.
  QRectF fill = r.adjusted(2, 2, -2, -2);
  if (vertical) {
    fill.setTop(fill.bottom() - fill.height() * fraction);
  } else {
    fill.setWidth(fill.width() * fraction);
  }
  if (fraction > 0 && fill.width() > 0.5 && fill.height() > 0.5) {
    QPainterPath bar_path;
    const qreal bar_radius = std::max<qreal>(radius - 2, 1);
    bar_path.addRoundedRect(fill, bar_radius, bar_radius);
    QLinearGradient gradient(fill.topLeft(), fill.bottomLeft());
    gradient.setColorAt(0, bar);
    gradient.setColorAt(1, bar2);
    painter.fillPath(bar_path, gradient);
    // The gloss fades over the upper half of the fill only.
    QLinearGradient gloss(fill.topLeft(), QPointF(fill.left(), fill.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 90));
    gloss.setColorAt(1, QColor(255, 255, 255, 10));
    painter.fillPath(bar_path, gloss);
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(border, 1));
  painter.drawPath(outline);
}

}  // namespace kit

int KitProgressBar::Create(Handle parent, const KitRect& rect, double value1, double value2,
                           double value3, const WideText& caption, int type, OptInt,
                           KitArgb bar_color, KitArgb bar_color2, KitArgb back_color,
                           KitArgb border_color, const KitOptionalStyle& text_style,
                           OptBool visible, OptBool disabled) {
  int result = 0;
  platform::RunOnUi([&] {
    auto bar = std::make_shared<kit::ProgressBarControl>();
    const kit::ProgressRange range = kit::RangeOf(value1, value2, value3);
    bar->minimum = range.minimum;
    bar->maximum = range.maximum;
    bar->position = range.position;
    bar->type = type;
    bar->text = kit::ToQString(caption);
    bar->bar = kit::ToQColor(bar_color);
    bar->bar2 = kit::ToQColor(bar_color2);
    bar->back = kit::ToQColor(back_color);
    bar->border = kit::ToQColor(border_color);
    result = kit::Attach(*this, bar, parent, rect, text_style, visible, disabled);
  });
  return result;
}

void KitProgressBar::Position(int position) {
  platform::RunOnUi([&] {
    if (auto bar = kit::LiveAs<kit::ProgressBarControl>(*this)) bar->SetPosition(position);
  });
}
