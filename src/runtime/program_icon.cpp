#include "runtime/program_icon.h"

#include <QImage>
#include <QPixmap>

#include "resources/embedded_files.h"

namespace runtime {

QIcon ProgramIcon() {
  const EmbeddedBytes bytes = TAMBLIX_EMBEDDED_BYTES(embedded_program_icon_png);
  const QImage picture = QImage::fromData(bytes.data, static_cast<int>(bytes.size));
  QIcon icon;
  if (picture.isNull()) return icon;
  // A window manager picks the size nearest to what it draws: the small ones are made here
  // rather than scaled down coarsely there.
  for (const int side : {16, 32, 48, 64, 128}) {
    icon.addPixmap(QPixmap::fromImage(
        picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  icon.addPixmap(QPixmap::fromImage(picture));
  return icon;
}

}  // namespace runtime
