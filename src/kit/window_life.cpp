// A window's life: bound to its designer window, following that window's show, resize and
// close, and torn down with every control on it.
#include <QEvent>
#include <algorithm>

#include "kit/internal/popup.h"
#include "kit/internal/window_impl.h"
#include "platform/window_system.h"

namespace kit {
namespace {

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
        if (event->spontaneous()) {
          // The window manager's close (Alt+F4, a task bar) takes the title-bar close button's
          // path, animation included. Queued: that path may close the window, which must not
          // happen inside its close event.
          event->ignore();
          QMetaObject::invokeMethod(
              this,
              [weak = window_] {
                auto live = weak.lock();
                if (live && live->alive && !live->animation.closing)
                  live->ClickTitleButton(KitTitleClose);
              },
              Qt::QueuedConnection);
          return true;
        }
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

}  // namespace

Window::~Window() = default;

// Never beyond the ceiling, even while a resize past it is being taken back: the frame image
// has the window's size.
int Window::Width() const {
  return form ? std::min(form->width(), platform::LargestWindowSize().width()) : 0;
}
int Window::Height() const {
  return form ? std::min(form->height(), platform::LargestWindowSize().height()) : 0;
}
bool Window::IsVisible() const { return alive && form && form->isVisible(); }

void Window::Bind(QWidget* bound_form) {
  surface = new Surface(bound_form, weak_from_this());
  watcher = new FormWatcher(bound_form, weak_from_this());
  // A designer window deleted while bound: Qt sends `destroyed` before it deletes the window's
  // children, so the toolkit window goes while the surface and the units on the designer window
  // are still whole, and its destroy hooks see them. The surface's destructor only covers a
  // surface that goes on its own.
  std::weak_ptr<Window> weak = weak_from_this();
  QObject::connect(bound_form, &QObject::destroyed, surface, [weak] {
    if (auto w = weak.lock()) w->Destroyed(true);
  });
}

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
  if (auto h = input.hover.lock(); h.get() == control) input.hover.reset();
  if (auto p = input.pressed.lock(); p.get() == control) input.pressed.reset();
  if (auto p = input.right_pressed.lock(); p.get() == control) input.right_pressed.reset();
  if (auto f = input.focus.lock(); f.get() == control) {
    input.focus.reset();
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
    if (callbacks.pre_hook) callbacks.pre_hook(handle, KitMessageDestroy, 0, 0, &result);
    if (callbacks.post_hook) callbacks.post_hook(handle, KitMessageDestroy, 0, 0, &result);
  }
  alive = false;
  animation.timer.Stop();
  background.timer.Stop();
  background.let_go_timer.Stop();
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
    if (form && animation.running == KitAnimationFade) SetWindowOpacity(form, 1.0);
  }
  surface = nullptr;
  watcher = nullptr;
}

}  // namespace kit
