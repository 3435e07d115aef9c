#pragma once
// The one handle registry shared by the designer-window runtime and the toolkit.
// Windows, units and controls are known by opaque integer handles; a dead handle resolves to
// nothing, so late calls from threads are harmless. UI thread only unless stated.
#include "platform/basic_types.h"

class QObject;
class QWidget;

namespace platform {
// A fresh handle, never reused in this process. Any thread.
Handle NewHandle();
// Registers a Qt object under a new handle; the entry dies with the object.
Handle RegisterObject(QObject* object);
QObject* ObjectFromHandle(Handle handle);
QWidget* WidgetFromHandle(Handle handle);
Handle HandleOfObject(const QObject* object);  // 0 when not registered
}  // namespace platform
