#pragma once
// Layout data of a designer window: the form and its units. The five windows' layouts are data
// in src/resources/layouts; tests may register their own forms.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace runtime {

enum class UnitKind {
  Label,
  Timer,
  Button,
  GraphicButton,  // image button with normal / hover / pressed images
  PictureBox,     // image or plain background; may be the parent of other units
  EditBox,
  Link,           // text link with link colours and an Activate event
  DrawingBoard,   // background and pen colour; cleared and drawn pixel by pixel
  CommonDialog,   // open or save file dialog
};

// Bytes of an embedded file (an image of the layout).
struct EmbeddedBytes {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

struct FontSpec {
  const char* face = nullptr;  // nullptr: the runtime's default face
  int height = 0;              // LOGFONT height; negative: character height in pixels
  int weight = 400;
};

constexpr std::uint32_t kDefaultColor = 0xFFFFFFFF;  // "the runtime's default"

// What a screen reader is told a unit is, where its kind alone would mislead: a graphic button
// shows pictures only; an edit box may only draw a frame.
enum class SpokenAs {
  Default,      // a graphic button: a push button
  UntickedBox,  // a check box drawn by two graphic buttons: the unticked look, which lies on top
  TickedBox,    // the ticked look, read only while the unticked one is hidden
  Frame,        // an empty, disabled edit box drawn as a frame: skipped
};

struct UnitLayout {
  UnitKind kind = UnitKind::Label;
  const char* name = "";       // designer name, e.g. "标签1"
  int x = 0, y = 0, width = 0, height = 0;
  const char* parent = nullptr;  // designer name of the parent unit; nullptr: the form
  bool visible = true;
  bool enabled = true;
  const char* caption = "";      // label, button, link caption (UTF-8); link: shown text
  FontSpec font{};
  std::uint32_t text_color = kDefaultColor;  // Windows COLORREF 0x00BBGGRR
  std::uint32_t back_color = kDefaultColor;  // COLORREF; drawing board background
  std::uint32_t pen_color = 0;               // drawing board
  bool word_wrap = false;
  int interval = 0;                          // timer, ms; 0 stopped
  EmbeddedBytes normal_image{}, hover_image{}, pressed_image{};  // graphic button, picture box (normal)
  bool save_dialog = false;                  // common dialog: save (true) or open
  const char* address = nullptr;             // link: its design address (not opened by itself)
  const char* on_event = nullptr;            // routine name: timer tick, button click, link activate
  // For screen readers: what the unit is, and a graphic button's name or the label whose caption
  // names it.
  SpokenAs spoken_as = SpokenAs::Default;
  const char* spoken_name = nullptr;
  const char* spoken_by = nullptr;           // designer name of a label on the same form
};

struct FormLayout {
  const char* name = "";       // "StartForm"
  int x = 50, y = 50, width = 0, height = 0;
  bool frameless = true;
  bool drag_moves = false;     // a left drag on the window's own background moves it
  const char* title = "";
  bool visible = true;         // shown when loaded
  // Opacity (0..255) the window is first shown at: where the created routine fades it in, the
  // fade's first step, so no frame shows it fully opaque before its fade.
  int first_alpha = 255;
  std::uint32_t back_color = kDefaultColor;  // COLORREF
  const char* on_created = nullptr;    // routine names
  const char* on_destroyed = nullptr;
  // Runs instead of the close when the window manager asks the window to close (its close
  // button, Alt+F4); without it such a close closes the window as CloseDesignerWindow does.
  const char* on_close_request = nullptr;
  // Screen readers read it as an alert: its title and the texts on it.
  bool alert = false;
  std::vector<UnitLayout> units;
};

}  // namespace runtime
