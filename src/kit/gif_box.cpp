/*
 * Plays an animated picture inside a control, decoding frames lazily from the kept bytes instead
 * of holding all of them. Create, on the UI thread, copies the bytes, reads every frame's delay
 * once through FrameDelays, attaches the control and starts playback if it is shown. ShownChanged
 * starts or stops a timer whose callback Next advances `frame` and invalidates. Paint then asks
 * FrameImage, which decodes forward from the last decoded frame and restarts the decoder when the
 * wanted frame lies behind it. Reset drops the decoder and the image.
 */
#include "kit/internal/gif_box.h"

#include <QPainter>

#include "kit/controls.h"
#include "kit/internal/paint_bands.h"
#include "kit/internal/window_impl.h"
#include "platform/threads.h"

namespace kit {
namespace {
constexpr int kMinimumDelayMs = 20;
constexpr int kDefaultDelayMs = 100;
constexpr int kMaximumFrames = 2000;
}  // namespace

std::vector<int> FrameDelays(const QByteArray& bytes) {
  std::vector<int> delays_ms;
  if (bytes.isEmpty()) return delays_ms;
  platform::PictureFrames frames(bytes);
  // Reading stops after kMaximumFrames delays, so longer animations play only their first 2000
  // frames.
  while (static_cast<int>(delays_ms.size()) < kMaximumFrames) {
    if (frames.Next().isNull()) {
      // A frame beyond the size limit makes the whole animation missing, not a shorter one.
      if (frames.BeyondTheLimit()) delays_ms.clear();
      break;
    }
    const int delay = frames.Delay();
    // A delay of 0 or less becomes 100 ms, and a short one is raised to 20: 10 gives 20, 50 stays
    // 50.
    delays_ms.push_back(delay <= 0 ? kDefaultDelayMs : std::max(delay, kMinimumDelayMs));
    if (!frames.MoreMayFollow()) break;
  }
  return delays_ms;
}

const QImage& GifBoxControl::FrameImage() {
  if (delays_ms.empty() || decoded_ == frame) return current_;
  // After `frame` wraps from the last frame back to 0, the decoder can only go forward, so it is
  // rebuilt and decoding restarts from the first frame.
  if (!frames_ || decoded_ > frame) {
    frames_ = std::make_unique<platform::PictureFrames>(bytes);
    decoded_ = -1;
  }
  while (decoded_ < frame) {
    QImage image = frames_->Next();
    if (image.isNull()) break;
    current_ = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ++decoded_;
  }
  decoded_ = frame;  // a frame that failed to decode shows the one before it
  return current_;
}

void GifBoxControl::Paint(QPainter& painter) {
  const QImage& image = FrameImage();
  if (image.isNull()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Mode 2 stretches the picture over the whole control; any other mode centres it at its own
  // size, e.g. a 60-wide image in a 100-wide control starts at x = 20.
  if (display_mode == 2) {
    const QRectF r(0, 0, rect.width, rect.height);
    InBands(painter, r, [&] { painter.drawImage(r, image); });
  } else {
    const QPointF at((rect.width - image.width()) / 2.0, (rect.height - image.height()) / 2.0);
    InBands(painter, QRectF(at, image.size()), [&] { painter.drawImage(at, image); });
  }
}

void GifBoxControl::Reset() {
  timer_.Stop();
  frames_.reset();
  current_ = QImage();
  decoded_ = -1;
}

void GifBoxControl::ShownChanged() {
  // Frames step only while the picture can be seen: an idle window costs nothing.
  const bool run = autoplay && FrameCount() > 1 && Shown();
  if (run && !timer_.Active()) {
    // The delay is multiplied by 1000 to give the timer's unit.
    timer_.Start(static_cast<std::int64_t>(delays_ms[static_cast<std::size_t>(frame)]) * 1000,
                 [this] { Next(); });
  } else if (!run) {
    timer_.Stop();
  }
}

void GifBoxControl::Next() {
  if (!Shown()) return;
  // Wraps to frame 0 after the last frame.
  frame = (frame + 1) % FrameCount();
  Invalidate();
  timer_.Start(static_cast<std::int64_t>(delays_ms[static_cast<std::size_t>(frame)]) * 1000,
               [this] { Next(); });
}

}  // namespace kit

int KitGifBox::Create(Handle parent, const KitRect& rect, const Bytes& gif, OptInt display_mode,
                      std::optional<KitRect>, int autoplay, OptBool visible, OptBool disabled) {
  int result = 0;
  platform::RunOnUi([&] {
    // A handle that already has a live control is left alone, and Create returns 0.
    if (kit::LiveOf(*this)) return;
    auto box = std::make_shared<kit::GifBoxControl>();
    box->bytes =
        QByteArray(reinterpret_cast<const char*>(gif.data()), static_cast<qsizetype>(gif.size()));
    box->delays_ms = kit::FrameDelays(box->bytes);
    box->display_mode = display_mode.value_or(2);
    box->autoplay = autoplay != 0;
    result = kit::Attach(*this, box, parent, rect, std::nullopt, visible, disabled);
    // Playback starts only if attaching succeeded.
    if (result) box->ShownChanged();
  });
  return result;
}
