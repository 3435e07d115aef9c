#include "kit/internal/face_cache.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "kit/internal/paint_bands.h"

namespace kit {
namespace {
constexpr int kCacheBytes = 1024 * 1024;  // the faces of a few windows

bool Whole(qreal value) { return value == std::floor(value); }
}  // namespace

void DrawFace(QPainter& painter, const QSizeF& size, const QString& key,
              const std::function<void(QPainter&)>& paint) {
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QTransform& t = painter.worldTransform();
  if (size.isEmpty() || !Whole(dpr) || t.type() > QTransform::TxTranslate || !Whole(t.dx()) ||
      !Whole(t.dy())) {
    paint(painter);
    return;
  }
  static QCache<QString, QImage>* const cache = new QCache<QString, QImage>(kCacheBytes);
  // Whole numbers only: formatting a floating-point number costs a good part of what drawing
  // the kept face does.
  const auto sixty_fourths = [](qreal v) { return QString::number(qRound64(v * 64)); };
  const QString full_key = key + QLatin1Char('\x1f') + sixty_fourths(size.width()) +
                           QLatin1Char('x') + sixty_fourths(size.height()) + QLatin1Char('@') +
                           QString::number(static_cast<int>(dpr)) + QLatin1Char('\x1f') +
                           QString::number(static_cast<int>(painter.renderHints()));
  QImage face;
  if (const QImage* kept = cache->object(full_key)) {
    face = *kept;
  } else {
    face = QImage(static_cast<int>(std::ceil(size.width() * dpr)),
                  static_cast<int>(std::ceil(size.height() * dpr)),
                  QImage::Format_ARGB32_Premultiplied);
    face.setDevicePixelRatio(dpr);
    face.fill(Qt::transparent);
    QPainter face_painter(&face);
    face_painter.setRenderHints(painter.renderHints());
    // A face that is painted often (a progress bar's, new at every step) is painted in bands
    // too, so that its fills stay out of Qt's thread pool.
    InBands(face_painter, QRectF(QPointF(0, 0), size), [&] { paint(face_painter); });
    face_painter.end();
    // A painted image keeps its paint engine while it lives; the kept face is a copy without.
    face = face.copy();
    face.setDevicePixelRatio(dpr);
    cache->insert(full_key, new QImage(face), face.sizeInBytes());
  }
  DrawPictureInBands(painter, face);
}

}  // namespace kit
