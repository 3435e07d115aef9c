/*
 * A child widget that covers the form, paints the image its Window renders, and passes mouse,
 * wheel, key, leave and input-method events on to that Window. It holds the Window only weakly, so
 * each handler first checks that the Window still exists; painting and input-method handling also
 * require it to be alive. Destroying the surface while its Window is alive destroys the Window
 * too.
 */
#include "kit/internal/surface.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "kit/internal/accessibility.h"
#include "kit/internal/paint_bands.h"
#include "kit/internal/window_impl.h"

namespace kit {

Surface::Surface(QWidget* form, std::weak_ptr<Window> window)
    : QWidget(form), window_(std::move(window)) {
  InstallAccessibility();
  setObjectName(QStringLiteral("KitSurface"));
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  // With no system background and no auto-fill, Qt does not clear the widget before paintEvent,
  // which draws the rendered image over the dirty region itself.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setAttribute(Qt::WA_NoSystemBackground, true);
  setAutoFillBackground(false);
  setGeometry(form->rect());
}

Surface::~Surface() {
  // A surface deleted while its window lives takes the window with it (the designer window's
  // own deletion has taken the window down already: see Window::Bind).
  if (auto window = window_.lock(); window && window->alive) window->Destroyed(true);
}

void Surface::paintEvent(QPaintEvent* event) {
  auto window = window_.lock();
  if (!window || !window->alive) return;
  const QImage& image = window->Render();
  QPainter painter(this);
  painter.setClipRegion(event->region());
  // A large repaint (a page switch) copies hundreds of rows: in bands, so that Qt does not hand
  // the copy to its thread pool and wait for it.
  const QRectF dirty(event->region().boundingRect());
  const qreal progress = window->animation.Progress();
  if (window->animation.running == KitAnimationRoll && progress < 1.0) {
    // Roll reveals the image from the top: with a height of 400 and progress 0.25, only the top
    // 100 rows are drawn.
    const int shown = static_cast<int>(std::ceil(window->Height() * progress));
    painter.setClipRect(QRect(0, 0, window->Width(), shown), Qt::IntersectClip);
    InBands(painter, dirty, [&] { painter.drawImage(QPoint(0, 0), image); },
            PictureBandRows(painter));
  } else if (window->animation.running == KitAnimationZoom && progress < 1.0) {
    // Zoom grows the image about the window centre from 55% to full size while it fades in. At
    // progress 0.5 the scale is 0.775 and the opacity 0.65; opacity reaches 1 once progress passes
    // 1/1.3, about 0.77.
    const qreal scale = 0.55 + 0.45 * progress;
    const QPointF centre(window->Width() / 2.0, window->Height() / 2.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(std::clamp(progress * 1.3, 0.0, 1.0));
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    painter.drawImage(QPoint(0, 0), image);
  } else {
    InBands(painter, dirty, [&] { painter.drawImage(QPoint(0, 0), image); },
            PictureBandRows(painter));
  }
}

void Surface::mousePressEvent(QMouseEvent* event) {
  if (auto window = window_.lock()) window->MousePress(event);
}
void Surface::mouseMoveEvent(QMouseEvent* event) {
  if (auto window = window_.lock()) window->MouseMove(event);
}
void Surface::mouseReleaseEvent(QMouseEvent* event) {
  if (auto window = window_.lock()) window->MouseRelease(event);
}
void Surface::mouseDoubleClickEvent(QMouseEvent* event) {
  if (auto window = window_.lock()) window->MouseDoubleClick(event);
}
void Surface::wheelEvent(QWheelEvent* event) {
  if (auto window = window_.lock()) window->Wheel(event);
}
void Surface::keyPressEvent(QKeyEvent* event) {
  if (auto window = window_.lock()) window->KeyPress(event);
}
void Surface::keyReleaseEvent(QKeyEvent* event) {
  if (auto window = window_.lock()) window->KeyRelease(event);
}
void Surface::inputMethodEvent(QInputMethodEvent* event) {
  auto window = window_.lock();
  if (!window || !window->alive) return;
  // Composed text goes only to the focused control, and only while that control is alive.
  if (auto focus = window->input.focus.lock(); focus && focus->Alive()) focus->InputMethod(event);
}
QVariant Surface::inputMethodQuery(Qt::InputMethodQuery query) const {
  auto window = window_.lock();
  if (!window || !window->alive) return QWidget::inputMethodQuery(query);
  if (auto focus = window->input.focus.lock(); focus && focus->Alive()) {
    QVariant value = focus->InputMethodQuery(query);
    if (query == Qt::ImCursorRectangle && value.isValid()) {
      // The control reports its cursor rectangle in its own coordinates, so it is shifted by the
      // origin of the control's WindowRect.
      return value.toRectF().translated(focus->WindowRect().topLeft());
    }
    if (value.isValid()) return value;
  }
  return QWidget::inputMethodQuery(query);
}
void Surface::leaveEvent(QEvent*) {
  if (auto window = window_.lock()) window->Leave();
}
void Surface::focusOutEvent(QFocusEvent* event) {
  // A popup taking the keyboard is not a loss of focus for the control that opened it.
  if (event->reason() == Qt::PopupFocusReason) return;
  if (auto window = window_.lock(); window && window->alive) window->SetFocus(nullptr);
}

}  // namespace kit
