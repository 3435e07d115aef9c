// The title-bar buttons of the window's flag bits: their layout, pictures and clicks.
#include <string>

#include "kit/internal/window_impl.h"

namespace kit {
namespace {

// Title-bar buttons from right to left: the flag bit, the code it reports, its pictures.
struct TitleButtonKind {
  std::uint32_t flag;
  int code;
  const char* picture;
};
constexpr TitleButtonKind kTitleButtonKinds[] = {
    {KitWindowFlags::Close, KitTitleClose, "关闭"},
    {KitWindowFlags::Maximize, KitTitleMaximize, "最大化"},
    {KitWindowFlags::Minimize, KitTitleMinimize, "最小化"},
    {KitWindowFlags::Menu, KitTitleMenu, "菜单"},
    {KitWindowFlags::Help, KitTitleHelp, "帮助"},
    {KitWindowFlags::Skin, KitTitleSkin, "皮肤"},
};

const char* TitlePictureBase(int code) {
  if (code == KitTitleRestore) return "还原";
  for (const auto& kind : kTitleButtonKinds) {
    if (kind.code == code) return kind.picture;
  }
  return "";
}

QImage TitlePicture(int code, const char* state) {
  return SkinImage((std::string(TitlePictureBase(code)) + "_" + state).c_str());
}
}  // namespace

void Window::LayOutTitleButtons() {
  if (!alive) return;
  InvalidateAll();
  title_bar.buttons.clear();
  int right = Width();
  for (const auto& kind : kTitleButtonKinds) {
    if (!(flags & kind.flag)) continue;
    int code = kind.code;
    if (code == KitTitleMaximize && form && form->isMaximized()) code = KitTitleRestore;
    const QImage picture = TitlePicture(code, "正常");
    if (picture.isNull()) continue;  // the skin has no picture for it: no button
    right -= picture.width();
    title_bar.buttons.push_back(
        TitleBar::Button{code, QRect(right, 0, picture.width(), picture.height())});
  }
}

int TitleBar::ButtonAt(QPointF point) const {
  for (const Button& button : buttons) {
    if (button.rect.contains(point.toPoint())) return button.code;
  }
  return 0;
}

const TitleBar::Button* TitleBar::Find(int code) const {
  for (const Button& button : buttons) {
    if (button.code == code) return &button;
  }
  return nullptr;
}

QImage TitleBar::PictureOf(const Button& button) const {
  const bool over = hover == button.code;
  const char* state = over && pressed == button.code ? "按下" : over ? "点燃" : "正常";
  QImage picture = TitlePicture(button.code, state);
  if (picture.isNull()) picture = TitlePicture(button.code, "正常");
  return picture;
}

void Window::ClickTitleButton(int code) {
  auto self = shared_from_this();
  int result = 0;
  if (callbacks.handler) result = callbacks.handler(handle, code, KitEventClick, 0, 0, 0, 0, 0);
  if (result != 0 || !alive || !form) return;
  switch (code) {
    case KitTitleClose:
      StartClose();
      break;
    case KitTitleMaximize:
      form->showMaximized();
      break;
    case KitTitleRestore:
      form->showNormal();
      break;
    case KitTitleMinimize:
      form->showMinimized();
      break;
    default:
      break;  // menu, help and skin have no default action
  }
  if (alive) {
    LayOutTitleButtons();
  }
}

}  // namespace kit
