/*
 * A drop-down list control and the popup widget that lists its items. The control keeps the items
 * and the 1-based selection, and a click opens the list through ActivateOnClick. The popup refers
 * back to its control only weakly, so it can outlive it, and it keeps its own hover item and
 * scroll offset.
 */
#pragma once
#include <QPointer>
#include <vector>

#include "kit/internal/control_impl.h"
#include "kit/internal/popup.h"

namespace kit {

class ComboPopup;

class ComboBoxControl : public Control {
 public:
  ComboBoxControl() : Control(Kind::Combo) {}
  struct Item {
    QString text;
    Style style;
    QColor color;
  };
  std::vector<Item> items;
  int selected = 0;  // 1-based; 0: nothing picked
  int list_height = 160;
  int item_height = 24;
  QColor highlight, highlight2, text_color, field_color, list_color, drop_color;
  // QPointer turns null by itself once the popup widget is deleted, which ListOpen can rely on.
  QPointer<ComboPopup> popup;

  void Paint(QPainter& painter) override;
  void ActivateOnClick() override { OpenList(); }
  void Reset() override;
  void OpenList();
  void Pick(int n);
  bool ListOpen() const;
};

class ComboPopup : public PopupWidget {
 public:
  ComboPopup(QWidget* parent, std::weak_ptr<ComboBoxControl> combo);
  std::optional<QRect> ItemRect(int n) override;
  int hover = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QRectF Viewport() const;
  int ContentHeight() const;
  int ItemAt(QPointF point) const;
  void ScrollBy(int pixels);
  // Weak, so a popup still open after the control goes away must check it before each use.
  std::weak_ptr<ComboBoxControl> combo_;
  // Changed by ScrollBy, in pixels.
  int scroll_ = 0;
};

}  // namespace kit
