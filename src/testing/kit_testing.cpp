/*
 * Builds read-only snapshots of toolkit controls, menu items, windows and popups for tests.
 * Inspect first treats a handle as a control and fills a ControlView through ViewOf. Otherwise it
 * looks the handle up among the registry's menu items, each of which is tied to its menu and a
 * 1-based position. The grid cell queries share CellOf's bounds checks. The remaining functions
 * read registry or window state directly and return nullopt, null, 0 or an empty image when the
 * handle is unknown.
 */
#include "testing/kit_testing.h"

#include "kit/internal/button.h"
#include "kit/internal/check_box.h"
#include "kit/internal/combo_box.h"
#include "kit/internal/edit_box.h"
#include "kit/internal/gif_box.h"
#include "kit/internal/grid_list.h"
#include "kit/internal/image_box.h"
#include "kit/internal/image_button.h"
#include "kit/internal/label.h"
#include "kit/internal/popup_menu.h"
#include "kit/internal/progress_bar.h"
#include "kit/internal/tab_control.h"
#include "kit/internal/toggle_switch.h"
#include "kit/internal/window_impl.h"

namespace kit_testing {
namespace {

KitRect ToKitRect(const QRect& r) { return KitRect{r.x(), r.y(), r.width(), r.height()}; }

// Common fields come first; then each dynamic_cast adds the fields of its type. The checks are
// independent, so a control that matches more than one type gets all of their fields, and later
// checks overwrite has_normal_image.
ControlView ViewOf(const kit::Control& c) {
  ControlView view;
  view.id = c.id;
  view.window_id = c.window ? c.window->id : 0;
  view.kind = kit::KindName(c.kind);
  view.parent = c.parent;
  view.rect = c.rect;
  view.window_rect = ToKitRect(c.WindowRect());
  view.visible = c.visible;
  view.shown = c.Shown();
  view.enabled = c.enabled;
  view.text = kit::FromQString(c.text);
  // The slot is held weakly; once its state is gone the handler stays null.
  if (auto state = c.slot.lock()) view.handler = state->handler;
  view.text_format = c.style.format;
  view.font_family = c.style_family;
  view.font_size = c.style_size;
  view.text_color = c.style.color.rgba();
  view.text_color2 = c.style.color2.rgba();
  if (auto* box = dynamic_cast<const kit::CheckBoxControl*>(&c)) view.checked = box->checked;
  if (auto* toggle = dynamic_cast<const kit::SwitchControl*>(&c)) view.on = toggle->on;
  if (auto* bar = dynamic_cast<const kit::ProgressBarControl*>(&c)) {
    view.position = static_cast<int>(bar->position);
    view.minimum = static_cast<int>(bar->minimum);
    view.maximum = static_cast<int>(bar->maximum);
  }
  if (auto* tab = dynamic_cast<const kit::TabControl*>(&c)) view.selected_page = tab->selected;
  if (auto* combo = dynamic_cast<const kit::ComboBoxControl*>(&c)) {
    view.selected_item = combo->selected;
    for (const auto& item : combo->items) view.items.push_back(kit::FromQString(item.text));
  }
  if (auto* menu = dynamic_cast<const kit::PopupMenuControl*>(&c)) {
    for (const auto& item : menu->items) view.items.push_back(kit::FromQString(item.text));
  }
  if (auto* grid = dynamic_cast<const kit::GridListControl*>(&c)) {
    view.rows = static_cast<int>(grid->rows.size());
    view.columns = static_cast<int>(grid->columns.size());
  }
  if (auto* button = dynamic_cast<const kit::ImageButtonControl*>(&c)) {
    view.corner_radius = button->corner_radius;
    view.state_effect = button->state_effect;
    // images is read as normal, hover and pressed at indexes 0, 1 and 2.
    view.has_normal_image = !button->images[0].IsNull();
    view.has_hover_image = !button->images[1].IsNull();
    view.has_pressed_image = !button->images[2].IsNull();
  }
  if (auto* button = dynamic_cast<const kit::ButtonControl*>(&c))
    view.has_normal_image = !button->image.isNull();
  if (auto* label = dynamic_cast<const kit::LabelControl*>(&c))
    view.frame_style = label->frame_style;
  if (auto* box = dynamic_cast<const kit::ImageBoxControl*>(&c))
    view.has_normal_image = !box->image.isNull();
  if (auto* gif = dynamic_cast<const kit::GifBoxControl*>(&c))
    view.has_normal_image = gif->FrameCount() > 0;
  return view;
}

// Gives null for a handle that is not a grid, a negative or too-large row, or a column beyond
// either the row's cells or the grid's columns. For example, with 3 columns and a row holding 2
// cells, column 2 gives null.
const kit::GridListControl::Cell* CellOf(Handle grid, int row, int column) {
  auto control = std::dynamic_pointer_cast<kit::GridListControl>(kit::FindControl(grid));
  if (!control || row < 0 || column < 0 || row >= static_cast<int>(control->rows.size()))
    return nullptr;
  const auto& cells = control->rows[static_cast<std::size_t>(row)];
  if (column >= static_cast<int>(cells.size()) ||
      column >= static_cast<int>(control->columns.size()))
    return nullptr;
  return &cells[static_cast<std::size_t>(column)];
}

}  // namespace

std::optional<ControlView> Inspect(Handle control) {
  if (auto c = kit::FindControl(control)) return ViewOf(*c);
  // Each entry maps an item handle to its menu (held weakly) and the item's 1-based position.
  auto& items = kit::TheRegistry().items;
  auto it = items.find(control);
  if (it == items.end()) return std::nullopt;
  auto menu = std::dynamic_pointer_cast<kit::PopupMenuControl>(it->second.first.lock());
  // An item whose menu was released or is no longer alive is not reported.
  if (!menu || !menu->alive) return std::nullopt;
  // The stored position is 1-based, so item 1 reads items[0].
  const auto& item = menu->items[static_cast<std::size_t>(it->second.second - 1)];
  ControlView view;
  view.id = item.id;
  view.window_id = menu->window ? menu->window->id : 0;
  view.kind = "menu_item";
  view.parent = menu->id;
  view.visible = true;
  // An item counts as shown only while its menu's popup exists and is visible.
  view.shown = menu->popup && menu->popup->isVisible();
  view.enabled = item.kind != 1;
  view.text = kit::FromQString(item.text);
  view.handler = item.handler;
  view.has_normal_image = !item.icon.isNull();
  if (menu->popup) {
    // window_rect stays empty unless the open popup reports a rectangle for this 1-based position;
    // that rectangle is in the popup widget's coordinates.
    if (auto r = menu->popup->ItemRect(it->second.second)) view.window_rect = ToKitRect(*r);
  }
  return view;
}

std::optional<Text> GridCellText(Handle grid, int row, int column) {
  const auto* cell = CellOf(grid, row, column);
  if (!cell) return std::nullopt;
  return kit::FromQString(cell->text);
}

bool GridCellHasIcon(Handle grid, int row, int column) {
  const auto* cell = CellOf(grid, row, column);
  return cell && !cell->icon.isNull();
}

std::optional<WindowView> InspectWindow(Handle window_id) {
  auto window = kit::FindWindow(window_id);
  if (!window) return std::nullopt;
  WindowView view;
  view.id = window->id;
  view.handle = window->handle;
  view.title = kit::FromQString(window->title_bar.text);
  // Every window found is reported as created.
  view.created = true;
  view.visible = window->IsVisible();
  // Geometry and opacity come only from a window that has a form; otherwise they keep the defaults
  // of an empty rectangle and 1.0.
  if (window->form) {
    const QRect g = window->form->geometry();
    view.geometry = KitRect{g.x(), g.y(), g.width(), g.height()};
    view.opacity = kit::WindowOpacity(window->form);
  }
  view.flags = window->flags;
  view.show_animation = window->animation.show_kind;
  view.close_animation = window->animation.close_kind;
  view.has_background = window->background.HasPicture();
  view.window_color = window->background.window_color.rgba();
  for (const auto& control : window->controls) view.controls.push_back(control->id);
  return view;
}

Handle WindowIdForHandle(Handle window_handle) {
  auto window = kit::FindWindowByHandle(window_handle);
  return window ? window->id : 0;
}

std::optional<KitRect> TitleButtonRect(Handle window_id, int code) {
  auto window = kit::FindWindow(window_id);
  if (!window) return std::nullopt;
  if (const auto* button = window->title_bar.Find(code)) return ToKitRect(button->rect);
  // The maximise button reports itself as restore while the window is maximised.
  if (code == KitTitleMaximize || code == KitTitleRestore) {
    // Asking for Maximize while the title bar holds Restore (or the reverse) returns the rectangle
    // of the button it holds instead.
    const int other = code == KitTitleMaximize ? KitTitleRestore : KitTitleMaximize;
    if (const auto* button = window->title_bar.Find(other)) return ToKitRect(button->rect);
  }
  return std::nullopt;
}

QWidget* OpenPopup() {
  kit::PopupWidget* popup = kit::TheRegistry().open_popup;
  // Null both when no popup is registered and when the registered one is hidden.
  return popup && popup->isVisible() ? popup : nullptr;
}

std::optional<KitRect> PopupItemRect(int n) {
  kit::PopupWidget* popup = kit::TheRegistry().open_popup;
  if (!popup || !popup->isVisible()) return std::nullopt;
  // n is 1-based; an n that ItemRect does not recognise gives nullopt.
  if (auto r = popup->ItemRect(n)) return ToKitRect(*r);
  return std::nullopt;
}

QWidget* WindowWidget(Handle window_id) {
  auto window = kit::FindWindow(window_id);
  return window ? window->surface.data() : nullptr;
}

int ReleaseCount() { return kit::TheRegistry().release_count; }

int ActiveTimerCount() { return kit::ClockTimer::ActiveCount(); }

QImage RenderWindow(Handle window_id) {
  auto window = kit::FindWindow(window_id);
  // copy() detaches the result from the window's own buffer, so later painting does not change
  // what the caller holds.
  return window ? window->Render().copy() : QImage();
}

}  // namespace kit_testing
