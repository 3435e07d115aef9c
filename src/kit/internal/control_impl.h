#pragma once
// The live side of a toolkit control: what exists between a successful Create and the reset
// (window destroyed) or Release. The public KitControl holds a ControlState slot that points
// at its live control, if any. UI thread only.
#include <QPointF>
#include <QRect>
#include <QVariant>
#include <memory>

#include "kit/control.h"
#include "kit/internal/kit_internal.h"

class QPainter;
class QKeyEvent;
class QInputMethodEvent;

namespace kit {

class Window;
class Control;

enum class Kind {
  ImageButton,
  Tab,
  Label,
  Button,
  Switch,
  Edit,
  CheckBox,
  Combo,
  Menu,
  Grid,
  Gif,
  Progress,
  ImageBox,
};
const char* KindName(Kind kind);

// The slot behind a KitControl: its one handler and its live control.
struct ControlState {
  KitEventHandler handler = nullptr;
  std::weak_ptr<Control> live;
};

// The toolkit's way to the slot of a public control.
struct ControlAccess {
  static const std::shared_ptr<ControlState>& StateOf(const KitControl& owner) {
    return owner.state_;
  }
};

class Control : public std::enable_shared_from_this<Control> {
 public:
  explicit Control(Kind kind) : kind(kind) {}
  virtual ~Control() = default;

  const Kind kind;
  Handle id = 0;
  std::weak_ptr<ControlState> slot;
  Window* window = nullptr;  // valid while alive: the window resets its controls first
  Handle parent = 0;
  std::weak_ptr<Control> tab;  // the tab control whose page holds this control
  int page = 0;                // that page (1-based); 0 when the control lies on the window
  KitRect rect{};
  bool visible = true;
  bool enabled = true;
  bool alive = true;
  int transparency = 0;  // 0 opaque ... 255 invisible
  QString text;
  Style style;
  Text style_family;  // as resolved, for inspection
  int style_size = 12;

  bool hovered = false;
  bool pressed = false;
  bool focused = false;

  // ---- drawing ----
  virtual bool Visual() const { return true; }
  // Paints in local coordinates: (0, 0) is the control's top-left.
  virtual void Paint(QPainter& painter) = 0;
  // Whether a press on it starts a window drag (containers: empty page area).
  virtual bool DragArea(QPointF) const { return false; }
  // Tab controls: the page area in window coordinates and the selected page.
  virtual QRect PageArea() const { return {}; }
  virtual int SelectedPage() const { return 0; }

  // ---- input, in local coordinates ----
  virtual void StateChanged() { Invalidate(); }  // hovered / pressed changed
  virtual void PressAt(QPointF) {}
  virtual void DragTo(QPointF) {}
  virtual void ReleaseAt(QPointF) {}
  virtual void SlideOnClick() {}     // between event 3 and event 1 (a switch's own slide)
  virtual void ToggleOnClick() {}    // after event 1 (a check box's own toggle)
  virtual void ActivateOnClick() {}  // after the click (a drop-down list opens)
  virtual void Wheel(int, bool) {}
  virtual bool TakesFocus() const { return false; }
  virtual void FocusChanged() {}
  // Before the focus leaves it: an input-method composition in progress goes into the text.
  virtual void CommitComposition() {}
  virtual void Key(QKeyEvent*) {}
  virtual void InputMethod(QInputMethodEvent*) {}
  virtual QVariant InputMethodQuery(Qt::InputMethodQuery) const { return {}; }
  virtual Qt::CursorShape Cursor() const { return Qt::ArrowCursor; }

  // ---- life ----
  virtual void TextChanged() {}
  virtual void ShownChanged() {}  // start or stop animations that only run while shown
  virtual void Reset() {}         // going away: stop timers, close popups

  // Geometry in window coordinates (logical pixels), and the part that may be drawn (the
  // control's rectangle within its page).
  QRect WindowRect() const;
  QRect ClipRect() const;
  // Visible, on a selected page of a shown tab control.
  bool Displayed() const;
  // Displayed and its window shown.
  bool Shown() const;
  void Invalidate();
  void Invalidate(const QRect& local);
  // Calls the control's handler; false when the control or its window went away meanwhile.
  bool Emit(int event, std::int64_t value = 0);
  bool Alive() const;
  Handle WindowHandle() const;
};

// Packs a local point like a mouse message's lParam.
std::int64_t PackPoint(QPointF point);

}  // namespace kit
