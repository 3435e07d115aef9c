// Mouse, wheel and keyboard input routed to the controls, the title-bar buttons, a window drag
// or a border resize; hover and focus kept on controls that are shown. A drag or resize is the
// window manager's where it offers one, so the window is where the window manager put it.
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "kit/internal/accessibility.h"
#include "kit/internal/input_codes.h"
#include "kit/internal/window_impl.h"
#include "platform/window_system.h"

namespace kit {
namespace {

// Each handler below is called with a Surface event and keeps the window alive through `self`
// while it calls out, since a hook or control handler may close the window; after such a call it
// checks `alive` again, and when `Emit` returns false it stops. A left press decides what the
// following moves and the release act on: a border resize, a window drag, a title-bar button or a
// pressed control. That choice is kept in `input.resize_edges`, `input.dragging`,
// `title_bar.pressed` or `input.pressed` until the release clears it. Hover and focus are held as
// weak pointers, so a control that goes away simply drops out.
constexpr int kResizeGrip = 5;

// Bits that combine, so a corner sets two of them: the top-left corner is kLeft | kTop, which is
// 3.
enum Edge { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };

// Converts the edge bits into the Qt::Edges form that the window manager's resize takes.
Qt::Edges QtEdges(int edges) {
  Qt::Edges result;
  if (edges & kLeft) result |= Qt::LeftEdge;
  if (edges & kTop) result |= Qt::TopEdge;
  if (edges & kRight) result |= Qt::RightEdge;
  if (edges & kBottom) result |= Qt::BottomEdge;
  return result;
}

}  // namespace

// Walks backwards because later controls are painted on top, so the first match is the one the
// user sees. Hidden, disabled and non-visual controls let the point through to the controls below
// them; nullptr means empty window area.
std::shared_ptr<Control> Window::HitTest(QPointF point) const {
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    const auto& control = *it;
    if (!control->Visual() || !control->enabled || !control->Displayed()) continue;
    if (control->ClipRect().contains(point.toPoint())) return control;
  }
  return nullptr;
}

// Only the pre-hook can swallow an event, and only by returning exactly 1. Its result value is
// discarded.
bool Window::CallHook(std::uint32_t message, std::int64_t wparam, std::int64_t lparam) {
  if (!callbacks.pre_hook) return false;
  std::int64_t result = 0;
  return callbacks.pre_hook(handle, message, wparam, lparam, &result) == 1;
}

// Returns 0 when the window is not resizable, has no form or is maximized. With a width of 200, x
// < 5 sets kLeft and x >= 195 sets kRight, so (2, 2) gives kLeft | kTop. A window narrower than 10
// pixels can set both sides at once.
int Window::EdgesAt(QPointF point) const {
  if (!input.resizable || !form || form->isMaximized()) return 0;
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
  // While a resize is running, the cursor follows the edges being dragged rather than the pointer,
  // so it keeps its shape when the pointer leaves the grip.
  const int edges = input.resize_edges ? input.resize_edges : EdgesAt(point);
  // Corners are tested before single sides, since a corner also matches the side tests below.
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
  } else if (auto h = input.hover.lock(); h && h->Alive()) {
    shape = h->Cursor();
  }
  // The cursor is set only when its shape changes, because this runs on every move.
  if (surface->cursor().shape() != shape) surface->setCursor(shape);
}

// Hover is stored before any event goes out. If the leave handler stops, the new control gets no
// enter, and the check below skips the enter when that handler has moved hover elsewhere.
void Window::SetHover(const std::shared_ptr<Control>& control) {
  auto old = input.hover.lock();
  if (old == control) return;
  input.hover = control;
  if (old && old->Alive()) {
    old->hovered = false;
    old->StateChanged();
    if (!old->Emit(KitEventMouseLeave)) return;
  }
  if (control && control->Alive() && input.hover.lock() == control) {
    control->hovered = true;
    control->StateChanged();
    control->Emit(KitEventMouseEnter);
  }
}

void Window::SetFocus(const std::shared_ptr<Control>& control) {
  auto old = input.focus.lock();
  if (old == control) return;
  if (old && old->alive) {
    // As in Qt's own edit boxes, a composition is kept when the focus moves on. Its change
    // event may run a handler that closes the window or moves the focus itself.
    auto self = shared_from_this();
    // The commit's handler may run before the focus changes, which is why the window and the old
    // focus are checked again right after it.
    old->CommitComposition();
    if (!alive || input.focus.lock() != old) return;
  }
  // Focus is stored before the FocusChanged calls, so they already see the new owner.
  input.focus = control;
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
    // The input method is enabled only for a control that takes focus. It is asked to update only
    // while the surface holds the keyboard focus.
    surface->setAttribute(Qt::WA_InputMethodEnabled, control && control->TakesFocus());
    if (surface->hasFocus())
      QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle);
  }
}

// Hover and press are dropped without leave or release events. Focus goes through SetFocus so that
// a pending composition is committed.
void Window::ShownChanged() {
  if (!alive) return;
  if (auto h = input.hover.lock(); h && !h->Displayed()) {
    h->hovered = false;
    input.hover.reset();
  }
  if (auto p = input.pressed.lock(); p && !p->Displayed()) {
    p->pressed = false;
    input.pressed.reset();
  }
  if (auto f = input.focus.lock(); f && !f->Displayed()) SetFocus(nullptr);
  // A copy, because a control's ShownChanged may add or remove controls.
  auto list = controls;
  for (const auto& control : list) {
    if (control->alive) control->ShownChanged();
  }
}

void Window::MousePress(QMouseEvent* event) {
  if (!alive || animation.closing) return;
  auto self = shared_from_this();
  const QPointF pos = event->position();
  if (event->button() == Qt::LeftButton) {
    if (CallHook(0x201, MouseKeys(event), PackPoint(pos)) || !alive) return;
    // A press in the border grip resizes the window. The window manager's resize is tried first;
    // only when it declines does the window record the start geometry and the global point, and
    // MouseMove works out each step from those.
    if (const int edges = EdgesAt(pos)) {
      if (platform::StartWindowManagerResize(form, QtEdges(edges))) return;
      input.resize_edges = edges;
      input.resize_start_geometry = form->geometry();
      input.resize_start_point = event->globalPosition().toPoint();
      return;
    }
    if (const int code = title_bar.ButtonAt(pos)) {
      title_bar.pressed = code;
      title_bar.hover = code;
      Invalidate(title_bar.Find(code)->rect);
      return;
    }
    auto control = HitTest(pos);
    // Focus moves before the press is delivered, and a press on a control that does not take focus
    // clears it.
    SetFocus(control && control->TakesFocus() ? control : nullptr);
    // A drag area gets its PressAt but is not held as pressed; clearing `control` lets the press
    // fall through to the window-drag branch below.
    if (control && control->DragArea(pos - control->WindowRect().topLeft())) {
      control->PressAt(pos - control->WindowRect().topLeft());
      control = nullptr;
    }
    if (control) {
      input.pressed = control;
      control->pressed = true;
      control->StateChanged();
      control->PressAt(pos - control->WindowRect().topLeft());
      if (!control->Emit(KitEventLeftDown, PackPoint(pos - control->WindowRect().topLeft())))
        return;
    } else if (input.drag_to_move && form && !form->isMaximized() &&
               !platform::StartWindowManagerMove(form)) {
      input.dragging = true;
      input.drag_offset = event->globalPosition().toPoint() - form->pos();
    }
    // The post-hook is not reached when the control's LeftDown emit stops, nor after a resize or
    // title-button press.
    if (callbacks.post_hook) {
      std::int64_t result = 0;
      callbacks.post_hook(handle, 0x201, MouseKeys(event), PackPoint(pos), &result);
    }
  } else if (event->button() == Qt::RightButton) {
    auto control = HitTest(pos);
    // Remembered so that the release can tell whether it lands on the same control.
    input.right_pressed = control;
    if (control) control->Emit(KitEventRightDown, PackPoint(pos - control->WindowRect().topLeft()));
  }
}

void Window::MouseMove(QMouseEvent* event) {
  if (!alive) return;
  auto self = shared_from_this();
  const QPointF pos = event->position();
  if (CallHook(0x200, MouseKeys(event), PackPoint(pos)) || !alive) return;
  if (input.resize_edges && form) {
    // Each step is measured from the start of the resize, not from the last move, so rounding does
    // not build up. With a left of 100, a right of 399 and a minimum width of 200, dragging the
    // left side far right stops it at 200, which leaves 399 - 200 + 1 = 200 pixels.
    const QPoint delta = event->globalPosition().toPoint() - input.resize_start_point;
    QRect g = input.resize_start_geometry;
    // right() and bottom() are the last pixels: a side stops the minimum size - 1 from the other
    // one.
    if (input.resize_edges & kLeft)
      g.setLeft(std::min(g.left() + delta.x(), g.right() - kMinimumWindowWidth + 1));
    if (input.resize_edges & kRight)
      g.setRight(std::max(g.right() + delta.x(), g.left() + kMinimumWindowWidth - 1));
    if (input.resize_edges & kTop)
      g.setTop(std::min(g.top() + delta.y(), g.bottom() - kMinimumWindowHeight + 1));
    if (input.resize_edges & kBottom)
      g.setBottom(std::max(g.bottom() + delta.y(), g.top() + kMinimumWindowHeight - 1));
    form->setGeometry(g);
    return;
  }
  if (input.dragging && form) {
    form->move(event->globalPosition().toPoint() - input.drag_offset);
    return;
  }
  // While a title button is held, only that button can show hover, and only when the pointer is
  // over it.
  const int title = title_bar.pressed
                        ? (title_bar.ButtonAt(pos) == title_bar.pressed ? title_bar.pressed : 0)
                        : title_bar.ButtonAt(pos);
  if (title != title_bar.hover) {
    if (auto b = title_bar.Find(title_bar.hover)) Invalidate(b->rect);
    title_bar.hover = title;
    if (auto b = title_bar.Find(title_bar.hover)) Invalidate(b->rect);
  }
  // The pressed control gets every move, even outside itself; its hovered flag records whether the
  // pointer is back over it.
  if (auto p = input.pressed.lock(); p && p->Alive()) {
    const bool inside = HitTest(pos) == p;
    if (p->hovered != inside) {
      p->hovered = inside;
      p->StateChanged();
    }
    p->DragTo(pos - p->WindowRect().topLeft());
    p->Emit(KitEventMouseMove, PackPoint(pos - p->WindowRect().topLeft()));
  } else {
    // Over a title button no control is hovered.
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
    auto control = input.right_pressed.lock();
    input.right_pressed.reset();
    if (!control || !control->Alive()) return;
    const QPointF local = pos - control->WindowRect().topLeft();
    if (!control->Emit(KitEventRightUp, PackPoint(local))) return;
    // A right click needs the pointer to be released over the control it was pressed on, and the
    // RightUp emit must not stop.
    if (HitTest(pos) == control) control->Emit(KitEventRightClick, PackPoint(local));
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  if (CallHook(0x202, MouseKeys(event), PackPoint(pos)) || !alive) return;
  // The release that ends a resize or drag is swallowed and reaches no control.
  if (input.resize_edges || input.dragging) {
    input.resize_edges = 0;
    input.dragging = false;
    return;
  }
  if (title_bar.pressed) {
    const int code = title_bar.pressed;
    title_bar.pressed = 0;
    if (auto b = title_bar.Find(code)) Invalidate(b->rect);
    // The button acts only when the release is over the same button that was pressed.
    if (title_bar.ButtonAt(pos) == code) ClickTitleButton(code);
    return;
  }
  auto control = input.pressed.lock();
  input.pressed.reset();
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
  if (callbacks.post_hook) {
    std::int64_t result = 0;
    callbacks.post_hook(handle, 0x202, MouseKeys(event), PackPoint(pos), &result);
  }
  if (!alive) return;
  // Hover was frozen during the press, so it is worked out again here for the release point.
  auto now_under = title_bar.ButtonAt(pos) ? nullptr : HitTest(pos);
  SetHover(now_under);
}

void Window::MouseDoubleClick(QMouseEvent* event) {
  if (!alive || animation.closing) return;
  auto self = shared_from_this();
  const QPointF pos = event->position();
  if (event->button() == Qt::RightButton) {
    auto control = HitTest(pos);
    // Set as on a right press, so the release that follows produces RightUp and RightClick.
    input.right_pressed = control;
    if (control)
      control->Emit(KitEventRightDoubleClick, PackPoint(pos - control->WindowRect().topLeft()));
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  // A double click on a title button, the border, empty area or a drag area is handled as an
  // ordinary press.
  if (title_bar.ButtonAt(pos) || EdgesAt(pos)) {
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
  input.pressed = control;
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
  // An angle delta of (120, 0) scrolls sideways by 120; (0, -120) with Shift held scrolls sideways
  // by -120.
  const bool horizontal = delta.y() == 0 || (event->modifiers() & Qt::ShiftModifier);
  const int amount = delta.y() != 0 ? delta.y() : delta.x();
  control->Wheel(amount, horizontal);
  if (control->Alive()) control->Emit(KitEventWheel, amount);
}

void Window::KeyPress(QKeyEvent* event) {
  if (!alive) return;
  auto self = shared_from_this();
  auto control = input.focus.lock();
  if (!control || !control->Alive() || !control->Displayed()) return;
  // The control handles the key only when the KeyDown emit lets it through.
  if (!control->Emit(KitEventKeyDown, VirtualKey(event))) return;
  control->Key(event);
}

void Window::KeyRelease(QKeyEvent* event) {
  if (!alive) return;
  auto control = input.focus.lock();
  if (!control || !control->Alive() || !control->Displayed()) return;
  control->Emit(KitEventKeyUp, VirtualKey(event));
}

void Window::Leave() {
  if (!alive) return;
  auto self = shared_from_this();
  if (title_bar.hover) {
    if (auto b = title_bar.Find(title_bar.hover)) Invalidate(b->rect);
    title_bar.hover = 0;
  }
  // While a press is held, the pressed control keeps its hover even after the pointer leaves the
  // window.
  if (input.pressed.expired()) SetHover(nullptr);
}

}  // namespace kit
