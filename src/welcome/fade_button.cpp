/*
 * Makes designer button units cross-fade between their normal, hover and pressed pictures.
 * AttachFadeButton decodes a unit's three images and stores a copy in the global FadeButtons list,
 * whose index identifies the button to both the message filter and the animation thread.
 * FadeButtonWindowProc sets the hover and pressed flags from mouse messages and starts a thread
 * that blends the target picture over the window step by step. While the animating flag is set,
 * paints leave the window alone. CreateFadeButtonList must run before any attach, because Append
 * refuses entries until the array exists.
 */
#include "welcome/fade_button.h"

#include "welcome/welcome_routines.h"

FadeButtonList FadeButtons;
std::atomic<int> FadeStepInterval{0};
std::atomic<int> FadeOnPress{0};

namespace {

// Number of blend steps each animation runs unless a non-fading press cuts it short.
constexpr int kSteps = 30;

// Set as the previous handler by Attach. It returns false for every message, and
// FadeButtonWindowProc returns that for the messages it does not settle itself.
bool PassToButton(Handle, UnitMessage) { return false; }

void StartAnimation(FadeButton& button, int position) {
  // Marked before the thread runs: a paint that comes first (the button repaints as the cursor
  // enters it) must not draw the new state's image opaque over the fade.
  button.SetAnimating(1);
  // Only the previous thread's handle is released; that thread may still be running, and it reads
  // the flags at each step.
  ReleaseThreadHandle(button.Thread());
  button.SetThread(StartThread(&FadeButtonAnimateThread, position));
  if (button.Thread() == 0) button.SetAnimating(0);  // no fade: paints draw the state as it is
}

}  // namespace

// ---- FadeButton ----

FadeButton::FadeButton(const FadeButton& other) { *this = other; }

FadeButton& FadeButton::operator=(const FadeButton& other) {
  if (this == &other) return *this;
  normal_ = other.normal_;
  hover_picture_ = other.hover_picture_;
  pressed_picture_ = other.pressed_picture_;
  previous_ = other.previous_;
  window_ = other.window_;
  hover_.store(other.hover_.load());
  // Atomics cannot be copy-assigned, so their values are loaded and stored one by one.
  thread_.store(other.thread_.load());
  animating_.store(other.animating_.load());
  pressed_.store(other.pressed_.load());
  width_ = other.width_;
  height_ = other.height_;
  return *this;
}

void FadeButton::Release() {}

FadeButton FadeButton::Copy() const { return *this; }

void FadeButton::Attach(Handle window, const Bytes& normal, const Bytes& hover,
                        const Bytes& pressed) {
  normal_ = Picture::Decode(normal);
  // The size comes from the normal image alone; without one the button is 0 by 0 and is never
  // drawn or blended.
  width_ = normal_.IsNull() ? 0 : normal_.Width();
  height_ = normal_.IsNull() ? 0 : normal_.Height();
  hover_picture_ = Picture::Decode(hover);
  pressed_picture_ = Picture::Decode(pressed);
  SetUnitMessageFilter(window, &FadeButtonWindowProc);
  previous_ = &PassToButton;
  window_ = window;
}

// ---- the list ----

void FadeButtonList::Reset() {
  // The array is allocated once and then reused; Reset only empties it by zeroing the count.
  if (!entries_) entries_ = new FadeButton[kCapacity];
  size_.store(0);
  released_.store(false);
}

bool FadeButtonList::Append(const FadeButton& button) {
  const std::size_t size = size_.load();
  // A full list refuses the button, and Find then never finds its window, so its messages are not
  // handled.
  if (!entries_ || size >= kCapacity) return false;
  entries_[size] = button;
  // The count grows only after the entry has been written.
  size_.store(size + 1);
  return true;
}

void FadeButtonList::ReleaseAll() {
  const std::size_t size = size_.load();
  for (std::size_t i = 0; i < size; ++i) entries_[i].Release();
  released_.store(true);
}

int FadeButtonList::Find(Handle window) const {
  const std::size_t size = size_.load();
  for (std::size_t i = 0; i < size; ++i) {
    if (entries_[i].WindowHandle() == window) return static_cast<int>(i);
  }
  return -1;
}

void CreateFadeButtonList() { FadeButtons.Reset(); }

void ReleaseFadeButtonList() { FadeButtons.ReleaseAll(); }

// ---- settings ----

void InitFadeButtonSettings() {
  FadeStepInterval.store(10);
  FadeOnPress.store(1);
}

void SetFadeStepInterval(int milliseconds) { FadeStepInterval.store(milliseconds); }

// ---- wrapping, messages, animation ----

void AttachFadeButton(FormId form, const char* unit) {
  const UnitRef ref{form, unit};
  FadeButton button;
  const Handle window = DesignerWindowHandle(ref);
  const Bytes normal = ReadBytesProperty(ref, Property::NormalImage);
  const Bytes hover = ReadBytesProperty(ref, Property::HoverImage);
  const Bytes pressed = ReadBytesProperty(ref, Property::PressedImage);
  button.Attach(window, normal, hover, pressed);
  FadeButtons.Append(button.Copy());
  button.Release();
}

bool FadeButtonWindowProc(Handle window, UnitMessage message) {
  const int position = FadeButtons.Find(window);
  // Windows that are not in the list get false.
  if (position < 0) return false;
  FadeButton& button = FadeButtons[static_cast<std::size_t>(position)];
  switch (message) {
    case UnitMessage::MouseMove:
      // Leaving is noticed through the capture taken on entering.
      if (UnitUnderCursor() == window) {
        if (button.Hover() == 0) {
          CaptureMouse(window);
          button.SetHover(1);
          StartAnimation(button, position);
        }
      } else if (button.Hover() == 1) {
        // While the button is pressed the capture is kept, so the button-up still arrives.
        if (button.Pressed() != 1) ReleaseMouseCapture();
        button.SetHover(0);
        StartAnimation(button, position);
      }
      break;
    case UnitMessage::ButtonDown:
      button.SetPressed(1);
      StartAnimation(button, position);
      break;
    case UnitMessage::ButtonUp:
      if (button.Hover() == 1) ReleaseMouseCapture();
      button.SetPressed(0);
      StartAnimation(button, position);
      break;
    case UnitMessage::Paint:
      // While an animation runs it owns the picture; a paint then only validates.
      if (button.Animating() == 0 && button.Width() > 0 && button.Height() > 0) {
        // With no animation running, a paint draws the hover or normal picture directly; the
        // pressed picture is drawn only by the animation.
        DrawOntoUnit(window, button.Hover() == 1 ? button.HoverDc() : button.NormalDc());
      }
      // Paint returns true without calling the previous handler.
      return true;
  }
  return button.PreviousWindowProc()(window, message);
}

void FadeButtonAnimateThread(int position) {
  FadeButton& button = FadeButtons[static_cast<std::size_t>(position)];
  // Marks the button again, since an earlier thread finishing after StartAnimation would have
  // cleared the flag.
  button.SetAnimating(1);
  for (int step = 1; step <= kSteps; ++step) {
    // The flags may have changed since the thread started: follow them at every step.
    const int hover = button.Hover();
    const int pressed = button.Pressed();
    const bool to_pressed = hover == 1 && pressed == 1;
    const Picture& target =
        to_pressed ? button.PressedDc() : (hover == 1 ? button.HoverDc() : button.NormalDc());
    // Alpha 30 for steps 1 to 19 and 50 for steps 20 to 30, so each step blends the target further
    // over what is shown.
    int alpha = step <= 19 ? 30 : 50;
    // With FadeOnPress off, a press is drawn opaque, at alpha 255, for four steps and then the
    // loop ends. InitFadeButtonSettings sets FadeOnPress to 1.
    if (to_pressed && FadeOnPress.load() != 1) {
      if (step > 4) break;
      alpha = 255;
    }
    BlendOntoWindow(button.WindowHandle(), target, alpha, button.Height(), button.Width());
    // Each step waits FadeStepInterval milliseconds: 10 after InitFadeButtonSettings, so a full
    // fade waits about 300 ms in all.
    WaitMicroseconds(static_cast<std::int64_t>(FadeStepInterval.load()) * 1000);
  }
  button.SetAnimating(0);
}

void BlendOntoWindow(Handle window, const Picture& source, int alpha, int height, int width) {
  // A button without a normal image has no size and is never drawn.
  if (height <= 0 || width <= 0) return;
  // Only the low 8 bits of alpha are passed, so 255 stays 255.
  BlendOntoUnit(window, source, alpha & 0xFF);
}
