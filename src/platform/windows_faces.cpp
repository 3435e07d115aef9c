#include "platform/windows_faces.h"

#include <QFontInfo>
#include <cmath>

namespace platform {

bool IsYaHeiName(const QString& family) {
  return family == QString::fromUtf8(kYaHeiFace) ||
         family.compare(QLatin1String("Microsoft YaHei"), Qt::CaseInsensitive) == 0;
}

bool IsSongTiName(const QString& family) {
  return family == QString::fromUtf8(kSongTiFace) ||
         family.compare(QLatin1String("SimSun"), Qt::CaseInsensitive) == 0;
}

QString InstalledFaceFor(const QString& windows_face, const QStringList& installed) {
  QStringList faces;
  if (IsYaHeiName(windows_face)) {
    faces = {QStringLiteral("Microsoft YaHei"), QString::fromUtf8(kYaHeiFace),
             QString::fromUtf8(kYaHeiStandIn)};
  } else if (IsSongTiName(windows_face)) {
    faces = {QStringLiteral("SimSun"), QString::fromUtf8(kSongTiFace),
             QString::fromUtf8(kSongTiStandIn)};
  }
  for (const QString& face : faces) {
    if (installed.contains(face, Qt::CaseInsensitive)) return face;
  }
  return {};
}

QString SongTiOrStandIn(const QStringList& installed) {
  const QString face = InstalledFaceFor(QString::fromUtf8(kSongTiFace), installed);
  return face.isEmpty() ? QString::fromUtf8(kSongTiStandIn) : face;
}

void MarkDesignFace(QFont& font, const QString& windows_face) {
  if (IsYaHeiName(windows_face)) font.setStyleHint(QFont::SansSerif);
  if (IsSongTiName(windows_face)) font.setStyleHint(QFont::Serif);
}

QString DesignFamily(const QFont& font) {
  // The first of the font's families, or its family when that list is empty.
  const QString first = font.families().value(0, font.family());
  if (first == QLatin1String(kYaHeiStandIn) && font.styleHint() == QFont::SansSerif) {
    return QString::fromUtf8(kYaHeiFace);
  }
  if (first == QLatin1String(kSongTiStandIn) && font.styleHint() == QFont::Serif) {
    return QString::fromUtf8(kSongTiFace);
  }
  return first;
}

std::optional<qreal> WindowsLineHeight(const QFont& font) {
  const QString design = DesignFamily(font);
  double em = 0;
  if (IsYaHeiName(design)) em = kYaHeiLineHeightEm;
  if (IsSongTiName(design)) em = kSongTiLineHeightEm;
  if (em == 0) return std::nullopt;
  // A font sized in points has no pixel size of its own.
  const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  // The line height is the pixel size times the face's em factor, rounded: 20 pixels at a factor
  // of 1.3 gives 26.
  return std::round(pixels * em);
}

}  // namespace platform
