/*
 * Draws check boxes, creates them for the public API and flips them on click. Paint picks a skin
 * picture by interaction state and tick, falls back to a drawn rounded square when the skin has
 * none, and draws the caption to the right of the box. A click toggles the flag, repaints and
 * tells assistive tools through NotifyAccessible.
 */
#include "kit/internal/check_box.h"

#include <QPainter>
#include <QPainterPath>

#include "kit/internal/accessibility.h"
#include "kit/controls.h"
#include "kit/internal/window_impl.h"
#include "platform/threads.h"

namespace kit {
namespace {
// The box area is 21 by 16 pixels, and the caption starts 4 pixels after it, at x 25.
constexpr int kBoxWidth = 21, kBoxHeight = 16, kGap = 4;

// Drawn when the skin has no check-box pictures.
void PaintPlainBox(QPainter& painter, const QRectF& box, bool checked, bool hovered, bool pressed) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // A 13-pixel square inset in the box area, offset by half pixels so its outline is crisp.
  const QRectF square(box.left() + 2.5, box.top() + 1.5, 13, 13);
  painter.setPen(QPen(hovered ? QColor(62, 152, 215) : QColor(255, 255, 255, 200), 1));
  painter.setBrush(checked ? QColor(62, 152, 215) : QColor(0, 0, 0, pressed ? 120 : 70));
  painter.drawRoundedRect(square, 3, 3);
  if (checked) {
    QPainterPath tick;
    tick.moveTo(square.left() + 3, square.center().y());
    tick.lineTo(square.left() + 5.5, square.bottom() - 3.5);
    tick.lineTo(square.right() - 2.5, square.top() + 3.5);
    painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
  }
  painter.restore();
}
}  // namespace

void CheckBoxControl::Paint(QPainter& painter) {
  const QRectF r(0, 0, rect.width, rect.height);
  const bool down = pressed && hovered;
  // Skin names by state (pressed, lit, normal) and tick.
  static constexpr const char* kNames[3][2] = {{"选择框_按下_正常", "选择框_按下_选中"},
                                               {"选择框_点燃_正常", "选择框_点燃_选中"},
                                               {"选择框_正常_正常", "选择框_正常_选中"}};
  // Row 0 when held down over the box, 1 when hovered or when pressed with the pointer moved off,
  // 2 otherwise; the column is chosen by the tick.
  const int state = down ? 0 : (hovered || pressed) ? 1 : 2;
  const QImage picture = SkinImage(kNames[state][checked ? 1 : 0]);
  // Centred vertically: in a control 24 pixels high the box starts at y 4.
  const QRectF box(0, std::round((r.height() - kBoxHeight) / 2), kBoxWidth, kBoxHeight);
  if (!picture.isNull()) {
    // The picture is centred by its own height, not by the box's.
    painter.drawImage(QPointF(box.left(), std::round((r.height() - picture.height()) / 2)),
                      picture);
  } else {
    PaintPlainBox(painter, box, checked, hovered, down);
  }
  DrawText(painter, r.adjusted(kBoxWidth + kGap, 0, 0, 0), text, style);
}

void CheckBoxControl::ToggleOnClick() {
  checked = !checked;
  Invalidate();
  NotifyAccessible(*this, AccessibleChange::Checked);
}

}  // namespace kit

int KitCheckBox::Create(Handle parent, const KitRect& rect, const WideText& caption,
                        const KitOptionalStyle& style, OptInt checked, OptBool visible,
                        OptBool disabled) {
  int result = 0;
  platform::RunOnUi([&] {
    auto box = std::make_shared<kit::CheckBoxControl>();
    box->text = kit::ToQString(caption);
    box->checked = checked.value_or(0) != 0;
    result = kit::Attach(*this, box, parent, rect, style, visible, disabled);
  });
  return result;
}

// Only a live control is changed; any nonzero value means checked.
void KitCheckBox::Checked(int checked) {
  platform::RunOnUi([&] {
    if (auto live = kit::LiveAs<kit::CheckBoxControl>(*this)) live->checked = checked != 0;
  });
}
