// The main window's own handler: title-bar buttons, style buttons, the sound-source buttons and
// every check box. It alone keeps StyleState: a style must be chosen before the sound source is
// read, and the sound source read before its controller is started.
#include "core/program_objects.h"
#include "main_window/main_window.h"
#include "platform/site_address.h"

namespace {

Text StyleState() { return ReadTextProperty(kStyleState, Property::Caption); }
void SetStyleState(const Text& value) { WriteTextProperty(kStyleState, Property::Caption, value); }

void RunFromProgramFolder(const Text& relative_path) {
  RunFile(ProgramFolder() + relative_path, {}, {}, {}, 0);
}

void ChooseStyle(const Text& word) {
  const Text chosen = "当前选择风格：" + word;
  MainLabels[0].SetText(chosen);
  MainLabels[26].SetText(chosen);
  MainLabels[0].Redraw();
  MainLabels[26].Redraw();
  ShowMainMessage(
      "点击确定开始获取" + word +
      "音源，请保持网络通畅！ \r\n如网速过慢或无法连接网络等情况请在官网手动下载独立音源！\r\nVelquor网！ - " +
      platform::SiteHost());
  SetStyleState("1");
  PageContainers[0].Select(4);
}

void ShowRandomBackground() {
  SeedRandom();
  const int n = RandomInRange(0, 5);
  MainKitWindow->SetBackground(
      ReadFileBytes(ProgramFolder() + "\\image\\bkg" + ToText(n) + ".jpg"));
}

void StartSoundSourceController() {
  if (StyleState() != "2") {
    ShowMainMessage("检测到您未读取音源，请先读取音源后再试！\r\nVelquor网！ - " +
                    platform::SiteHost());
    return;
  }
  RunFromProgramFolder("\\Corvane\\Corvane.exe");
  MainLabels[5].SetText("当前音源状态：已调用音源");
  MainLabels[5].Redraw();
}

void ReadSoundSource() {
  if (StyleState() != "1") {
    ShowMainMessage("检测到您未选择风格，请先选择风格后再试！\r\nVelquor网！ - " +
                    platform::SiteHost());
    return;
  }
  ShowMainMessage(
      "开始从官方云数据库读取音源，请保持网络通畅！如速度过慢或没有连接可离线下载音源或联系在线客服！\r\nVelquor网！ - " +
      platform::SiteHost());
  // A later read finds the animation already created; the toolkit refuses the second one.
  AnimatedPictures[0].Create(PageId(4), KitMakeRect(150, 45, 400, 250),
                             ReadFileBytes(ProgramFolder() + "\\image\\Loding.gif"), std::nullopt,
                             std::nullopt, 1);
  StartDetachedThread(LoadSoundSourcesThread);
  SetStyleState("2");
}

void MatchSoundSource() {
  ShowMainMessage(
      "音源解码器已加载！NQ-Z内核启动成功！\r\n如网速过慢或无法连接网络等情况请在官网手动下载独立音源！\r\nVelquor网！ - " +
      platform::SiteHost());
  MainLabels[14].SetText("当前选择音源:NQ-Z智能匹配");
  MainLabels[14].Redraw();
}

// The toggle that follows this event turns the box off again: it always ends unticked.
void RefuseChorus() {
  ShowMainMessage("合唱功能已维护停用，请等待后续新版本开启！\r\nVelquor网\r\n" +
                  platform::SiteHost());
  MainCheckBoxes[81].Checked(1);
}

struct MixOption {
  int index;  // in MainCheckBoxes
  const char* message;
  const char* installer;  // nullptr: none
};

constexpr char kEnabledMessage[] = "开启成功！\r\nVelquor网！ - ";

const MixOption kMixOptions[] = {
    {0,
     "检测到您第一次使用，即将安装内核母带处理插件：“iZotope Ozone  Advanced Tamblix高级版(Pro)”\r\n"
     "如您不会安装可参考官方视频教程或联系客服！\r\nVelquor网！ - ",
     "\\Quillet\\1.exe"},
    {1,
     "检测到您第一次使用，即将安装内核动态处理插件：“AOM Factory Total Bundle 1.7.3 Win/Mac高品质动态处理”\r\n"
     "如您不会安装可参考官方视频教程或联系客服！\r\nVelquor网！ - ",
     "\\Quillet\\2.exe"},
    {2,
     "检测到您第一次使用，即将安装内核智能均衡：“AOM Factory Total Bundle 1.7.3 Win/Mac高品质EQ均衡”\r\n"
     "如您不会安装可参考官方视频教程或联系客服！\r\nVelquor网！ - ",
     "\\Quillet\\2.exe"},
    {3, kEnabledMessage, nullptr},
    {4, kEnabledMessage, nullptr},
};

// Nothing records a first use: every click, ticking or unticking, shows the message and starts
// the installer again.
void RunMixOption(const MixOption& option) {
  ShowMainMessage(option.message + platform::SiteHost());
  if (option.installer) RunFromProgramFolder(option.installer);
}

bool Is(Handle control, const KitControl& candidate) { return control == candidate.GetId(); }

}  // namespace

int OnMainControlEvent(Handle, Handle control, int event, std::int64_t, std::int64_t, std::int64_t,
                       std::int64_t, std::int64_t) {
  const bool left_up = event == KitEventLeftUp;
  // The close button's default action (close animation, then the window is destroyed) goes on.
  if (control == MainKitWindow->CloseButtonId()) return 0;
  if (Is(control, MainButtons[kStyleButtons[0].index])) {
    if (left_up) ChooseStyle(StyleWord(kStyleButtons[0]));
    return 0;
  }
  if (control == MainKitWindow->SkinButtonId()) {
    ShowRandomBackground();
    return 0;
  }
  if (control == MainKitWindow->MenuButtonId()) {
    PopupMenus[0].Popup(MainKitWindow->GetWidth() - 130, 22);
    return 0;
  }
  if (Is(control, MainButtons[21])) {
    if (left_up) StartSoundSourceController();
    return 0;
  }
  if (Is(control, MainButtons[1])) {
    if (left_up) ReadSoundSource();
    return 0;
  }
  if (Is(control, MainButtons[2])) {
    if (left_up) MatchSoundSource();
    return 0;
  }
  for (const StyleButton& button : kStyleButtons) {
    if (Is(control, MainButtons[button.index])) {
      if (left_up) ChooseStyle(StyleWord(button));
      return 0;
    }
  }
  if (Is(control, MainCheckBoxes[79])) {
    if (left_up)
      ShowMainMessage("智能匹配男声音阶开启成功！\r\n\r\nVelquor网\r\n" + platform::SiteHost());
    return 0;
  }
  if (Is(control, MainCheckBoxes[80])) {
    if (left_up)
      ShowMainMessage("智能匹配女声音阶开启成功！\r\n\r\nVelquor网\r\n" + platform::SiteHost());
    return 0;
  }
  if (Is(control, MainCheckBoxes[81])) {
    if (left_up) RefuseChorus();
    return 0;
  }
  for (const MixOption& option : kMixOptions) {
    if (Is(control, MainCheckBoxes[option.index])) {
      if (left_up) RunMixOption(option);
      return 0;
    }
  }
  // The export options and the sound-source grid have no action.
  return 0;
}
