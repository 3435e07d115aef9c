/*
 * Both functions pass their work to the UI thread, where widgets and the clipboard live.
 * WindowTitle returns the result CallOnUi brings back, and SetClipboardText does nothing there
 * unless the application is a QGuiApplication.
 */
#include "platform/window_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <QWidget>

#include "platform/handles.h"
#include "platform/threads.h"

namespace platform {

std::u16string WindowTitle(Handle window) {
  return CallOnUi<std::u16string>([window] {
    QWidget* widget = WidgetFromHandle(window);
    return widget ? widget->windowTitle().toStdU16String() : std::u16string();
  });
}

void SetClipboardText(const std::u16string& text) {
  RunOnUi([&text] {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(text));
  });
}

}  // namespace platform
