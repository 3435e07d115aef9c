/*
 * A two-state switch drawn as a rounded track with a round knob, whose position `knob_` runs from
 * 0 (off) to 1 (on). Paint keys a cached face on the knob position and the hover and press state,
 * so PaintFace runs again only when one of those changes. A click flips `on` at once. The knob
 * then either slides toward its new end over kSlideUs on a frame timer that restarts itself, or is
 * left to Settle. Create builds the control on the UI thread and settles it before attaching it.
 */
#include "kit/internal/toggle_switch.h"

#include <QPainter>
#include <QPainterPath>

#include "kit/internal/accessibility.h"
#include "kit/controls.h"
#include "kit/internal/face_cache.h"
#include "kit/internal/window_impl.h"
#include "platform/threads.h"

namespace kit {
namespace {
// Length of a whole slide in microseconds; with kFrameUs below, a slide takes about ten ticks.
constexpr std::int64_t kSlideUs = 160'000;
constexpr std::int64_t kFrameUs = 16'000;

QColor Mix(const QColor& a, const QColor& b, qreal t) {
  return QColor::fromRgbF(
      a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
      a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}
}  // namespace

void SwitchControl::Paint(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  // Seventeen significant digits give every knob position during a slide its own key. The pressed
  // look counts only while the pointer is over the control, matching PaintFace.
  const QString key =
      QStringLiteral("switch %1 %2 %3").arg(knob_, 0, 'g', 17).arg(hovered).arg(pressed && hovered);
  DrawFace(painter, QSizeF(rect.width, rect.height), key, [this](QPainter& p) { PaintFace(p); });
}

void SwitchControl::PaintFace(QPainter& painter) {
  // Track height is half the width, at least 12, and never taller than the rectangle. For a 40×20
  // rectangle, h = min(20, max(20, 12)) = 20 and w = min(40, max(38, 28)) = 38.
  const qreal h = std::min<qreal>(rect.height, std::max<qreal>(rect.width / 2.0, 12));
  const qreal w = std::min<qreal>(rect.width, std::max(h * 1.9, h + 8));
  // The pill sits at the left of the rectangle, vertically centred.
  const QRectF track(0.5, (rect.height - h) / 2 + 0.5, w - 1, h - 1);
  // Every stop and the outline move from dim translucent off colours to opaque blues as the knob
  // travels.
  const qreal t = knob_;
  QLinearGradient fill(track.topLeft(), track.bottomLeft());
  fill.setColorAt(0, Mix(QColor(20, 28, 52, 150), QColor(86, 176, 240), t));
  fill.setColorAt(1, Mix(QColor(30, 40, 70, 150), QColor(40, 124, 206), t));
  painter.setPen(QPen(Mix(QColor(255, 255, 255, 110), QColor(150, 210, 255, 230), t), 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
  // The hover tint is a second translucent fill over the track, with the same radius.
  if (hovered) {
    painter.setBrush(QColor(255, 255, 255, 22));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
  }
  // The knob keeps 2 px clear of the track on every side. With a track 37 wide and 19 high, d = 15
  // and the knob's left edge travels 37 - 4 - 15 = 18 px from t = 0 to t = 1.
  const qreal d = track.height() - 4;
  const qreal x = track.left() + 2 + (track.width() - 4 - d) * t;
  const QRectF knob(x, track.top() + 2, d, d);
  painter.setPen(Qt::NoPen);
  // A dark copy one pixel lower serves as the knob's shadow.
  painter.setBrush(QColor(0, 0, 0, 60));
  painter.drawEllipse(knob.translated(0, 1));
  // The highlight sits up and to the left of the knob's centre.
  QRadialGradient face(knob.center() - QPointF(d * 0.15, d * 0.2), d * 0.75);
  face.setColorAt(0, QColor(255, 255, 255));
  face.setColorAt(1, pressed && hovered ? QColor(210, 218, 232) : QColor(232, 238, 248));
  painter.setBrush(face);
  painter.drawEllipse(knob);
}

// The accessible Checked change is sent at once, before any slide finishes. A slide starts from
// the current knob_, so a click in mid-slide turns back from where the knob is.
void SwitchControl::SlideOnClick() {
  on = !on;
  NotifyAccessible(*this, AccessibleChange::Checked);
  if (slide_animation && StateAnimationsOn() && Shown()) {
    slide_from_ = knob_;
    slide_start_ = NowUs();
    slide_timer_.Start(kFrameUs, [this] { SlideTick(); });
  } else {
    Settle();
  }
  Invalidate();
}

void SwitchControl::SlideTick() {
  // Elapsed fraction of the slide, clamped so a late tick never overshoots.
  const qreal t = std::clamp((NowUs() - slide_start_) / static_cast<qreal>(kSlideUs), 0.0, 1.0);
  // A cubic ease-out: fast at first, slow at the end. At t = 0.5 it gives 0.875.
  const qreal eased = 1.0 - (1.0 - t) * (1.0 - t) * (1.0 - t);
  const qreal target = on ? 1.0 : 0.0;
  knob_ = slide_from_ + (target - slide_from_) * eased;
  Invalidate();
  // When t reaches 1, eased is exactly 1, so the last tick puts the knob on its target and no
  // timer is restarted.
  if (t < 1.0) slide_timer_.Start(kFrameUs, [this] { SlideTick(); });
}

}  // namespace kit

// The three unnamed option parameters are ignored. The control is settled before Attach, so its
// first paint already shows the initial state.
int KitSwitch::Create(Handle parent, const KitRect& rect, OptInt, OptInt, int initial_state,
                      int slide_animation, OptInt, OptBool visible, OptBool disabled) {
  int result = 0;
  platform::RunOnUi([&] {
    auto toggle = std::make_shared<kit::SwitchControl>();
    toggle->on = initial_state != 0;
    toggle->slide_animation = slide_animation != 0;
    toggle->Settle();
    result = kit::Attach(*this, toggle, parent, rect, std::nullopt, visible, disabled);
  });
  return result;
}
