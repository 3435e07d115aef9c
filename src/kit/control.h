#pragma once
// What every toolkit control offers. A control is an element of a program-wide array, empty
// until created; a second Create of a live control is refused (returns 0, changes nothing)
// until the window it lies on is destroyed, which resets it. Calls from worker threads are
// carried out on the UI thread. Calls on a control that is not created do nothing.
#include <memory>

#include "kit/kit_values.h"

namespace kit {
struct ControlState;
struct ControlAccess;
}

class KitControl {
 public:
  KitControl();
  virtual ~KitControl();
  KitControl(const KitControl&) = delete;
  KitControl& operator=(const KitControl&) = delete;

  Handle GetId() const;  // 0 while not created
  // One handler per control; a later registration replaces an earlier one. Registering on a
  // control that is not created is harmless.
  void EventHandler(KitEventHandler handler);
  void SetText(const Text& text);  // does not repaint
  void Redraw();                   // repaint now
  void Repaint();                  // repaint (same as Redraw for windowless controls)
  void UpdateOnWindow();           // ask the window to update the control's rectangle
  void Visible(bool visible);
  void Transparency(int alpha);    // 0 opaque ... 255 invisible; no redraw
  void Release();

 private:
  friend struct kit::ControlAccess;
  std::shared_ptr<kit::ControlState> state_;
};
