#include "kit/window.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/accessibility.h"
#include "kit/paint_bands.h"
#include "kit/popup.h"
#include "kit/toolkit.h"
#include "kit/window_impl.h"
#include "platform/handles.h"
#include "platform/threads.h"

namespace kit {
namespace {

constexpr int kCornerRadius = 7;
constexpr int kResizeGrip = 5;
constexpr int kMinimumWidth = 200, kMinimumHeight = 120;
constexpr std::int64_t kBackgroundFadeUs = 320'000;
constexpr std::int64_t kFrameUs = 16'000;

enum Edge { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };

// Title-bar buttons from right to left: the flag bit, the code it reports, its pictures.
struct TitleButtonKind {
  std::uint32_t flag;
  int code;
  const char* picture;
};
constexpr TitleButtonKind kTitleButtonKinds[] = {
    {KitWindowFlags::Close, KitTitleClose, "关闭"},
    {KitWindowFlags::Maximize, KitTitleMaximize, "最大化"},
    {KitWindowFlags::Minimize, KitTitleMinimize, "最小化"},
    {KitWindowFlags::Menu, KitTitleMenu, "菜单"},
    {KitWindowFlags::Help, KitTitleHelp, "帮助"},
    {KitWindowFlags::Skin, KitTitleSkin, "皮肤"},
};

const char* TitlePictureBase(int code) {
  if (code == KitTitleRestore) return "还原";
  for (const auto& kind : kTitleButtonKinds) {
    if (kind.code == code) return kind.picture;
  }
  return "";
}

QImage TitlePicture(int code, const char* state) {
  return SkinImage((std::string(TitlePictureBase(code)) + "_" + state).c_str());
}

// Watches the designer window: showing starts the show animation, resizing resizes the
// surface, and a close that hides the window resets it (a close is a destruction here).
class FormWatcher : public QObject {
 public:
  FormWatcher(QWidget* form, std::weak_ptr<Window> window)
      : QObject(form), window_(std::move(window)) {
    form->installEventFilter(this);
  }
  bool eventFilter(QObject* object, QEvent* event) override {
    auto window = window_.lock();
    if (!window || !window->alive || object != window->form) return false;
    switch (event->type()) {
      case QEvent::Close:
        closing_ = true;
        break;
      case QEvent::Hide:
        if (closing_) {
          window->Destroyed(false);
        } else {
          window->ShownChanged();
        }
        break;
      case QEvent::Show:
        closing_ = false;
        window->FormShown();
        break;
      case QEvent::Resize:
        window->FormResized();
        break;
      case QEvent::WindowStateChange:
        window->LayOutTitleButtons();
        window->InvalidateAll();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  std::weak_ptr<Window> window_;
  bool closing_ = false;
};

int VirtualKey(const QKeyEvent* event) {
  const int key = event->key();
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
  switch (key) {
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Tab:
      return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    case Qt::Key_Shift:
      return 0x10;
    case Qt::Key_Control:
      return 0x11;
    case Qt::Key_Alt:
      return 0x12;
    case Qt::Key_Escape:
      return 0x1B;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_PageUp:
      return 0x21;
    case Qt::Key_PageDown:
      return 0x22;
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Insert:
      return 0x2D;
    case Qt::Key_Delete:
      return 0x2E;
    default:
      break;
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  return static_cast<int>(event->nativeVirtualKey());
}

std::int64_t MouseKeys(const QMouseEvent* event) {
  std::int64_t keys = 0;
  if (event->buttons() & Qt::LeftButton) keys |= 0x1;
  if (event->buttons() & Qt::RightButton) keys |= 0x2;
  if (event->modifiers() & Qt::ShiftModifier) keys |= 0x4;
  if (event->modifiers() & Qt::ControlModifier) keys |= 0x8;
  return keys;
}

}  // namespace

// ---- Surface ----

Surface::Surface(QWidget* form, std::weak_ptr<Window> window)
    : QWidget(form), window_(std::move(window)) {
  InstallAccessibility();
  setObjectName(QStringLiteral("KitSurface"));
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setAttribute(Qt::WA_NoSystemBackground, true);
  setAutoFillBackground(false);
  setGeometry(form->rect());
}

Surface::~Surface() {
  // The designer window deletes its children first when it goes away.
  if (auto window = window_.lock(); window && window->alive) window->Destroyed(true);
}

void Surface::paintEvent(QPaintEvent* event) {
  auto window = window_.lock();
  if (!window || !window->alive) return;
  const QImage& image = window->Render();
  QPainter painter(this);
  painter.setClipRegion(event->region());
  const qreal progress = window->AnimationProgress();
  if (window->animation == KitAnimationRoll && progress < 1.0) {
    const int shown = static_cast<int>(std::ceil(window->Height() * progress));
    painter.setClipRect(QRect(0, 0, window->Width(), shown), Qt::IntersectClip);
    painter.drawImage(QPoint(0, 0), image);
  } else if (window->animation == KitAnimationZoom && progress < 1.0) {
    const qreal scale = 0.55 + 0.45 * progress;
    const QPointF centre(window->Width() / 2.0, window->Height() / 2.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(std::clamp(progress * 1.3, 0.0, 1.0));
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    painter.drawImage(QPoint(0, 0), image);
  } else {
    painter.drawImage(QPoint(0, 0), image);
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
  if (auto focus = window->focus.lock(); focus && focus->Alive()) focus->InputMethod(event);
}
QVariant Surface::inputMethodQuery(Qt::InputMethodQuery query) const {
  auto window = window_.lock();
  if (!window || !window->alive) return QWidget::inputMethodQuery(query);
  if (auto focus = window->focus.lock(); focus && focus->Alive()) {
    QVariant value = focus->InputMethodQuery(query);
    if (query == Qt::ImCursorRectangle && value.isValid()) {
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

// ---- Window ----

Window::~Window() = default;

int Window::Width() const { return form ? form->width() : 0; }
int Window::Height() const { return form ? form->height() : 0; }
bool Window::IsVisible() const { return alive && form && form->isVisible(); }

void Window::Invalidate(const QRect& rect) {
  if (!alive) return;
  const QRect r = rect.adjusted(-1, -1, 1, 1) & QRect(0, 0, Width(), Height());
  if (r.isEmpty()) return;
  dirty += r;
  if (surface) surface->update(r);
}

void Window::InvalidateAll() { Invalidate(QRect(0, 0, Width(), Height())); }

namespace {
QImage ScaledTo(const QImage& source, const QSize& device_size, qreal dpr) {
  QImage scaled = source.scaled(device_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  scaled.setDevicePixelRatio(dpr);
  return scaled;
}

QPainterPath Outline(int w, int h, qreal radius) {
  QPainterPath shape;
  shape.addRoundedRect(QRectF(0, 0, w, h), radius, radius);
  return shape;
}

// Whether `area` reaches a rounded corner of a w x h window, where the outline cuts pixels
// partly. Everywhere else it covers whole pixels, and a rectangular clip does the same.
bool ReachesCorner(const QRect& area, int w, int h) {
  const int c = kCornerRadius + 1;
  for (const QRect& corner : {QRect(0, 0, c, c), QRect(w - c, 0, c, c), QRect(0, h - c, c, c),
                              QRect(w - c, h - c, c, c)}) {
    if (area.intersects(corner)) return true;
  }
  return false;
}

// Copies the pixels of `rect` from `from` into `to` (same size and format, 32 bits a pixel).
void CopyPixels(const QImage& from, QImage& to, const QRect& rect) {
  const QRect r = rect & to.rect() & from.rect();
  if (r.isEmpty()) return;
  const uchar* in = from.constBits() + r.left() * 4;
  uchar* out = to.bits() + r.left() * 4;
  const auto bytes = static_cast<std::size_t>(r.width()) * 4;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    std::memcpy(out + y * to.bytesPerLine(), in + y * from.bytesPerLine(), bytes);
  }
}
}  // namespace

bool Window::Square() const { return form && (form->isMaximized() || form->isFullScreen()); }

const QImage& Window::Render() {
  const qreal dpr = surface ? surface->devicePixelRatioF() : 1.0;
  const QSize logical(std::max(Width(), 1), std::max(Height(), 1));
  const QSize device(static_cast<int>(std::ceil(logical.width() * dpr)),
                     static_cast<int>(std::ceil(logical.height() * dpr)));
  if (frame.size() != device || frame.devicePixelRatio() != dpr) {
    frame = QImage(device, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(dpr);
    frame.fill(Qt::transparent);
    scaled_background = QImage();
    scaled_old_background = QImage();
    dirty = QRegion(QRect(QPoint(0, 0), logical));
  }
  if (!dirty.isEmpty()) {
    // At a whole pixel ratio the dirty rectangles fall on whole device pixels, and the body is
    // copied into them; otherwise it is painted under the same clip as the rest.
    const bool copy_body = dpr == std::floor(dpr);
    if (copy_body) {
      PrepareBody();
      const int scale = static_cast<int>(dpr);
      for (const QRect& r : dirty) {
        CopyPixels(body, frame, QRect(r.topLeft() * scale, r.size() * scale));
      }
    }
    QPainter painter(&frame);
    PaintFrame(painter, dirty, copy_body);
    dirty = QRegion();
  }
  return frame;
}

void Window::PaintBody(QPainter& painter) {
  const int w = Width(), h = Height();
  const qreal dpr = frame.devicePixelRatio();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(QRect(0, 0, w, h), Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.save();
  painter.setClipPath(Outline(w, h, Square() ? 0 : kCornerRadius), Qt::IntersectClip);
  // The background picture scaled to the window, or the window colour.
  const auto state = slot.lock();
  const qreal background_alpha =
      (255 - std::clamp(state ? state->background_transparency : 0, 0, 255)) / 255.0;
  if (!background.isNull()) {
    if (scaled_background.isNull() || scaled_background.size() != frame.size()) {
      scaled_background = ScaledTo(background, frame.size(), dpr);
    }
    if (!old_background.isNull() && background_fade < 1.0) {
      if (scaled_old_background.isNull() || scaled_old_background.size() != frame.size()) {
        scaled_old_background = ScaledTo(old_background, frame.size(), dpr);
      }
      painter.setOpacity(background_alpha);
      painter.drawImage(QPoint(0, 0), scaled_old_background);
      painter.setOpacity(background_alpha * background_fade);
    } else {
      painter.setOpacity(background_alpha);
    }
    painter.drawImage(QPoint(0, 0), scaled_background);
    painter.setOpacity(1.0);
  } else {
    painter.fillRect(QRect(0, 0, w, h), window_color);
  }
  painter.restore();
}

void Window::PrepareBody() {
  const auto state = slot.lock();
  const BodyInputs inputs{frame.size(),
                          frame.devicePixelRatio(),
                          background.cacheKey(),
                          old_background.isNull() ? 0 : old_background.cacheKey(),
                          background_fade,
                          state ? state->background_transparency : 0,
                          Square(),
                          window_color.rgba()};
  if (!body.isNull() && inputs == body_inputs) return;
  body_inputs = inputs;
  if (body.size() != frame.size()) body = QImage(frame.size(), QImage::Format_ARGB32_Premultiplied);
  body.setDevicePixelRatio(frame.devicePixelRatio());
  QPainter painter(&body);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
  painter.setClipRect(QRect(0, 0, Width(), Height()));
  PaintBody(painter);
  painter.end();
  // The body holds the scaled picture from now on; a cross-fade scales it again.
  if (old_background.isNull()) scaled_background = QImage();
}

void Window::PaintFrame(QPainter& painter, const QRegion& region, bool body_copied) {
  const int w = Width(), h = Height();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
  painter.setClipRegion(region);
  if (!body_copied) PaintBody(painter);

  const bool square = Square();
  const qreal radius = square ? 0 : kCornerRadius;
  const QPainterPath shape = Outline(w, h, radius);
  // What may reach a rounded corner is cut to the outline; a path clip costs a rasterized
  // mask and slow blending, so the rest keeps a rectangular clip.
  const auto cut_if_at_corner = [&](const QRect& area) {
    if (!square && ReachesCorner(area, w, h)) painter.setClipPath(shape, Qt::IntersectClip);
  };

  // Title text (its halo reaches a few pixels beyond its rectangle).
  int buttons_left = w;
  for (const TitleButton& button : title_buttons)
    buttons_left = std::min(buttons_left, button.rect.left());
  if (!title.isEmpty()) {
    const QRectF title_rect(10, 4, std::max(buttons_left - 20, 0), 24);
    if (region.intersects(title_rect.toAlignedRect())) {
      painter.save();
      cut_if_at_corner(title_rect.toAlignedRect().adjusted(-8, -8, 8, 8));
      DrawText(painter, title_rect, title, title_style);
      painter.restore();
    }
  }

  // Controls, later ones on top.
  for (const auto& control : controls) {
    if (!control->Visual() || !control->Displayed()) continue;
    const QRect clip = control->ClipRect();
    if (clip.isEmpty() || !region.intersects(clip)) continue;
    painter.save();
    cut_if_at_corner(clip);
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.translate(control->WindowRect().topLeft());
    painter.setOpacity((255 - control->transparency) / 255.0);
    control->Paint(painter);
    painter.restore();
  }

  // Title-bar buttons.
  for (const TitleButton& button : title_buttons) {
    if (!region.intersects(button.rect)) continue;
    const bool over = title_hover == button.code;
    const char* state = over && title_pressed == button.code ? "按下" : over ? "点燃" : "正常";
    QImage picture = TitlePicture(button.code, state);
    if (picture.isNull()) picture = TitlePicture(button.code, "正常");
    if (picture.isNull()) continue;
    const QPoint at(button.rect.right() + 1 - picture.width(), button.rect.top());
    painter.save();
    cut_if_at_corner(QRect(at, picture.size()).united(button.rect));
    painter.drawImage(at, picture);
    painter.restore();
  }

  // A fine frame: a light inner line and a dark outer one keep the edge crisp on any desktop.
  if (!square) {
    // Each band strokes the whole outline, so the bands are taller here.
    InBands(
        painter, QRectF(0, 0, w, h),
        [&] {
          painter.setBrush(Qt::NoBrush);
          painter.setPen(QPen(QColor(255, 255, 255, 46), 1));
          painter.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), radius - 1, radius - 1);
          painter.setPen(QPen(QColor(0, 0, 0, 110), 1));
          painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);
        },
        40);
  }
}

namespace {
// Steps a background cross-fade on the program clock until it lands.
void StepBackgroundFade(const std::weak_ptr<Window>& weak) {
  auto self = weak.lock();
  if (!self || !self->alive) return;
  const qreal t = std::clamp(
      (NowUs() - self->background_fade_start) / static_cast<qreal>(kBackgroundFadeUs), 0.0, 1.0);
  self->background_fade = 1.0 - (1.0 - t) * (1.0 - t);  // ease out
  self->InvalidateAll();
  if (t < 1.0) {
    self->background_timer.Start(kFrameUs, [weak] { StepBackgroundFade(weak); });
  } else {
    self->old_background = QImage();
    self->scaled_old_background = QImage();
  }
}
}  // namespace

void Window::SetBackground(QImage image, bool fade) {
  if (image.isNull()) return;
  background_timer.Stop();
  old_background = fade && IsVisible() ? background : QImage();
  scaled_old_background = old_background.isNull() ? QImage() : scaled_background;
  background = std::move(image);
  scaled_background = QImage();
  if (derive_theme) SetThemeFromImage(background);
  if (old_background.isNull()) {
    background_fade = 1.0;
  } else {
    background_fade = 0.0;
    background_fade_start = NowUs();
    std::weak_ptr<Window> weak = weak_from_this();
    background_timer.Start(kFrameUs, [weak] { StepBackgroundFade(weak); });
  }
  InvalidateAll();
}

// ---- title bar ----

void Window::LayOutTitleButtons() {
  if (!alive) return;
  InvalidateAll();
  title_buttons.clear();
  int right = Width();
  for (const auto& kind : kTitleButtonKinds) {
    if (!(flags & kind.flag)) continue;
    int code = kind.code;
    if (code == KitTitleMaximize && form && form->isMaximized()) code = KitTitleRestore;
    const QImage picture = TitlePicture(code, "正常");
    if (picture.isNull()) continue;  // the skin has no picture for it: no button
    right -= picture.width();
    title_buttons.push_back(TitleButton{code, QRect(right, 0, picture.width(), picture.height())});
  }
}

int Window::TitleButtonAt(QPointF point) const {
  for (const TitleButton& button : title_buttons) {
    if (button.rect.contains(point.toPoint())) return button.code;
  }
  return 0;
}

const Window::TitleButton* Window::FindTitleButton(int code) const {
  for (const TitleButton& button : title_buttons) {
    if (button.code == code) return &button;
  }
  return nullptr;
}

void Window::ClickTitleButton(int code) {
  auto self = shared_from_this();
  int result = 0;
  if (handler) result = handler(handle, code, KitEventClick, 0, 0, 0, 0, 0);
  if (result != 0 || !alive || !form) return;
  switch (code) {
    case KitTitleClose:
      StartClose();
      break;
    case KitTitleMaximize:
      form->showMaximized();
      break;
    case KitTitleRestore:
      form->showNormal();
      break;
    case KitTitleMinimize:
      form->showMinimized();
      break;
    default:
      break;  // menu, help and skin have no default action
  }
  if (alive) {
    LayOutTitleButtons();
  }
}

// ---- animations ----

namespace {
int StepsOf(int kind) {
  switch (kind) {
    case KitAnimationRoll:
      return 14;
    case KitAnimationZoom:
      return 12;
    case KitAnimationFade:
      return 26;  // opacity steps of 10 out of 255
    default:
      return 0;
  }
}
}  // namespace

qreal Window::AnimationProgress() const {
  if (animation == 0 || animation_steps == 0) return 1.0;
  const qreal done = std::clamp(static_cast<qreal>(animation_step) / animation_steps, 0.0, 1.0);
  return animation_closing ? 1.0 - done : done;
}

void Window::StartShowAnimation() {
  if (!alive || animation_closing) return;
  animation_timer.Stop();
  animation = 0;
  const int steps = StepsOf(show_kind);
  if (steps == 0) return;
  animation = show_kind;
  animation_step = 0;
  animation_steps = steps;
  if (animation == KitAnimationFade && form) SetWindowOpacity(form, 0.0);
  if (surface) surface->update();
  auto weak = weak_from_this();
  animation_timer.Start(std::max(show_step_ms, 1) * 1000LL, [weak] {
    if (auto self = weak.lock()) self->AnimationTick();
  });
}

void Window::StartClose() {
  if (!alive || !form || animation_closing) return;
  const int steps = StepsOf(close_kind);
  if (steps == 0 || !IsVisible()) {
    form->close();
    return;
  }
  ClosePopupsOf(this);
  animation_timer.Stop();
  animation = close_kind;
  animation_closing = true;
  animation_step = 0;
  animation_steps = steps;
  auto weak = weak_from_this();
  animation_timer.Start(std::max(close_step_ms, 1) * 1000LL, [weak] {
    if (auto self = weak.lock()) self->AnimationTick();
  });
}

void Window::AnimationTick() {
  if (!alive || !form) return;
  ++animation_step;
  if (animation == KitAnimationFade) {
    const int alpha = animation_closing ? 255 - 10 * animation_step : 10 * animation_step;
    SetWindowOpacity(form, std::clamp(alpha, 0, 255) / 255.0);
  }
  if (surface) surface->update();
  if (animation_step < animation_steps) {
    const int step_ms = animation_closing ? close_step_ms : show_step_ms;
    auto weak = weak_from_this();
    animation_timer.Start(std::max(step_ms, 1) * 1000LL, [weak] {
      if (auto self = weak.lock()) self->AnimationTick();
    });
    return;
  }
  const bool closing = animation_closing;
  animation = 0;
  animation_closing = false;
  if (closing) {
    form->close();
  } else if (WindowOpacity(form) < 1.0 && show_kind == KitAnimationFade) {
    SetWindowOpacity(form, 1.0);
  }
}

// ---- input ----

std::shared_ptr<Control> Window::HitTest(QPointF point) const {
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    const auto& control = *it;
    if (!control->Visual() || !control->enabled || !control->Displayed()) continue;
    if (control->ClipRect().contains(point.toPoint())) return control;
  }
  return nullptr;
}

bool Window::CallHook(std::uint32_t message, std::int64_t wparam, std::int64_t lparam) {
  if (!pre_hook) return false;
  std::int64_t result = 0;
  return pre_hook(handle, message, wparam, lparam, &result) == 1;
}

int Window::EdgesAt(QPointF point) const {
  if (!resizable || !form || form->isMaximized()) return 0;
  int edges = 0;
  if (point.x() < kResizeGrip) edges |= kLeft;
  if (point.x() >= Width() - kResizeGrip) edges |= kRight;
  if (point.y() < kResizeGrip) edges |= kTop;
  if (point.y() >= Height() - kResizeGrip) edges |= kBottom;
  return edges;
}

void Window::UpdateCursor(QPointF point) {
  if (!surface) return;
  Qt::CursorShape shape = Qt::ArrowCursor;
  const int edges = resize_edges ? resize_edges : EdgesAt(point);
  if ((edges & (kLeft | kTop)) == (kLeft | kTop) ||
      (edges & (kRight | kBottom)) == (kRight | kBottom)) {
    shape = Qt::SizeFDiagCursor;
  } else if ((edges & (kRight | kTop)) == (kRight | kTop) ||
             (edges & (kLeft | kBottom)) == (kLeft | kBottom)) {
    shape = Qt::SizeBDiagCursor;
  } else if (edges & (kLeft | kRight)) {
    shape = Qt::SizeHorCursor;
  } else if (edges & (kTop | kBottom)) {
    shape = Qt::SizeVerCursor;
  } else if (auto h = hover.lock(); h && h->Alive()) {
    shape = h->Cursor();
  }
  if (surface->cursor().shape() != shape) surface->setCursor(shape);
}

void Window::SetHover(const std::shared_ptr<Control>& control) {
  auto old = hover.lock();
  if (old == control) return;
  hover = control;
  if (old && old->Alive()) {
    old->hovered = false;
    old->StateChanged();
    if (!old->Emit(KitEventMouseLeave)) return;
  }
  if (control && control->Alive() && hover.lock() == control) {
    control->hovered = true;
    control->StateChanged();
    control->Emit(KitEventMouseEnter);
  }
}

void Window::SetFocus(const std::shared_ptr<Control>& control) {
  auto old = focus.lock();
  if (old == control) return;
  focus = control;
  if (old && old->alive) {
    old->focused = false;
    old->FocusChanged();
  }
  if (control) {
    control->focused = true;
    control->FocusChanged();
    if (surface) surface->setFocus(Qt::MouseFocusReason);
    NotifyAccessible(*control, AccessibleChange::Focus);
  }
  if (surface) {
    surface->setAttribute(Qt::WA_InputMethodEnabled, control && control->TakesFocus());
    if (surface->hasFocus())
      QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle);
  }
}

void Window::ShownChanged() {
  if (!alive) return;
  if (auto h = hover.lock(); h && !h->Displayed()) {
    h->hovered = false;
    hover.reset();
  }
  if (auto p = pressed.lock(); p && !p->Displayed()) {
    p->pressed = false;
    pressed.reset();
  }
  if (auto f = focus.lock(); f && !f->Displayed()) SetFocus(nullptr);
  auto list = controls;
  for (const auto& control : list) {
    if (control->alive) control->ShownChanged();
  }
}

void Window::MousePress(QMouseEvent* event) {
  if (!alive || animation_closing) return;
  auto self = shared_from_this();
  const QPointF pos = event->position();
  if (event->button() == Qt::LeftButton) {
    if (CallHook(0x201, MouseKeys(event), PackPoint(pos)) || !alive) return;
    if (const int edges = EdgesAt(pos)) {
      resize_edges = edges;
      resize_start_geometry = form->geometry();
      resize_start_point = event->globalPosition().toPoint();
      return;
    }
    if (const int code = TitleButtonAt(pos)) {
      title_pressed = code;
      title_hover = code;
      Invalidate(FindTitleButton(code)->rect);
      return;
    }
    auto control = HitTest(pos);
    SetFocus(control && control->TakesFocus() ? control : nullptr);
    if (control && control->DragArea(pos - control->WindowRect().topLeft())) {
      control->PressAt(pos - control->WindowRect().topLeft());
      control = nullptr;
    }
    if (control) {
      pressed = control;
      control->pressed = true;
      control->StateChanged();
      control->PressAt(pos - control->WindowRect().topLeft());
      if (!control->Emit(KitEventLeftDown, PackPoint(pos - control->WindowRect().topLeft())))
        return;
    } else if (drag_to_move && form && !form->isMaximized()) {
      dragging = true;
      drag_offset = event->globalPosition().toPoint() - form->pos();
    }
    if (post_hook) {
      std::int64_t result = 0;
      post_hook(handle, 0x201, MouseKeys(event), PackPoint(pos), &result);
    }
  } else if (event->button() == Qt::RightButton) {
    auto control = HitTest(pos);
    right_pressed = control;
    if (control) control->Emit(KitEventRightDown, PackPoint(pos - control->WindowRect().topLeft()));
  }
}

void Window::MouseMove(QMouseEvent* event) {
  if (!alive) return;
  auto self = shared_from_this();
  const QPointF pos = event->position();
  if (CallHook(0x200, MouseKeys(event), PackPoint(pos)) || !alive) return;
  if (resize_edges && form) {
    const QPoint delta = event->globalPosition().toPoint() - resize_start_point;
    QRect g = resize_start_geometry;
    // right() and bottom() are the last pixels: a side stops kMinimum - 1 from the other one.
    if (resize_edges & kLeft)
      g.setLeft(std::min(g.left() + delta.x(), g.right() - kMinimumWidth + 1));
    if (resize_edges & kRight)
      g.setRight(std::max(g.right() + delta.x(), g.left() + kMinimumWidth - 1));
    if (resize_edges & kTop)
      g.setTop(std::min(g.top() + delta.y(), g.bottom() - kMinimumHeight + 1));
    if (resize_edges & kBottom)
      g.setBottom(std::max(g.bottom() + delta.y(), g.top() + kMinimumHeight - 1));
    form->setGeometry(g);
    return;
  }
  if (dragging && form) {
    form->move(event->globalPosition().toPoint() - drag_offset);
    return;
  }
  const int title = title_pressed ? (TitleButtonAt(pos) == title_pressed ? title_pressed : 0)
                                  : TitleButtonAt(pos);
  if (title != title_hover) {
    if (auto b = FindTitleButton(title_hover)) Invalidate(b->rect);
    title_hover = title;
    if (auto b = FindTitleButton(title_hover)) Invalidate(b->rect);
  }
  if (auto p = pressed.lock(); p && p->Alive()) {
    const bool inside = HitTest(pos) == p;
    if (p->hovered != inside) {
      p->hovered = inside;
      p->StateChanged();
    }
    p->DragTo(pos - p->WindowRect().topLeft());
    p->Emit(KitEventMouseMove, PackPoint(pos - p->WindowRect().topLeft()));
  } else {
    auto control = title ? nullptr : HitTest(pos);
    SetHover(control);
    if (control && control->Alive())
      control->Emit(KitEventMouseMove, PackPoint(pos - control->WindowRect().topLeft()));
  }
  if (alive) UpdateCursor(pos);
}

void Window::MouseRelease(QMouseEvent* event) {
  if (!alive) return;
  auto self = shared_from_this();
  const QPointF pos = event->position();
  if (event->button() == Qt::RightButton) {
    auto control = right_pressed.lock();
    right_pressed.reset();
    if (!control || !control->Alive()) return;
    const QPointF local = pos - control->WindowRect().topLeft();
    if (!control->Emit(KitEventRightUp, PackPoint(local))) return;
    if (HitTest(pos) == control) control->Emit(KitEventRightClick, PackPoint(local));
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  if (CallHook(0x202, MouseKeys(event), PackPoint(pos)) || !alive) return;
  if (resize_edges || dragging) {
    resize_edges = 0;
    dragging = false;
    return;
  }
  if (title_pressed) {
    const int code = title_pressed;
    title_pressed = 0;
    if (auto b = FindTitleButton(code)) Invalidate(b->rect);
    if (TitleButtonAt(pos) == code) ClickTitleButton(code);
    return;
  }
  auto control = pressed.lock();
  pressed.reset();
  if (control && control->Alive()) {
    control->pressed = false;
    control->StateChanged();
    const QPointF local = pos - control->WindowRect().topLeft();
    control->ReleaseAt(local);
    if (HitTest(pos) == control) {
      // Event 3 first, so that its handler still sees the old state; a handler may run a
      // modal loop here, and the control or its window may be gone when it returns.
      if (!control->Emit(KitEventLeftUp, PackPoint(local))) return;
      control->SlideOnClick();
      if (!control->Emit(KitEventClick, PackPoint(local))) return;
      control->ToggleOnClick();
      if (!control->Alive()) return;
      control->ActivateOnClick();
    }
  }
  if (!alive) return;
  if (post_hook) {
    std::int64_t result = 0;
    post_hook(handle, 0x202, MouseKeys(event), PackPoint(pos), &result);
  }
  if (!alive) return;
  auto now_under = TitleButtonAt(pos) ? nullptr : HitTest(pos);
  SetHover(now_under);
}

void Window::MouseDoubleClick(QMouseEvent* event) {
  if (!alive || animation_closing) return;
  auto self = shared_from_this();
  const QPointF pos = event->position();
  if (event->button() == Qt::RightButton) {
    auto control = HitTest(pos);
    right_pressed = control;
    if (control)
      control->Emit(KitEventRightDoubleClick, PackPoint(pos - control->WindowRect().topLeft()));
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  if (TitleButtonAt(pos) || EdgesAt(pos)) {
    MousePress(event);
    return;
  }
  auto control = HitTest(pos);
  if (!control || control->DragArea(pos - control->WindowRect().topLeft())) {
    MousePress(event);
    return;
  }
  // The second press of a double-click: event 4 in place of event 2; the release that follows
  // completes a click as usual.
  pressed = control;
  control->pressed = true;
  control->StateChanged();
  control->PressAt(pos - control->WindowRect().topLeft());
  control->Emit(KitEventDoubleClick, PackPoint(pos - control->WindowRect().topLeft()));
}

void Window::Wheel(QWheelEvent* event) {
  if (!alive) return;
  auto self = shared_from_this();
  auto control = HitTest(event->position());
  if (!control) return;
  const QPoint delta = event->angleDelta();
  const bool horizontal = delta.y() == 0 || (event->modifiers() & Qt::ShiftModifier);
  const int amount = delta.y() != 0 ? delta.y() : delta.x();
  control->Wheel(amount, horizontal);
  if (control->Alive()) control->Emit(KitEventWheel, amount);
}

void Window::KeyPress(QKeyEvent* event) {
  if (!alive) return;
  auto self = shared_from_this();
  auto control = focus.lock();
  if (!control || !control->Alive() || !control->Displayed()) return;
  if (!control->Emit(KitEventKeyDown, VirtualKey(event))) return;
  control->Key(event);
}

void Window::KeyRelease(QKeyEvent* event) {
  if (!alive) return;
  auto control = focus.lock();
  if (!control || !control->Alive() || !control->Displayed()) return;
  control->Emit(KitEventKeyUp, VirtualKey(event));
}

void Window::Leave() {
  if (!alive) return;
  auto self = shared_from_this();
  if (title_hover) {
    if (auto b = FindTitleButton(title_hover)) Invalidate(b->rect);
    title_hover = 0;
  }
  if (pressed.expired()) SetHover(nullptr);
}

// ---- life ----

void Window::FormResized() {
  if (!alive || !form) return;
  if (surface) surface->setGeometry(form->rect());
  LayOutTitleButtons();
  InvalidateAll();
}

void Window::FormShown() {
  if (!alive) return;
  if (surface) {
    surface->setGeometry(form->rect());
    surface->raise();
  }
  InvalidateAll();
  ShownChanged();
  StartShowAnimation();
}

void Window::RemoveControl(Control* control) {
  if (auto h = hover.lock(); h.get() == control) hover.reset();
  if (auto p = pressed.lock(); p.get() == control) pressed.reset();
  if (auto p = right_pressed.lock(); p.get() == control) right_pressed.reset();
  if (auto f = focus.lock(); f.get() == control) {
    focus.reset();
    if (surface && alive) surface->setAttribute(Qt::WA_InputMethodEnabled, false);
  }
  controls.erase(
      std::remove_if(controls.begin(), controls.end(),
                     [control](const std::shared_ptr<Control>& c) { return c.get() == control; }),
      controls.end());
}

void Window::Destroyed(bool form_dying, bool call_hooks) {
  if (!alive) return;
  auto self = shared_from_this();
  if (call_hooks) {
    // The hook sees the destroy message first (it may end the process here).
    alive = false;  // no re-entry while the hooks run
    std::int64_t result = 0;
    if (pre_hook) pre_hook(handle, KitMessageDestroy, 0, 0, &result);
    if (post_hook) post_hook(handle, KitMessageDestroy, 0, 0, &result);
  }
  alive = false;
  animation_timer.Stop();
  background_timer.Stop();
  ClosePopupsOf(this);
  auto list = controls;
  for (const auto& control : list) ResetControl(*control);
  controls.clear();
  TheRegistry().windows.erase(id);
  if (auto state = slot.lock(); state && state->live.get() == this) state->live.reset();
  if (!form_dying) {
    if (surface) {
      surface->hide();
      surface->deleteLater();
    }
    if (watcher) watcher->deleteLater();
    if (form && animation == KitAnimationFade) SetWindowOpacity(form, 1.0);
  }
  surface = nullptr;
  watcher = nullptr;
}

}  // namespace kit

// ---- KitWindow ----

using kit::Window;

KitWindow::KitWindow() : state_(std::make_shared<kit::WindowState>()) {}

KitWindow::~KitWindow() {
  auto state = state_;
  if (!state->live) return;
  platform::RunOnUi([&] {
    if (state->live) state->live->Destroyed(false, false);
  });
}

int KitWindow::Create(Handle window, const KitOptionalStyle& title_style, const WideText& title,
                      const std::optional<KitRect>& rect, std::uint32_t flags, bool derive_theme,
                      const KitImage& background, KitArgb window_color) {
  int result = 0;
  platform::RunOnUi([&] {
    if (state_->live && state_->live->alive) return;
    QWidget* form = platform::WidgetFromHandle(window);
    if (!form || !form->isWindow() || kit::FindWindowByHandle(window)) return;
    auto live = std::make_shared<Window>();
    live->id = platform::NewHandle();
    live->handle = window;
    live->slot = state_;
    live->form = form;
    live->title = kit::ToQString(title);
    live->title_style = kit::ResolveStyle(title_style);
    live->flags = flags;
    live->derive_theme = derive_theme;
    live->window_color = kit::ToQColor(window_color);
    if (rect)
      form->setGeometry(rect->x, rect->y, std::max(rect->width, 1), std::max(rect->height, 1));

    // Restyle the designer window as a frameless per-pixel-alpha window.
    const bool was_visible = form->isVisible();
    Qt::WindowFlags wanted = form->windowFlags() | Qt::FramelessWindowHint;
    if (flags & KitWindowFlags::ToolWindow) wanted |= Qt::Tool;
    if (wanted != form->windowFlags()) {
      form->setWindowFlags(wanted);
      if (was_visible) form->show();
    }
    form->setAttribute(Qt::WA_TranslucentBackground, true);
    form->setAttribute(Qt::WA_NoSystemBackground, true);
    form->setAutoFillBackground(false);

    live->surface = new kit::Surface(form, live);
    live->watcher = new kit::FormWatcher(form, live);
    std::weak_ptr<Window> weak = live;
    QObject::connect(form, &QObject::destroyed, live->surface, [weak] {
      if (auto w = weak.lock()) w->Destroyed(true);
    });
    state_->live = live;
    kit::TheRegistry().windows[live->id] = live;
    if (!background.IsNull()) live->SetBackground(kit::ImageOf(background), false);
    live->LayOutTitleButtons();
    live->surface->show();
    live->surface->raise();
    live->InvalidateAll();
    result = 1;
  });
  return result;
}

void KitWindow::BackgroundTransparency(int value) {
  platform::RunOnUi([&] {
    state_->background_transparency = std::clamp(value, 0, 255);
    if (state_->live) state_->live->InvalidateAll();
  });
}

Handle KitWindow::GetId() const {
  Handle id = 0;
  platform::RunOnUi([&] {
    if (state_->live && state_->live->alive) id = state_->live->id;
  });
  return id;
}

Handle KitWindow::GetHandle() const {
  Handle handle = 0;
  platform::RunOnUi([&] {
    if (state_->live && state_->live->alive) handle = state_->live->handle;
  });
  return handle;
}

int KitWindow::GetWidth() const {
  int width = 0;
  platform::RunOnUi([&] {
    if (state_->live && state_->live->alive) width = state_->live->Width();
  });
  return width;
}

void KitWindow::ShowAnimation(int kind, int step_ms) {
  platform::RunOnUi([&] {
    auto& live = state_->live;
    if (!live || !live->alive) return;
    live->show_kind = kind;
    live->show_step_ms = step_ms;
    // A fade-in starts from nothing; set it before the window first appears.
    if (kind == KitAnimationFade && live->form && !live->form->isVisible())
      kit::SetWindowOpacity(live->form, 0.0);
  });
}

void KitWindow::CloseAnimation(int kind, int step_ms) {
  platform::RunOnUi([&] {
    auto& live = state_->live;
    if (!live || !live->alive) return;
    live->close_kind = kind;
    live->close_step_ms = step_ms;
  });
}

void KitWindow::Relayout() {
  platform::RunOnUi([&] {
    auto& live = state_->live;
    if (!live || !live->alive) return;
    live->LayOutTitleButtons();
    live->InvalidateAll();
  });
}

void KitWindow::Layered(bool on, bool redraw) {
  platform::RunOnUi([&] {
    auto& live = state_->live;
    if (!live || !live->alive) return;
    live->layered = on;
    if (redraw) live->InvalidateAll();
  });
}

void KitWindow::SetCallbacks(KitEventHandler handler, KitMessageHook pre_hook,
                             KitMessageHook post_hook) {
  platform::RunOnUi([&] {
    auto& live = state_->live;
    if (!live || !live->alive) return;
    live->handler = handler;
    live->pre_hook = pre_hook;
    live->post_hook = post_hook;
  });
}

void KitWindow::Visible(bool visible) {
  platform::RunOnUi([&] {
    auto live = state_->live;
    if (!live || !live->alive || !live->form) return;
    if (visible) {
      if (!live->form->isVisible()) live->form->show();
    } else {
      live->form->hide();
    }
  });
}

void KitWindow::DragToMove(bool on) {
  platform::RunOnUi([&] {
    if (state_->live && state_->live->alive) state_->live->drag_to_move = on;
  });
}

void KitWindow::Resizable(bool on) {
  platform::RunOnUi([&] {
    auto live = state_->live;
    if (!live || !live->alive) return;
    live->resizable = on;
    // A designer window comes with a fixed size, which would hold every border drag back.
    if (!live->form) return;
    if (on) {
      live->form->setMinimumSize(kit::kMinimumWidth, kit::kMinimumHeight);
      live->form->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
      live->form->setFixedSize(live->form->size());
    }
  });
}

void KitWindow::SetBackground(const Bytes& image_bytes, std::optional<int>) {
  platform::RunOnUi([&] {
    auto live = state_->live;
    if (!live || !live->alive) return;
    // Bytes that do not decode leave the current background.
    const KitImage image = KitImageFromBytes(image_bytes);
    if (!image.IsNull()) live->SetBackground(kit::ImageOf(image), true);
  });
}

int KitWindow::CloseButtonId() const { return KitTitleClose; }
int KitWindow::SkinButtonId() const { return KitTitleSkin; }
int KitWindow::MenuButtonId() const { return KitTitleMenu; }

void KitWindow::Release() {
  platform::RunOnUi([&] {
    ++kit::TheRegistry().release_count;
    if (state_->live) state_->live->Destroyed(false, false);
    state_->live.reset();
  });
}
