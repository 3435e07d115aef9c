#pragma once
// Values, codes and callback types of the skinned toolkit.
#include <cstdint>
#include <memory>
#include <optional>

#include "text/wide_text.h"
#include "platform/basic_types.h"

struct KitRect {
  int x = 0, y = 0, width = 0, height = 0;
};
KitRect KitMakeRect(int x, int y, int width, int height);

// 0xAARRGGBB.
using KitArgb = std::uint32_t;
// From a Windows RGB value 0x00BBGGRR and an alpha.
KitArgb KitArgbFromRgb(std::uint32_t rgb, int alpha = 255);
KitArgb KitMakeArgb(int alpha, int red, int green, int blue);

// Format flags of a text style.
namespace KitTextFormat {
constexpr std::uint32_t Bold = 0x1, Italic = 0x2, Underline = 0x4, Strikeout = 0x8;
constexpr std::uint32_t Left = 0x20, HCenter = 0x40, Right = 0x80;
constexpr std::uint32_t Top = 0x100, VCenter = 0x200, Bottom = 0x400;
constexpr std::uint32_t SecondBrush = 0x1000;  // second colour drawn as a soft halo behind the text
}  // namespace KitTextFormat

// A field not given takes the toolkit default (format 0x1250, the default font, size 12,
// colours 0xFE000000 / 0xFEFFFFFF). A style passed as std::nullopt is the whole default.
struct KitTextStyle {
  std::optional<std::uint32_t> format;
  std::optional<WideText> family;
  std::optional<int> size;
  std::optional<KitArgb> color;
  std::optional<KitArgb> color2;
};
KitTextStyle KitMakeTextStyle(std::optional<std::uint32_t> format = std::nullopt,
                              std::optional<WideText> family = std::nullopt,
                              std::optional<int> size = std::nullopt,
                              std::optional<KitArgb> color = std::nullopt,
                              std::optional<KitArgb> color2 = std::nullopt);
using KitOptionalStyle = std::optional<KitTextStyle>;

// A picture; null when the bytes do not decode. Cheap to copy.
class KitImage {
 public:
  KitImage() = default;
  bool IsNull() const;
  int Width() const;
  int Height() const;
  struct Data;
  explicit KitImage(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
  const std::shared_ptr<const Data>& data() const { return data_; }

 private:
  std::shared_ptr<const Data> data_;
};
// PNG, JPG, GIF (first frame), BMP; at its own size, or scaled to width x height when both are
// given (> 0). A null image when the bytes do not decode. The pixels are decoded when first
// used; the same small picture made again from the same bytes shares one decoded copy.
KitImage KitImageFromBytes(const Bytes& bytes, int width = 0, int height = 0);

enum KitEvent : int {
  KitEventClick = 1,
  KitEventLeftDown = 2,
  KitEventLeftUp = 3,
  KitEventDoubleClick = 4,
  KitEventRightClick = 5,
  KitEventRightDown = 6,
  KitEventRightUp = 7,
  KitEventRightDoubleClick = 8,
  KitEventKeyDown = 9,
  KitEventKeyUp = 10,
  KitEventChar = 11,
  KitEventMouseMove = 12,
  KitEventMouseEnter = 13,
  KitEventMouseLeave = 14,
  KitEventWheel = 15,
  KitEventScroll = 16,
  KitEventEditChanged = 17,
};

enum KitTitleButton : int {
  KitTitleClose = 1,
  KitTitleMaximize = 2,
  KitTitleRestore = 3,
  KitTitleMinimize = 4,
  KitTitleMenu = 5,
  KitTitleHelp = 6,
  KitTitleSkin = 7,
};

constexpr int KitStateEffectFade = 6;  // image buttons fade between their state images

enum KitWindowAnimation : int { KitAnimationNone = 0, KitAnimationFade = 1, KitAnimationZoom = 6, KitAnimationRoll = 7 };

namespace KitWindowFlags {
constexpr std::uint32_t Bind = 0x1;        // adopt the given window (and its rectangle when none is given)
constexpr std::uint32_t Close = 0x2;
constexpr std::uint32_t Maximize = 0x4;
constexpr std::uint32_t Minimize = 0x8;
constexpr std::uint32_t ToolWindow = 0x10;
constexpr std::uint32_t Behaviour20 = 0x20;
constexpr std::uint32_t Menu = 0x40;
constexpr std::uint32_t Help = 0x80;
constexpr std::uint32_t Skin = 0x100;
}  // namespace KitWindowFlags

// A control's handler: parent window handle, control id, event code, event value, four zeros.
using KitEventHandler = int (*)(Handle window, Handle control, int event, std::int64_t value,
                                std::int64_t, std::int64_t, std::int64_t, std::int64_t);
// A window's pre/post message hook: window, message, wParam, lParam, result address.
// 1 = consumed. Message 2 is the window's destruction.
using KitMessageHook = int (*)(Handle window, std::uint32_t message, std::int64_t wparam,
                               std::int64_t lparam, std::int64_t* result);
constexpr std::uint32_t KitMessageDestroy = 2;
