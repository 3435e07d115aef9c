/*
 * Keeps the toolkit's process-wide defaults and the loaded skin, and gives controls the services
 * they share: style resolution, the theme colour, window opacity and a clock timer. KitInitialize
 * resets the defaults on the UI thread, and ResolveStyle merges a caller's optional style with
 * them. KitLoadSkin reads a database and keeps its decodable named pictures, which SkinImage and
 * KitSkinPicture look up. SetThemeFromImage writes the colour that KitThemeColor reads. ClockTimer
 * counts its pending schedules and uses a generation number, so the callback of a stopped or
 * replaced schedule does nothing.
 */
#include "kit/toolkit.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <map>

#include "kit/internal/kit_internal.h"
#include "platform/threads.h"
#include "platform/window_system.h"
#include "platform/windows_faces.h"

namespace {

// The toolkit's own defaults. Written on the UI thread; the colours are read from any thread.
struct Defaults {
  bool initialized = false;
  kit::DefaultFont font;
  // Atomic because the colour getters read them without going to the UI thread.
  std::atomic<KitArgb> color{0xFE000000};
  std::atomic<KitArgb> color2{0xFEFFFFFF};
  std::uint32_t format = 0x1250;
  std::uint32_t window_flags = 0x2b;
  bool state_animations = true;
  // A deep navy that matches the skin until a window takes its colour from a picture.
  std::atomic<std::uint32_t> theme_rgb{0x5C2C1C};
};

Defaults& TheDefaults() {
  static Defaults* const defaults = new Defaults();  // lives to the end of the process
  return *defaults;
}

// The font is chosen at first need from the installed families, and an empty face means none has
// been chosen yet. Once chosen, it is kept for the life of the process.
void EnsureFont() {
  Defaults& d = TheDefaults();
  if (!d.font.face.isEmpty()) return;
  d.font = kit::ChooseDefaultFont(QFontDatabase::families());
}

struct Skin {
  KitSkinStore store;
  std::map<Text, KitImage> pictures;
};

Skin& TheSkin() {
  static Skin* const skin = new Skin();
  return *skin;
}

// The pictures the toolkit draws from, taken by name after each load.
const char* const kSkinPictureNames[] = {
    "关闭_正常",
    "关闭_点燃",
    "关闭_按下",
    "最大化_正常",
    "最大化_点燃",
    "最大化_按下",
    "还原_正常",
    "还原_点燃",
    "还原_按下",
    "最小化_正常",
    "最小化_点燃",
    "最小化_按下",
    "菜单_正常",
    "菜单_点燃",
    "菜单_按下",
    "帮助_正常",
    "帮助_点燃",
    "帮助_按下",
    "皮肤_正常",
    "皮肤_点燃",
    "皮肤_按下",
    "滚动条_横向_减少按钮_正常",
    "滚动条_横向_减少按钮_点燃",
    "滚动条_横向_减少按钮_按下",
    "滚动条_横向_滚动条体_正常",
    "滚动条_横向_滚动条体_点燃",
    "滚动条_横向_滚动条体_按下",
    "滚动条_横向_增加按钮_正常",
    "滚动条_横向_增加按钮_点燃",
    "滚动条_横向_增加按钮_按下",
    "滚动条_纵向_减少按钮_正常",
    "滚动条_纵向_减少按钮_点燃",
    "滚动条_纵向_减少按钮_按下",
    "滚动条_纵向_滚动条体_正常",
    "滚动条_纵向_滚动条体_点燃",
    "滚动条_纵向_滚动条体_按下",
    "滚动条_纵向_增加按钮_正常",
    "滚动条_纵向_增加按钮_点燃",
    "滚动条_纵向_增加按钮_按下",
    "单选框_正常_正常",
    "单选框_正常_选中",
    "单选框_点燃_正常",
    "单选框_点燃_选中",
    "单选框_按下_正常",
    "单选框_按下_选中",
    "选择框_正常_正常",
    "选择框_正常_选中",
    "选择框_点燃_正常",
    "选择框_点燃_选中",
    "选择框_按下_正常",
    "选择框_按下_选中",
};

}  // namespace

int KitInitialize() {
  platform::RunOnUi([] {
    Defaults& d = TheDefaults();
    EnsureFont();
    // Initialising again restores every default but the font, which EnsureFont keeps once chosen.
    d.color = 0xFE000000;
    d.color2 = 0xFEFFFFFF;
    d.format = 0x1250;
    d.window_flags = 0x2b;
    d.state_animations = true;
    d.initialized = true;
  });
  return 1;
}

KitArgb KitGetDefaultTextColor() { return TheDefaults().color.load(); }
KitArgb KitGetDefaultTextColor2() { return TheDefaults().color2.load(); }

Text KitDefaultFontFamily() {
  Text family;
  // The font is not atomic, so it is read on the UI thread.
  platform::RunOnUi([&] {
    EnsureFont();
    family = TheDefaults().font.family;
  });
  return family;
}

std::uint32_t KitThemeColor() { return TheDefaults().theme_rgb.load(); }

int KitLoadSkin(const Bytes& database) {
  int result = 0;
  platform::RunOnUi([&] {
    KitSkinStore store;
    // A rejected database leaves the previous skin and its pictures in place, and the result stays
    // 0.
    if (!store.Read(database)) return;
    Skin& skin = TheSkin();
    skin.store = std::move(store);
    // The pictures are rebuilt from nothing, so a name the new skin lacks no longer yields the old
    // skin's picture.
    skin.pictures.clear();
    for (const char* name : kSkinPictureNames) {
      if (const KitSkinStore::Record* record = skin.store.Find(name)) {
        KitImage picture = KitImageFromBytes(record->data);
        // A record that does not decode is skipped, and lookups of its name then return a null
        // picture.
        if (!picture.IsNull()) skin.pictures[name] = picture;
      }
    }
    result = 1;
  });
  return result;
}

KitImage KitSkinPicture(const Text& name) {
  KitImage picture;
  platform::RunOnUi([&] {
    auto it = TheSkin().pictures.find(name);
    if (it != TheSkin().pictures.end()) picture = it->second;
  });
  return picture;
}

namespace kit {

// Reads the map directly, without going to the UI thread.
QImage SkinImage(const char* name) {
  auto it = TheSkin().pictures.find(name);
  return it == TheSkin().pictures.end() ? QImage() : ImageOf(it->second);
}

// The family is the name the defaults report, and the face is the installed face actually drawn.
DefaultFont ChooseDefaultFont(const QStringList& installed) {
  // 微软雅黑 itself, or the face that stands for it on Linux; else 宋体 or its stand-in.
  const QString yahei =
      platform::InstalledFaceFor(QString::fromUtf8(platform::kYaHeiFace), installed);
  if (!yahei.isEmpty()) return DefaultFont{platform::kYaHeiFace, yahei};
  return DefaultFont{platform::kSongTiFace, platform::SongTiOrStandIn(installed)};
}

QString FaceForFamily(const QString& family) {
  EnsureFont();
  if (platform::IsYaHeiName(family)) {
    if (TheDefaults().font.family == platform::kYaHeiFace) return TheDefaults().font.face;
    return platform::SongTiOrStandIn(QFontDatabase::families());
  }
  if (platform::IsSongTiName(family)) return platform::SongTiOrStandIn(QFontDatabase::families());
  return family;
}

bool StateAnimationsOn() { return TheDefaults().state_animations; }

Style ResolveStyle(const KitOptionalStyle& given) {
  EnsureFont();
  const Defaults& d = TheDefaults();
  Style style;
  // Every missing field falls back: format to the default, size to 12, colours to the default
  // colours.
  KitTextStyle s = given.value_or(KitTextStyle{});
  style.format = s.format.value_or(d.format);
  QString face = d.font.face;
  bool yahei = d.font.family == platform::kYaHeiFace;
  if (s.family) {
    const QString family = ToQString(*s.family);
    if (!family.isEmpty()) {
      face = FaceForFamily(family);
      // The YaHei width marking stays on only when both the default and the given family are
      // YaHei; any other non-empty family turns it off.
      yahei = yahei && platform::IsYaHeiName(family);
    }
  }
  QFont font(face);
  // So the text drawing gives a stand-in the Windows face's widths.
  if (yahei) platform::MarkDesignFace(font, QString::fromUtf8(platform::kYaHeiFace));
  const int size = s.size.value_or(12);
  // Zero and negative sizes also fall back to 12.
  font.setPixelSize(size > 0 ? size : 12);
  font.setBold(style.format & KitTextFormat::Bold);
  font.setItalic(style.format & KitTextFormat::Italic);
  font.setUnderline(style.format & KitTextFormat::Underline);
  font.setStrikeOut(style.format & KitTextFormat::Strikeout);
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setHintingPreference(QFont::PreferVerticalHinting);
  style.font = font;
  style.color = ToQColor(s.color.value_or(d.color.load()));
  style.color2 = ToQColor(s.color2.value_or(d.color2.load()));
  return style;
}

void SetThemeFromImage(const QImage& image) {
  if (image.isNull()) return;
  // A representative colour: the average of the picture, a little darker so that text in the
  // default colours stays readable on it.
  const QImage small = image.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_ARGB32);
  // Averages the picture after shrinking it to 16×16, skipping fully transparent pixels.
  std::uint64_t r = 0, g = 0, b = 0, n = 0;
  for (int y = 0; y < small.height(); ++y) {
    for (int x = 0; x < small.width(); ++x) {
      const QRgb px = small.pixel(x, y);
      if (qAlpha(px) == 0) continue;
      r += qRed(px);
      g += qGreen(px);
      b += qBlue(px);
      ++n;
    }
  }
  // A fully transparent picture leaves the theme colour unchanged.
  if (n == 0) return;
  // Integer average, then 85 % of it: an average red of 200 becomes 170.
  auto dark = [n](std::uint64_t sum) { return static_cast<std::uint32_t>(sum / n * 85 / 100); };
  // Red goes in the low byte and blue in the third, the 0x00BBGGRR layout KitThemeColor returns.
  TheDefaults().theme_rgb = dark(r) | (dark(g) << 8) | (dark(b) << 16);
}

namespace {
constexpr char kOpacityProperty[] = "kitWindowOpacity";
}  // namespace

// Without a window system the opacity is only kept as a property, for WindowOpacity to read back.
void SetWindowOpacity(QWidget* window, qreal opacity) {
  if (!window) return;
  opacity = std::clamp<qreal>(opacity, 0.0, 1.0);
  if (platform::HeadlessWindowSystem()) {
    window->setProperty(kOpacityProperty, opacity);
  } else {
    platform::SetShownWindowOpacity(window, opacity);
  }
}

qreal WindowOpacity(const QWidget* window) {
  if (!window) return 1.0;
  const QVariant kept = window->property(kOpacityProperty);
  // A window with no kept property reports the widget's own opacity.
  return kept.isValid() ? kept.toReal() : window->windowOpacity();
}

std::int64_t NowUs() { return platform::ProgramClock().NowUs(); }

namespace {
// Number of schedules started and not yet fired or cancelled.
int active_timers = 0;  // UI thread only
}  // namespace

int ClockTimer::ActiveCount() { return active_timers; }

// Start replaces any pending schedule, and a negative delay counts as zero. The captured
// generation makes a callback that fires after a later Stop or Start return at once.
void ClockTimer::Start(std::int64_t delay_us, std::function<void()> callback) {
  Stop();
  const std::uint64_t generation = ++generation_;
  ++active_timers;
  id_ = platform::ProgramClock().Schedule(NowUs() + std::max<std::int64_t>(delay_us, 0),
                                          [this, generation, callback = std::move(callback)] {
                                            if (generation != generation_) return;
                                            // The id is cleared and the count lowered before the
                                            // callback runs, so the callback may Start again, as
                                            // the slide and animation ticks do, without the count
                                            // being lowered twice.
                                            id_ = 0;
                                            --active_timers;
                                            RepaintAtOnce frame;
                                            callback();
                                          });
}

// The count is lowered only for a pending schedule, but the generation moves on even when none is
// pending.
void ClockTimer::Stop() {
  if (id_ != 0) {
    platform::ProgramClock().Cancel(id_);
    --active_timers;
  }
  id_ = 0;
  ++generation_;
}

}  // namespace kit
