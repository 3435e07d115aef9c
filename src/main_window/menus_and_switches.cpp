// The title-bar menu, the song-list menu (built, never shown) and the option switches of page 2.
#include "core/program_objects.h"
#include "main_window/main_window.h"
#include "platform/site_address.h"

namespace {

// One popup-menu entry; a separator has empty text and is added without an event handler.
struct MenuItem {
  const char* text;
  const char* icon;  // under the program folder; nullptr: none
  bool separator;
};

// BuildMainMenu numbers these 1 to 8 in this order, and RunMenuAction switches on that number, so
// inserting an entry shifts every action after it; 7 is the separator.
const MenuItem kMainMenuItems[] = {
    {"进入官网", "\\image\\00005[16x16x8BPP].png", false},
    {"检查更新", "\\image\\00007[16x16x8BPP].png", false},
    {"分享赢软件免费使用", "\\image\\00011[16x16x8BPP].png", false},
    {"帮助中心", "\\image\\00008[16x16x8BPP].png", false},
    {"意见反馈", "\\image\\00009[16x16x8BPP].png", false},
    {"关于界面...", nullptr, false},
    {"", nullptr, true},
    {"退出", nullptr, false},
};

// Added without numbers, and its handler ignores every event.
const MenuItem kSongListMenuItems[] = {
    {"播放", nullptr, false},
    {"", nullptr, true},
    {"添加本地歌曲...", "\\Imgs\\00248[23x23x8BPP].png", false},
    {"添加本地歌曲文件夹...", nullptr, false},
    {"", nullptr, true},
    {"打开文件所在目录...", nullptr, false},
    {"歌曲信息...", nullptr, false},
    {"", nullptr, true},
    {"删除", "\\Imgs\\00213[23x23x8BPP].png", false},
    {"删除(包括文件)", nullptr, false},
    {"清空列表", nullptr, false},
};

// The icon bytes are handed over as read; a missing file gives none.
void AddMenuItem(KitPopupMenu& menu, std::optional<int> number, const MenuItem& item,
                 KitEventHandler handler) {
  // The file is read again on every call; an entry without an icon passes empty bytes.
  const Bytes icon = item.icon ? ReadFileBytes(ProgramFolder() + item.icon) : Bytes{};
  // Separators get option 1 in this slot and a null handler.
  menu.AddItem(number, MakeWideText(item.text), std::nullopt, icon,
               item.separator ? std::optional<int>(1) : std::nullopt, std::nullopt, std::nullopt,
               item.separator ? nullptr : handler);
}

// Both boxes are fixed text with a one-second wait between them; nothing is fetched.
void CheckForUpdates() {
  ShowMainMessage("\r\n\r\n                正在检查更新");
  WaitMilliseconds(1000);
  ShowMainMessage(
      "                已是最新版本\r\n\r\n                Velquor网 - 助力音乐人！\r\n       " +
      platform::SiteHost());
}

// position is the 1-based item number: 1, 3, 4 and 5 open the site, 2 and 6 show boxes, 8 ends the
// process, and 7 falls to default.
void RunMenuAction(int position) {
  switch (position) {
    case 1:
    case 3:
    case 4:
    case 5:
      OpenWebAddress(platform::SiteAddress());
      break;
    case 2:
      CheckForUpdates();
      break;
    case 6:
      ShowMainMessage(
          "Tamblix高音质智能编曲客户端V5.1\r\n版权所有 © 2026 Velquor音乐科技有限公司\r\nVelquor网！ - " +
          platform::SiteHost());
      break;
    // TerminateSelf ends the process at once, so nothing after it runs.
    case 8:
      TerminateSelf();
    default:
      break;
  }
}

// index is the OptionSwitches slot; 5, 6 and 7 are the ones BuildSettingsPage creates, each with a
// fixed message.
void RunSwitchAction(int index) {
  switch (index) {
    case 5:
      ShowMainMessage(
          "智能对拍开启成功，开启此功能后将会损坏干声。如有需要请备份您的干声！\r\nVelquor网！ - " +
          platform::SiteHost());
      // Page 5 is not shown while the switch is, so no redraw is asked for.
      MainLabels[27].SetText("当前节拍设定：智能对拍");
      break;
    case 6:
      ShowMainMessage(
          "最佳速度开启成功，开启此功能后您录制干声时设置的速度将无效，内核自动校准最佳速度!\r\nVelquor网！ - " +
          platform::SiteHost());
      break;
    case 7:
      ShowMainMessage(
          "智能人声伴奏对齐开启成功，开启此功能后编曲的质量会大幅度降低和您的人声强制对齐，如无特殊情况请勿开启此功能!"
          "\r\nVelquor网！ - " +
          platform::SiteHost());
      break;
    default:
      break;
  }
}

}  // namespace

// The menu is created on the main window before items are added; the numbers given here are the
// positions OnMenuOrSwitchEvent looks up with GetItemId.
void BuildMainMenu() {
  KitPopupMenu& menu = PopupMenus[0];
  menu.Create(MainKitWindow->GetId());
  int number = 1;
  for (const MenuItem& item : kMainMenuItems)
    AddMenuItem(menu, number++, item, OnMenuOrSwitchEvent);
}

void BuildSongListMenu() {
  KitPopupMenu& menu = PopupMenus[1];
  menu.Create(MainKitWindow->GetId());
  for (const MenuItem& item : kSongListMenuItems)
    AddMenuItem(menu, std::nullopt, item, OnSongListMenuEvent);
}

// Serves both the main menu and the three page-2 switches. The control is matched against the menu
// items first, then the switches, and only a left-button release acts. Anything unmatched is
// ignored, and the result is always 0.
int OnMenuOrSwitchEvent(Handle, Handle control, int event, std::int64_t, std::int64_t, std::int64_t,
                        std::int64_t, std::int64_t) {
  for (int position = 1; position <= 8; ++position) {
    if (control == PopupMenus[0].GetItemId(position)) {
      if (event == KitEventLeftUp) RunMenuAction(position);
      return 0;
    }
  }
  for (int index : {5, 6, 7}) {
    if (control == OptionSwitches[index].GetId()) {
      if (event == KitEventLeftUp) RunSwitchAction(index);
      return 0;
    }
  }
  return 0;
}

int OnSongListMenuEvent(Handle, Handle, int, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                        std::int64_t) {
  return 0;
}
