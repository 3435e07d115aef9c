/*
 * A check box control holding its checked flag, with its own painting and a ToggleOnClick step run
 * after a click.
 */
#pragma once
#include "kit/internal/control_impl.h"

namespace kit {

class CheckBoxControl : public Control {
 public:
  CheckBoxControl() : Control(Kind::CheckBox) {}
  bool checked = false;
  void Paint(QPainter& painter) override;
  void ToggleOnClick() override;
  void TextChanged() override {}
};

}  // namespace kit
