// KitWindow, the public face of a skinned window: every call runs on the UI thread and acts on
// the live window, if there is one.
#include "kit/window.h"

#include <algorithm>

#include "kit/internal/window_impl.h"
#include "platform/handles.h"
#include "platform/threads.h"
#include "platform/window_system.h"

using kit::Window;

// Each KitWindow owns a state that the live window also holds, through its slot.
KitWindow::KitWindow() : state_(std::make_shared<kit::WindowState>()) {}

// The state is copied into a local first, and the UI thread is used only when a live window
// exists.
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
  // Refused with 0 when this object already has an alive window, when the handle is not a
  // top-level widget, or when another kit window is already bound to that handle.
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
    live->title_bar.text = kit::ToQString(title);
    // The title it draws is also what task bars and window switchers show.
    if (!live->title_bar.text.isEmpty()) form->setWindowTitle(live->title_bar.text);
    live->title_bar.style = kit::ResolveStyle(title_style);
    live->flags = flags;
    live->background.derive_theme = derive_theme;
    live->background.window_color = kit::ToQColor(window_color);
    // Width and height are at least 1.
    if (rect)
      form->setGeometry(rect->x, rect->y, std::max(rect->width, 1), std::max(rect->height, 1));

    // Restyle the designer window as a frameless per-pixel-alpha window.
    const bool was_visible = form->isVisible();
    // In Qt, changing a widget's window flags hides it, so a window that was visible is shown
    // again afterwards.
    Qt::WindowFlags wanted = form->windowFlags() | Qt::FramelessWindowHint;
    if (flags & KitWindowFlags::ToolWindow) wanted |= Qt::Tool;
    // Flags are applied only when they change, sparing an unchanged window the hide and show.
    if (wanted != form->windowFlags()) {
      form->setWindowFlags(wanted);
      if (was_visible) form->show();
    }
    // Per-pixel alpha: the form paints no background of its own.
    form->setAttribute(Qt::WA_TranslucentBackground, true);
    form->setAttribute(Qt::WA_NoSystemBackground, true);
    form->setAutoFillBackground(false);

    live->Bind(form);
    // The window is bound, recorded in the state and registered before the background, title
    // buttons and first paint are set up.
    state_->live = live;
    kit::TheRegistry().windows[live->id] = live;
    live->SetBackground(background, false);
    live->LayOutTitleButtons();
    // The drawing surface is shown and raised above its siblings.
    live->surface->show();
    live->surface->raise();
    live->InvalidateAll();
    result = 1;
  });
  return result;
}

void KitWindow::BackgroundTransparency(int value) {
  platform::RunOnUi([&] {
    // Kept in the state, not in the live window, so a value set before Create still applies;
    // clamped to 0..255.
    state_->background_transparency = std::clamp(value, 0, 255);
    if (state_->live) state_->live->InvalidateAll();
  });
}

Handle KitWindow::GetId() const {
  Handle id = 0;
  platform::RunOnUi([&] {
    // The getters return 0 when there is no alive window.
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
    live->animation.show_kind = kind;
    live->animation.show_step_ms = step_ms;
    // A fade-in starts from nothing; set it before the window first appears.
    if (kind == KitAnimationFade && live->form && !live->form->isVisible())
      kit::SetWindowOpacity(live->form, 0.0);
  });
}

void KitWindow::CloseAnimation(int kind, int step_ms) {
  platform::RunOnUi([&] {
    auto& live = state_->live;
    if (!live || !live->alive) return;
    live->animation.close_kind = kind;
    live->animation.close_step_ms = step_ms;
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
    // The flag is stored either way; a repaint happens only when asked for.
    if (redraw) live->InvalidateAll();
  });
}

void KitWindow::SetCallbacks(KitEventHandler handler, KitMessageHook pre_hook,
                             KitMessageHook post_hook) {
  platform::RunOnUi([&] {
    auto& live = state_->live;
    if (!live || !live->alive) return;
    live->callbacks.handler = handler;
    live->callbacks.pre_hook = pre_hook;
    live->callbacks.post_hook = post_hook;
  });
}

void KitWindow::Visible(bool visible) {
  platform::RunOnUi([&] {
    auto live = state_->live;
    if (!live || !live->alive || !live->form) return;
    if (visible) {
      // A window already visible is not shown again.
      if (!live->form->isVisible()) live->form->show();
    } else {
      live->form->hide();
    }
  });
}

void KitWindow::DragToMove(bool on) {
  platform::RunOnUi([&] {
    if (state_->live && state_->live->alive) state_->live->input.drag_to_move = on;
  });
}

void KitWindow::Resizable(bool on) {
  platform::RunOnUi([&] {
    auto live = state_->live;
    if (!live || !live->alive) return;
    live->input.resizable = on;
    // A designer window comes with a fixed size, which would hold every border drag back.
    if (!live->form) return;
    // Turning resizing on opens the size limits from the toolkit minimum to the largest window
    // size. Turning it off fixes the window at its current size.
    if (on) {
      live->form->setMinimumSize(kit::kMinimumWindowWidth, kit::kMinimumWindowHeight);
      live->form->setMaximumSize(platform::LargestWindowSize());
    } else {
      live->form->setFixedSize(live->form->size());
    }
  });
}

// The option is ignored.
void KitWindow::SetBackground(const Bytes& image_bytes, std::optional<int>) {
  platform::RunOnUi([&] {
    auto live = state_->live;
    if (!live || !live->alive) return;
    // Bytes that do not decode leave the current background.
    live->SetBackground(KitImageFromBytes(image_bytes), true);
  });
}

// The button ids are fixed constants, the same with or without a window.
int KitWindow::CloseButtonId() const { return KitTitleClose; }
int KitWindow::SkinButtonId() const { return KitTitleSkin; }
int KitWindow::MenuButtonId() const { return KitTitleMenu; }

// Release destroys the live window and empties the state. A later Create can then bind anew, and
// the destructor has nothing left to do.
void KitWindow::Release() {
  platform::RunOnUi([&] {
    ++kit::TheRegistry().release_count;
    if (state_->live) state_->live->Destroyed(false, false);
    state_->live.reset();
  });
}
