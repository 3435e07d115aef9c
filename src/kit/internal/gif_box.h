#pragma once
#include <QByteArray>
#include <QImage>
#include <memory>
#include <vector>

#include "kit/internal/control_impl.h"
#include "platform/picture_decoding.h"

namespace kit {

// An animated picture decoded one frame at a time as it is shown: the file's bytes and the
// frame on screen are kept, not every frame (a 400 x 250 animation of 18 frames is 7 MB
// decoded).
class GifBoxControl : public Control {
 public:
  GifBoxControl() : Control(Kind::Gif) {}
  QByteArray bytes;
  std::vector<int> delays_ms;  // one per frame; empty when the bytes did not decode
  int frame = 0;
  int display_mode = 2;
  bool autoplay = true;
  void Paint(QPainter& painter) override;
  void ShownChanged() override;
  void Reset() override;
  bool Playing() const { return timer_.Active(); }
  int FrameCount() const { return static_cast<int>(delays_ms.size()); }
  // The current frame, decoded on demand (frames build on the ones before them, so the reader
  // go on from the last decoded frame and starts over after the last).
  const QImage& FrameImage();

 private:
  void Next();
  ClockTimer timer_;
  std::unique_ptr<platform::PictureFrames> frames_;
  QImage current_;
  int decoded_ = -1;  // the frame current_ holds
};

// The delay of every frame of an animated picture (its frames are read once and dropped).
std::vector<int> FrameDelays(const QByteArray& bytes);

}  // namespace kit
