/*
 * Synthesizes a left-button click by queueing a move, a press and a release to a widget's handlers
 * from the event loop.
 */
#include "platform/mouse_click.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

void ClickAt(QWidget* widget, QPoint local) {
  // Any of the three events may destroy the widget; each later event is sent only while it still
  // exists.
  QPointer<QWidget> guard(widget);
  const QPointF point(local);
  const QPointF global = widget->mapToGlobal(point);
  QMouseEvent move(QEvent::MouseMove, point, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &move);
  if (!guard) return;
  QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &press);
  if (!guard) return;
  QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &release);
}

}  // namespace

// Returns at once; the click runs on a later pass of the event loop.
void PostClick(QWidget* widget, QPoint local) {
  // With the widget as context: nothing runs once it is gone.
  QMetaObject::invokeMethod(
      widget, [widget, local] { ClickAt(widget, local); }, Qt::QueuedConnection);
}

}  // namespace platform
