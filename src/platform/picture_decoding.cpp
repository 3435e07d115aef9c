#include "platform/picture_decoding.h"

#include "platform/files.h"

namespace platform {
namespace {

bool WithinTheLimit(const QSize& size) {
  return size.width() <= kPictureSideLimit && size.height() <= kPictureSideLimit;
}

}  // namespace

QImage DecodePicture(const QByteArray& encoded) {
  if (encoded.isEmpty()) return {};
  return PictureFrames(encoded).Next();
}

PictureFrames::PictureFrames(const QByteArray& encoded) : encoded_(encoded) {
  buffer_.setBuffer(&encoded_);
  buffer_.open(QIODevice::ReadOnly);
  reader_.setDevice(&buffer_);
}

QImage PictureFrames::Next() {
  // The size the header declares, asked before decoding; a format that cannot tell it is
  // decoded and its result checked instead.
  beyond_limit_ = beyond_limit_ || !WithinTheLimit(reader_.size());
  if (beyond_limit_) return {};
  QImage image = reader_.read();
  beyond_limit_ = !WithinTheLimit(image.size());
  return beyond_limit_ ? QImage() : image;
}

}  // namespace platform
