#include "platform/handles.h"

#include <QObject>
#include <QWidget>

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<Handle, QObject*> objects;
  std::unordered_map<const QObject*, Handle> handles;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // outlives every object registered in it
  return *registry;
}

// Handles start far above the small codes handlers compare control ids with (title-bar buttons
// report 1 to 7), so no window, unit or control can be mistaken for one of them.
std::atomic<Handle> next_handle{0x10000};

}  // namespace

Handle NewHandle() { return next_handle.fetch_add(1); }

Handle RegisterObject(QObject* object) {
  if (!object) return 0;
  Registry& r = TheRegistry();
  Handle handle;
  {
    // One critical section: two threads registering the same object get the same handle.
    std::lock_guard lock(r.mutex);
    auto [known, added] = r.handles.try_emplace(object, 0);
    if (!added) return known->second;
    handle = known->second = NewHandle();
    r.objects.emplace(handle, object);
  }
  QObject::connect(object, &QObject::destroyed, [handle, object] {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.objects.erase(handle);
    registry.handles.erase(object);
  });
  return handle;
}

QObject* ObjectFromHandle(Handle handle) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto found = r.objects.find(handle);
  return found == r.objects.end() ? nullptr : found->second;
}

QWidget* WidgetFromHandle(Handle handle) {
  QObject* object = ObjectFromHandle(handle);
  return object && object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
}

Handle HandleOfObject(const QObject* object) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto found = r.handles.find(object);
  return found == r.handles.end() ? 0 : found->second;
}

}  // namespace platform
