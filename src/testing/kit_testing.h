#pragma once
// Read-only inspection of toolkit state for tests and the scenario driver. UI thread only
// (the driver runs these through platform::RunOnUi).
#include <optional>
#include <vector>

#include "kit/kit.h"

class QWidget;
class QImage;

namespace kit_testing {

struct ControlView {
  Handle id = 0;
  Handle window_id = 0;        // KitWindow::GetId of the window it lies on
  Text kind;                   // "image_button", "tab", "page", "label", "button", "switch",
                               // "edit", "check_box", "combo", "menu_item", "grid", "gif",
                               // "progress", "image_box"
  Handle parent = 0;           // window id or page id
  KitRect rect{};              // as created, relative to the parent
  KitRect window_rect{};       // in window coordinates (logical pixels)
  bool visible = false;        // its own flag
  bool shown = false;          // visible, and its page (if any) selected and the window shown
  bool enabled = false;
  Text text;                   // caption / text (UTF-8)
  KitEventHandler handler = nullptr;
  int checked = 0;             // check box
  int on = 0;                  // switch
  int position = 0, minimum = 0, maximum = 0;  // progress bar
  int selected_page = 0;       // tab control (1-based)
  int selected_item = 0;       // combo box (1-based; 0 none)
  std::vector<Text> items;     // combo box entries / menu item texts
  int rows = 0, columns = 0;   // grid
  int corner_radius = 0;
  std::uint32_t text_format = 0;
  Text font_family;
  int font_size = 0;
  KitArgb text_color = 0, text_color2 = 0;
  int frame_style = 0;
  int state_effect = 0;
  bool has_normal_image = false, has_hover_image = false, has_pressed_image = false;
};

std::optional<ControlView> Inspect(Handle control);
// Text and icon presence of a grid cell (0-based row and column).
std::optional<Text> GridCellText(Handle grid, int row, int column);
bool GridCellHasIcon(Handle grid, int row, int column);

struct WindowView {
  Handle id = 0;
  Handle handle = 0;           // the bound designer window's handle
  Text title;
  bool created = false, visible = false;
  KitRect geometry{};          // on screen
  double opacity = 1.0;
  std::uint32_t flags = 0;
  int show_animation = 0, close_animation = 0;
  bool has_background = false;
  KitArgb window_color = 0;
  std::vector<Handle> controls;  // in creation order
};
std::optional<WindowView> InspectWindow(Handle window_id);
// The window id of the toolkit window bound to a designer window handle (0: none).
Handle WindowIdForHandle(Handle window_handle);
// The rectangle of a title-bar button (KitTitleButton code) in window coordinates; nullopt when
// the window has no such button.
std::optional<KitRect> TitleButtonRect(Handle window_id, int code);
// The open popup (a popup menu or a drop-down list): its top-level widget and the rectangle
// of item n (1-based) in that widget's coordinates.
QWidget* OpenPopup();
std::optional<KitRect> PopupItemRect(int n);

QWidget* WindowWidget(Handle window_id);  // the widget that takes the window's input
int ReleaseCount();                        // Release() calls on controls and windows so far
// Toolkit timers and animations waiting on the program clock (0 for an idle program).
int ActiveTimerCount();
// The window's image as the toolkit painted it (device pixels), brought up to date.
QImage RenderWindow(Handle window_id);
}  // namespace kit_testing
