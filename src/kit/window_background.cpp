// The background picture and its cross-fade when it changes.
#include <algorithm>

#include "kit/internal/window_impl.h"

namespace kit {
namespace {

constexpr std::int64_t kBackgroundFadeUs = 320'000;
constexpr std::int64_t kFrameUs = 16'000;
// How long the decoded picture outlives the last body made from it. A border drag makes a body
// at every step, tens of milliseconds apart: kept for this long it is decoded once per drag
// instead of once per step, and an idle window holds only the file's bytes.
constexpr std::int64_t kKeepDecodedUs = 1'000'000;

// Steps a background cross-fade on the program clock until it lands.
void StepBackgroundFade(const std::weak_ptr<Window>& weak) {
  auto self = weak.lock();
  if (!self || !self->alive) return;
  const qreal t = std::clamp(
      (NowUs() - self->background.fade_start) / static_cast<qreal>(kBackgroundFadeUs), 0.0, 1.0);
  self->background.fade = 1.0 - (1.0 - t) * (1.0 - t);  // ease out
  self->InvalidateAll();
  if (t < 1.0) {
    self->background.timer.Start(kFrameUs, [weak] { StepBackgroundFade(weak); });
  } else {
    self->background.old_image = QImage();
    self->background.scaled_old = QImage();
  }
}
}  // namespace

const QImage& Background::Picture() {
  if (image.isNull() && !encoded.bytes.isEmpty()) image = encoded.Decode();
  return image;
}

void Background::LetGoOfPicture() {
  if (!encoded.bytes.isEmpty()) image = QImage();
}

void Window::LetGoOfBackgroundLater() {
  if (background.image.isNull() || background.encoded.bytes.isEmpty()) return;
  std::weak_ptr<Window> weak = weak_from_this();
  background.let_go_timer.Start(kKeepDecodedUs, [weak] {
    if (auto self = weak.lock()) self->background.LetGoOfPicture();
  });
}

void Window::SetBackground(const KitImage& picture, bool fade) {
  // The bytes first: the picture drops its own once decoded. Kept, they let the window let go
  // of the decoded picture and make it again.
  EncodedPicture encoded = picture.data() ? picture.data()->Encoded() : EncodedPicture{};
  const QImage& image = ImageOf(picture);
  if (image.isNull()) return;
  background.timer.Stop();
  background.old_image = fade && IsVisible() ? background.Picture() : QImage();
  background.scaled_old = background.old_image.isNull() ? QImage() : background.scaled;
  background.image = image;
  background.encoded = std::move(encoded);
  ++background.serial;
  background.scaled = QImage();
  if (background.derive_theme) SetThemeFromImage(background.image);
  if (background.old_image.isNull()) {
    background.fade = 1.0;
  } else {
    background.fade = 0.0;
    background.fade_start = NowUs();
    std::weak_ptr<Window> weak = weak_from_this();
    background.timer.Start(kFrameUs, [weak] { StepBackgroundFade(weak); });
  }
  InvalidateAll();
}

}  // namespace kit
