#pragma once
// Internal pieces shared by the toolkit's sources: decoded images, resolved text styles,
// conversions and the small clock-driven timer every animation uses. Not for other layers.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "kit/internal/inside.h"
#include "kit/kit_values.h"
#include "platform/clock.h"

class QWidget;

// A picture's file bytes and the size it is to be decoded at (0 x 0: its own).
struct EncodedPicture {
  QByteArray bytes;
  int width = 0, height = 0;
  QImage Decode() const;  // ARGB32 premultiplied; null when the bytes do not decode
};

// A picture's pixels. Made from a file's bytes, it is decoded when first asked for, on whichever
// thread asks: a picture never drawn (a hover state never reached) holds its file's bytes only.
struct KitImage::Data {
  explicit Data(QImage decoded) : image_(std::move(decoded)) {}
  Data(QByteArray encoded, int width, int height) : encoded_{std::move(encoded), width, height} {}
  const QImage& Image() const;  // ARGB32 premultiplied; null when the bytes do not decode
  // The file's bytes while the picture is not decoded yet; empty bytes once it is.
  EncodedPicture Encoded() const;

 private:
  mutable std::once_flag decoded_;
  mutable std::mutex encoded_mutex_;  // guards dropping the bytes against Encoded()
  mutable EncodedPicture encoded_;    // bytes dropped once decoded
  mutable QImage image_;
};

namespace kit {

// ---- conversions ----
QString ToQString(const WideText& text);  // stops at the first NUL character
QString ToQString(const Text& text);      // ANSI (UTF-8) through the code page conversion
Text FromQString(const QString& text);
QColor ToQColor(KitArgb argb);
const QImage& ImageOf(const KitImage& image);  // a null QImage for a null KitImage
KitImage MakeImage(QImage image);

// ---- text styles ----
struct Style {
  std::uint32_t format = 0x1250;
  QFont font;
  QColor color;
  QColor color2;
};
// Fills every field not given with the toolkit default.
Style ResolveStyle(const KitOptionalStyle& style);
// The installed face a style family name stands for (微软雅黑 and 宋体 are mapped).
QString FaceForFamily(const QString& family);
// Which default family the toolkit picks from the installed faces, and the face it maps to.
struct DefaultFont {
  Text family;   // "微软雅黑" or "宋体"
  QString face;  // installed face used for drawing
};
DefaultFont ChooseDefaultFont(const QStringList& installed_families);
bool StateAnimationsOn();
// Takes the theme colour from a picture (a darkened average).
void SetThemeFromImage(const QImage& image);

// Draws text in a rectangle by the style's format flags. Lines break at "\r\n", and a line
// wider than the rectangle breaks at a character; lines that do not fit its height are left out
// whole, so no glyph is ever cut. With the second-brush flag the second colour is drawn as a
// soft halo behind the glyphs.
void DrawText(class QPainter& painter, const QRectF& rect, const QString& text, const Style& style,
              qreal opacity = 1.0);
// QFont::key() of `font`, kept for the few fonts captions use (QFont spells the key out anew
// at every call). UI thread only.
QString FontKey(const QFont& font);
// Alignment of the format flags as Qt flags.
int AlignmentOf(std::uint32_t format);

// ---- clock-driven timer ----
// A one-shot timer on the program clock (UI thread only). Restarting cancels the pending shot.
class ClockTimer {
 public:
  ClockTimer() = default;
  ~ClockTimer() { Stop(); }
  ClockTimer(const ClockTimer&) = delete;
  ClockTimer& operator=(const ClockTimer&) = delete;
  void Start(std::int64_t delay_us, std::function<void()> callback);
  void Stop();
  bool Active() const { return id_ != 0; }
  static int ActiveCount();  // timers of the toolkit waiting to fire

 private:
  platform::TimerId id_ = 0;
  std::uint64_t generation_ = 0;
};
std::int64_t NowUs();

class Surface;
// While one lives (UI thread), the repaints windows ask for are gathered, then painted and
// sent to the screen when the outermost one ends, instead of being posted as updates. A clock
// timer's callback, an animation's frame, is so drawn in the wake-up that ran it rather than in
// a second one for the posted update.
class RepaintAtOnce {
 public:
  RepaintAtOnce();
  ~RepaintAtOnce();
  RepaintAtOnce(const RepaintAtOnce&) = delete;
  RepaintAtOnce& operator=(const RepaintAtOnce&) = delete;
  // Takes `rect` of `surface` while one lives; false when none does.
  static bool Gather(Surface* surface, const QRect& rect);
};

// ---- window opacity ----
// Sets a top-level window's opacity. Qt's offscreen platform cannot show it and complains on
// every call, so there the value is only kept; WindowOpacity reads it back either way.
void SetWindowOpacity(QWidget* window, qreal opacity);
qreal WindowOpacity(const QWidget* window);

// ---- skin pictures ----
QImage SkinImage(const char* name);  // null when the loaded skin lacks it

}  // namespace kit
