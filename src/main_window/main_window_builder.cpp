#include <optional>

#include "core/program_objects.h"
#include "main_window/main_window.h"
#include "main_window/main_window_routines.h"
#include "resources/embedded_files.h"

namespace {

// The main window's own handle, as bound; the toolkit no longer reports it while the window is
// being destroyed.
Handle main_window_handle = 0;

struct NavigationButton {
  int index;  // in StepButtons
  const char* caption;
  int x;
  const char* normal;
  const char* hover;
  const char* pressed;
  std::optional<std::uint32_t> frame;        // Windows RGB; not given: the toolkit's black
  std::optional<std::uint32_t> inner_frame;  // not given: the toolkit's white
};

// In creation order; from left to right the bar reads by x.
const NavigationButton kNavigationButtons[] = {
    {0, "风格设定", 84, "\\image\\风格设定_正常.png", "\\image\\风格设定_点燃.png",
     "\\image\\风格设定_正常.png", std::nullopt, std::nullopt},
    {1, "编曲设定", 232, "\\image\\速度设定_正常.png", "\\image\\速度设定_点燃.png",
     "\\image\\速度设定_正常.png", 0xFF0000, 0x0000FF},
    {2, "干声录入", 10, "\\image\\干声录入_正常.png", "\\image\\干声录入_点燃.png",
     "\\image\\干声录入_正常.png", 0x0000FF, 0x00FF00},
    {3, "音源调用", 158, "\\image\\音源设定_正常.png", "\\image\\音源设定_点燃.png",
     "\\image\\音源设定_正常.png", 0x00FF00, 0x00FFFF},
    {4, "最后设定", 306, "\\image\\最后设定_正常.png", "\\image\\最后设定_点燃.png",
     "\\image\\最后设定_正常.png", 0xFFFFFF, 0x00FFFF},
    {5, "编曲生成", 380, "\\image\\编曲混音_正常.png", "\\image\\编曲混音_点燃.png",
     "\\image\\编曲生成_正常.png", 0xFF8080, 0x00FFFF},
    {6, "导出作品", 454, "\\image\\导出作品_正常.png", "\\image\\导出作品_点燃.png",
     "\\image\\导出作品_正常.png", 0xFFFF00, 0x00FFFF},
    {8, "其他产品", 602, "\\image\\节拍校准_正常.png", "\\image\\节拍校准_点燃.png",
     "\\image\\节拍校准_正常.png", 0xFF0090, 0x808080},
};

struct Page {
  const char* title;
  const char* icon;
};

const Page kPages[] = {
    {"风格设定", "\\image\\00005[16x16x8BPP].png"}, {"编曲设定", "\\image\\00006[16x16x8BPP].png"},
    {"干声录入", "\\image\\00008[16x16x8BPP].png"}, {"音源调用", "\\image\\00011[16x16x8BPP].png"},
    {"编曲混音", "\\image\\00011[16x16x8BPP].png"}, {"最后设定", "\\image\\00011[16x16x8BPP].png"},
    {"导出作品", "\\image\\00011[16x16x8BPP].png"}, {"其他产品", "\\image\\00011[16x16x8BPP].png"},
};

void BuildNavigationBar(Handle window_id) {
  for (const NavigationButton& button : kNavigationButtons) {
    StepButtons[button.index].Create(
        window_id, KitMakeRect(button.x, 30, 70, 70), ProgramImage(button.normal, 40, 40),
        ProgramImage(button.hover, 40, 40), ProgramImage(button.pressed, 40, 40),
        MakeWideText(button.caption), std::nullopt, KitStateEffectFade, std::nullopt, button.frame,
        button.inner_frame);
  }
}

// Tab width 0: no tab header; pages change only by Select.
void BuildPageStack(Handle window_id) {
  KitTabControl& stack = PageContainers[0];
  stack.Create(window_id, KitMakeRect(10, 90, 700, 380), 0, KitMakeArgb(0xFF, 0, 0, 0),
               KitMakeArgb(0x48, 0xFF, 0xFF, 0xFF), 5, 0);
  for (const Page& page : kPages) stack.AddTab(MakeWideText(page.title), ProgramImage(page.icon));
}

}  // namespace

void BuildMainWindow() {
  KitLoadSkin(EmbeddedToBytes(TAMBLIX_EMBEDDED_BYTES(embedded_skin_db)));
  SeedRandom();
  const Handle form = DesignerWindowHandle(FormId::MainForm);
  main_window_handle = form;

  KitWindow& window = *MainKitWindow;
  window.Create(form, KitMakeTextStyle(0x1020),
                MakeWideText("Tamblix高音质智能编曲客户端V5.1（Halvenor尊享版）"), std::nullopt,
                0x16F, true, ProgramImage("\\image\\bkg1.jpg"), 1);
  const Handle window_id = window.GetId();
  BuildNavigationBar(window_id);
  BuildPageStack(window_id);

  BuildStylePage();
  PageContainers[0].Select(3);  // the window opens on the dry-vocal page
  BuildSettingsPage();
  for (std::size_t i = 0; i < kMainCheckBoxCount; ++i)
    MainCheckBoxes[i].EventHandler(OnMainControlEvent);
  BuildVocalSourceMixPages();
  BuildGenerationExportProductPages();

  BuildKeyOctaveSelectors();
  BuildMainMenu();
  BuildSongListMenu();
  EmptyBuildStep();

  window.DragToMove(true);
  window.Resizable(true);
  window.ShowAnimation(KitAnimationRoll, 10);
  window.CloseAnimation(KitAnimationFade, 10);
  window.Relayout();
  window.Layered(true);
  window.SetCallbacks(OnMainControlEvent, OnMainWindowMessage, nullptr);
  window.Visible(true);

  CheckDecoderFile();
}

void EmptyBuildStep() {}

// Whatever destroys the main window ends the process, without the clean-up.
int OnMainWindowMessage(Handle window, std::uint32_t message, std::int64_t, std::int64_t,
                        std::int64_t*) {
  if (window == main_window_handle && message == KitMessageDestroy) {
    TerminateSelf();
  }
  return 0;
}

void RegisterMainWindowRoutines() {
  RegisterRoutine("BuildMainWindow", BuildMainWindow);
  RegisterRoutine("OnGenerationProgressTick", OnGenerationProgressTick);
}
