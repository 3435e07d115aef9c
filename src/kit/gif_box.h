#pragma once
#include <vector>

#include "kit/control_impl.h"

namespace kit {

class GifBoxControl : public Control {
 public:
  GifBoxControl() : Control(Kind::Gif) {}
  std::vector<QImage> frames;
  std::vector<int> delays_ms;
  int frame = 0;
  int display_mode = 2;
  bool autoplay = true;
  void Paint(QPainter& painter) override;
  void ShownChanged() override;
  void Reset() override { timer_.Stop(); }
  bool Playing() const { return timer_.Active(); }

 private:
  void Next();
  ClockTimer timer_;
};

// Every frame of an animated picture with its delay, decoded once.
void DecodeFrames(const Bytes& bytes, std::vector<QImage>& frames, std::vector<int>& delays_ms);

}  // namespace kit
