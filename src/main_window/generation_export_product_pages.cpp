// Pages 6 (generation), 7 (export) and 8 (the maker's other products).
#include "core/program_objects.h"
#include "main_window/main_window.h"

void BuildGenerationExportProductPages() {
  const Handle generation = PageId(6);
  CreatePageImageButton(12, generation, 150, 80, "\r\n开始生成", "\\image\\开始生成_正常.png",
                        "\\image\\开始生成_点燃.png", 110, 110);
  CreatePageImageButton(13, generation, 400, 80, "\r\n重新设定", "\\image\\重新设定_正常.png",
                        "\\image\\重新设定_点燃.png");

  const Handle output = PageId(7);
  CreateStatusLabel(6, output, KitMakeRect(105, 20, 500, 20), "伴奏未匹配，请设置后开始生成！");
  CreatePageImageButton(14, output, 100, 80, "\r\n播放", "\\image\\播放_正常.png",
                        "\\image\\播放_点燃.png");
  CreatePageImageButton(15, output, 300, 80, "\r\n暂停", "\\image\\暂停_正常.png",
                        "\\image\\暂停_点燃.png");
  CreatePageImageButton(16, output, 500, 80, "\r\n导出", "\\image\\导出_正常.png",
                        "\\image\\导出_点燃.png");
  CreateCheckBox(5, output, KitMakeRect(115, 260, 150, 30), "只导出编曲");
  CreateCheckBox(6, output, KitMakeRect(315, 260, 150, 30),
                 "混缩后导出（未调用人声伴奏对齐务选！）");
  CreateCheckBox(7, output, KitMakeRect(515, 260, 150, 30), "全部导出");
  for (int index : {5, 6, 7}) MainCheckBoxes[index].EventHandler(OnMainControlEvent);

  const Handle products = PageId(8);
  for (const ProductLink& product : kProductLinks) {
    const Text picture = "\\image\\" + Text(product.name) + ".png";
    CreatePageImageButton(product.index, products, product.x, 80, "\r\n" + Text(product.name),
                          picture, picture);
  }

  for (int index = 12; index <= 19; ++index) StepButtons[index].EventHandler(OnStepButtonEvent);
}
