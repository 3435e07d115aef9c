// Pages 1 (styles) and 2 (arrangement settings).
#include "core/program_objects.h"
#include "main_window/main_window.h"

// Page 1 gets a heading label, sixteen style buttons and a hint label; handlers are bound only
// after every button exists.
void BuildStylePage() {
  const Handle page = PageId(1);
  CreateStatusLabel(0, page, KitMakeRect(105, 20, 500, 20), "当前选择风格：未选择");

  const KitTextStyle button_style =
      KitMakeTextStyle(std::nullopt, std::nullopt, std::nullopt, KitArgbFromRgb(0x000000, 254),
                       KitArgbFromRgb(0xFFFFFF, 254));
  // A 4 x 4 grid, row by row.
  for (int i = 0; i < 16; ++i) {
    const StyleButton& button = kStyleButtons[i];
    // The slot comes from the table and the rectangle from i. For example, i = 6 gives column 2,
    // row 1, so x = 50 + 320 = 370 and y = 70 + 50 = 120.
    MainButtons[button.index].Create(page,
                                     KitMakeRect(50 + 160 * (i % 4), 70 + 50 * (i / 4), 100, 30),
                                     MakeWideText(button.caption), button_style);
  }

  CreateStatusLabel(1, page, KitMakeRect(10, 270, 670, 40),
                    "温馨提示：风格的选择决定最终作品的类型！",
                    KitMakeTextStyle(std::nullopt, std::nullopt, 20, KitArgbFromRgb(0x0000FF, 254),
                                     KitArgbFromRgb(0xFFFFFF, 254)));

  for (const StyleButton& button : kStyleButtons)
    MainButtons[button.index].EventHandler(OnMainControlEvent);
}

// Page 2 gets three captioned switches in a row at y 250, a speed edit box, check boxes 79 to 81
// and the heading.
void BuildSettingsPage() {
  const Handle page = PageId(2);
  CreateStatusLabel(18, page, KitMakeRect(60, 250, 120, 24), "NQ-Z智能最佳对拍");
  CreateStatusLabel(19, page, KitMakeRect(260, 250, 120, 24), "NQ-Z智能最佳速度");
  CreateStatusLabel(20, page, KitMakeRect(455, 250, 135, 24), "NQ-Z智能伴奏人声对齐");
  // Each switch starts where its label ends: 60 + 120 = 180, 260 + 120 = 380, 455 + 135 = 590.
  OptionSwitches[5].Create(page, KitMakeRect(180, 250, 70, 24), std::nullopt, std::nullopt, 0, 1);
  OptionSwitches[6].Create(page, KitMakeRect(380, 250, 70, 24), std::nullopt, std::nullopt, 0, 1);
  OptionSwitches[7].Create(page, KitMakeRect(590, 250, 70, 24), std::nullopt, std::nullopt, 0, 1);
  CreateStatusLabel(2, page, KitMakeRect(230, 140, 100, 24), "速度设置：");
  MainEditBoxes[2].Create(page, KitMakeRect(330, 140, 80, 24), MakeWideText(""), KitMakeTextStyle(),
                          std::nullopt, std::nullopt, std::nullopt,
                          KitMakeArgb(0x80, 0xFF, 0xFF, 0xFF));
  CreateCheckBox(79, page, KitMakeRect(115, 210, 150, 24), "智能匹配男声音阶");
  CreateCheckBox(80, page, KitMakeRect(315, 210, 150, 24), "智能匹配女声音阶");
  CreateCheckBox(81, page, KitMakeRect(515, 210, 150, 24), "合唱设置");
  CreateStatusLabel(9, page, KitMakeRect(105, 20, 500, 20),
                    "设置说明：1.请您根据您的实际情况来调整设置，强烈建议调用NQ-Z智能内核！");

  // These three go to OnMenuOrSwitchEvent, which finds them by the same slots 5 to 7.
  for (int index : {5, 6, 7}) OptionSwitches[index].EventHandler(OnMenuOrSwitchEvent);
}
