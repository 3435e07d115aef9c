// Pictures from file bytes: decoded when first used, small ones shared between their users.
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <deque>
#include <mutex>

#include "kit/internal/kit_internal.h"
#include "platform/picture_decoding.h"

QImage EncodedPicture::Decode() const {
  QImage image = platform::DecodePicture(bytes);  // the first frame of an animation
  if (image.isNull()) return {};
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (width > 0 && height > 0 && (image.width() != width || image.height() != height)) {
    image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}

namespace {

// A grid shows one 16 x 16 icon in hundreds of cells, each made from the file's bytes again:
// pictures this small made from the same bytes at the same size share one decoded copy. The
// last few are kept, whether or not anything still shows them.
constexpr qsizetype kSharedMaxBytes = 8 * 1024;
constexpr qint64 kSharedMaxPixels = 64 * 64;
constexpr std::size_t kSharedKept = 32;

bool Shareable(const QByteArray& encoded, int width, int height) {
  if (encoded.size() > kSharedMaxBytes) return false;
  QSize size(width, height);
  if (width <= 0 || height <= 0) {
    QByteArray raw = encoded;
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    size = QImageReader(&buffer).size();  // the header only
  }
  return size.isValid() && qint64{size.width()} * size.height() <= kSharedMaxPixels;
}

class SharedPictures {
 public:
  std::shared_ptr<const KitImage::Data> Get(const QByteArray& encoded, int width, int height) {
    std::lock_guard lock(mutex_);
    for (const Entry& entry : kept_) {
      if (entry.width == width && entry.height == height && entry.encoded == encoded) {
        return entry.data;
      }
    }
    auto data = std::make_shared<const KitImage::Data>(encoded, width, height);
    kept_.push_back({encoded, width, height, data});
    if (kept_.size() > kSharedKept) kept_.pop_front();
    return data;
  }

 private:
  struct Entry {
    QByteArray encoded;
    int width, height;
    std::shared_ptr<const KitImage::Data> data;
  };
  std::mutex mutex_;
  std::deque<Entry> kept_;
};

SharedPictures& Shared() {
  static SharedPictures* const shared = new SharedPictures;  // used by worker threads to the end
  return *shared;
}

}  // namespace

const QImage& KitImage::Data::Image() const {
  std::call_once(decoded_, [this] {
    if (encoded_.bytes.isEmpty()) return;  // made from pixels
    image_ = encoded_.Decode();
    std::lock_guard lock(encoded_mutex_);
    encoded_.bytes = QByteArray();
  });
  return image_;
}

EncodedPicture KitImage::Data::Encoded() const {
  std::lock_guard lock(encoded_mutex_);
  return encoded_;
}

bool KitImage::IsNull() const { return !data_ || data_->Image().isNull(); }
int KitImage::Width() const { return data_ ? data_->Image().width() : 0; }
int KitImage::Height() const { return data_ ? data_->Image().height() : 0; }

KitImage KitImageFromBytes(const Bytes& bytes, int width, int height) {
  if (bytes.empty()) return {};
  QByteArray encoded(reinterpret_cast<const char*>(bytes.data()),
                     static_cast<qsizetype>(bytes.size()));
  if (width <= 0 || height <= 0) width = height = 0;  // its own size
  if (Shareable(encoded, width, height)) return KitImage(Shared().Get(encoded, width, height));
  return KitImage(std::make_shared<const KitImage::Data>(std::move(encoded), width, height));
}

namespace kit {

const QImage& ImageOf(const KitImage& image) {
  static const QImage* const null_image = new QImage();
  return image.data() ? image.data()->Image() : *null_image;
}

KitImage MakeImage(QImage image) {
  if (image.isNull()) return {};
  return KitImage(std::make_shared<const KitImage::Data>(std::move(image)));
}

}  // namespace kit
