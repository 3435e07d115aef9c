// Once the main window is up: only the presence of the decoder library is tested; without it
// the program ends after a fatal message.
#include "main_window/main_window.h"
#include "platform/site_address.h"

void CheckDecoderFile() {
  if (FileExists(ProgramFolder() + "/Sorvenna.dll")) {
    ShowMainMessage("音源解码器加载成功\r\n解码器版本号：V5.3.9.1(RAR高级版)\r\nVelquor网！ - " +
                    platform::SiteDomain());
  } else {
    ReportDecoderMissing();
  }
}

// Closing the main window ends the process through its message hook.
void ReportDecoderMissing() {
  WaitMilliseconds(3000);
  ShowMainMessage("致命错误\r\n检测到未安装音源解码器，请安装后再试！Velquor网！ - " +
                  platform::SiteDomain());
  CloseDesignerWindow(FormId::MainForm);
}
