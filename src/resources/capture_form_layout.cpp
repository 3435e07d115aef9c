// The capture window: a drawing board and two buttons that lie beyond the window's right edge.
#include "resources/program_layouts.h"

using runtime::FormLayout;
using runtime::UnitKind;
using runtime::UnitLayout;

namespace {

UnitLayout Button(const char* name, int y, const char* caption, const char* on_click) {
  UnitLayout unit;
  unit.kind = UnitKind::Button;
  unit.name = name;
  unit.x = 272;
  unit.y = y;
  unit.width = 81;
  unit.height = 32;
  unit.caption = caption;
  unit.on_event = on_click;
  return unit;
}

FormLayout MakeCaptureForm() {
  FormLayout form;
  form.name = "CaptureForm";
  form.x = 50;
  form.y = 50;
  form.width = 260;
  form.height = 153;
  form.frameless = false;  // the program's one window with a title bar
  form.title = "实时音频采集";
  form.on_created = "OnCaptureFormCreated";
  form.on_destroyed = "OnCaptureFormDestroyed";

  UnitLayout board;
  board.kind = UnitKind::DrawingBoard;
  board.name = "画板1";
  board.width = 256;
  board.height = 127;
  board.back_color = 0x000000;
  board.pen_color = 0x00FF00;

  form.units = {
      board,
      Button("开始录音", 24, "开始获取数据", "StartVoiceCapture"),
      Button("停止录音", 80, "停止获取数据", "StopVoiceCapture"),
  };
  return form;
}

}  // namespace

const FormLayout& CaptureFormLayout() {
  static const FormLayout layout = MakeCaptureForm();
  return layout;
}
