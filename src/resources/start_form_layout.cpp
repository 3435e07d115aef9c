// The splash window: product caption, spinner label, the initialising caption and four timers.
#include "resources/layout_builders.h"
#include "resources/program_layouts.h"

using runtime::FormLayout;
using runtime::UnitKind;
using runtime::UnitLayout;

namespace {

using layout_builders::kDarkBack;
using layout_builders::kWhite;

UnitLayout Label(const char* name, int x, int y, int w, int h, const char* face, int height,
                 const char* caption) {
  return layout_builders::DarkLabel(name, x, y, w, h, face, height, kWhite, caption);
}

UnitLayout Timer(const char* name, int interval, const char* on_tick) {
  UnitLayout unit;
  unit.kind = UnitKind::Timer;
  unit.name = name;
  unit.interval = interval;
  unit.on_event = on_tick;
  return unit;
}

constexpr const char* kCaption = "Tamblix智能编曲客户端";

FormLayout MakeStartForm() {
  FormLayout form;
  form.name = "StartForm";
  form.x = 50;
  form.y = 50;
  form.width = 460;
  form.height = 160;
  form.frameless = true;
  // As 标签4 draws it: the title task bars and window switchers show.
  form.title = kCaption;
  form.first_alpha = 0;  // its created routine fades it in from nothing
  form.visible = true;
  form.back_color = kDarkBack;
  form.on_created = "OnStartFormCreated";
  form.on_destroyed = "OnStartFormDestroyed";
  form.on_close_request = "OnStartFormCloseRequest";
  form.units = {
      Label("标签4", 136, 15, 360, 48, "微软雅黑", -24, kCaption),
      Label("标签3", 168, 71, 136, 24, "微软雅黑", -16, "Beautiful melody"),
      Label("标签2", 147, 109, 200, 24, "微软雅黑", -20, "NQ-Z内核正在初始化"),
      // The spinner: its face becomes the embedded glyph font once the window is created.
      Label("标签1", 65, 85, 37, 32, nullptr, -20, ""),
      Timer("时钟1", 30, "OnSpinnerTick"),
      Timer("时钟2", 0, "OnSpinnerPauseTick"),
      Timer("时钟3", 500, "OnInitDotsTick"),
      Timer("时钟4", 7500, "OnHandOverTick"),
  };
  return form;
}

}  // namespace

const FormLayout& StartFormLayout() {
  static const FormLayout layout = MakeStartForm();
  return layout;
}
