#include "core/message_box.h"

#include <mutex>

#include "core/program_objects.h"
#include "platform/beep.h"
#include "platform/threads.h"
#include "resources/embedded_files.h"
#include "runtime/designer_runtime.h"

Text MessageBoxText;
int MessageBoxStyle = 0;
Text MessageBoxTitle;
Text MessageBoxButton1Text;
Text MessageBoxButton2Text;
Bytes MessageBoxButton1Image;
Bytes MessageBoxButton2Image;
KitArgb MessageBoxTextColor = 0;
KitArgb MessageBoxTextColor2 = 0;
Bytes MessageBoxBackImage;
KitArgb MessageBoxBackColor = 0;
int MessageBoxResult = 0;

namespace {

enum class BoxIcon { None, Information, Error, Warning, Question };

struct StyleLook {
  int style;
  BoxIcon icon;
  unsigned beep;
  int buttons;
};

// Looked up by equality, first match; a style outside the table gets no icon, beep or button.
constexpr StyleLook kStyleLooks[] = {
    {0x40, BoxIcon::Information, 0x40, 1}, {0x10, BoxIcon::Error, 0x10, 1},
    {0x30, BoxIcon::Warning, 0x30, 1},     {0x20, BoxIcon::Question, 0x40, 1},
    {0x44, BoxIcon::Information, 0x40, 2}, {0x24, BoxIcon::Question, 0x40, 2},
    {0x34, BoxIcon::Warning, 0x40, 2},
};

const StyleLook* LookOfStyle(int style) {
  for (const StyleLook& look : kStyleLooks) {
    if (look.style == style) return &look;
  }
  return nullptr;
}

Bytes IconBytes(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Information:
      return EmbeddedToBytes(TAMBLIX_EMBEDDED_BYTES(embedded_icon_information_png));
    case BoxIcon::Error:
      return EmbeddedToBytes(TAMBLIX_EMBEDDED_BYTES(embedded_icon_error_png));
    case BoxIcon::Warning:
      return EmbeddedToBytes(TAMBLIX_EMBEDDED_BYTES(embedded_icon_warning_png));
    case BoxIcon::Question:
      return EmbeddedToBytes(TAMBLIX_EMBEDDED_BYTES(embedded_icon_question_png));
    case BoxIcon::None:
      break;
  }
  return {};
}

// The call whose box is up, and whether its window has closed yet. Its result is taken when
// the window closes, which may be well before the modal load returns.
struct BoxCall {
  Handle window = 0;
  bool closed = false;
  int result = 0;
};

// One box at a time: the box's objects and parameters exist once. A caller owns the box from
// before it stores its parameters until its modal load has returned; a worker waits for that.
// A UI-thread caller may already take over once the window has closed: it may be waiting
// inside the very loop that still has to unwind, and would otherwise wait for itself.
std::mutex box_mutex;
BoxCall* box_owner = nullptr;  // guarded by box_mutex
bool box_closed = false;       // guarded by box_mutex

void ClaimBox(BoxCall& call) {
  const bool on_ui = platform::IsUiThread();
  auto free_for_caller = [on_ui] { return !box_owner || (on_ui && box_closed); };
  for (;;) {
    platform::WaitForCondition([&] {
      std::lock_guard lock(box_mutex);
      return free_for_caller();
    });
    std::lock_guard lock(box_mutex);
    if (free_for_caller()) {
      box_owner = &call;
      box_closed = false;
      return;
    }
  }
}

void ReleaseBox(const BoxCall& call) {
  {
    std::lock_guard lock(box_mutex);
    if (box_owner != &call) return;  // a UI-thread caller has taken over
    box_owner = nullptr;
    box_closed = false;
  }
  platform::WakeWaiters();
}

// UI thread: the box's window has closed.
void FinishBox() {
  {
    std::lock_guard lock(box_mutex);
    if (!box_owner || box_owner->closed) return;
    box_owner->closed = true;
    box_owner->result = MessageBoxResult;
    box_closed = true;
  }
  platform::WakeWaiters();
}

BoxCall* CurrentBox() {
  std::lock_guard lock(box_mutex);
  return box_owner;
}

int OnMessageBoxWindowMessage(Handle window, std::uint32_t message, std::int64_t, std::int64_t,
                              std::int64_t*) {
  const BoxCall* call = CurrentBox();
  if (message == KitMessageDestroy && call && window == call->window) FinishBox();
  return 0;
}

}  // namespace

int ShowMessageBox(const Text& text, std::optional<int> style, std::optional<Text> title,
                   std::optional<Text> button1_text, std::optional<Text> button2_text,
                   std::optional<Bytes> button1_image, std::optional<Bytes> button2_image,
                   std::optional<KitArgb> text_color, std::optional<KitArgb> text_color2,
                   std::optional<Bytes> back_image) {
  const int box_style = style.value_or(0x40);
  const bool yes_no = box_style == 0x44 || box_style == 0x24 || box_style == 0x34;
  const Text box_title = title.value_or("VaZA_提示：");
  const Text first_text = button1_text.value_or(yes_no ? "是" : "确定");
  const Text second_text = button2_text.value_or("否");
  const KitArgb color = text_color.value_or(KitGetDefaultTextColor());
  const KitArgb color2 = text_color2.value_or(KitGetDefaultTextColor2());
  // A background image shows through an almost clear fill of the theme colour.
  const KitArgb back_color = KitArgbFromRgb(KitThemeColor(), back_image ? 2 : 250);

  BoxCall call;
  ClaimBox(call);
  platform::RunOnUi([&] {
    MessageBoxText = text;
    MessageBoxStyle = box_style;
    MessageBoxTitle = box_title;
    MessageBoxButton1Text = first_text;
    MessageBoxButton2Text = second_text;
    MessageBoxButton1Image = button1_image.value_or(Bytes{});
    MessageBoxButton2Image = button2_image.value_or(Bytes{});
    MessageBoxTextColor = color;
    MessageBoxTextColor2 = color2;
    MessageBoxBackImage = back_image.value_or(Bytes{});
    MessageBoxBackColor = back_color;
    LoadDesignerWindow(FormId::MessageBoxForm, true);
    // The window's closing has normally taken the result already.
    if (!call.closed) {
      call.closed = true;
      call.result = MessageBoxResult;
    }
  });
  ReleaseBox(call);
  return call.result;
}

void BuildMessageBoxWindow() {
  KitWindow& box = *MessageBoxKitWindow;
  box.BackgroundTransparency(20);
  const Handle form = DesignerWindowHandle(FormId::MessageBoxForm);
  if (BoxCall* call = CurrentBox()) call->window = form;
  box.Create(form, KitMakeTextStyle(0x1021), MakeWideText(MessageBoxTitle), std::nullopt, 0x23,
             false, KitImageFromBytes(MessageBoxBackImage), MessageBoxBackColor);

  const Handle parent = box.GetId();
  MessageBoxLabels[0].Create(parent, KitMakeRect(1, 30, 348, 40), MakeWideText(""), 10000,
                             KitMakeTextStyle(0x1020));
  MessageBoxLabels[1].Create(parent, KitMakeRect(1, 70, 348, 79), MakeWideText(""), 10001,
                             KitMakeTextStyle(0x1020));
  MessageBoxLabels[2].Create(parent, KitMakeRect(72, 38, 264, 64), MakeWideText(MessageBoxText),
                             999,
                             KitMakeTextStyle(0x1020, std::nullopt, std::nullopt,
                                              MessageBoxTextColor, MessageBoxTextColor2));

  if (const StyleLook* look = LookOfStyle(MessageBoxStyle)) {
    MessageBoxIcon[0].Create(parent, KitMakeRect(18, 36, 40, 40),
                             KitImageFromBytes(IconBytes(look->icon)));
    const KitArgb navy = KitArgbFromRgb(0x800000, 254);
    auto create_button = [&](KitButton& button, int x, const Text& caption, const Bytes& image) {
      button.Create(parent, KitMakeRect(x, 114, 70, 28), MakeWideText(caption),
                    KitMakeTextStyle(std::nullopt, std::nullopt, std::nullopt, navy), 0,
                    std::nullopt, KitImageFromBytes(image), std::nullopt, false);
    };
    if (look->buttons == 1) {
      create_button(MessageBoxButtons[0], 270, MessageBoxButton1Text, MessageBoxButton1Image);
    } else {
      create_button(MessageBoxButtons[1], 194, MessageBoxButton1Text, MessageBoxButton1Image);
      create_button(MessageBoxButtons[0], 270, MessageBoxButton2Text, MessageBoxButton2Image);
    }
    platform::PlayMessageBeep(look->beep);
  }
  MessageBoxButtons[0].EventHandler(OnMessageBoxButton);
  MessageBoxButtons[1].EventHandler(OnMessageBoxButton);

  box.ShowAnimation(KitAnimationZoom, 10);
  box.Relayout();
  box.Layered(true, false);
  // Tells the waiting caller when the window is gone, however it was closed.
  box.SetCallbacks(nullptr, OnMessageBoxWindowMessage, nullptr);
  box.Visible(true);
}

int OnMessageBoxButton(Handle window, Handle control, int event, std::int64_t, std::int64_t,
                       std::int64_t, std::int64_t, std::int64_t) {
  int result = 0;
  if (control == MessageBoxButtons[0].GetId()) {
    result = 0;
  } else if (control == MessageBoxButtons[1].GetId()) {
    result = 5;
  } else {
    return 0;
  }
  // Every event of a button, not only its click, decides what the box returns. The result is
  // set before the close so that the box's destruction already sees it.
  MessageBoxResult = result;
  if (event == KitEventClick) RequestWindowClose(window);
  return 0;
}

void ReleaseMessageBoxParameters() {
  Text().swap(MessageBoxText);
  Text().swap(MessageBoxTitle);
  Text().swap(MessageBoxButton1Text);
  Text().swap(MessageBoxButton2Text);
  Bytes().swap(MessageBoxButton1Image);
  Bytes().swap(MessageBoxButton2Image);
  Bytes().swap(MessageBoxBackImage);
}
