#pragma once
// A skinned window bound to a designer window. Its windowless controls are painted by it into
// one ARGB image and receive its mouse and keyboard input.
#include <memory>

#include "kit/kit_values.h"

namespace kit {
struct WindowState;
}

class KitWindow {
 public:
  KitWindow();
  ~KitWindow();
  KitWindow(const KitWindow&) = delete;
  KitWindow& operator=(const KitWindow&) = delete;

  // Binds to the designer window `window` (flag bit 0x1; its own rectangle when rect is not
  // given), restyles it as a frameless skinned window with the title-bar buttons of the flag
  // bits. derive_theme: the theme colour is taken from the background image. The window colour
  // fills the window only when there is no background image. 1 on success, 0 when refused.
  int Create(Handle window, const KitOptionalStyle& title_style, const WideText& title,
             const std::optional<KitRect>& rect, std::uint32_t flags, bool derive_theme,
             const KitImage& background, KitArgb window_color);
  // The background drawn at alpha 255 - value (set before Create).
  void BackgroundTransparency(int value);
  Handle GetId() const;       // parent id for controls
  Handle GetHandle() const;   // the bound window's handle
  int GetWidth() const;
  void ShowAnimation(int kind, int step_ms);
  void CloseAnimation(int kind, int step_ms);
  void Relayout();
  void Layered(bool on, bool redraw = false);
  void SetCallbacks(KitEventHandler handler, KitMessageHook pre_hook, KitMessageHook post_hook);
  void Visible(bool visible);  // showing plays the show animation
  void DragToMove(bool on);
  void Resizable(bool on);
  // Old background fades out, the new one fades in; the theme colour is taken anew.
  void SetBackground(const Bytes& image_bytes, std::optional<int> option = std::nullopt);
  int CloseButtonId() const;  // KitTitleClose
  int SkinButtonId() const;   // KitTitleSkin
  int MenuButtonId() const;   // KitTitleMenu
  void Release();

 private:
  std::shared_ptr<kit::WindowState> state_;
};
