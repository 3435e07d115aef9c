/*
 * Declares a tab control: a header strip of page tabs over a page area. Pages are kept in a vector
 * and numbered from 1, so 0 in selected and HeaderAt means no page.
 */
#pragma once
#include <vector>

#include "kit/internal/control_impl.h"

namespace kit {

class TabControl : public Control {
 public:
  TabControl() : Control(Kind::Tab) {}
  struct Page {
    Handle id = 0;
    QString title;
    QImage icon;
    Style style;
  };
  std::vector<Page> pages;
  int selected = 0;  // 1-based; 0 before the first page is added
  int page_style = 0;
  QColor header_color, header_color2;
  int first_tab_x = 0;
  int tab_width = 0;
  int tab_height = 27;

  void Paint(QPainter& painter) override;
  bool DragArea(QPointF point) const override;
  QRect PageArea() const override;
  int SelectedPage() const override { return selected; }
  void PressAt(QPointF point) override;
  void Reset() override;
  // Takes a page number on the same 1-based scale as selected and HeaderAt.
  void Select(int page);
  int HeaderAt(QPointF point) const;  // 1-based, 0 none

 private:
  void PaintPanel(QPainter& painter, const QRectF& page) const;
};

}  // namespace kit
