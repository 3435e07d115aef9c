#pragma once
// The toolkit's windowless controls. `parent` is a window id (KitWindow::GetId) or a page id
// (KitTabControl::GetPage). Optional arguments left as std::nullopt take the toolkit default;
// visible defaults to shown, disabled to enabled.
#include "kit/control.h"

using OptBool = std::optional<bool>;
using OptInt = std::optional<int>;
using OptArgb = std::optional<KitArgb>;

class KitImageButton : public KitControl {
 public:
  // frame colours are Windows RGB drawn at alpha 150 (default black outer, white inner).
  // A caption starting with "\r\n" is drawn on its second line.
  int Create(Handle parent, const KitRect& rect, const KitImage& normal, const KitImage& hover,
             const KitImage& pressed, const WideText& caption, const KitOptionalStyle& style,
             int state_effect, OptInt corner_radius = {}, std::optional<std::uint32_t> frame_rgb = {},
             std::optional<std::uint32_t> inner_frame_rgb = {}, OptBool visible = {}, OptBool disabled = {});
  void CornerRadius(int radius);  // redraws
};

class KitTabControl : public KitControl {
 public:
  // Pages lie at (0, tab height) inside the rectangle, width x (height - tab height + 1).
  // Tab width 0 shows no tab header. Tab height defaults to 27.
  int Create(Handle parent, const KitRect& rect, int page_style, KitArgb header_color,
             KitArgb header_color2, int first_tab_x, int tab_width, OptInt tab_height = {},
             OptBool visible = {}, OptBool disabled = {});
  int AddTab(const WideText& title, const KitImage& icon, const KitOptionalStyle& style = {});
  void Select(int page);      // 1-based
  Handle GetPage(int page);   // 1-based; 0 when there is no such page
};

class KitLabel : public KitControl {
 public:
  // Frame styles: 1 rectangle frame; 999 white at alpha 1 over the label; 10000 vertical
  // gradient white alpha 0 → 200; 10001 white at alpha 200.
  int Create(Handle parent, const KitRect& rect, const WideText& caption, int frame_style,
             const KitOptionalStyle& style, OptBool visible = {}, OptBool disabled = {});
};

class KitButton : public KitControl {
 public:
  // Painted button, or the given image; the toolkit reads "\Imgs\00111[23x23x8BPP].png" from
  // the program folder for every button.
  int Create(Handle parent, const KitRect& rect, const WideText& caption, const KitOptionalStyle& style,
             OptInt button_style = {}, OptInt extra = {}, const KitImage& image = {},
             OptBool visible = {}, OptBool disabled = {});
};

class KitSwitch : public KitControl {
 public:
  int Create(Handle parent, const KitRect& rect, OptInt option1, OptInt option2, int initial_state,
             int slide_animation, OptInt mode = {}, OptBool visible = {}, OptBool disabled = {});
};

class KitEditBox : public KitControl {
 public:
  int Create(Handle parent, const KitRect& rect, const WideText& text, const KitOptionalStyle& style,
             OptArgb color1 = {}, OptArgb color2 = {}, OptArgb color3 = {}, OptArgb back_color = {},
             OptBool visible = {}, OptBool disabled = {});
};

class KitCheckBox : public KitControl {
 public:
  int Create(Handle parent, const KitRect& rect, const WideText& caption, const KitOptionalStyle& style,
             OptInt checked = {}, OptBool visible = {}, OptBool disabled = {});
  void Checked(int checked);  // sets the state without a redraw
};

class KitComboBox : public KitControl {
 public:
  int Create(Handle parent, const KitRect& rect, int list_height, int item_height, KitArgb highlight,
             KitArgb highlight2, const WideText& text, KitArgb text_color, KitArgb field_color,
             const KitOptionalStyle& style, OptInt option1 = {}, OptInt option2 = {}, OptArgb list_color = {},
             OptArgb drop_window_color = {}, OptBool visible = {}, OptBool disabled = {});
  int AddItem(int position, const WideText& text, const KitOptionalStyle& style, OptInt option1,
              OptInt option2, KitArgb color);
};

class KitPopupMenu : public KitControl {
 public:
  int Create(Handle parent_window, OptInt option = {});
  // kind 1: separator. icon: image file bytes (empty: none). Items are counted from 1 in the
  // order added, separators included.
  int AddItem(OptInt number, const WideText& text, const KitOptionalStyle& style, const Bytes& icon,
              OptInt kind, OptInt option1, OptInt option2, KitEventHandler handler);
  Handle GetItemId(int n) const;
  // Pops up at (x, y) relative to the parent window's top-left, kept inside the desktop.
  int Popup(int x, int y);
};

class KitGridList : public KitControl {
 public:
  int Create(Handle parent, const KitRect& rect, OptArgb color1 = {}, OptBool visible = {}, OptBool disabled = {});
  int AddColumn(const WideText& header, const KitOptionalStyle& style, int width, const KitImage& icon);
  // Puts text, style, icon and size into the new row's first cell only; the row's height is
  // its first cell's height.
  int AddRow(const WideText& text, const KitOptionalStyle& style, std::optional<Text> font,
             OptInt font_size, const KitImage& icon, int width, int height);
  // A row or column outside the grid is ignored. Sizes not given store 0.
  int SetCell(int row, int column, const WideText& text, const KitOptionalStyle& style,
              const KitImage& icon, OptInt width = {}, OptInt height = {});
};

class KitGifBox : public KitControl {
 public:
  // Frames stepped on the toolkit's timer; display mode 2 (stretch) by default.
  int Create(Handle parent, const KitRect& rect, const Bytes& gif, OptInt display_mode = {},
             std::optional<KitRect> frame = {}, int autoplay = 1, OptBool visible = {}, OptBool disabled = {});
};

class KitProgressBar : public KitControl {
 public:
  // Of the three range values the largest is the maximum, the smallest the minimum and the
  // third the position. Repaints itself within 10 ms of a change.
  int Create(Handle parent, const KitRect& rect, double value1, double value2, double value3,
             const WideText& caption, int type, OptInt style, KitArgb bar_color, KitArgb bar_color2,
             KitArgb back_color, KitArgb border_color, const KitOptionalStyle& text_style,
             OptBool visible = {}, OptBool disabled = {});
  void Position(int position);  // no redraw requested
};

class KitImageBox : public KitControl {
 public:
  int Create(Handle parent, const KitRect& rect, const KitImage& image, OptBool visible = {}, OptBool disabled = {});
};
