#include "platform/windows_faces.h"

namespace platform {

bool IsYaHeiName(const QString& family) {
  return family == QString::fromUtf8("微软雅黑") ||
         family.compare(QLatin1String("Microsoft YaHei"), Qt::CaseInsensitive) == 0;
}

bool IsSongTiName(const QString& family) {
  return family == QString::fromUtf8("宋体") ||
         family.compare(QLatin1String("SimSun"), Qt::CaseInsensitive) == 0;
}

QString InstalledFaceFor(const QString& windows_face, const QStringList& installed) {
  QStringList faces;
  if (IsYaHeiName(windows_face)) {
    faces = {QStringLiteral("Microsoft YaHei"), QString::fromUtf8("微软雅黑"),
             QStringLiteral("Noto Sans CJK SC")};
  } else if (IsSongTiName(windows_face)) {
    faces = {QStringLiteral("SimSun"), QString::fromUtf8("宋体"), QStringLiteral("Noto Serif CJK SC")};
  }
  for (const QString& face : faces) {
    if (installed.contains(face, Qt::CaseInsensitive)) return face;
  }
  return {};
}

QString DesignFamily(const QFont& font) {
  const QStringList families = font.families();
  for (const QString& family : families) {
    if (IsYaHeiName(family) || IsSongTiName(family)) return family;
  }
  return families.value(0, font.family());
}

}  // namespace platform
