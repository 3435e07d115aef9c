#pragma once
// Internal to the runtime: loaded forms, their units, and the surfaces that other threads draw on.
// The form table is touched on the UI thread only; surfaces are shared under their own lock.
#include "runtime/internal/inside.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/basic_types.h"
#include "platform/clock.h"
#include "runtime/designer_runtime.h"
#include "runtime/unit_services.h"

class QEventLoop;
class QObject;
class QWidget;

struct Picture::Data {
  QImage image;  // RGB32: blends ignore any per-pixel alpha
};

namespace runtime::detail {

class FormWidget;

// What a drawing board or a graphic button shows: an image changed under its lock from any
// thread; a repaint of the widget is posted once per batch of changes.
struct Surface {
  std::mutex mutex;
  QImage image;
  QRgb back = 0;  // drawing board background
  std::atomic<Handle> widget{0};
  std::atomic<bool> repaint_posted{false};
  std::atomic<bool> painting{false};  // the widget is inside its paint event (UI thread)
};

struct UnitInstance {
  const UnitLayout* layout = nullptr;
  QPointer<QObject> object;  // the unit's widget, or a plain object for timers and dialogs
  Handle handle = 0;
  int x = 0, y = 0, height = 0;  // as last written; a negative height shows nothing
  bool visible = true;
  Text caption;
  Text font_face;
  std::array<Bytes, 3> images;  // normal, hover, pressed: image file bytes
  // Timers.
  int interval = 0;
  platform::TimerId timer = 0;
  std::int64_t due_us = 0;
  std::shared_ptr<Surface> surface;
};

struct FormInstance {
  FormId id{};
  const FormLayout* layout = nullptr;
  QPointer<FormWidget> widget;
  Handle handle = 0;
  std::map<std::string, UnitInstance> units;
  bool visible = true;
  int height = 0;
  int alpha = 255;
  bool closing = false;
  bool ui_modal = false;  // loaded modally on the UI thread: the loader deletes the widget
};

// ---- forms (UI thread) ----
// A framed window's designer size counts its frame and title bar, as on the platform the
// layouts were made for: the client area is this much smaller. (The window manager draws its
// own frame around the client area.)
constexpr int kFrameExtraWidth = 4;    // a 2-pixel border at each side
constexpr int kFrameExtraHeight = 26;  // the title bar and the borders above and below
inline int FrameExtraWidth(const FormLayout& layout) {
  return layout.frameless ? 0 : kFrameExtraWidth;
}
inline int FrameExtraHeight(const FormLayout& layout) {
  return layout.frameless ? 0 : kFrameExtraHeight;
}
const FormLayout* LayoutOf(FormId form);  // null when none is registered
FormInstance* FindForm(FormId form);      // also while its destroyed routine runs
FormInstance* FindLiveForm(FormId form);  // loaded and not closing
UnitInstance* FindUnit(FormInstance* form, const char* unit);
bool IsLiveFormWidget(const FormWidget* widget);
// Runs the close of a form: destroyed routine, timers stopped, then the widget goes.
void CloseForm(FormId form, bool from_close_event);
void ForgetDestroyedForm(const FormWidget* widget);

// ---- routines ----
void RunRoutine(const char* name);
void RunLinkRoutine(const char* name);
// A unit's event: runs only while the unit's form is loaded and not closing.
void RunUnitRoutine(const FormWidget* form, const char* name);
void RunUnitLinkRoutine(const FormWidget* form, const char* name);
bool IsRoutineRegistered(const char* name);
bool IsLinkRoutineRegistered(const char* name);
// The routine names a layout binds that nobody registered (a link's as a link routine), each as
// "<unit>: <name>" ("form" for the form's own events).
std::vector<std::string> UnknownRoutineBindings(const FormLayout& layout);
// Before a load: the program ignores an unknown name (its event does nothing); a test harness
// that requires known routines ends the process naming the layout, the unit and the routine, so
// a misspelt binding cannot pass unnoticed.
void CheckRoutineNames(const FormLayout& layout);

// ---- timers (UI thread) ----
void SetTimerInterval(FormInstance& form, UnitInstance& unit, int interval);
void StopTimers(FormInstance& form);

// ---- surfaces (any thread) ----
void RegisterSurface(FormId form, const std::string& unit, Handle handle,
                     std::shared_ptr<Surface> surface);
void ForgetSurfaces(FormId form);
std::shared_ptr<Surface> SurfaceOf(const UnitRef& unit);
std::shared_ptr<Surface> SurfaceOf(Handle unit);
void PostRepaint(const std::shared_ptr<Surface>& surface);
// UI thread: the text writes other threads posted and that have not landed yet, in order.
void ApplyPostedTextProperties();

// ---- unit widgets ----
QObject* MakeUnitObject(UnitInstance& unit, QWidget* parent);
void ApplyUnitGeometry(const UnitInstance& unit);
void ApplyUnitCaption(const UnitInstance& unit);
void ApplyUnitFont(const UnitInstance& unit);

// ---- values ----
QColor ColorFromRef(std::uint32_t colorref);
QFont MakeFont(const Text& face, int height, int weight);
QImage DecodeImage(const EmbeddedBytes& bytes);

// Seams for test harnesses. Any thread.
// Makes a running RunMessageLoop return although windows are still loaded.
void StopMessageLoop();
// The seed SeedRandom uses when it is given none (nullopt: a fresh random seed).
void SetDefaultRandomSeed(std::optional<std::uint32_t> seed);
// Whether CheckRoutineNames ends the process on an unknown name (off unless a harness sets it).
void RequireKnownRoutines(bool required);

}  // namespace runtime::detail
