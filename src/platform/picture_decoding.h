#pragma once
// The one decoder of the program's pictures: a picture whose header declares a size beyond
// kPictureSideLimit (platform/files.h) reads as missing before any pixel is decoded, and so
// does an animation with such a frame.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace platform {

// The first frame of the encoded picture; a null image when it does not decode or is too large.
QImage DecodePicture(const QByteArray& encoded);

// The frames of an animated picture, decoded one at a time.
class PictureFrames {
 public:
  explicit PictureFrames(const QByteArray& encoded);
  PictureFrames(const PictureFrames&) = delete;
  PictureFrames& operator=(const PictureFrames&) = delete;

  // The next frame; a null image after the last, or when it does not decode or is too large.
  QImage Next();
  // The delay after the frame Next() gave, in milliseconds (0 or less: none given).
  int Delay() const { return reader_.nextImageDelay(); }
  // Whether a frame may follow the one Next() gave.
  bool MoreMayFollow() { return reader_.supportsAnimation() && reader_.canRead(); }
  // Whether a frame was refused for its size.
  bool BeyondTheLimit() const { return beyond_limit_; }

 private:
  QByteArray encoded_;
  QBuffer buffer_;
  QImageReader reader_;
  bool beyond_limit_ = false;
};

}  // namespace platform
