// Loading, showing and closing designer windows; their routines, handles and the message loop.
#include <QEventLoop>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/handles.h"
#include "platform/qt_text.h"
#include "platform/threads.h"
#include "platform/window_system.h"
#include "resources/embedded.h"
#include "runtime/internal/runtime_internal.h"
#include "runtime/internal/unit_widgets.h"

namespace runtime::detail {
namespace {

void ApplyWindowAlpha(QWidget* widget, int alpha) {
  const int value = std::clamp(alpha, 0, 255);
  widget->setProperty("tamblixAlpha", value);
  // Without a window system to show it, the value is only kept for reading back.
  if (!platform::HeadlessWindowSystem()) platform::SetShownWindowOpacity(widget, value / 255.0);
}

struct Registries {
  std::mutex mutex;
  std::map<FormId, const FormLayout*> layouts;
  std::map<std::string, Routine> routines;
  std::map<std::string, LinkRoutine> link_routines;
};

Registries& TheRegistries() {
  static Registries* registries = new Registries;  // read by late threads: never freed
  return *registries;
}

// UI thread only.
std::map<FormId, std::unique_ptr<FormInstance>>& Forms() {
  static auto* forms = new std::map<FormId, std::unique_ptr<FormInstance>>;
  return *forms;
}

QEventLoop* message_loop = nullptr;
std::map<FormId, QEventLoop*> modal_loops;

int LiveFormCount() {
  int count = 0;
  for (const auto& [id, form] : Forms()) count += form->closing ? 0 : 1;
  return count;
}

void EndMessageLoopWhenEmpty() {
  if (message_loop && LiveFormCount() == 0) message_loop->exit();
}

FormInstance* BuildForm(FormId id, const FormLayout& layout) {
  InstallUnitAccessibility();
  auto form = std::make_unique<FormInstance>();
  form->id = id;
  form->layout = &layout;
  form->visible = layout.visible;
  form->height = layout.height;

  auto* widget = new FormWidget(id);
  Qt::WindowFlags flags = Qt::Window;
  if (layout.frameless) flags |= Qt::FramelessWindowHint;
  widget->setWindowFlags(flags);
  widget->setAttribute(Qt::WA_QuitOnClose, false);
  widget->SetDragMoves(layout.drag_moves);
  widget->setWindowTitle(platform::ToQString(layout.title ? layout.title : ""));
  widget->move(layout.x, layout.y);
  widget->setFixedSize(std::max(0, layout.width - FrameExtraWidth(layout)),
                       std::max(0, layout.height - FrameExtraHeight(layout)));
  if (layout.back_color != kDefaultColor) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ColorFromRef(layout.back_color));
    widget->setPalette(palette);
  }
  widget->setAutoFillBackground(true);
  if (layout.first_alpha != 255) ApplyWindowAlpha(widget, layout.first_alpha);
  widget->setProperty("tamblixUnit", true);
  form->widget = widget;
  form->handle = platform::RegisterObject(widget);

  // Units in layout order: a later unit lies above an earlier one; a parent comes first.
  for (const UnitLayout& unit_layout : layout.units) {
    UnitInstance unit;
    unit.layout = &unit_layout;
    unit.x = unit_layout.x;
    unit.y = unit_layout.y;
    unit.height = unit_layout.height;
    unit.visible = unit_layout.visible;
    unit.caption = unit_layout.caption ? unit_layout.caption : "";
    unit.font_face = unit_layout.font.face ? unit_layout.font.face : "";
    unit.images = {EmbeddedToBytes(unit_layout.normal_image),
                   EmbeddedToBytes(unit_layout.hover_image),
                   EmbeddedToBytes(unit_layout.pressed_image)};
    QWidget* parent = widget;
    if (unit_layout.parent) {
      if (UnitInstance* owner = FindUnit(form.get(), unit_layout.parent)) {
        if (auto* owner_widget = qobject_cast<QWidget*>(owner->object.data()))
          parent = owner_widget;
      }
    }
    unit.object = MakeUnitObject(unit, parent);
    unit.handle = platform::RegisterObject(unit.object.data());
    auto [placed, inserted] = form->units.emplace(unit_layout.name, std::move(unit));
    if (!inserted) continue;
    UnitInstance& made = placed->second;
    ApplyUnitGeometry(made);
    ApplyUnitCaption(made);
    if (made.surface) {
      made.surface->widget.store(made.handle);
      RegisterSurface(id, unit_layout.name, made.handle, made.surface);
    }
  }
  FormInstance* raw = form.get();
  Forms()[id] = std::move(form);
  // Timers start with the form, before its created routine can change them.
  for (auto& [name, unit] : raw->units) {
    if (unit.layout->kind == UnitKind::Timer) SetTimerInterval(*raw, unit, unit.layout->interval);
  }
  return raw;
}

// Loads on the UI thread; null when the form is already loaded or has no layout.
QPointer<FormWidget> LoadOnUi(FormId id, bool modal) {
  if (Forms().count(id)) return nullptr;
  const FormLayout* layout = LayoutOf(id);
  if (!layout) return nullptr;
  CheckRoutineNames(*layout);
  FormInstance* form = BuildForm(id, *layout);
  if (modal) {
    form->ui_modal = true;
    form->widget->setWindowModality(Qt::ApplicationModal);
  }
  const QPointer<FormWidget> widget = form->widget;
  RunRoutine(layout->on_created);
  // The created routine may have closed the form, shown or hidden it.
  form = FindLiveForm(id);
  if (form && form->widget == widget && form->visible && widget->isHidden()) widget->show();
  return widget;
}

}  // namespace

const FormLayout* LayoutOf(FormId form) {
  Registries& r = TheRegistries();
  std::lock_guard lock(r.mutex);
  auto found = r.layouts.find(form);
  return found == r.layouts.end() ? nullptr : found->second;
}

FormInstance* FindForm(FormId form) {
  auto found = Forms().find(form);
  return found == Forms().end() ? nullptr : found->second.get();
}

FormInstance* FindLiveForm(FormId form) {
  FormInstance* found = FindForm(form);
  return found && !found->closing ? found : nullptr;
}

UnitInstance* FindUnit(FormInstance* form, const char* unit) {
  if (!form || !unit) return nullptr;
  auto found = form->units.find(unit);
  return found == form->units.end() ? nullptr : &found->second;
}

bool IsLiveFormWidget(const FormWidget* widget) {
  if (!widget) return false;
  FormInstance* form = FindLiveForm(widget->form());
  return form && form->widget == widget;
}

void CloseForm(FormId id, bool from_close_event) {
  FormInstance* form = FindLiveForm(id);
  if (!form) return;
  form->closing = true;
  StopTimers(*form);
  const QPointer<FormWidget> widget = form->widget;
  const bool ui_modal = form->ui_modal;
  const char* on_destroyed = form->layout->on_destroyed;
  RunRoutine(on_destroyed);
  // Writes posted while the window was open land on it before it goes (a recording device's
  // close notification titles the window during its destroyed routine).
  ApplyPostedTextProperties();
  // The routine may have run a loop of its own: find the record again.
  auto found = Forms().find(id);
  if (found != Forms().end() && found->second->widget == widget) {
    ForgetSurfaces(id);
    Forms().erase(found);
  }
  if (widget) {
    if (!from_close_event) widget->hide();
    // Deleted once control is back in the loop: the close may come from one of its own events.
    // A modal loader deletes its window itself as soon as its loop has returned.
    if (!ui_modal) widget->deleteLater();
  }
  if (auto loop = modal_loops.find(id); loop != modal_loops.end()) loop->second->exit();
  platform::WakeWaiters();
  EndMessageLoopWhenEmpty();
}

void ForgetDestroyedForm(const FormWidget* widget) {
  auto found = Forms().find(widget->form());
  if (found == Forms().end() || found->second->widget.data() != widget) return;
  // Destroyed without being closed: nothing of it may run any more.
  const FormId id = widget->form();
  StopTimers(*found->second);
  ForgetSurfaces(id);
  Forms().erase(found);
  if (auto loop = modal_loops.find(id); loop != modal_loops.end()) loop->second->exit();
  platform::WakeWaiters();
  EndMessageLoopWhenEmpty();
}

void RunRoutine(const char* name) {
  if (!name || !*name) return;
  Routine routine = nullptr;
  {
    Registries& r = TheRegistries();
    std::lock_guard lock(r.mutex);
    auto found = r.routines.find(name);
    if (found != r.routines.end()) routine = found->second;
  }
  if (routine) routine();
}

bool IsRoutineRegistered(const char* name) {
  Registries& r = TheRegistries();
  std::lock_guard lock(r.mutex);
  return r.routines.count(name) != 0;
}

bool IsLinkRoutineRegistered(const char* name) {
  Registries& r = TheRegistries();
  std::lock_guard lock(r.mutex);
  return r.link_routines.count(name) != 0;
}

void RunLinkRoutine(const char* name) {
  if (!name || !*name) return;
  LinkRoutine routine = nullptr;
  {
    Registries& r = TheRegistries();
    std::lock_guard lock(r.mutex);
    auto found = r.link_routines.find(name);
    if (found != r.link_routines.end()) routine = found->second;
  }
  if (routine) routine(0, 0, 0);
}

void RunUnitRoutine(const FormWidget* form, const char* name) {
  if (IsLiveFormWidget(form)) RunRoutine(name);
}

void RunUnitLinkRoutine(const FormWidget* form, const char* name) {
  if (IsLiveFormWidget(form)) RunLinkRoutine(name);
}

}  // namespace runtime::detail

using namespace runtime::detail;

void RegisterFormLayout(FormId form, const runtime::FormLayout* layout) {
  Registries& r = TheRegistries();
  std::lock_guard lock(r.mutex);
  r.layouts[form] = layout;
}

void RegisterRoutine(const char* name, Routine routine) {
  Registries& r = TheRegistries();
  std::lock_guard lock(r.mutex);
  r.routines[name] = routine;
}

void RegisterLinkRoutine(const char* name, LinkRoutine routine) {
  Registries& r = TheRegistries();
  std::lock_guard lock(r.mutex);
  r.link_routines[name] = routine;
}

void LoadDesignerWindow(FormId form, bool modal) {
  if (!modal) {
    platform::RunOnUi([form] { LoadOnUi(form, false); });
    return;
  }
  // Modal: a nested loop on the UI thread until the window has closed; a worker waits in the
  // call meanwhile, as every caller of the UI thread does.
  platform::RunOnUi([form] {
    const QPointer<FormWidget> widget = LoadOnUi(form, true);
    if (!widget) return;
    FormInstance* loaded = FindLiveForm(form);
    if (loaded && loaded->widget == widget) {
      QEventLoop loop;
      modal_loops[form] = &loop;
      loop.exec();
      modal_loops.erase(form);
    }
    FormInstance* still = FindForm(form);
    if (still && still->widget == widget) return;  // still loaded: the loop was ended from outside
    delete widget.data();
  });
}

void LoadStartWindow(FormId form) { LoadDesignerWindow(form, false); }

void CloseDesignerWindow(FormId form) {
  platform::RunOnUi([form] { CloseForm(form, false); });
}

void RequestWindowClose(Handle window) {
  platform::RunOnUi([window] {
    QWidget* widget = platform::WidgetFromHandle(window);
    if (widget && widget->isWindow()) widget->close();
  });
}

bool IsDesignerWindowLoaded(FormId form) {
  return platform::CallOnUi<bool>([form] { return FindLiveForm(form) != nullptr; });
}

Handle DesignerWindowHandle(FormId form) {
  return platform::CallOnUi<Handle>([form] {
    FormInstance* found = FindForm(form);
    return found ? found->handle : Handle{0};
  });
}

Handle DesignerWindowHandle(UnitRef unit) {
  return platform::CallOnUi<Handle>([unit] {
    FormInstance* found = FindForm(unit.form);
    if (!found) return Handle{0};
    if (!unit.unit) return found->handle;
    UnitInstance* u = FindUnit(found, unit.unit);
    return u ? u->handle : Handle{0};
  });
}

void SetWindowTransparency(Handle window, int alpha) {
  platform::RunOnUi([window, alpha] {
    QWidget* widget = platform::WidgetFromHandle(window);
    if (!widget || !widget->isWindow()) return;
    ApplyWindowAlpha(widget, alpha);
  });
}

void RunMessageLoop() {
  platform::RunOnUi([] {
    if (LiveFormCount() == 0) return;
    QEventLoop loop;
    QEventLoop* outer = message_loop;
    message_loop = &loop;
    loop.exec();
    message_loop = outer;
  });
}

namespace runtime::detail {

void StopMessageLoop() {
  platform::RunOnUi([] {
    if (message_loop) message_loop->exit();
  });
}

}  // namespace runtime::detail
