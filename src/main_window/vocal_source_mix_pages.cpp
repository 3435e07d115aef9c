// Pages 3 (dry vocal), 4 (sound source) and 5 (mixing options and the settings overview).
#include "core/program_objects.h"
#include "main_window/main_window.h"

namespace {

// A 90 by 30 text button in the same text style as the page-1 style buttons.
void CreateTextButton(int index, Handle page, int x, int y, const Text& caption) {
  MainButtons[index].Create(
      page, KitMakeRect(x, y, 90, 30), MakeWideText(caption),
      KitMakeTextStyle(std::nullopt, std::nullopt, std::nullopt, KitArgbFromRgb(0x000000, 254),
                       KitArgbFromRgb(0xFFFFFF, 254)));
}

// A MainLabels slot and the top-left corner of its label; BuildVocalSourceMixPages makes each one
// 250 by 24.
struct OverviewLabel {
  int index;
  int x, y;
  const char* caption;
};

// Left column top to bottom, then the right column.
const OverviewLabel kOverviewLabels[] = {
    {26, 105, 40, "当前选择风格：未选择"},       {7, 105, 80, "干声波形状态：未解析"},
    {8, 105, 120, "当前速度设定：手动录制调节"}, {27, 105, 160, "当前节拍设定：手动录制调节"},
    {25, 105, 200, "音源调用：未调用"},          {10, 375, 40, "当前音阶：默认音阶"},
    {11, 375, 80, "当前八度：默认八度"},         {12, 375, 120, "人声伴奏是否对齐：否"},
    {13, 375, 160, "当前选择风格：未选择"},      {14, 375, 200, "当前选择音源：未选择"},
};

// These go to MainCheckBoxes slots 0 to 4 in this order.
const char* const kMixOptions[] = {"母带处理", "动态压缩", "智能均衡", "匹对解析前奏",
                                   "匹对解析尾奏"};

}  // namespace

// Builds pages 3, 4 and 5 in one pass; page 3's buttons are step buttons 9 to 11.
void BuildVocalSourceMixPages() {
  const Handle vocal = PageId(3);
  // The three buttons start 180 pixels apart, so the 150-wide rectangles leave 30 between them.
  CreatePageImageButton(9, vocal, 90, 80, "\r\n干声导入", "\\image\\干声导入_正常.png",
                        "\\image\\干声导入_点燃.png");
  CreatePageImageButton(10, vocal, 270, 80, "\r\n干声录制", "\\image\\干声录制_正常.png",
                        "\\image\\干声录制_点燃.png");
  CreatePageImageButton(11, vocal, 450, 80, "\r\n干声声波解析", "\\image\\波形解析_正常.png",
                        "\\image\\波形解析_点燃.png");
  // Label 3 is the one SetVocalStatus rewrites after recording and analysis.
  CreateStatusLabel(3, vocal, KitMakeRect(190, 280, 310, 24),
                    "当前状态：未导入干声波形    解析状态：波形未解析");
  CreateStatusLabel(
      4, vocal, KitMakeRect(105, 20, 500, 20),
      "干声解析说明：您可以将已录制完毕的干声直接导入或者点击《干声录制》录制您的干声！");
  // The navigation bar and the page-3 buttons; the later pages bind their own.
  for (int index = 0; index <= 11; ++index) StepButtons[index].EventHandler(OnStepButtonEvent);

  const Handle source = PageId(4);
  CreateStatusLabel(5, source, KitMakeRect(105, 5, 500, 20), "当前音源状态：未读取");
  CreateTextButton(21, source, 150, 320, "音源控制器");
  CreateTextButton(1, source, 300, 320, "读取音源");
  CreateTextButton(2, source, 450, 320, "NQ-Z智能匹配");
  // Bound after the three buttons exist; all three go to OnMainControlEvent.
  for (int index : {1, 2, 21}) MainButtons[index].EventHandler(OnMainControlEvent);

  const Handle mix = PageId(5);
  // Labels 27 and 25 get new text later, from the first page-2 switch and from the sound-source
  // worker.
  for (const OverviewLabel& label : kOverviewLabels) {
    CreateStatusLabel(label.index, mix, KitMakeRect(label.x, label.y, 250, 24), label.caption);
  }
  // 100 pixels apart, so each box overlaps the next by 50.
  for (int i = 0; i < 5; ++i)
    CreateCheckBox(i, mix, KitMakeRect(115 + 100 * i, 260, 150, 30), kMixOptions[i]);
  // Handlers are bound in a second pass over the same five slots.
  for (int i = 0; i < 5; ++i) MainCheckBoxes[i].EventHandler(OnMainControlEvent);
}
