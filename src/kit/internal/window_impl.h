#pragma once
// The live side of a KitWindow: the bound designer window, the surface widget that paints
// every windowless control into one ARGB image and routes input to them, the title bar,
// background and show/close animations. UI thread only.
//
// Window's members are split by the part that owns them; each part's code lives in its own
// source: window_life.cpp (binding, the designer window's events, destruction),
// window_painting.cpp, window_background.cpp, window_title_bar.cpp, window_animation.cpp,
// window_input.cpp; the public KitWindow is in window.cpp.
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <memory>
#include <unordered_map>
#include <vector>

#include "kit/internal/control_impl.h"
#include "kit/internal/surface.h"
#include "kit/window.h"

namespace kit {

class Window;
class PopupWidget;

// The smallest size a border drag leaves a resizable window.
constexpr int kMinimumWindowWidth = 200, kMinimumWindowHeight = 120;

// The slot behind a KitWindow.
struct WindowState {
  std::shared_ptr<Window> live;
  int background_transparency = 0;
};

// The handler of the title-bar buttons and the hooks that see the window's messages.
struct WindowCallbacks {
  KitEventHandler handler = nullptr;
  KitMessageHook pre_hook = nullptr;
  KitMessageHook post_hook = nullptr;
};

// The title text and the buttons of the flag bits, laid out from the right edge.
struct TitleBar {
  struct Button {
    int code = 0;
    QRect rect;
  };
  QString text;
  Style style;
  std::vector<Button> buttons;
  int hover = 0;    // code of the button under the mouse, 0 none
  int pressed = 0;  // code of the button pressed, 0 none

  int ButtonAt(QPointF point) const;  // 0 when none
  const Button* Find(int code) const;
  // The button's picture for its state (normal, under the mouse, pressed); null when the skin
  // has none.
  QImage PictureOf(const Button& button) const;
};

// The background picture, the one fading out while a new one fades in, and the window colour
// that fills the window when there is no picture.
struct Background {
  // The picture decoded. A while after the last body made from it, it is let go of when its
  // file's bytes can make it again: only a new body (another size, shape or transparency, a
  // cross-fade) needs it, and a border drag makes one at every step.
  QImage image;
  EncodedPicture encoded;     // the picture's file bytes; empty when it came as pixels
  std::int64_t serial = 0;    // which picture: a new one with every SetBackground
  QImage old_image;           // fading out
  QImage scaled, scaled_old;  // at the frame's size, made when first drawn
  qreal fade = 1.0;
  std::int64_t fade_start = 0;
  ClockTimer timer;
  ClockTimer let_go_timer;  // lets go of the decoded picture once the window stays as it is
  QColor window_color;
  bool derive_theme = false;  // the theme colour is taken from each new picture

  bool HasPicture() const { return !image.isNull() || !encoded.bytes.isEmpty(); }
  const QImage& Picture();  // decoded again when it was let go of; null when there is none
  void LetGoOfPicture();    // only when it can be made again
};

// The window's image and what is still to be painted into it.
struct FrameCache {
  QImage image;   // device pixels
  QRegion dirty;  // logical pixels still to be painted into the image
  // The body under the title and the controls (the background picture or the window colour
  // at its transparency, cut to the rounded shape), kept at the image's size and format so
  // that a repaint starts from a plain copy of it. Made again when one of its inputs changes.
  struct BodyInputs {
    QSize size;
    qreal dpr = 0;
    qint64 background = 0, old_background = 0;
    qreal fade = 0;
    int transparency = 0;
    bool square = false;
    QRgb colour = 0;
    bool operator==(const BodyInputs&) const = default;
  };
  QImage body;
  BodyInputs body_inputs;
};

// The show and close animations as set, and the one running.
struct Animations {
  int show_kind = 0, show_step_ms = 10;
  int close_kind = 0, close_step_ms = 10;
  int running = 0;  // KitWindowAnimation running, 0 none
  bool closing = false;
  int step = 0;
  int steps = 0;
  ClockTimer timer;
  // Fraction of the window shown by a running animation (1: all).
  qreal Progress() const;
};

// Which controls the mouse and keyboard are on, and a window drag or border resize under way.
struct InputState {
  std::weak_ptr<Control> hover, pressed, right_pressed, focus;
  bool drag_to_move = false;
  bool dragging = false;
  QPoint drag_offset;
  bool resizable = false;
  int resize_edges = 0;
  QRect resize_start_geometry;
  QPoint resize_start_point;
};

class Window : public std::enable_shared_from_this<Window> {
 public:
  Window() = default;
  ~Window();

  Handle id = 0;
  Handle handle = 0;
  std::weak_ptr<WindowState> slot;
  QPointer<QWidget> form;
  QPointer<Surface> surface;
  QPointer<QObject> watcher;
  bool alive = true;
  std::uint32_t flags = 0;
  bool layered = false;
  std::vector<std::shared_ptr<Control>> controls;  // creation order: later ones on top

  WindowCallbacks callbacks;
  TitleBar title_bar;
  Background background;
  FrameCache frame;
  Animations animation;
  InputState input;

  int Width() const;
  int Height() const;
  bool IsVisible() const;
  bool Square() const;  // maximized or full screen: no rounded corners

  // ---- life ----
  // Puts the surface over `form` and starts watching its events.
  void Bind(QWidget* form);
  void FormResized();
  void FormShown();
  // The designer window is closing or gone: the destroy message goes to the hook and every
  // control is reset. `form_dying`: the form is being deleted and must not be touched.
  void Destroyed(bool form_dying, bool call_hooks = true);
  void RemoveControl(Control* control);

  // ---- painting ----
  void Invalidate(const QRect& rect);
  void InvalidateAll();
  // Brings the frame up to date and returns it.
  const QImage& Render();
  // `body_copied`: the dirty region already holds the body's pixels.
  void PaintFrame(QPainter& painter, const QRegion& region, bool body_copied);
  void PaintBody(QPainter& painter);
  void PrepareBody();

  // ---- background ----
  // A null picture leaves the background as it is.
  void SetBackground(const KitImage& picture, bool fade);
  // A body was made from the decoded picture: it is let go of unless another body is made soon.
  void LetGoOfBackgroundLater();

  // ---- title bar ----
  void LayOutTitleButtons();
  void ClickTitleButton(int code);

  // ---- show and close animations ----
  void StartShowAnimation();
  void StartClose();
  void AnimationTick();

  // ---- input ----
  std::shared_ptr<Control> HitTest(QPointF point) const;
  void MousePress(QMouseEvent* event);
  void MouseMove(QMouseEvent* event);
  void MouseRelease(QMouseEvent* event);
  void MouseDoubleClick(QMouseEvent* event);
  void Wheel(QWheelEvent* event);
  void KeyPress(QKeyEvent* event);
  void KeyRelease(QKeyEvent* event);
  void Leave();
  void SetFocus(const std::shared_ptr<Control>& control);
  void SetHover(const std::shared_ptr<Control>& control);
  // After a visibility or page change: drop hover, press and focus of controls no longer shown
  // and let animations pause or resume.
  void ShownChanged();
  bool CallHook(std::uint32_t message, std::int64_t wparam, std::int64_t lparam);
  int EdgesAt(QPointF point) const;
  void UpdateCursor(QPointF point);

 private:
  void StartAnimationTimer(int step_ms);
};

// ---- the toolkit's registry of live windows, controls and pages ----
struct Registry {
  std::unordered_map<Handle, std::weak_ptr<Window>> windows;                 // by window id
  std::unordered_map<Handle, std::weak_ptr<Control>> controls;               // by control id
  std::unordered_map<Handle, std::pair<std::weak_ptr<Control>, int>> pages;  // page id → tab, page
  std::unordered_map<Handle, std::pair<std::weak_ptr<Control>, int>>
      items;  // menu item id → menu, index
  int release_count = 0;
  QPointer<PopupWidget> open_popup;
};
Registry& TheRegistry();
std::shared_ptr<Window> FindWindow(Handle window_id);
std::shared_ptr<Window> FindWindowByHandle(Handle designer_handle);
std::shared_ptr<Control> FindControl(Handle control_id);

// Makes `control` the live control of `owner`: resolves the parent (a window id or a page id),
// refuses when the owner is already live or the parent is unknown, then registers it and
// puts it on its window. 1 on success, 0 when refused.
int Attach(KitControl& owner, const std::shared_ptr<Control>& control, Handle parent,
           const KitRect& rect, const KitOptionalStyle& style, std::optional<bool> visible,
           std::optional<bool> disabled);
// Resets a live control: unregistered, off its window, its slot empty.
void ResetControl(Control& control);
// The live control behind a public object (nullptr while not created).
std::shared_ptr<Control> LiveOf(const KitControl& owner);
template <class T>
std::shared_ptr<T> LiveAs(const KitControl& owner) {
  return std::dynamic_pointer_cast<T>(LiveOf(owner));
}

}  // namespace kit
