#pragma once
// The widgets of a designer window and of its units.
#include "runtime/internal/inside.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "runtime/internal/runtime_internal.h"

namespace runtime::detail {

// The top-level widget of a loaded form. Its close (by the window manager or by the toolkit's
// close button) is the form's close.
class FormWidget : public QWidget {
 public:
  explicit FormWidget(FormId form);
  ~FormWidget() override;
  FormId form() const { return form_; }
  // A left drag on the window's own background moves the window (for frameless windows).
  void SetDragMoves(bool on) { drag_moves_ = on; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  FormId form_;
  bool drag_moves_ = false;
  bool dragging_ = false;
  QPoint drag_offset_;  // cursor position relative to the window's top-left
};

// The form widget a unit lies on.
const FormWidget* FormOf(const QWidget* unit);

class LabelUnit : public QLabel {
 public:
  LabelUnit(const UnitLayout& layout, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class LinkUnit : public QLabel {
 public:
  LinkUnit(const UnitLayout& layout, QWidget* parent);
  const UnitLayout& layout() const { return layout_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const UnitLayout& layout_;
  bool pressed_ = false;
};

class ButtonUnit : public QPushButton {
 public:
  ButtonUnit(const UnitLayout& layout, QWidget* parent);
};

class EditBoxUnit : public QLineEdit {
 public:
  EditBoxUnit(const UnitLayout& layout, QWidget* parent);
  const UnitLayout& layout() const { return layout_; }

 private:
  const UnitLayout& layout_;
};

class PictureBoxUnit : public QWidget {
 public:
  PictureBoxUnit(const UnitLayout& layout, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
  QColor back_;
};

// Draws what its surface holds; the surface is changed under its lock from any thread.
class SurfaceUnit : public QWidget {
 public:
  SurfaceUnit(std::shared_ptr<Surface> surface, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Called inside the paint event before the surface is drawn.
  virtual void PrepareSurface() {}
  std::shared_ptr<Surface> surface_;
};

class DrawingBoardUnit : public SurfaceUnit {
 public:
  DrawingBoardUnit(const UnitLayout& layout, std::shared_ptr<Surface> surface, QWidget* parent);
};

// An image button: normal, hover and pressed images; a click on release inside. A message
// filter sees its mouse and paint messages first and may take over its painting.
class GraphicButtonUnit : public SurfaceUnit {
 public:
  GraphicButtonUnit(const UnitLayout& layout, std::shared_ptr<Surface> surface, QWidget* parent);
  void SetFilter(UnitMessageFilter filter) { filter_ = std::move(filter); }
  const UnitLayout& layout() const { return layout_; }

 protected:
  void PrepareSurface() override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool Filtered(UnitMessage message);
  const UnitLayout& layout_;
  QImage normal_, hover_, pressed_;
  UnitMessageFilter filter_;
  bool hover_state_ = false;
  bool pressed_state_ = false;
};

// Makes screen readers read graphic buttons, links and windows by what the layout says of
// them; idempotent. UI thread.
void InstallUnitAccessibility();

}  // namespace runtime::detail
