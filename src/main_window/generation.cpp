// The generation display: after a wait and a message the progress timer counts from the
// stored count to 100, one step a second, with a caption for each stage.
#include "core/program_objects.h"
#include "main_window/main_window.h"
#include "platform/site_address.h"
#include "platform/threads.h"

namespace {

struct Stage {
  const char* count;
  const char* text;
};

const Stage kStages[] = {
    {"3", "正在准备 MW318 - QT 智能编曲："},
    {"16", "开启高音质 当前进度："},
    {"19", "识别干声中 当前进度："},
    {"28", "纠正干声音色并匹配音源 当前进度："},
    {"36", "风格匹配音源 当前进度："},
    {"44", "音源解析中 当前进度："},
    {"50", "智能乐器匹配 当前进度："},
    {"68", "智能生成前奏 当前进度："},
    {"76", "智能生成尾奏 当前进度："},
    {"81", "编曲正在生成 当前进度："},
    {"86", "编曲智能采样混音"},
    {"90", "人声伴奏是否对齐：否 当前进度："},
    {"92", "完成最后的设置"},
};

constexpr char kCompleteCount[] = "100";

Text Count() { return ReadTextProperty(kGenerationCounter, Property::Caption); }

}  // namespace

Text GenericProgressCaption(const Text& count) {
  return "智能匹配中 MW318 - QT 当前进度：" + count + "%";
}

const char* GenerationStageText(const Text& count) {
  for (const Stage& stage : kStages) {
    if (count == stage.count) return stage.text;
  }
  return nullptr;
}

Text GenerationCaption(const Text& count) {
  if (const char* stage = GenerationStageText(count)) return stage + count + "%";
  return GenericProgressCaption(count);
}

void StartGenerationThread() {
  WaitMilliseconds(8000);
  ShowMainMessage(
      "配置成功，开始生成，中途可能会有杂音为正常现象，请勿进行任何操作以免影响编曲质量！\r\n\r\nVelquor网 - 助力音乐人！\r\n" +
      platform::SiteDomain());
  // One step on the UI thread, so no tick comes between the test and the start. A completed
  // count starts over, so every run counts 2 to 100 and stops there.
  platform::RunOnUi([] {
    if (Count() == kCompleteCount) WriteTextProperty(kGenerationCounter, Property::Caption, "1");
    WriteProperty(kProgressTimer, Property::Interval, 1000);
  });
}

void OnGenerationProgressTick() {
  WriteTextProperty(kGenerationCounter, Property::Caption, ToText(TextToNumber(Count()) + 1));
  const Text count = Count();
  KitProgressBar& bar = ProgressBars[1];
  bar.Position(static_cast<int>(TextToNumber(count)));
  bar.SetText(GenericProgressCaption(count));
  bar.UpdateOnWindow();
  // The bar repaints itself shortly, so the stage caption replaces the generic one unseen.
  if (const char* stage = GenerationStageText(count)) {
    bar.SetText(stage + count + "%");
    return;
  }
  if (count == kCompleteCount) {
    WriteProperty(kProgressTimer, Property::Interval, 0);
    bar.SetText("匹配成功");
    ShowMainMessage(
        "匹配成功，请从《导出作品》栏目内进行导出设置！\r\n\r\nVelquor网 - 助力音乐人！\r\n" +
        platform::SiteDomain());
  }
}
