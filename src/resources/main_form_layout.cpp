#include "resources/program_layouts.h"

using runtime::UnitKind;

// The main window's designer form: a bare 720 x 480 window that the toolkit takes over when it
// is created. Its hidden labels keep the workflow state; the timer drives the progress display.
const runtime::FormLayout& MainFormLayout() {
  static const runtime::FormLayout layout{
      .name = "MainForm",
      .x = 50,
      .y = 50,
      .width = 720,
      .height = 480,
      .frameless = true,
      .visible = true,
      .on_created = "BuildMainWindow",
      .units =
          {
              {.kind = UnitKind::Label,
               .name = "选取风格",
               .x = 664,
               .y = 32,
               .width = 48,
               .height = 24,
               .visible = false,
               .caption = "0",
               .text_color = 0x000000},
              {.kind = UnitKind::Label,
               .name = "标签2",
               .x = 304,
               .y = 160,
               .width = 224,
               .height = 24,
               .visible = false,
               .caption = "1",
               .text_color = 0x000000},
              {.kind = UnitKind::Label,
               .name = "标签3",
               .x = 592,
               .y = 384,
               .width = 40,
               .height = 32},
              {.kind = UnitKind::Timer,
               .name = "时钟2",
               .interval = 0,
               .on_event = "OnGenerationProgressTick"},
              {.kind = UnitKind::CommonDialog, .name = "通用对话框1", .save_dialog = true},
              {.kind = UnitKind::CommonDialog, .name = "通用对话框2", .save_dialog = false},
          },
  };
  return layout;
}
