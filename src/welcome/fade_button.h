#pragma once
// Cross-fading wrapper of a designer graphic button: whenever the cursor enters or leaves it or
// the left button goes down or up on it, a worker thread blends from what the button shows
// toward the image of the new state in 30 constant-alpha steps.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/basic_types.h"
#include "runtime/designer_runtime.h"
#include "runtime/unit_services.h"

// Where a wrapped button's messages go once the wrapper is done with them: false passes the
// message on to the graphic button itself.
using FadeButtonPassOn = bool (*)(Handle unit, UnitMessage message);

// Value semantics: a copy shares the decoded pictures. The hover, pressed and animating flags
// and the thread handle are read by animation threads while the UI thread writes them.
class FadeButton {
 public:
  FadeButton() = default;
  FadeButton(const FadeButton& other);
  FadeButton& operator=(const FadeButton& other);

  void Release();  // nothing: the wrapper lasts until the process ends
  FadeButton Copy() const;
  // Decodes the three images once and takes over the button's messages.
  void Attach(Handle window, const Bytes& normal, const Bytes& hover, const Bytes& pressed);
  int Height() const { return height_; }
  int Width() const { return width_; }
  Handle WindowHandle() const { return window_; }
  void SetHover(int hover) { hover_.store(hover); }
  int Hover() const { return hover_.load(); }
  FadeButtonPassOn PreviousWindowProc() const { return previous_; }
  const Picture& NormalDc() const { return normal_; }
  const Picture& HoverDc() const { return hover_picture_; }
  const Picture& PressedDc() const { return pressed_picture_; }
  void SetThread(Handle thread) { thread_.store(thread); }
  Handle Thread() const { return thread_.load(); }
  void SetAnimating(int animating) { animating_.store(animating); }
  int Animating() const { return animating_.load(); }
  void SetPressed(int pressed) { pressed_.store(pressed); }
  int Pressed() const { return pressed_.load(); }

 private:
  Picture normal_;
  Picture hover_picture_;
  Picture pressed_picture_;
  FadeButtonPassOn previous_ = nullptr;
  Handle window_ = 0;
  std::atomic<int> hover_{0};
  std::atomic<Handle> thread_{0};
  std::atomic<int> animating_{0};
  std::atomic<int> pressed_{0};
  int width_ = 0;
  int height_ = 0;
};

// The program-wide list of wrapped buttons, in the order they were wrapped. Its storage is
// allocated once and never moved or freed, so animation threads may index it without a lock
// even while the clean-up runs; entries are appended only while the terms window is created.
class FadeButtonList {
 public:
  static constexpr std::size_t kCapacity = 16;

  void Reset();                            // empty; allocates the storage the first time
  bool Append(const FadeButton& button);   // false when full (the button is then not wrapped)
  void ReleaseAll();                       // releases every entry; the storage stays
  std::size_t Size() const { return size_.load(); }
  bool Released() const { return released_.load(); }
  FadeButton& operator[](std::size_t position) { return entries_[position]; }
  // Position of the first entry wrapping `window`, or -1.
  int Find(Handle window) const;

 private:
  FadeButton* entries_ = nullptr;
  std::atomic<std::size_t> size_{0};
  std::atomic<bool> released_{false};
};

extern FadeButtonList FadeButtons;
extern std::atomic<int> FadeStepInterval;  // ms between two blend steps
extern std::atomic<int> FadeOnPress;       // 1: the pressed image fades in like the others

void SetFadeStepInterval(int milliseconds);
// Wraps the graphic button `unit` of `form` and appends it to FadeButtons.
void AttachFadeButton(FormId form, const char* unit);

// The message filter of every wrapped button (UI thread); true consumes the message.
bool FadeButtonWindowProc(Handle window, UnitMessage message);
void FadeButtonAnimateThread(int position);
void BlendOntoWindow(Handle window, const Picture& source, int alpha, int height, int width);
