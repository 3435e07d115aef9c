/*
 * Declares the popup menu control. It draws nothing in its window; its items are listed in a
 * MenuPopup, a popup widget of its own. The control keeps the items and a guarded pointer to the
 * open popup. The popup holds only a weak pointer back to the menu, so either side can be
 * destroyed first, and it tracks the item under the mouse in hover.
 */
#pragma once
#include <QPointer>
#include <vector>

#include "kit/internal/control_impl.h"
#include "kit/internal/popup.h"

namespace kit {

class MenuPopup;

class PopupMenuControl : public Control {
 public:
  PopupMenuControl() : Control(Kind::Menu) {}
  struct Item {
    Handle id = 0;
    int number = 0;
    QString text;
    Style style;
    QImage icon;
    int kind = 0;  // 1: separator
    KitEventHandler handler = nullptr;
  };
  std::vector<Item> items;
  // QPointer reads null once the popup widget is deleted, so the menu is never left holding a
  // dangling popup.
  QPointer<MenuPopup> popup;

  bool Visual() const override { return false; }
  void Paint(QPainter&) override {}
  void Reset() override;
  int Open(int x, int y);
  // A release over item n: the menu closes, then the item's handler gets event 3 and event 1.
  void Choose(int n);
};

class MenuPopup : public PopupWidget {
 public:
  MenuPopup(QWidget* parent, std::weak_ptr<PopupMenuControl> menu);
  std::optional<QRect> ItemRect(int n) override;
  QSize ContentSize() const;
  int hover = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int ItemAt(QPointF point) const;
  void SetHover(int item);
  std::weak_ptr<PopupMenuControl> menu_;
};

}  // namespace kit
