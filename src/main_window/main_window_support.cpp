/*
 * Shared helpers for the main-window page builders. Every message box gets the same caption, and
 * pages come from the first page container. Pictures are read from the program folder and decoded.
 * New controls go into the shared control arrays by slot index, and the two tables tie style
 * buttons and product steps to those slots.
 */
#include "core/message_box.h"
#include "core/program_objects.h"
#include "main_window/main_window.h"

void ShowMainMessage(const Text& text) {
  // 0x40 is the information kind of box.
  ShowMessageBox(text, 0x40, Text("Velquor - 专业致力于音乐人发展！ "));
}

Handle PageId(int page) { return PageContainers[0].GetPage(page); }

KitImage ProgramImage(const Text& relative_path, int width, int height) {
  // ProgramFolder() and the path are joined as they stand, so each relative path has to start with
  // a backslash.
  return KitImageFromBytes(ReadFileBytes(ProgramFolder() + relative_path), width, height);
}

void CreateStatusLabel(int index, Handle page, const KitRect& rect, const Text& caption,
                       const KitTextStyle& style) {
  MainLabels[index].Create(page, rect, MakeWideText(caption), 1, style);
}

void CreateCheckBox(int index, Handle page, const KitRect& rect, const Text& caption) {
  MainCheckBoxes[index].Create(page, rect, MakeWideText(caption), KitMakeTextStyle(0x1220));
}

void CreatePageImageButton(int index, Handle page, int x, int y, const Text& caption,
                           const Text& normal_file, const Text& hover_file, int normal_size,
                           int hover_size) {
  // The pressed state shows the normal picture: one decoded copy serves both.
  const KitImage normal = ProgramImage(normal_file, normal_size, normal_size);
  // The rectangle is always 150 by 150, whatever sizes the pictures are decoded at.
  StepButtons[index].Create(page, KitMakeRect(x, y, 150, 150), normal,
                            ProgramImage(hover_file, hover_size, hover_size), normal,
                            MakeWideText(caption), std::nullopt, KitStateEffectFade, std::nullopt,
                            0x8050FF, 0x00FFFF);
}

// The first field is the MainButtons slot. Slots 1 and 2 are left out because page 4 puts its own
// text buttons there.
const StyleButton kStyleButtons[16] = {
    {0, "古风", nullptr},    {3, "流行", nullptr},    {4, "摇滚", nullptr},
    {5, "民谣", nullptr},    {6, "古典", nullptr},    {7, "民族", nullptr},
    {8, "流行说唱", "说唱"}, {9, "新世纪", nullptr},  {10, "Hip Hop", nullptr},
    {11, "戏曲", nullptr},   {12, "电子", nullptr},   {13, "爵士", nullptr},
    {14, "R&B", nullptr},    {15, "轻音乐", nullptr}, {16, "蓝调", nullptr},
    {17, "拉丁", nullptr},
};

// For example, 流行说唱 yields 说唱; an entry with a null word yields its caption.
Text StyleWord(const StyleButton& button) { return button.word ? button.word : button.caption; }

// The first field is the step-button slot whose release, through RunStepAction's default branch,
// opens this page under the site address.
const ProductLink kProductLinks[3] = {
    {17, 80, "声卡调试助手", "/col.jsp?id=419"},
    {18, 280, "人声修音精灵", "/col.jsp?id=428"},
    {19, 480, "节拍校准大师", "/col.jsp?id=426"},
};
