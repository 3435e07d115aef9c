// What the progress bar reads after each tick of the generation display.
#include <gtest/gtest.h>

#include "main_window/main_window.h"

namespace {

TEST(GenerationCaption, StageCountsShowTheirStageTextAndOthersTheGenericCaption) {
  const struct {
    const char* count;
    const char* caption;
  } rows[] = {
      {"2", "智能匹配中 MW318 - QT 当前进度：2%"},
      {"3", "正在准备 MW318 - QT 智能编曲：3%"},
      {"4", "智能匹配中 MW318 - QT 当前进度：4%"},
      {"16", "开启高音质 当前进度：16%"},
      {"19", "识别干声中 当前进度：19%"},
      {"28", "纠正干声音色并匹配音源 当前进度：28%"},
      {"36", "风格匹配音源 当前进度：36%"},
      {"44", "音源解析中 当前进度：44%"},
      {"50", "智能乐器匹配 当前进度：50%"},
      {"68", "智能生成前奏 当前进度：68%"},
      {"76", "智能生成尾奏 当前进度：76%"},
      {"81", "编曲正在生成 当前进度：81%"},
      {"86", "编曲智能采样混音86%"},
      {"87", "智能匹配中 MW318 - QT 当前进度：87%"},
      {"90", "人声伴奏是否对齐：否 当前进度：90%"},
      {"92", "完成最后的设置92%"},
      {"99", "智能匹配中 MW318 - QT 当前进度：99%"},
      {"100", "智能匹配中 MW318 - QT 当前进度：100%"},
      // The count is compared as text: a stage count written otherwise is no stage.
      {"03", "智能匹配中 MW318 - QT 当前进度：03%"},
      {"3.0", "智能匹配中 MW318 - QT 当前进度：3.0%"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(GenerationCaption(row.count), row.caption) << "count " << row.count;
  }
}

}  // namespace
