// The show and close animations: roll, zoom and fade, stepped on the program clock.
#include <algorithm>

#include "kit/internal/popup.h"
#include "kit/internal/window_impl.h"

namespace kit {
namespace {
// Step counts per kind. An unknown kind gives 0, which means no animation.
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

// Reports 1 when nothing runs. A close runs from 1 down to 0: step 7 of 14 gives 0.5 when showing
// and 0.5 when closing.
qreal Animations::Progress() const {
  if (running == 0 || steps == 0) return 1.0;
  const qreal done = std::clamp(static_cast<qreal>(step) / steps, 0.0, 1.0);
  return closing ? 1.0 - done : done;
}

// The weak pointer makes a tick that arrives after the window is gone do nothing. Steps are at
// least 1 ms and are scheduled in microseconds.
void Window::StartAnimationTimer(int step_ms) {
  auto weak = weak_from_this();
  animation.timer.Start(std::max(step_ms, 1) * 1000LL, [weak] {
    if (auto self = weak.lock()) self->AnimationTick();
  });
}

// A show is ignored while a close animation runs; any earlier show animation is stopped first.
void Window::StartShowAnimation() {
  if (!alive || animation.closing) return;
  animation.timer.Stop();
  animation.running = 0;
  const int steps = StepsOf(animation.show_kind);
  if (steps == 0) return;
  animation.running = animation.show_kind;
  animation.step = 0;
  animation.steps = steps;
  if (animation.running == KitAnimationFade && form) SetWindowOpacity(form, 0.0);
  if (surface) surface->update();
  StartAnimationTimer(animation.show_step_ms);
}

void Window::StartClose() {
  if (!alive || !form || animation.closing) return;
  const int steps = StepsOf(animation.close_kind);
  // With no close animation, or with the window hidden, the window closes at once.
  if (steps == 0 || !IsVisible()) {
    form->close();
    return;
  }
  ClosePopupsOf(this);
  animation.timer.Stop();
  animation.running = animation.close_kind;
  animation.closing = true;
  animation.step = 0;
  animation.steps = steps;
  StartAnimationTimer(animation.close_step_ms);
}

void Window::AnimationTick() {
  if (!alive || !form) return;
  ++animation.step;
  if (animation.running == KitAnimationFade) {
    // Fade alpha moves 10 per step: a show at step 13 gives 130, and a close at step 26 gives -5,
    // clamped to 0.
    const int alpha = animation.closing ? 255 - 10 * animation.step : 10 * animation.step;
    SetWindowOpacity(form, std::clamp(alpha, 0, 255) / 255.0);
  }
  if (surface) surface->update();
  if (animation.step < animation.steps) {
    StartAnimationTimer(animation.closing ? animation.close_step_ms : animation.show_step_ms);
    return;
  }
  // The flag is read before it is reset, so the last close step still closes the form.
  const bool closing = animation.closing;
  animation.running = 0;
  animation.closing = false;
  if (closing) {
    form->close();
  } else if (WindowOpacity(form) < 1.0 && animation.show_kind == KitAnimationFade) {
    SetWindowOpacity(form, 1.0);
  }
}

}  // namespace kit
