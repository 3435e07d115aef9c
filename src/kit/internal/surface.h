#pragma once
// The child widget over the whole designer window that shows the window's image and passes
// its input on to the window. UI thread only.
#include <QWidget>
#include <memory>

#include "kit/internal/inside.h"

namespace kit {

class Window;

class Surface : public QWidget {
 public:
  Surface(QWidget* form, std::weak_ptr<Window> window);
  ~Surface() override;
  std::shared_ptr<Window> LiveWindow() const { return window_.lock(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }

 private:
  std::weak_ptr<Window> window_;
};

}  // namespace kit
