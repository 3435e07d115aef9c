// The worker that 读取音源 starts: after a wait it fills the sound-source grid with a fixed
// content. Nothing is read but the grid's icons.
#include <iterator>

#include "core/program_objects.h"
#include "main_window/main_window.h"
#include "platform/site_address.h"

namespace {

struct GridColumn {
  const char* header;
  const char* icon;
};

const GridColumn kGridColumns[] = {
    {"鼓类音源", "\\image\\00119[16x16x8BPP].png"},
    {"古风类音源", "\\image\\00677[16x16x8BPP].png"},
    {"流行类音源", "\\image\\00009[16x16x8BPP].png"},
    {"摇滚类音源", "\\image\\00010[16x16x8BPP].png"},
    {"民谣类音源", "\\image\\00010[16x16x8BPP].png"},
    {"古典类音源", "\\image\\00010[16x16x8BPP].png"},
    {"民族类音源", "\\image\\00010[16x16x8BPP].png"},
    {"说唱类音源", "\\image\\00010[16x16x8BPP].png"},
    {"新世纪类音源", "\\image\\00010[16x16x8BPP].png"},
    {"HIP HOP类音源", "\\image\\00010[16x16x8BPP].png"},
    {"戏曲类音源", "\\image\\00010[16x16x8BPP].png"},
    {"电子类音源", "\\image\\00010[16x16x8BPP].png"},
    {"爵士类音源", "\\image\\00010[16x16x8BPP].png"},
    {"R&B类音源", "\\image\\00010[16x16x8BPP].png"},
    {"轻音乐类音源", "\\image\\00010[16x16x8BPP].png"},
    {"蓝调类音源", "\\image\\00010[16x16x8BPP].png"},
    {"拉丁类音源", "\\image\\00010[16x16x8BPP].png"},
};

constexpr char kCellText[] = "已读取";
constexpr char kCellIcon[] = "\\image\\00005[16x16x8BPP].png";

}  // namespace

// A second run works on the grid of the first: the toolkit refuses the second Create, the
// columns and rows are appended again and the cell loop fills rows 0 to 24 up to column 17.
void LoadSoundSourcesThread() {
  WaitMilliseconds(8000);
  AnimatedPictures[0].Visible(false);
  ShowMainMessage("加载成功，请进入音源控制器内进行下一步！\r\nVelquor网！ - " +
                  platform::SiteHost());

  KitGridList& grid = SoundSourceGrid[0];
  // Disabled: shown, but it takes no mouse input, so it can be neither scrolled nor clicked.
  grid.Create(PageId(4), KitMakeRect(20, 30, 670, 290), KitMakeArgb(64, 255, 255, 255),
              std::nullopt, true);
  const KitTextStyle style = KitMakeTextStyle(0x1220);
  for (const GridColumn& column : kGridColumns) {
    grid.AddColumn(MakeWideText(column.header), style, 80, ProgramImage(column.icon));
  }
  const int columns = static_cast<int>(std::size(kGridColumns));
  for (int r = 1; r <= 25; ++r) {
    grid.AddRow(MakeWideText(kCellText), style, std::nullopt, std::nullopt, ProgramImage(kCellIcon),
                25, 25);
    for (int c = 1; c <= columns; ++c) {
      grid.SetCell(r - 1, c, MakeWideText(kCellText), style, ProgramImage(kCellIcon));
    }
  }
  grid.Transparency(0);
  grid.Repaint();
  grid.EventHandler(OnMainControlEvent);

  MainLabels[25].SetText("音源调用：已加载完毕");
  MainLabels[25].Redraw();
}
