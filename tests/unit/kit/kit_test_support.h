#pragma once
// A designer window stand-in (a plain top-level widget registered as a handle), a bound toolkit
// window, real mouse and key events through the window's input widget, and an event log.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "testing/kit_testing.h"
#include "platform/clock.h"
#include "testing/manual_clock.h"
#include "platform/handles.h"
#include "resources/embedded_files.h"
#include "support/encoded_picture.h"

namespace kit_test {

inline platform::ManualClock& Clock() { return *platform::ManualClockOrNull(); }

inline void LoadShippedSkin() {
  KitLoadSkin(EmbeddedToBytes(TAMBLIX_EMBEDDED_BYTES(embedded_skin_db)));
}

// One event a handler saw.
struct Seen {
  Handle control;
  int event;
  bool operator==(const Seen& other) const {
    return control == other.control && event == other.event;
  }
};
inline std::vector<Seen>& Events() {
  static std::vector<Seen> events;
  return events;
}
inline int Record(Handle, Handle control, int event, std::int64_t, std::int64_t, std::int64_t,
                  std::int64_t, std::int64_t) {
  Events().push_back({control, event});
  return 0;
}
// Only the events of a few codes, in order.
inline std::vector<int> CodesOf(Handle control, std::initializer_list<int> codes) {
  std::vector<int> out;
  for (const Seen& seen : Events()) {
    if (seen.control != control) continue;
    for (int code : codes) {
      if (seen.event == code) out.push_back(code);
    }
  }
  return out;
}

// A top-level widget standing in for a designer window, registered under a handle.
class Form {
 public:
  explicit Form(int width = 720, int height = 480) : widget_(new QWidget()) {
    widget_->setGeometry(50, 50, width, height);
    handle_ = platform::RegisterObject(widget_);
  }
  ~Form() { delete widget_.data(); }
  QWidget* widget() const { return widget_; }
  Handle handle() const { return handle_; }
  void Destroy() { delete widget_.data(); }

 private:
  QPointer<QWidget> widget_;
  Handle handle_ = 0;
};

// A shown toolkit window on a fresh form.
struct Fixture {
  Form form;
  KitWindow window;
  explicit Fixture(std::uint32_t flags = 0x16F, int width = 720, int height = 480)
      : form(width, height) {
    LoadShippedSkin();
    window.Create(form.handle(), KitMakeTextStyle(0x1020), MakeWideText("Window"), std::nullopt,
                  flags, false, KitImage(), KitMakeArgb(255, 30, 50, 100));
    window.Visible(true);
    Clock().Advance(500);
  }
  QWidget* input() const { return kit_testing::WindowWidget(window.GetId()); }
};

// `image` as the bytes of a PNG file, as a picture reaches the toolkit.
inline Bytes PngBytes(const QImage& image) {
  const QByteArray raw = EncodedPng(image);
  return Bytes(raw.begin(), raw.end());
}

inline QPoint CentreOf(Handle control) {
  const KitRect r = kit_testing::Inspect(control)->window_rect;
  return QPoint(r.x + r.width / 2, r.y + r.height / 2);
}

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint at,
                      Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const Qt::MouseButtons buttons =
      type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)),
                    type == QEvent::MouseMove ? Qt::NoButton : button,
                    type == QEvent::MouseMove ? Qt::MouseButtons() : buttons, modifiers);
  QApplication::sendEvent(widget, &event);
}
inline void Move(QWidget* widget, QPoint at) { SendMouse(widget, QEvent::MouseMove, at); }
inline void Press(QWidget* widget, QPoint at) { SendMouse(widget, QEvent::MouseButtonPress, at); }
inline void Release(QWidget* widget, QPoint at) {
  SendMouse(widget, QEvent::MouseButtonRelease, at);
}
inline void Click(QWidget* widget, QPoint at) {
  Move(widget, at);
  Press(widget, at);
  Release(widget, at);
}

inline void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(widget, &release);
}

}  // namespace kit_test
