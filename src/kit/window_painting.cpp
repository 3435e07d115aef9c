// The window's image: the body (background picture or window colour, cut to the rounded
// shape), the title, the controls, the title-bar buttons and a fine frame, repainted only where
// something changed.
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "kit/internal/frame_lines.h"
#include "kit/internal/paint_bands.h"
#include "kit/internal/window_impl.h"

namespace kit {
namespace {

constexpr int kCornerRadius = 7;

QImage ScaledTo(const QImage& source, const QSize& device_size, qreal dpr) {
  QImage scaled = source.scaled(device_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  scaled.setDevicePixelRatio(dpr);
  return scaled;
}

QPainterPath Outline(int w, int h, qreal radius) {
  QPainterPath shape;
  shape.addRoundedRect(QRectF(0, 0, w, h), radius, radius);
  return shape;
}

// Whether `area` reaches a rounded corner of a w x h window, where the outline cuts pixels
// partly. Everywhere else it covers whole pixels, and a rectangular clip does the same.
bool ReachesCorner(const QRect& area, int w, int h) {
  const int c = kCornerRadius + 1;
  for (const QRect& corner : {QRect(0, 0, c, c), QRect(w - c, 0, c, c), QRect(0, h - c, c, c),
                              QRect(w - c, h - c, c, c)}) {
    if (area.intersects(corner)) return true;
  }
  return false;
}

// Copies the pixels of `rect` from `from` into `to` (same size and format, 32 bits a pixel).
void CopyPixels(const QImage& from, QImage& to, const QRect& rect) {
  const QRect r = rect & to.rect() & from.rect();
  if (r.isEmpty()) return;
  const uchar* in = from.constBits() + r.left() * 4;
  uchar* out = to.bits() + r.left() * 4;
  const auto bytes = static_cast<std::size_t>(r.width()) * 4;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    std::memcpy(out + y * to.bytesPerLine(), in + y * from.bytesPerLine(), bytes);
  }
}

// What the live RepaintAtOnce scopes gathered (UI thread only).
struct Gathered {
  int depth = 0;
  int loop_level = 0;  // the event loop the outermost scope runs in
  std::vector<std::pair<QPointer<Surface>, QRegion>> repaints;
};
Gathered& Gathering() {
  static Gathered gathered;
  return gathered;
}

// Hands what was gathered on: painted now, or posted to the event loop as a repaint outside a
// scope would have been. A hidden surface paints nothing now, so its update is posted anyway.
void HandOverGathered(bool paint_now) {
  auto repaints = std::move(Gathering().repaints);
  Gathering().repaints.clear();
  for (auto& [surface, region] : repaints) {
    if (!surface) continue;
    if (paint_now && surface->isVisible() && surface->updatesEnabled()) {
      surface->repaint(region);
    } else {
      surface->update(region);
    }
  }
}
}  // namespace

RepaintAtOnce::RepaintAtOnce() {
  Gathered& gathered = Gathering();
  if (gathered.depth++ == 0) gathered.loop_level = QThread::currentThread()->loopLevel();
}

RepaintAtOnce::~RepaintAtOnce() {
  if (--Gathering().depth == 0) HandOverGathered(true);
}

bool RepaintAtOnce::Gather(Surface* surface, const QRect& rect) {
  Gathered& gathered = Gathering();
  if (gathered.depth == 0) return false;
  // A callback that runs an event loop of its own (a modal box) must not hold the repaints
  // back until it returns: from then on they are posted as usual.
  if (QThread::currentThread()->loopLevel() != gathered.loop_level) {
    HandOverGathered(false);
    return false;
  }
  for (auto& [kept, region] : gathered.repaints) {
    if (kept == surface) {
      region += rect;
      return true;
    }
  }
  gathered.repaints.emplace_back(surface, QRegion(rect));
  return true;
}

void Window::Invalidate(const QRect& rect) {
  if (!alive) return;
  const QRect r = rect.adjusted(-1, -1, 1, 1) & QRect(0, 0, Width(), Height());
  if (r.isEmpty()) return;
  frame.dirty += r;
  if (surface && !RepaintAtOnce::Gather(surface, r)) surface->update(r);
}

void Window::InvalidateAll() { Invalidate(QRect(0, 0, Width(), Height())); }

bool Window::Square() const { return form && (form->isMaximized() || form->isFullScreen()); }

const QImage& Window::Render() {
  const qreal dpr = surface ? surface->devicePixelRatioF() : 1.0;
  const QSize logical(std::max(Width(), 1), std::max(Height(), 1));
  const QSize device(static_cast<int>(std::ceil(logical.width() * dpr)),
                     static_cast<int>(std::ceil(logical.height() * dpr)));
  if (frame.image.size() != device || frame.image.devicePixelRatio() != dpr) {
    frame.image = QImage(device, QImage::Format_ARGB32_Premultiplied);
    frame.image.setDevicePixelRatio(dpr);
    frame.image.fill(Qt::transparent);
    background.scaled = QImage();
    background.scaled_old = QImage();
    frame.dirty = QRegion(QRect(QPoint(0, 0), logical));
  }
  // A picture that could not be made is not painted (a painter on it would not be active).
  if (frame.image.isNull()) return frame.image;
  if (!frame.dirty.isEmpty()) {
    // At a whole pixel ratio the dirty rectangles fall on whole device pixels, and the body is
    // copied into them; otherwise it is painted under the same clip as the rest.
    const bool copy_body = dpr == std::floor(dpr);
    if (copy_body) {
      PrepareBody();
      if (frame.body.isNull()) return frame.image;
      const int scale = static_cast<int>(dpr);
      for (const QRect& r : frame.dirty) {
        CopyPixels(frame.body, frame.image, QRect(r.topLeft() * scale, r.size() * scale));
      }
    }
    QPainter painter(&frame.image);
    PaintFrame(painter, frame.dirty, copy_body);
    frame.dirty = QRegion();
  }
  return frame.image;
}

void Window::PaintBody(QPainter& painter) {
  const int w = Width(), h = Height();
  const qreal dpr = frame.image.devicePixelRatio();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(QRect(0, 0, w, h), Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.save();
  painter.setClipPath(Outline(w, h, Square() ? 0 : kCornerRadius), Qt::IntersectClip);
  // The background picture scaled to the window, or the window colour.
  const auto state = slot.lock();
  const qreal background_alpha =
      (255 - std::clamp(state ? state->background_transparency : 0, 0, 255)) / 255.0;
  if (background.HasPicture()) {
    if (background.scaled.isNull() || background.scaled.size() != frame.image.size()) {
      background.scaled = ScaledTo(background.Picture(), frame.image.size(), dpr);
    }
    if (!background.old_image.isNull() && background.fade < 1.0) {
      if (background.scaled_old.isNull() || background.scaled_old.size() != frame.image.size()) {
        background.scaled_old = ScaledTo(background.old_image, frame.image.size(), dpr);
      }
      painter.setOpacity(background_alpha);
      painter.drawImage(QPoint(0, 0), background.scaled_old);
      painter.setOpacity(background_alpha * background.fade);
    } else {
      painter.setOpacity(background_alpha);
    }
    painter.drawImage(QPoint(0, 0), background.scaled);
    painter.setOpacity(1.0);
  } else {
    painter.fillRect(QRect(0, 0, w, h), background.window_color);
  }
  painter.restore();
}

void Window::PrepareBody() {
  const auto state = slot.lock();
  const FrameCache::BodyInputs inputs{
      frame.image.size(),
      frame.image.devicePixelRatio(),
      background.serial,
      background.old_image.isNull() ? 0 : background.old_image.cacheKey(),
      background.fade,
      state ? state->background_transparency : 0,
      Square(),
      background.window_color.rgba()};
  if (!frame.body.isNull() && inputs == frame.body_inputs) return;
  frame.body_inputs = inputs;
  if (frame.body.size() != frame.image.size())
    frame.body = QImage(frame.image.size(), QImage::Format_ARGB32_Premultiplied);
  if (frame.body.isNull()) return;
  frame.body.setDevicePixelRatio(frame.image.devicePixelRatio());
  QPainter painter(&frame.body);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
  painter.setClipRect(QRect(0, 0, Width(), Height()));
  PaintBody(painter);
  painter.end();
  // The body holds the scaled picture from now on; a cross-fade scales it again.
  if (background.old_image.isNull()) {
    background.scaled = QImage();
    LetGoOfBackgroundLater();
  }
}

void Window::PaintFrame(QPainter& painter, const QRegion& region, bool body_copied) {
  const int w = Width(), h = Height();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
  painter.setClipRegion(region);
  if (!body_copied) PaintBody(painter);

  const bool square = Square();
  const qreal radius = square ? 0 : kCornerRadius;
  const QPainterPath shape = Outline(w, h, radius);
  // What may reach a rounded corner is cut to the outline; a path clip costs a rasterized
  // mask and slow blending, so the rest keeps a rectangular clip.
  const auto cut_if_at_corner = [&](const QRect& area) {
    if (!square && ReachesCorner(area, w, h)) painter.setClipPath(shape, Qt::IntersectClip);
  };

  // Title text (its halo reaches a few pixels beyond its rectangle).
  int buttons_left = w;
  for (const TitleBar::Button& button : title_bar.buttons)
    buttons_left = std::min(buttons_left, button.rect.left());
  if (!title_bar.text.isEmpty()) {
    const QRectF title_rect(10, 4, std::max(buttons_left - 20, 0), 24);
    if (region.intersects(title_rect.toAlignedRect())) {
      painter.save();
      cut_if_at_corner(title_rect.toAlignedRect().adjusted(-8, -8, 8, 8));
      DrawText(painter, title_rect, title_bar.text, title_bar.style);
      painter.restore();
    }
  }

  // Controls, later ones on top.
  for (const auto& control : controls) {
    if (!control->Visual() || !control->Displayed()) continue;
    const QRect clip = control->ClipRect();
    if (clip.isEmpty() || !region.intersects(clip)) continue;
    painter.save();
    cut_if_at_corner(clip);
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.translate(control->WindowRect().topLeft());
    painter.setOpacity((255 - control->transparency) / 255.0);
    control->Paint(painter);
    painter.restore();
  }

  // Title-bar buttons.
  for (const TitleBar::Button& button : title_bar.buttons) {
    if (!region.intersects(button.rect)) continue;
    const QImage picture = title_bar.PictureOf(button);
    if (picture.isNull()) continue;
    const QPoint at(button.rect.right() + 1 - picture.width(), button.rect.top());
    painter.save();
    cut_if_at_corner(QRect(at, picture.size()).united(button.rect));
    painter.drawImage(at, picture);
    painter.restore();
  }

  // A fine frame: a light inner line and a dark outer one keep the edge crisp on any desktop.
  // Only where the repaint reaches the lines' own pixels: most repaints leave the edges alone.
  if (!square && ReachesFrameLines(region.boundingRect(), w, h, kCornerRadius)) {
    const QRegion lines = region & FrameLinesArea(w, h, kCornerRadius);
    if (!lines.isEmpty()) {
      painter.setClipRegion(lines);
      // Each band strokes the whole outline, so the bands are taller here.
      InBands(painter, QRectF(lines.boundingRect()),
              [&] { DrawFrameLines(painter, w, h, radius); }, 40);
    }
  }
}

}  // namespace kit
