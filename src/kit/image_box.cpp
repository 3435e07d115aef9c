/*
 * Shows a still picture stretched over the whole control: Create converts the given image and
 * attaches the control on the UI thread, and Paint draws it with smooth scaling in bands.
 */
#include "kit/internal/image_box.h"

#include <QPainter>

#include "kit/controls.h"
#include "kit/internal/paint_bands.h"
#include "kit/internal/window_impl.h"
#include "platform/threads.h"

namespace kit {

void ImageBoxControl::Paint(QPainter& painter) {
  // A control whose image is null paints nothing.
  if (image.isNull()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF r(0, 0, rect.width, rect.height);
  InBands(painter, r, [&] { painter.drawImage(r, image); });
}

}  // namespace kit

int KitImageBox::Create(Handle parent, const KitRect& rect, const KitImage& image, OptBool visible,
                        OptBool disabled) {
  int result = 0;
  platform::RunOnUi([&] {
    auto box = std::make_shared<kit::ImageBoxControl>();
    box->image = kit::ImageOf(image);
    // Returns what Attach returns, 0 if the control was not attached.
    result = kit::Attach(*this, box, parent, rect, std::nullopt, visible, disabled);
  });
  return result;
}
