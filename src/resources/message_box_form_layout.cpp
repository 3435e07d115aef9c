// The message box's designer window: no units of its own; its created routine builds the
// skinned box on it.
#include "resources/program_layouts.h"

const runtime::FormLayout& MessageBoxFormLayout() {
  static const runtime::FormLayout layout = [] {
    runtime::FormLayout form;
    form.name = "MessageBoxForm";
    form.x = 50;
    form.y = 50;
    form.width = 350;
    form.height = 150;
    form.frameless = true;
    form.visible = true;
    form.on_created = "BuildMessageBoxWindow";
    form.alert = true;
    return form;
  }();
  return layout;
}
