#pragma once
#include <vector>

#include "kit/internal/control_impl.h"

namespace kit {

class GridListControl : public Control {
 public:
  GridListControl() : Control(Kind::Grid) {}
  struct Cell {
    bool set = false;
    QString text;
    Style style;
    QImage icon;
    int width = 0, height = 0;
  };
  struct Column {
    QString header;
    Style style;
    int width = 80;
    QImage icon;
  };
  std::vector<Column> columns;
  std::vector<std::vector<Cell>> rows;  // each row holds one cell per column
  QColor tint;
  int first_row = 0;  // scrolled rows
  int scroll_x = 0;   // scrolled pixels

  void Paint(QPainter& painter) override;
  void Wheel(int delta, bool horizontal) override;
  int RowHeight(std::size_t row) const;
  int ContentWidth() const;
  int VisibleRows() const;  // whole rows that fit below the header from first_row
  static constexpr int kHeaderHeight = 26;
  static constexpr int kScrollBar = 10;
};

}  // namespace kit
