/*
 * Keeps the toolkit's registry of windows, controls and tab pages, keyed by handle and holding
 * weak references, and ties each public KitControl to its live Control object. A KitControl owns a
 * shared ControlState whose weak live pointer is set by Attach and cleared by ResetControl.
 * Because of that, LiveOf, FindWindow and FindControl return null once a control or window is
 * reset or no longer marked alive. Control geometry is worked out in window coordinates, shifted
 * into a tab's page area when the control lies on a page. The public KitControl methods run their
 * work through platform::RunOnUi.
 */
#include "kit/control.h"

#include <algorithm>

#include "kit/internal/accessibility.h"
#include "kit/toolkit.h"
#include "kit/internal/window_impl.h"
#include "platform/handles.h"
#include "platform/threads.h"

namespace kit {

// An unlisted value falls out of the switch and gets the empty string.
const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::ImageButton:
      return "image_button";
    case Kind::Tab:
      return "tab";
    case Kind::Label:
      return "label";
    case Kind::Button:
      return "button";
    case Kind::Switch:
      return "switch";
    case Kind::Edit:
      return "edit";
    case Kind::CheckBox:
      return "check_box";
    case Kind::Combo:
      return "combo";
    case Kind::Menu:
      return "menu";
    case Kind::Grid:
      return "grid";
    case Kind::Gif:
      return "gif";
    case Kind::Progress:
      return "progress";
    case Kind::ImageBox:
      return "image_box";
  }
  return "";
}

// Created on first use as a function-local static.
Registry& TheRegistry() {
  static Registry* const registry = new Registry();  // the toolkit's own; lives to process end
  return *registry;
}

// Handle 0 never names a window. An expired weak entry and a window whose alive flag is cleared
// both give null.
std::shared_ptr<Window> FindWindow(Handle window_id) {
  if (window_id == 0) return nullptr;
  auto& windows = TheRegistry().windows;
  auto it = windows.find(window_id);
  if (it == windows.end()) return nullptr;
  auto window = it->second.lock();
  return window && window->alive ? window : nullptr;
}

// Scans every window and matches the window's handle field rather than its registry key.
std::shared_ptr<Window> FindWindowByHandle(Handle designer_handle) {
  if (designer_handle == 0) return nullptr;
  for (auto& [id, weak] : TheRegistry().windows) {
    auto window = weak.lock();
    if (window && window->alive && window->handle == designer_handle) return window;
  }
  return nullptr;
}

std::shared_ptr<Control> FindControl(Handle control_id) {
  if (control_id == 0) return nullptr;
  auto& controls = TheRegistry().controls;
  auto it = controls.find(control_id);
  if (it == controls.end()) return nullptr;
  auto control = it->second.lock();
  return control && control->alive ? control : nullptr;
}

// Same liveness test as FindControl, but reached through the owner's state instead of the
// registry.
std::shared_ptr<Control> LiveOf(const KitControl& owner) {
  auto control = ControlAccess::StateOf(owner)->live.lock();
  return control && control->alive ? control : nullptr;
}

// Returns 0 and changes nothing when the owner already has a live control, or when parent is
// neither a live window nor a registered page whose tab and window are both alive. For a page, the
// control goes onto the tab's window with the page number from the registry entry. On a plain
// window, page stays 0, which the geometry methods read as "not on a page".
int Attach(KitControl& owner, const std::shared_ptr<Control>& control, Handle parent,
           const KitRect& rect, const KitOptionalStyle& style, std::optional<bool> visible,
           std::optional<bool> disabled) {
  if (LiveOf(owner)) return 0;
  std::shared_ptr<Window> window = FindWindow(parent);
  std::shared_ptr<Control> tab;
  int page = 0;
  if (!window) {
    auto& pages = TheRegistry().pages;
    auto it = pages.find(parent);
    if (it == pages.end()) return 0;
    tab = it->second.first.lock();
    if (!tab || !tab->alive || !tab->window || !tab->window->alive) return 0;
    page = it->second.second;
    window = tab->window->shared_from_this();
  }
  // Each successful attach takes a fresh handle.
  control->id = platform::NewHandle();
  control->slot = ControlAccess::StateOf(owner);
  control->window = window.get();
  control->parent = parent;
  control->tab = tab;
  control->page = page;
  control->rect = rect;
  control->visible = visible.value_or(true);
  control->enabled = !disabled.value_or(false);
  control->style = ResolveStyle(style);
  // The family defaults to the toolkit default and the size to 12.
  control->style_family =
      style && style->family ? FromQString(ToQString(*style->family)) : KitDefaultFontFamily();
  control->style_size = style && style->size ? *style->size : 12;
  // The control is registered in the registry and in the window's list before the owner's live
  // pointer is set, and then its area is invalidated.
  TheRegistry().controls[control->id] = control;
  window->controls.push_back(control);
  ControlAccess::StateOf(owner)->live = control;
  control->Invalidate();
  return 1;
}

void ResetControl(Control& control) {
  if (!control.alive) return;
  // keep holds the control until the end, after the registry and window drop theirs. Invalidate
  // must run before alive is cleared, because it does nothing for a control that is not Alive.
  auto keep = control.shared_from_this();
  control.Invalidate();
  control.alive = false;
  control.Reset();
  ForgetAccessible(control);
  TheRegistry().controls.erase(control.id);
  if (auto slot = control.slot.lock()) slot->live.reset();
  if (control.window) control.window->RemoveControl(&control);
}

// ---- Control ----

QRect Control::WindowRect() const {
  // Negative sizes become 0. A control on a page is offset by the top-left of its tab's PageArea.
  QRect r(rect.x, rect.y, std::max(rect.width, 0), std::max(rect.height, 0));
  if (page != 0) {
    if (auto t = tab.lock()) r.translate(t->PageArea().topLeft());
  }
  return r;
}

QRect Control::ClipRect() const {
  QRect r = WindowRect();
  if (page != 0) {
    // A page control is clipped to the page area and to the tab's own clip rect, grown by one
    // pixel at the bottom.
    if (auto t = tab.lock()) r &= t->PageArea() & t->ClipRect().adjusted(0, 0, 0, 1);
  }
  return r;
}

bool Control::Displayed() const {
  if (!alive || !visible) return false;
  if (page == 0) return true;
  auto t = tab.lock();
  // Recurses through nested tabs. On a page, the control counts as displayed only while its tab is
  // displayed and has this page selected.
  return t && t->Displayed() && t->SelectedPage() == page;
}

bool Control::Shown() const { return Displayed() && window && window->IsVisible(); }

void Control::Invalidate() {
  if (Alive() && Displayed()) window->Invalidate(ClipRect());
}

void Control::Invalidate(const QRect& local) {
  if (Alive() && Displayed())
    window->Invalidate(local.translated(WindowRect().topLeft()) & ClipRect());
}

bool Control::Alive() const { return alive && window && window->alive; }

Handle Control::WindowHandle() const { return window ? window->handle : 0; }

// self and keep_window hold both objects while the handler runs, in case it releases them. The
// return value tells the caller whether the control is still Alive afterwards.
bool Control::Emit(int event, std::int64_t value) {
  if (!Alive()) return false;
  auto self = shared_from_this();
  auto keep_window = window->shared_from_this();
  auto state = slot.lock();
  KitEventHandler handler = state ? state->handler : nullptr;
  if (handler) handler(window->handle, id, event, value, 0, 0, 0, 0);
  return Alive();
}

// Keeps the low 16 bits of each coordinate, y above x. For example (3, 5) packs to 5<<16 | 3 =
// 327683, and x = -1 packs to 0xFFFF.
std::int64_t PackPoint(QPointF point) {
  const auto x = static_cast<std::int64_t>(point.x()) & 0xFFFF;
  const auto y = static_cast<std::int64_t>(point.y()) & 0xFFFF;
  return (y << 16) | x;
}

}  // namespace kit

// ---- KitControl ----

KitControl::KitControl() : state_(std::make_shared<kit::ControlState>()) {}

// Copies the shared state so the lambda keeps using it. It skips the UI call when nothing is live.
KitControl::~KitControl() {
  auto state = state_;
  if (state->live.expired()) return;
  platform::RunOnUi([&] {
    if (auto live = state->live.lock()) kit::ResetControl(*live);
  });
}

Handle KitControl::GetId() const {
  Handle id = 0;
  platform::RunOnUi([&] {
    if (auto live = kit::LiveOf(*this)) id = live->id;
  });
  return id;
}

void KitControl::EventHandler(KitEventHandler handler) {
  platform::RunOnUi([&] { state_->handler = handler; });
}

void KitControl::SetText(const Text& text) {
  platform::RunOnUi([&] {
    if (auto live = kit::LiveOf(*this)) {
      live->text = kit::ToQString(text);
      live->TextChanged();
    }
  });
}

void KitControl::Redraw() {
  platform::RunOnUi([&] {
    if (auto live = kit::LiveOf(*this)) live->Invalidate();
  });
}

void KitControl::Repaint() { Redraw(); }

void KitControl::UpdateOnWindow() { Redraw(); }

// Invalidates before and after the flip. Since Invalidate skips hidden controls, only the shown
// state, old or new, gets repainted.
void KitControl::Visible(bool visible) {
  platform::RunOnUi([&] {
    auto live = kit::LiveOf(*this);
    if (!live || live->visible == visible) return;
    live->Invalidate();
    live->visible = visible;
    live->Invalidate();
    live->window->ShownChanged();
  });
}

void KitControl::Transparency(int alpha) {
  platform::RunOnUi([&] {
    // alpha is clamped to 0..255 before it is stored.
    if (auto live = kit::LiveOf(*this)) live->transparency = std::clamp(alpha, 0, 255);
  });
}

void KitControl::Release() {
  platform::RunOnUi([&] {
    // The release count rises even when nothing is live.
    ++kit::TheRegistry().release_count;
    if (auto live = kit::LiveOf(*this)) kit::ResetControl(*live);
  });
}
