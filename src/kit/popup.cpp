/*
 * Implements the popup window shared by drop-down lists and menus: it places the popup on screen,
 * fades it in step by step, paints its panel with a shadow and tracks the one open popup in the
 * registry's open_popup. Open closes any other open popup before it claims the slot. CloseNow,
 * hideEvent and the destructor clear the slot only while it still names this popup, so a newer
 * popup's claim survives.
 */
#include "kit/internal/popup.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>

#include "kit/internal/window_impl.h"
#include "platform/window_system.h"

namespace kit {

namespace {
// Six steps 16 ms apart: a full fade-in takes about 96 ms.
constexpr int kFadeSteps = 6;
constexpr std::int64_t kFadeStepUs = 16'000;
constexpr int kShadow = 8;  // margin right of and below the panel for its shadow
constexpr qreal kCornerRadius = 6;
}  // namespace

PopupWidget::PopupWidget(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
  setAttribute(Qt::WA_TranslucentBackground, true);
  setAttribute(Qt::WA_NoSystemBackground, true);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

PopupWidget::~PopupWidget() {
  if (TheRegistry().open_popup == this) TheRegistry().open_popup = nullptr;
}

void PopupWidget::Open(QPoint global, QSize panel) {
  if (TheRegistry().open_popup && TheRegistry().open_popup != this)
    TheRegistry().open_popup->CloseNow();
  // Without a compositing manager see-through pixels show black: no shadow, no round corners.
  translucent_ = platform::TranslucentWindowsShown();
  // With translucency, a 200 x 150 panel gives a 208 x 158 window; without it, the window is
  // exactly the panel.
  const int margin = translucent_ ? kShadow : 0;
  const QSize size(panel.width() + margin, panel.height() + margin);
  // The screen is the one under the point, else the parent's, else the primary; when there is
  // none, the point is used unclamped.
  QScreen* screen = QGuiApplication::screenAt(global);
  if (!screen && parentWidget()) screen = parentWidget()->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect desktop = screen->availableGeometry();
    // Keeps the whole window, margin included, on the screen's available area: with right edge
    // 1919, x 1800 and width 208 becomes 1712. The max keeps the left edge as the bound when the
    // window is wider than the desktop.
    global.setX(std::clamp(global.x(), desktop.left(),
                           std::max(desktop.left(), desktop.right() + 1 - size.width())));
    global.setY(std::clamp(global.y(), desktop.top(),
                           std::max(desktop.top(), desktop.bottom() + 1 - size.height())));
  }
  setGeometry(QRect(global, size));
  // With state animations off, the popup opens fully opaque and no timer runs.
  fade_step_ = StateAnimationsOn() ? 0 : kFadeSteps;
  SetWindowOpacity(this, static_cast<qreal>(fade_step_) / kFadeSteps);
  TheRegistry().open_popup = this;
  show();
  raise();
  if (fade_step_ < kFadeSteps) fade_timer_.Start(kFadeStepUs, [this] { FadeTick(); });
}

void PopupWidget::FadeTick() {
  ++fade_step_;
  SetWindowOpacity(this, std::min(1.0, static_cast<qreal>(fade_step_) / kFadeSteps));
  // The fade stops early once the popup is hidden; the last step sets opacity 1 and arms no
  // further tick.
  if (fade_step_ < kFadeSteps && isVisible())
    fade_timer_.Start(kFadeStepUs, [this] { FadeTick(); });
}

void PopupWidget::CloseNow() {
  fade_timer_.Stop();
  if (isVisible()) hide();
  if (TheRegistry().open_popup == this) TheRegistry().open_popup = nullptr;
}

QRectF PopupWidget::Panel() const {
  const int margin = translucent_ ? kShadow : 0;
  return QRectF(0, 0, width() - margin, height() - margin);
}

Window* PopupWidget::OwnerWindow() const {
  auto control = owner.lock();
  return control && control->alive ? control->window : nullptr;
}

void PopupWidget::hideEvent(QHideEvent* event) {
  fade_timer_.Stop();
  if (TheRegistry().open_popup == this) TheRegistry().open_popup = nullptr;
  QWidget::hideEvent(event);
  Closed();
}

void ClosePopupsOf(Window* window) {
  PopupWidget* popup = TheRegistry().open_popup;
  if (!popup) return;
  Window* owner = popup->OwnerWindow();
  // A popup whose owner is gone or unknown is closed whichever window is asked for.
  if (window == nullptr || owner == nullptr || owner == window) popup->CloseNow();
}

void PopupWidget::PaintPanel(QPainter& painter, const QColor& fill, const QColor& tint) const {
  const QRectF rect = Panel();
  const qreal radius = translucent_ ? kCornerRadius : 0;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // A soft shadow falling right and down: stacked translucent rounded rectangles.
  for (int i = translucent_ ? kShadow - 1 : 0; i >= 1; --i) {
    const qreal t = static_cast<qreal>(i) / kShadow;
    painter.setBrush(QColor(0, 0, 0, static_cast<int>(30 * (1 - t) * (1 - t)) + 4));
    painter.drawRoundedRect(
        rect.translated(1, 2).adjusted(-i * 0.25, -i * 0.25, i * 0.75, i * 0.75), 6 + i * 0.5,
        6 + i * 0.5);
  }
  QPainterPath panel;
  panel.addRoundedRect(rect, radius, radius);
  painter.fillPath(panel, fill);
  // A fully transparent tint is skipped; the layers are fill, tint, a sheen that fades out by 40%
  // of the height, and then a light edge.
  if (tint.alpha() > 0) painter.fillPath(panel, tint);
  QLinearGradient sheen(rect.topLeft(), rect.bottomLeft());
  sheen.setColorAt(0, QColor(255, 255, 255, 22));
  sheen.setColorAt(0.4, QColor(255, 255, 255, 0));
  painter.fillPath(panel, sheen);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 255, 255, 52), 1));
  painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.restore();
}

// A scroll bar from the skin's pictures: decrease button, track with its thumb, increase button.
void PaintSkinScrollBar(QPainter& painter, const QRectF& track, bool vertical, qreal start,
                        qreal length) {
  // Picture names are built from the axis text and the part name. A picture the skin lacks is
  // null, and no space is kept for it.
  const char* axis = vertical ? "纵向" : "横向";
  auto picture = [axis](const char* part) {
    return SkinImage((std::string("滚动条_") + axis + "_" + part + "_正常").c_str());
  };
  painter.save();
  painter.fillRect(track, QColor(0, 0, 0, 40));
  const QImage decrease = picture("减少按钮"), increase = picture("增加按钮"),
               thumb = picture("滚动条体");
  QRectF body = track;
  if (vertical) {
    if (!decrease.isNull()) {
      painter.drawImage(QPointF(track.left(), track.top()), decrease);
      body.setTop(track.top() + decrease.height());
    }
    if (!increase.isNull()) {
      painter.drawImage(QPointF(track.left(), track.bottom() - increase.height()), increase);
      body.setBottom(track.bottom() - increase.height());
    }
    // The thumb's start and length are fractions of the space between the buttons, with a 12-pixel
    // minimum length: a body 200 high with start 0.25 and length 0.02 puts the thumb 50 down and
    // makes it 12 long.
    const QRectF knob(body.left(), body.top() + body.height() * start, body.width(),
                      std::max<qreal>(body.height() * length, 12));
    if (!thumb.isNull()) {
      painter.drawImage(knob, thumb);
    } else {
      painter.fillRect(knob.adjusted(2, 0, -2, 0), QColor(255, 255, 255, 120));
    }
  } else {
    if (!decrease.isNull()) {
      painter.drawImage(QPointF(track.left(), track.top()), decrease);
      body.setLeft(track.left() + decrease.width());
    }
    if (!increase.isNull()) {
      painter.drawImage(QPointF(track.right() - increase.width(), track.top()), increase);
      body.setRight(track.right() - increase.width());
    }
    const QRectF knob(body.left() + body.width() * start, body.top(),
                      std::max<qreal>(body.width() * length, 12), body.height());
    if (!thumb.isNull()) {
      painter.drawImage(knob, thumb);
    } else {
      painter.fillRect(knob.adjusted(0, 2, 0, -2), QColor(255, 255, 255, 120));
    }
  }
  painter.restore();
}

}  // namespace kit
