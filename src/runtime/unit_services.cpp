// Fonts from memory, pictures, the graphic-button message filter, the cursor and the mouse
// grab, and the surfaces that worker and audio threads draw on.
#include "runtime/unit_services.h"

#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QPainter>
#include <QWidget>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/handles.h"
#include "platform/picture_decoding.h"
#include "platform/threads.h"
#include "runtime/internal/runtime_internal.h"
#include "runtime/internal/unit_widgets.h"

namespace runtime::detail {
namespace {

// Each surface is reachable both by (form, unit name) and by widget handle. This mutex guards the
// two maps only; a surface's image has its own lock.
struct SurfaceRegistry {
  std::mutex mutex;
  std::map<std::pair<FormId, std::string>, std::shared_ptr<Surface>> by_unit;
  std::map<Handle, std::shared_ptr<Surface>> by_handle;
};

SurfaceRegistry& Surfaces() {
  static SurfaceRegistry* registry = new SurfaceRegistry;  // used by late threads: never freed
  return *registry;
}

}  // namespace

// Registering an existing key replaces the surface in that map. Both maps share one surface, which
// lives as long as either map or any caller holds it.
void RegisterSurface(FormId form, const std::string& unit, Handle handle,
                     std::shared_ptr<Surface> surface) {
  SurfaceRegistry& r = Surfaces();
  std::lock_guard lock(r.mutex);
  r.by_unit[{form, unit}] = surface;
  r.by_handle[handle] = std::move(surface);
}

void ForgetSurfaces(FormId form) {
  SurfaceRegistry& r = Surfaces();
  std::lock_guard lock(r.mutex);
  for (auto it = r.by_unit.begin(); it != r.by_unit.end();) {
    if (it->first.first != form) {
      ++it;
      continue;
    }
    // The handle entry is found through the surface's widget handle, so it is erased only if that
    // handle matches the one registered. A caller still holding the surface keeps it alive after
    // this.
    r.by_handle.erase(it->second->widget.load());
    it = r.by_unit.erase(it);
  }
}

std::shared_ptr<Surface> SurfaceOf(const UnitRef& unit) {
  // A window has no surface, only its units do.
  if (!unit.unit) return nullptr;
  SurfaceRegistry& r = Surfaces();
  std::lock_guard lock(r.mutex);
  auto found = r.by_unit.find({unit.form, unit.unit});
  return found == r.by_unit.end() ? nullptr : found->second;
}

std::shared_ptr<Surface> SurfaceOf(Handle unit) {
  SurfaceRegistry& r = Surfaces();
  std::lock_guard lock(r.mutex);
  auto found = r.by_handle.find(unit);
  return found == r.by_handle.end() ? nullptr : found->second;
}

void PostRepaint(const std::shared_ptr<Surface>& surface) {
  // Inside the widget's own paint the picture is drawn right after; asking again would loop.
  if (platform::IsUiThread() && surface->painting.load()) return;
  // Coalesces repaints: the first caller sets the flag and posts, and later callers return until
  // the UI task clears it. Because the flag is cleared before update, a draw after that point
  // posts again. The widget is looked up when the task runs, so a unit gone by then is not
  // updated.
  if (surface->repaint_posted.exchange(true)) return;
  platform::PostToUi([surface] {
    surface->repaint_posted.store(false);
    if (QWidget* widget = platform::WidgetFromHandle(surface->widget.load())) widget->update();
  });
}

}  // namespace runtime::detail

using namespace runtime::detail;

// ---- fonts ----

Handle AddFontFromMemory(const Bytes& font_file) {
  return platform::CallOnUi<Handle>([&] {
    const QByteArray data(reinterpret_cast<const char*>(font_file.data()),
                          static_cast<qsizetype>(font_file.size()));
    const int id = QFontDatabase::addApplicationFontFromData(data);
    // Qt numbers fonts from 0 and returns -1 on failure; the handle is the id plus 1, so 0 can
    // mean failure. Id 0 becomes handle 1.
    return id < 0 ? Handle{0} : static_cast<Handle>(id) + 1;
  });
}

void RemoveFontFromMemory(Handle font) {
  if (font <= 0) return;
  platform::RunOnUi([font] { QFontDatabase::removeApplicationFont(static_cast<int>(font - 1)); });
}

// ---- pictures ----

Picture Picture::Decode(const Bytes& bytes) {
  if (bytes.empty()) return {};
  const QImage image = platform::DecodePicture(QByteArray::fromRawData(
      reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  if (image.isNull()) return {};
  auto data = std::make_shared<Data>();
  // Converting to RGB32 drops alpha, so a blend mixes in every pixel of the picture at the same
  // constant opacity.
  data->image = image.convertToFormat(QImage::Format_RGB32);
  Picture picture;
  picture.data_ = std::move(data);
  return picture;
}

int Picture::Width() const { return data_ ? data_->image.width() : 0; }
int Picture::Height() const { return data_ ? data_->image.height() : 0; }

// ---- graphic buttons, cursor, grab ----

void SetUnitMessageFilter(Handle unit, UnitMessageFilter filter) {
  platform::RunOnUi([&] {
    // A handle that is not a graphic button takes no filter.
    if (auto* button = dynamic_cast<GraphicButtonUnit*>(platform::WidgetFromHandle(unit))) {
      button->SetFilter(std::move(filter));
    }
  });
}

Handle UnitUnderCursor() {
  return platform::CallOnUi<Handle>([] {
    // Walks up from the widget under the cursor to the first one marked as a unit, stopping at its
    // top-level window so that it never climbs past it.
    for (QWidget* widget = QApplication::widgetAt(QCursor::pos()); widget;
         widget = widget->parentWidget()) {
      if (widget->property("tamblixUnit").toBool()) return platform::HandleOfObject(widget);
      if (widget->isWindow()) break;
    }
    return Handle{0};
  });
}

void CaptureMouse(Handle unit) {
  platform::RunOnUi([unit] {
    if (QWidget* widget = platform::WidgetFromHandle(unit)) widget->grabMouse();
  });
}

void ReleaseMouseCapture() {
  platform::RunOnUi([] {
    // Releases whichever widget holds the grab, whether or not CaptureMouse took it.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  });
}

// ---- surfaces ----

void BlendOntoUnit(Handle unit, const Picture& picture, int alpha) {
  if (picture.IsNull()) return;
  const std::shared_ptr<Surface> surface = SurfaceOf(unit);
  if (!surface) return;
  {
    std::lock_guard lock(surface->mutex);
    QPainter painter(&surface->image);
    // Only the low byte counts: 256 blends nothing and -1 draws opaque.
    painter.setOpacity((alpha & 0xFF) / 255.0);
    painter.drawImage(0, 0, picture.data()->image);
  }
  PostRepaint(surface);
}

void DrawOntoUnit(Handle unit, const Picture& picture) { BlendOntoUnit(unit, picture, 255); }

void ClearDrawingBoard(UnitRef board) {
  const std::shared_ptr<Surface> surface = SurfaceOf(board);
  if (!surface) return;
  {
    std::lock_guard lock(surface->mutex);
    surface->image.fill(surface->back);
  }
  PostRepaint(surface);
}

void SetBoardPixel(UnitRef board, int x, int y, std::uint32_t colorref) {
  const std::shared_ptr<Surface> surface = SurfaceOf(board);
  if (!surface) return;
  {
    std::lock_guard lock(surface->mutex);
    // A point outside the image changes nothing and posts no repaint.
    if (!surface->image.valid(x, y)) return;
    // 0x000000FF is red, since ColorFromRef reads the low byte as red.
    surface->image.setPixel(x, y, ColorFromRef(colorref).rgb());
  }
  PostRepaint(surface);
}

namespace {

// Text writes posted by threads that must not wait, oldest first. A form's close applies what
// is still waiting before the form goes, so a write posted while it was open is never lost.
struct PostedTextWrite {
  FormId form{};
  std::string unit;  // copied: the caller's name may not outlive the call
  bool is_form = false;
  Property property{};
  Text value;
};
std::mutex posted_writes_mutex;
std::deque<PostedTextWrite> posted_writes;

}  // namespace

void PostTextProperty(UnitRef unit, Property property, const Text& value) {
  {
    std::lock_guard lock(posted_writes_mutex);
    // A window is stored as an empty name plus is_form, so a window and a unit with an empty name
    // stay apart.
    posted_writes.push_back({unit.form, unit.unit ? unit.unit : "", unit.unit == nullptr,
                             property, value});
  }
  // Each post queues one apply. The first to run drains the queue; later ones find it empty and
  // return.
  platform::PostToUi(&runtime::detail::ApplyPostedTextProperties);
}

void runtime::detail::ApplyPostedTextProperties() {
  // Takes one write at a time under the lock and applies it with the lock released, so posting
  // threads never wait on a write. Writes posted while the loop runs are applied in this same
  // pass.
  for (;;) {
    PostedTextWrite write;
    {
      std::lock_guard lock(posted_writes_mutex);
      if (posted_writes.empty()) return;
      write = std::move(posted_writes.front());
      posted_writes.pop_front();
    }
    // The name's storage lives in the local write, which outlives this call.
    WriteTextProperty(UnitRef{write.form, write.is_form ? nullptr : write.unit.c_str()},
                      write.property, write.value);
  }
}
