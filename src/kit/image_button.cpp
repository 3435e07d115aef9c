/*
 * Draws a picture button with normal, hover and pressed pictures, cross-fading between them when
 * its state changes. StateChanged works out the state from hovered and pressed. It then either
 * starts a fade, kept in previous_, fade_ and fade_start_ and advanced by FadeTick on a clock
 * timer, or switches straight to the new state. Paint clips to the rounded corners and draws the
 * outgoing state at 1 - fade_ and the incoming one at fade_ through PaintState. It then sets the
 * caption either on a line under the picture or over the whole button. Create and CornerRadius do
 * their work on the UI thread.
 */
#include "kit/internal/image_button.h"

#include <QPainter>
#include <QPainterPath>

#include "kit/controls.h"
#include "kit/internal/face_cache.h"
#include "kit/internal/paint_bands.h"
#include "kit/internal/window_impl.h"
#include "platform/threads.h"

namespace kit {
namespace {
// A fade lasts 180 ms and is redrawn about every 16 ms, so it takes about a dozen frames.
constexpr std::int64_t kFadeUs = 180'000;
constexpr std::int64_t kFrameUs = 16'000;

// The image's rectangle in `area`: its own size centred, or scaled down to fit.
QRectF PlaceImage(const QImage& image, const QRectF& area) {
  // A picture that fits keeps its own logical size; only one larger than `area` in either
  // direction is scaled down, keeping its aspect ratio. The offsets are rounded so the picture
  // starts on a whole pixel: a 30 x 30 picture in a 100 x 41 area lands at (35, 6).
  QSizeF size = image.deviceIndependentSize();
  if (size.width() > area.width() || size.height() > area.height()) {
    size.scale(area.size(), Qt::KeepAspectRatio);
  }
  return QRectF(area.left() + std::round((area.width() - size.width()) / 2),
                area.top() + std::round((area.height() - size.height()) / 2), size.width(),
                size.height());
}
}  // namespace

ImageButtonControl::State ImageButtonControl::CurrentState() const {
  // The pressed look shows only while the pointer is also over the button; a press dragged away
  // falls back to the hover look.
  if (pressed && hovered) return kPressed;
  if (hovered || pressed) return kHover;
  return kNormal;
}

void ImageButtonControl::StateChanged() {
  const State now = CurrentState();
  // Only a real change of look starts or stops a fade, but the control is repainted either way.
  if (now != shown_) {
    // A fade runs only when the fade effect is chosen, state animations are on and the control is
    // on screen. Otherwise the new state appears at once and any running fade is cut short.
    if (state_effect == KitStateEffectFade && StateAnimationsOn() && Shown()) {
      // previous_ takes the earlier target, so a fade interrupted midway restarts from that state
      // at full strength and drops the one it was fading out.
      previous_ = shown_;
      fade_ = 0.0;
      fade_start_ = NowUs();
      fade_timer_.Start(kFrameUs, [this] { FadeTick(); });
    } else {
      fade_timer_.Stop();
      fade_ = 1.0;
    }
    shown_ = now;
  }
  Invalidate();
}

void ImageButtonControl::FadeTick() {
  // Progress comes from the clock, not from counting ticks, so late timer shots do not stretch the
  // fade: 90 ms after the start, fade_ is 0.5.
  const qreal t = std::clamp((NowUs() - fade_start_) / static_cast<qreal>(kFadeUs), 0.0, 1.0);
  fade_ = t;
  Invalidate();
  // ClockTimer is one-shot, so each tick arms it again until t reaches 1.
  if (t < 1.0) fade_timer_.Start(kFrameUs, [this] { FadeTick(); });
}

qreal ImageButtonControl::CaptionLineBelow() const {
  // An empty caption, or one starting with CR or LF, gets no line of its own; any other caption
  // gets the font height plus 4 pixels.
  if (text.isEmpty() || text.startsWith(QLatin1Char('\r')) || text.startsWith(QLatin1Char('\n'))) {
    return 0;
  }
  return QFontMetricsF(style.font).height() + 4;
}

QRectF ImageButtonControl::ImageArea(const QImage& image) const {
  const QRectF r(0, 0, rect.width, rect.height);
  // With no picture the whole rectangle is returned. Otherwise, when there is a caption line, the
  // area gives up 2 pixels at the top and the caption's height at the bottom.
  const qreal line = image.isNull() ? 0 : CaptionLineBelow();
  return line > 0 ? r.adjusted(0, 2, 0, -line) : r;
}

const QImage& ImageButtonControl::StateImage(State state) const {
  const QImage& image = ImageOf(images[state]);
  return image.isNull() ? ImageOf(images[kNormal]) : image;  // a missing state: the normal one
}

void ImageButtonControl::PaintStateFace(QPainter& painter, State state) const {
  const QImage& image = StateImage(state);
  const QRectF r(0, 0, rect.width, rect.height);
  if (!image.isNull()) painter.drawImage(PlaceImage(image, ImageArea(image)), image);
  // The normal state has no frame. Hover and pressed add an outer line in `frame` and an inner one
  // in `inner_frame`. The half-pixel insets centre each line on a pixel row, and the inner radius
  // is one smaller but never below 0.
  if (state != kNormal) {
    const qreal radius = corner_radius;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(frame, 1));
    painter.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.setPen(QPen(inner_frame, 1));
    painter.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), std::max<qreal>(radius - 1, 0),
                            std::max<qreal>(radius - 1, 0));
  }
}

void ImageButtonControl::PaintState(QPainter& painter, State state, qreal opacity) {
  if (opacity <= 0) return;
  const QRectF r(0, 0, rect.width, rect.height);
  // The state's opacity multiplies the painter's own and is put back before returning.
  const qreal saved = painter.opacity();
  painter.setOpacity(saved * opacity);
  const QImage& image = StateImage(state);
  if (!image.isNull()) painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // At full strength the face is painted directly, split into bands.
  if (opacity >= 1.0) {
    InBands(painter, r, [&] { PaintStateFace(painter, state); });
  } else {
    // A fade draws both states at every frame: each is kept as one picture meanwhile, so a
    // frame is two pictures drawn instead of the outlines stroked again.
    const QRectF area = ImageArea(image);
    // The key holds everything PaintStateFace depends on besides size: the state, the decoded
    // image, the image area's top and height in 1/64 pixels, the radius and both frame colours.
    const QString key = QStringLiteral("image button %1 %2 %3 %4 %5 %6 %7")
                            .arg(state)
                            .arg(image.cacheKey())
                            .arg(qRound64(area.top() * 64))
                            .arg(qRound64(area.height() * 64))
                            .arg(corner_radius)
                            .arg(frame.rgba())
                            .arg(inner_frame.rgba());
    DrawFace(painter, r.size(), key, [&](QPainter& face) { PaintStateFace(face, state); });
  }
  painter.setOpacity(saved);
}

void ImageButtonControl::Paint(QPainter& painter) {
  const QRectF r(0, 0, rect.width, rect.height);
  painter.save();
  if (corner_radius > 0) {
    QPainterPath clip;
    clip.addRoundedRect(r, corner_radius, corner_radius);
    painter.setClipPath(clip, Qt::IntersectClip);
  }
  // During a fade both states are drawn: at fade_ 0.25 the outgoing one is at 0.75 and the
  // incoming one at 0.25.
  if (fade_ < 1.0) {
    PaintState(painter, previous_, 1.0 - fade_);
    PaintState(painter, shown_, fade_);
  } else {
    PaintState(painter, shown_, 1.0);
  }
  // Restoring drops the rounded clip before the caption is drawn.
  painter.restore();
  // Only the normal and hover pictures decide whether the caption goes on its own line below.
  const bool has_image = !images[kNormal].IsNull() || !images[kHover].IsNull();
  const qreal line = has_image ? CaptionLineBelow() : 0;
  if (line > 0) {
    Style bottom = style;
    // The caption below is centred both ways in its strip, and format bits outside the 0x7E0 mask
    // are kept.
    bottom.format = (style.format & ~0x7E0u) | KitTextFormat::HCenter | KitTextFormat::VCenter;
    // The strip ends one pixel above the bottom edge.
    DrawText(painter, QRectF(0, r.height() - line - 1, r.width(), line), text, bottom);
  } else {
    DrawText(painter, r, text, style);
  }
}

}  // namespace kit

int KitImageButton::Create(Handle parent, const KitRect& rect, const KitImage& normal,
                           const KitImage& hover, const KitImage& pressed, const WideText& caption,
                           const KitOptionalStyle& style, int state_effect, OptInt corner_radius,
                           std::optional<std::uint32_t> frame_rgb,
                           std::optional<std::uint32_t> inner_frame_rgb, OptBool visible,
                           OptBool disabled) {
  // result stays 0 unless the UI-thread body sets it from Attach.
  int result = 0;
  platform::RunOnUi([&] {
    auto button = std::make_shared<kit::ImageButtonControl>();
    button->images[0] = normal;
    button->images[1] = hover;
    button->images[2] = pressed;
    button->text = kit::ToQString(caption);
    button->state_effect = state_effect;
    // A missing or negative radius becomes 0.
    button->corner_radius = std::max(corner_radius.value_or(0), 0);
    // Missing frame colours default to black for the outer line and white for the inner one, each
    // passed through KitArgbFromRgb with 150.
    button->frame = kit::ToQColor(KitArgbFromRgb(frame_rgb.value_or(0x000000), 150));
    button->inner_frame = kit::ToQColor(KitArgbFromRgb(inner_frame_rgb.value_or(0xFFFFFF), 150));
    result = kit::Attach(*this, button, parent, rect, style, visible, disabled);
  });
  return result;
}

void KitImageButton::CornerRadius(int radius) {
  platform::RunOnUi([&] {
    // Does nothing when the control has no live side.
    if (auto live = kit::LiveAs<kit::ImageButtonControl>(*this)) {
      live->corner_radius = std::max(radius, 0);
      live->Invalidate();
    }
  });
}
