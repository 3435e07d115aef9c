#pragma once
// Test forms, an event log written by the routines they bind, and a driver thread.
#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "testing/manual_clock.h"
#include "platform/threads.h"
#include "resources/layout_builders.h"
#include "runtime/designer_runtime.h"
#include "testing/runtime_testing.h"

namespace runtime_test {

inline platform::ManualClock& Clock() { return *platform::ManualClockOrNull(); }
inline std::int64_t NowMs() { return platform::ProgramClock().NowUs() / 1000; }

// What the routines saw, in order, each line stamped with the program time.
class Log {
 public:
  void Add(const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::to_string(NowMs()) + " " + line);
  }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

inline Log& Events() {
  static Log log;
  return log;
}

// Layouts live as long as the process: the runtime keeps pointers to them.
inline const runtime::FormLayout& KeepLayout(runtime::FormLayout layout) {
  static std::deque<runtime::FormLayout> layouts;
  layouts.push_back(std::move(layout));
  return layouts.back();
}

// A unit at its place, as the program's own layouts build them.
inline constexpr auto Unit = &layout_builders::UnitAt;

inline runtime::UnitLayout Timer(const char* name, int interval, const char* routine) {
  runtime::UnitLayout unit = Unit(runtime::UnitKind::Timer, name, 0, 0, 0, 0);
  unit.interval = interval;
  unit.on_event = routine;
  return unit;
}

// An opaque image of one colour as file bytes (kept for the process, as embedded data is).
inline runtime::EmbeddedBytes ImageBytes(int width, int height, QRgb color) {
  static std::deque<QByteArray> files;
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  files.push_back(bytes);
  return {reinterpret_cast<const unsigned char*>(files.back().constData()),
          static_cast<std::size_t>(files.back().size())};
}

inline Bytes ToBytes(const runtime::EmbeddedBytes& data) {
  return Bytes(data.data, data.data + data.size);
}

// Runs `body` on a driver thread while the UI thread goes on with its event loop.
inline void RunOffUi(const std::function<void()>& body) {
  std::atomic<bool> finished{false};
  std::thread driver([&] {
    body();
    finished = true;
    platform::WakeWaiters();
  });
  platform::WaitForCondition([&] { return finished.load(); });
  driver.join();
}

// A real click (press and release) at the centre of a widget, through its window.
inline void ClickCentre(QWidget* widget) {
  QWidget* top = widget->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    widget->mapTo(top, widget->rect().center()));
}

}  // namespace runtime_test
