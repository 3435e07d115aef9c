#include "kit/gif_box.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include "kit/controls.h"
#include "kit/window_impl.h"
#include "platform/threads.h"

namespace kit {
namespace {
constexpr int kMinimumDelayMs = 20;
constexpr int kDefaultDelayMs = 100;
constexpr int kMaximumFrames = 2000;
}  // namespace

void DecodeFrames(const Bytes& bytes, std::vector<QImage>& frames, std::vector<int>& delays_ms) {
  frames.clear();
  delays_ms.clear();
  if (bytes.empty()) return;
  QByteArray raw(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&raw);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  while (static_cast<int>(frames.size()) < kMaximumFrames) {
    QImage image = reader.read();
    if (image.isNull()) break;
    frames.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const int delay = reader.nextImageDelay();
    delays_ms.push_back(delay <= 0 ? kDefaultDelayMs : std::max(delay, kMinimumDelayMs));
    if (!reader.supportsAnimation() || !reader.canRead()) break;
  }
}

void GifBoxControl::Paint(QPainter& painter) {
  if (frames.empty()) return;
  const QImage& image = frames[static_cast<std::size_t>(frame) % frames.size()];
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (display_mode == 2) {
    painter.drawImage(QRectF(0, 0, rect.width, rect.height), image);
  } else {
    painter.drawImage(
        QPointF((rect.width - image.width()) / 2.0, (rect.height - image.height()) / 2.0), image);
  }
}

void GifBoxControl::ShownChanged() {
  // Frames step only while the picture can be seen: an idle window costs nothing.
  const bool run = autoplay && frames.size() > 1 && Shown();
  if (run && !timer_.Active()) {
    timer_.Start(static_cast<std::int64_t>(delays_ms[static_cast<std::size_t>(frame)]) * 1000,
                 [this] { Next(); });
  } else if (!run) {
    timer_.Stop();
  }
}

void GifBoxControl::Next() {
  if (!Shown()) return;
  frame = (frame + 1) % static_cast<int>(frames.size());
  Invalidate();
  timer_.Start(static_cast<std::int64_t>(delays_ms[static_cast<std::size_t>(frame)]) * 1000,
               [this] { Next(); });
}

}  // namespace kit

int KitGifBox::Create(Handle parent, const KitRect& rect, const Bytes& gif, OptInt display_mode,
                      std::optional<KitRect>, int autoplay, OptBool visible, OptBool disabled) {
  int result = 0;
  platform::RunOnUi([&] {
    if (kit::LiveOf(*this)) return;
    auto box = std::make_shared<kit::GifBoxControl>();
    kit::DecodeFrames(gif, box->frames, box->delays_ms);
    box->display_mode = display_mode.value_or(2);
    box->autoplay = autoplay != 0;
    result = kit::Attach(*this, box, parent, rect, std::nullopt, visible, disabled);
    if (result) box->ShownChanged();
  });
  return result;
}
