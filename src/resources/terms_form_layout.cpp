// The terms window: title, site line, disclaimer, the terms link, the agree box, the bottom panel
// with Next, and its own minimise and close buttons.
#include <string>

#include "platform/site_address.h"
#include "resources/embedded.h"
#include "resources/layout_builders.h"
#include "resources/program_layouts.h"

// One declaration per image file under terms/ in the embedded data: both looks of the agree box,
// then minimise, close, Next and the triangle.
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_agree_unticked_normal_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_agree_unticked_hover_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_agree_ticked_normal_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_agree_ticked_hover_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_minimize_normal_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_minimize_hover_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_minimize_pressed_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_close_normal_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_close_hover_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_close_pressed_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_next_normal_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_next_hover_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_next_pressed_bmp)
TAMBLIX_DECLARE_EMBEDDED(embedded_terms_triangle_bmp)

using runtime::EmbeddedBytes;
using runtime::FormLayout;
using runtime::UnitKind;
using runtime::UnitLayout;

namespace {

using layout_builders::kDarkBack;
using layout_builders::kWhite;
// The colour is a COLORREF, and three equal bytes make a neutral grey; it is used for the
// disclaimer, its frame and the notices.
constexpr std::uint32_t kGrey = 0xB3B3B3;
// The one face that every text on the window names, the link and the frame included.
constexpr const char* kFace = "微软雅黑";
constexpr const char* kProductTitle = "Tamblix智能编曲V5.1Halvenor版";

using layout_builders::UnitAt;

// Unlike the splash window's Label, this one fixes the face and varies the colour: white for the
// title lines, grey for the notices.
UnitLayout Label(const char* name, int x, int y, int w, int h, std::uint32_t color, int height,
                 const char* caption) {
  return layout_builders::DarkLabel(name, x, y, w, h, kFace, height, color, caption);
}

// Passing {} for `pressed` leaves that look with null data and size 0, as the agree box does.
UnitLayout GraphicButton(const char* name, int x, int y, int w, int h, EmbeddedBytes normal,
                         EmbeddedBytes hover, EmbeddedBytes pressed, const char* on_click,
                         const char* spoken_name) {
  UnitLayout unit = UnitAt(UnitKind::GraphicButton, name, x, y, w, h);
  unit.normal_image = normal;
  unit.hover_image = hover;
  unit.pressed_image = pressed;
  unit.on_event = on_click;
  unit.spoken_name = spoken_name;
  return unit;
}

// One look of the agree box, read by the caption beside it.
UnitLayout AgreeBox(const char* name, EmbeddedBytes normal, EmbeddedBytes hover,
                    const char* on_click, runtime::SpokenAs look) {
  // Both looks sit at the same 16 x 16 place, (26, 319), so which one is shown or on top decides
  // what the user sees; neither has a pressed look.
  UnitLayout unit = GraphicButton(name, 26, 319, 16, 16, normal, hover, {}, on_click, nullptr);
  unit.spoken_as = look;
  // 标签1 is the caption 我同意许可条款和条件 beside the box, so it names the box.
  unit.spoken_by = "标签1";
  return unit;
}

FormLayout MakeTermsForm() {
  // Kept static so that link.address, which holds only terms_address.c_str(), stays valid after
  // MakeTermsForm returns.
  static const std::string terms_address = platform::SiteAddress() + "/col.jsp?id=439";

  FormLayout form;
  form.name = "TermsForm";
  form.x = 50;
  form.y = 50;
  form.width = 388;
  form.height = 409;
  form.frameless = true;
  form.drag_moves = true;  // it has no title bar to be moved by
  // As 标签2 draws it: the title task bars and window switchers show.
  form.title = kProductTitle;
  form.visible = false;  // the created handler shows it once its controls are parked
  form.back_color = kDarkBack;
  form.on_created = "OnTermsFormCreated";
  form.on_destroyed = "OnTermsFormDestroyed";
  // The window manager's close takes the path of the window's own close button.
  form.on_close_request = "OnTermsCloseClick";

  // The frame behind the disclaimer.
  UnitLayout frame = UnitAt(UnitKind::EditBox, "编辑框1", 24, 88, 328, 200);
  frame.text_color = kGrey;
  frame.back_color = kDarkBack;
  frame.font = {kFace, -12, 400};
  // The frame has no caption and is disabled, which matches SpokenAs::Frame.
  frame.enabled = false;
  frame.spoken_as = runtime::SpokenAs::Frame;

  // The disclaimer spans (32, 104) to (344, 272), inside the frame's span of (24, 88) to (352,
  // 288): 8 pixels in at the sides and 16 at top and bottom, so the frame shows as a border around
  // the text.
  UnitLayout disclaimer = Label("标签7", 32, 104, 312, 168, kGrey, -12,
      "Tamblix音乐制作软件是一款更加高效、简便、安全的音乐制作和使用平台。"
      "Tamblix音乐制作软件上的软件资源来自互联网，用户在使用这些软件前， 请确保已经拥有了该软件的合法使用授权。"
      "若无确保，用户使用软件过程中发生任何侵权行为，与作者无关。"
      " 软件的合法版权拥有者，若发现Tamblix音乐制作软件存在版权问题，请及时联系我们，我们会第一时间积极配合处理。"
      " 作者不会在软件中捆绑病毒、木马、插件。"
      "网络环境复杂多变，作者不能完全保证软件内容的安全性，也不承担用户因使用这些软件对自己和他人造成任何形式的损失或伤害。");
  // The long text breaks into lines within the 312 x 168 box.
  disclaimer.word_wrap = true;
  disclaimer.enabled = false;

  // At y 287 the link shares a line with 标签5 (y 288), and at x 98 it lands on the run of spaces in
  // that label's text, so it reads as part of the sentence.
  UnitLayout link = UnitAt(UnitKind::Link, "超级链接框1", 98, 287, 52, 24);
  link.caption = "许可条款";
  // A COLORREF is 0x00BBGGRR, so 0xFF0000 is blue, not red.
  link.text_color = 0xFF0000;
  link.back_color = kDarkBack;
  link.font = {kFace, -12, 400};
  link.address = terms_address.c_str();
  link.on_event = "OnTermsLinkClick";

  UnitLayout triangle = UnitAt(UnitKind::PictureBox, "图片框1", 0, 64, 22, 43);
  triangle.normal_image = TAMBLIX_EMBEDDED_BYTES(embedded_terms_triangle_bmp);
  triangle.back_color = kDarkBack;

  // The panel spans the full 388-pixel width, from y 309 down to the form's bottom edge at 409.
  UnitLayout panel = UnitAt(UnitKind::PictureBox, "图片框2", 0, 309, 388, 100);
  panel.back_color = 0x000000;

  // Its place is measured within the panel named as its parent: 287 + 80 = 367 and 60 + 26 = 86
  // both stay inside the panel's 388 x 100.
  UnitLayout next = GraphicButton("图形按钮5", 287, 60, 80, 26,
                                  TAMBLIX_EMBEDDED_BYTES(embedded_terms_next_normal_bmp),
                                  TAMBLIX_EMBEDDED_BYTES(embedded_terms_next_hover_bmp),
                                  TAMBLIX_EMBEDDED_BYTES(embedded_terms_next_pressed_bmp),
                                  "OnTermsNextClick", "下一步");
  next.parent = "图片框2";

  // Later units lie on top: the disclaimer over its frame, the link over the notice's gap, the
  // unticked box over the ticked one, and both boxes over the panel while it slides.
  form.units = {
      frame,
      disclaimer,
      Label("标签2", 26, 24, 278, 32, kWhite, -20, kProductTitle),
      Label("标签3", 66, 56, 158, 24, kWhite, -14, platform::SiteHost().c_str()),
      triangle,
      panel,
      next,
      Label("标签5", 26, 288, 270, 24, kGrey, -12, "您必须先同意             ,然后才能使用产品。"),
      link,
      Label("标签1", 50, 315, 128, 24, kGrey, -12, "我同意许可条款和条件"),
      AgreeBox("图形按钮2", TAMBLIX_EMBEDDED_BYTES(embedded_terms_agree_ticked_normal_bmp),
               TAMBLIX_EMBEDDED_BYTES(embedded_terms_agree_ticked_hover_bmp),
               "OnAgreeBoxUnchecked", runtime::SpokenAs::TickedBox),
      AgreeBox("图形按钮1", TAMBLIX_EMBEDDED_BYTES(embedded_terms_agree_unticked_normal_bmp),
               TAMBLIX_EMBEDDED_BYTES(embedded_terms_agree_unticked_hover_bmp),
               "OnAgreeBoxChecked", runtime::SpokenAs::UntickedBox),
      GraphicButton("图形按钮3", 313, 16, 26, 26,
                    TAMBLIX_EMBEDDED_BYTES(embedded_terms_minimize_normal_bmp),
                    TAMBLIX_EMBEDDED_BYTES(embedded_terms_minimize_hover_bmp),
                    TAMBLIX_EMBEDDED_BYTES(embedded_terms_minimize_pressed_bmp),
                    "OnTermsMinimizeClick", "最小化"),
      GraphicButton("图形按钮4", 345, 16, 26, 26,
                    TAMBLIX_EMBEDDED_BYTES(embedded_terms_close_normal_bmp),
                    TAMBLIX_EMBEDDED_BYTES(embedded_terms_close_hover_bmp),
                    TAMBLIX_EMBEDDED_BYTES(embedded_terms_close_pressed_bmp),
                    "OnTermsCloseClick", "关闭"),
  };
  return form;
}

}  // namespace

// Built on the first call and kept for the whole process, because RegisterProgramLayouts hands its
// address to the runtime.
const FormLayout& TermsFormLayout() {
  static const FormLayout layout = MakeTermsForm();
  return layout;
}
