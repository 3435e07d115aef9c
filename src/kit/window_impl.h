#pragma once
// The live side of a KitWindow: the bound designer window, the surface widget that paints
// every windowless control into one ARGB image and routes input to them, the title bar,
// background and show/close animations. UI thread only.
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "kit/control_impl.h"
#include "kit/window.h"

namespace kit {

class Window;
class PopupWidget;

// The slot behind a KitWindow.
struct WindowState {
  std::shared_ptr<Window> live;
  int background_transparency = 0;
};

// The child widget over the whole designer window that shows the window's image and takes its
// input.
class Surface : public QWidget {
 public:
  Surface(QWidget* form, std::weak_ptr<Window> window);
  ~Surface() override;
  std::shared_ptr<Window> LiveWindow() const { return window_.lock(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }

 private:
  std::weak_ptr<Window> window_;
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

  QString title;
  Style title_style;
  std::uint32_t flags = 0;
  bool derive_theme = false;
  QImage background;
  QImage old_background;  // fading out
  qreal background_fade = 1.0;
  std::int64_t background_fade_start = 0;
  ClockTimer background_timer;
  QColor window_color;
  KitEventHandler handler = nullptr;
  KitMessageHook pre_hook = nullptr;
  KitMessageHook post_hook = nullptr;
  int show_kind = 0, show_step_ms = 10;
  int close_kind = 0, close_step_ms = 10;
  bool layered = false;
  bool drag_to_move = false;
  bool resizable = false;

  std::vector<std::shared_ptr<Control>> controls;  // creation order: later ones on top

  // ---- title bar ----
  struct TitleButton {
    int code = 0;
    QRect rect;
  };
  std::vector<TitleButton> title_buttons;
  int title_hover = 0;
  int title_pressed = 0;
  void LayOutTitleButtons();
  int TitleButtonAt(QPointF point) const;
  const TitleButton* FindTitleButton(int code) const;
  void ClickTitleButton(int code);

  // ---- painting ----
  QImage frame;   // the window's image, device pixels
  QRegion dirty;  // logical pixels still to be painted into the frame
  QImage scaled_background, scaled_old_background;
  // The body under the title and the controls (the background picture or the window colour
  // at its transparency, cut to the rounded shape), kept at the frame's size and format so that
  // a repaint starts from a plain copy of it. Made again when one of its inputs changes.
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
  void Invalidate(const QRect& rect);
  void InvalidateAll();
  // Brings the frame up to date and returns it.
  const QImage& Render();
  // `body_copied`: the dirty region already holds the body's pixels.
  void PaintFrame(QPainter& painter, const QRegion& region, bool body_copied);
  void PaintBody(QPainter& painter);
  void PrepareBody();
  bool Square() const;
  int Width() const;
  int Height() const;
  bool IsVisible() const;
  void SetBackground(QImage image, bool fade);

  // ---- show and close animations ----
  int animation = 0;  // KitWindowAnimation running, 0 none
  bool animation_closing = false;
  int animation_step = 0;
  int animation_steps = 0;
  ClockTimer animation_timer;
  void StartShowAnimation();
  void StartClose();
  void AnimationTick();
  // Fraction of the window shown by a running animation (1: all).
  qreal AnimationProgress() const;

  // ---- input ----
  std::weak_ptr<Control> hover, pressed, right_pressed, focus;
  bool dragging = false;
  QPoint drag_offset;
  int resize_edges = 0;
  QRect resize_start_geometry;
  QPoint resize_start_point;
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

  // ---- life ----
  void FormResized();
  void FormShown();
  // The designer window is closing or gone: the destroy message goes to the hook and every
  // control is reset. `form_dying`: the form is being deleted and must not be touched.
  void Destroyed(bool form_dying, bool call_hooks = true);
  void RemoveControl(Control* control);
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
