/*
 * A grid list control: a header of columns over rows of cells, scrolled vertically by whole rows
 * and horizontally by pixels. AddColumn, AddRow and SetCell run on the UI thread, change `columns`
 * and `rows`, then invalidate. Paint asks VisibleRows how many whole rows fit from `first_row`,
 * decides from that and ContentWidth which scroll bars appear, and draws the header, the rows and
 * the bars inside a rounded, tinted frame. A row's height is taken from its first cell, so
 * AddRow's height is the one that counts.
 */
#include "kit/internal/grid_list.h"

#include <QPainter>
#include <QPainterPath>

#include "kit/controls.h"
#include "kit/internal/popup.h"
#include "kit/internal/window_impl.h"
#include "platform/stand_in_widths.h"
#include "platform/threads.h"

namespace kit {
namespace {
// Used when a row has no cells or its first cell's height is 0 or less.
constexpr int kDefaultRowHeight = 24;

// Room around a cell's icon and text. A column whose header does not fit the usual room takes
// the narrow one, for its header and its cells alike so that their icons stay in line: a column
// of 80 then holds a 16-pixel icon and five 12-pixel glyphs (1 + 16 + 2 + 60 + 1).
struct CellRoom {
  int padding;   // at each side
  int icon_gap;  // between the icon and the text
};
constexpr CellRoom kUsualRoom{5, 4};
constexpr CellRoom kNarrowRoom{1, 2};

// Width left for text after padding and icon: 80 with a 16-pixel icon gives 80 - 2 - 18 = 60 in
// the narrow room and 80 - 10 - 20 = 50 in the usual one.
qreal TextSpace(qreal width, const QImage& icon, const CellRoom& room) {
  const qreal icon_width = icon.isNull() ? 0 : icon.deviceIndependentSize().width() + room.icon_gap;
  return width - 2 * room.padding - icon_width;
}

CellRoom RoomOf(const GridListControl::Column& column) {
  // A negative column width counts as 0.
  const qreal width = std::max(column.width, 0);
  const qreal text = platform::WindowsLikeAdvance(column.header, column.style.font);
  return text <= TextSpace(width, column.icon, kUsualRoom) ? kUsualRoom : kNarrowRoom;
}

// The text as it fits `width` on one line: whole, or cut short with an ellipsis.
QString FittingText(const QString& text, const QFont& font, qreal width) {
  if (platform::WindowsLikeAdvance(text, font) <= width) return text;
  const QString ellipsis(QChar(0x2026));
  QString shown = text;
  // If not even the ellipsis alone fits, the loop empties the text and the result is just the
  // ellipsis.
  while (!shown.isEmpty() && platform::WindowsLikeAdvance(shown + ellipsis, font) > width) {
    // Both halves of a surrogate pair are removed together so no half character is measured or
    // shown.
    shown.chop(shown.size() >= 2 && shown.back().isLowSurrogate() ? 2 : 1);
  }
  return shown + ellipsis;
}

void PaintCell(QPainter& painter, const QRectF& r, const QString& text, const QImage& icon,
               const Style& style, const CellRoom& room) {
  QRectF content = r.adjusted(room.padding, 0, -room.padding, 0);
  if (!icon.isNull()) {
    const QSizeF size = icon.deviceIndependentSize();
    // The icon is centred vertically and rounded to a whole pixel so it stays sharp.
    painter.drawImage(QPointF(content.left(), std::round(r.center().y() - size.height() / 2)),
                      icon);
    content.setLeft(content.left() + size.width() + room.icon_gap);
  }
  // When the icon leaves no room, the text is skipped.
  if (content.width() <= 0) return;
  DrawText(painter, content, FittingText(text, style.font, content.width()), style);
}
}  // namespace

int GridListControl::RowHeight(std::size_t row) const {
  if (row >= rows.size() || rows[row].empty()) return kDefaultRowHeight;
  const int height = rows[row][0].height;
  return height > 0 ? height : kDefaultRowHeight;
}

int GridListControl::ContentWidth() const {
  int width = 0;
  // Negative widths count as 0 here too, matching how Paint lays out columns.
  for (const Column& column : columns) width += std::max(column.width, 0);
  return width;
}

// Counts whole rows from `first_row` that fit below the header and above a horizontal bar: with 60
// pixels left and rows of 24, 60 - 24 = 36 and 36 - 24 = 12 fit, and 12 - 24 is below zero, so two
// rows.
int GridListControl::VisibleRows() const {
  const int bar = ContentWidth() > rect.width ? kScrollBar : 0;
  int space = rect.height - kHeaderHeight - bar;
  int count = 0;
  for (std::size_t row = static_cast<std::size_t>(first_row); row < rows.size(); ++row) {
    space -= RowHeight(row);
    if (space < 0) break;
    ++count;
  }
  return count;
}

void GridListControl::Wheel(int delta, bool horizontal) {
  if (!enabled) return;
  if (horizontal) {
    const int limit = std::max(ContentWidth() - rect.width, 0);
    // Horizontal scrolling moves half a pixel per unit of delta, kept between 0 and the width that
    // overflows.
    scroll_x = std::clamp(scroll_x - delta / 2, 0, limit);
  } else {
    // One step per 120 units, but any smaller nonzero delta still moves one row in its direction;
    // a positive delta scrolls toward the top.
    const int steps = delta / 120 != 0 ? delta / 120 : (delta > 0 ? 1 : -1);
    // The last row may come up to the bottom edge, no further.
    int last_first = static_cast<int>(rows.size());
    int space = rect.height - kHeaderHeight - (ContentWidth() > rect.width ? kScrollBar : 0);
    // Walks back from the end while rows still fit: 10 rows of 24 with 60 pixels of space gives
    // `last_first` = 8.
    while (last_first > 0 && space - RowHeight(static_cast<std::size_t>(last_first - 1)) >= 0) {
      space -= RowHeight(static_cast<std::size_t>(last_first - 1));
      --last_first;
    }
    first_row = std::clamp(first_row - steps, 0, last_first);
  }
  Invalidate();
}

void GridListControl::Paint(QPainter& painter) {
  const QRectF r(0, 0, rect.width, rect.height);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath frame;
  frame.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  // The tint fills the frame, and the clip that follows keeps everything inside its rounded
  // corners.
  painter.fillPath(frame, tint);
  painter.save();
  painter.setClipPath(frame, Qt::IntersectClip);

  const bool horizontal_bar = ContentWidth() > rect.width;
  const int visible_rows = VisibleRows();
  // The vertical bar appears whenever some rows are out of view, scrolled above or below.
  const bool vertical_bar = visible_rows < static_cast<int>(rows.size());
  const qreal view_right = r.right() - (vertical_bar ? kScrollBar : 0);
  const qreal view_bottom = r.bottom() - (horizontal_bar ? kScrollBar : 0);

  // Header band.
  QLinearGradient header_fill(0, 0, 0, kHeaderHeight);
  header_fill.setColorAt(0, QColor(22, 40, 88, 200));
  header_fill.setColorAt(1, QColor(14, 28, 66, 200));
  painter.fillRect(QRectF(0, 0, r.width(), kHeaderHeight), header_fill);
  painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
  painter.drawLine(QPointF(0, kHeaderHeight - 0.5), QPointF(r.width(), kHeaderHeight - 0.5));

  painter.save();
  // Header and cells are clipped to the view so they never run under the scroll bars.
  painter.setClipRect(QRectF(0, 0, view_right, view_bottom), Qt::IntersectClip);
  std::vector<CellRoom> rooms;
  rooms.reserve(columns.size());
  // Each column's room is worked out once per paint and shared by its header and its cells so
  // their icons line up.
  for (const Column& column : columns) rooms.push_back(RoomOf(column));
  qreal x = -scroll_x;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const Column& column = columns[c];
    const qreal w = std::max(column.width, 0);
    // Columns wholly left or right of the view are not painted.
    if (x + w > 0 && x < view_right) {
      Style header_style = column.style;
      header_style.color = QColor(255, 255, 255);
      header_style.color2 = QColor(0, 0, 0, 140);
      PaintCell(painter, QRectF(x, 0, w, kHeaderHeight), column.header, column.icon, header_style,
                rooms[c]);
      painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
      painter.drawLine(QPointF(x + w - 0.5, 4), QPointF(x + w - 0.5, kHeaderHeight - 4));
    }
    x += w;
  }

  // Rows: only whole rows are shown.
  qreal y = kHeaderHeight;
  for (int i = 0; i < visible_rows; ++i) {
    const std::size_t row = static_cast<std::size_t>(first_row + i);
    const int h = RowHeight(row);
    // Odd rows get a faint stripe.
    if (row % 2 == 1) painter.fillRect(QRectF(0, y, view_right, h), QColor(255, 255, 255, 18));
    qreal cx = -scroll_x;
    // Rows with fewer cells than there are columns paint only the cells they have.
    for (std::size_t c = 0; c < columns.size() && c < rows[row].size(); ++c) {
      const qreal w = std::max(columns[c].width, 0);
      const Cell& cell = rows[row][c];
      // Cells that were never set stay blank.
      if (cell.set && cx + w > 0 && cx < view_right)
        PaintCell(painter, QRectF(cx, y, w, h), cell.text, cell.icon, cell.style, rooms[c]);
      cx += w;
    }
    painter.setPen(QPen(QColor(255, 255, 255, 28), 1));
    painter.drawLine(QPointF(0, y + h - 0.5), QPointF(view_right, y + h - 0.5));
    y += h;
  }
  painter.restore();

  if (vertical_bar) {
    const qreal total = static_cast<qreal>(rows.size());
    // Thumb position and size are fractions of the row count: first_row 5 of 20 with 4 visible
    // gives 0.25 and 0.2.
    PaintSkinScrollBar(painter,
                       QRectF(view_right, kHeaderHeight, kScrollBar, view_bottom - kHeaderHeight),
                       true, first_row / total, visible_rows / total);
  }
  if (horizontal_bar) {
    const qreal total = ContentWidth();
    // Position and size are fractions of the full content width.
    PaintSkinScrollBar(painter, QRectF(0, view_bottom, view_right, kScrollBar), false,
                       scroll_x / total, (view_right) / total);
  }
  // Lifting the frame clip before stroking lets the outline draw whole.
  painter.restore();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
  painter.drawPath(frame);
}

}  // namespace kit

using kit::GridListControl;

int KitGridList::Create(Handle parent, const KitRect& rect, OptArgb color1, OptBool visible,
                        OptBool disabled) {
  int result = 0;
  platform::RunOnUi([&] {
    auto grid = std::make_shared<GridListControl>();
    grid->tint = kit::ToQColor(color1.value_or(0x30FFFFFF));
    result = kit::Attach(*this, grid, parent, rect, std::nullopt, visible, disabled);
  });
  return result;
}

int KitGridList::AddColumn(const WideText& header, const KitOptionalStyle& style, int width,
                           const KitImage& icon) {
  int result = 0;
  platform::RunOnUi([&] {
    // No live grid list for this handle leaves the result at 0.
    auto grid = kit::LiveAs<GridListControl>(*this);
    if (!grid) return;
    grid->columns.push_back(GridListControl::Column{
        kit::ToQString(header), kit::ResolveStyle(style), width, kit::ImageOf(icon)});
    // Existing rows are padded with unset cells so every row spans every column.
    for (auto& row : grid->rows) row.resize(grid->columns.size());
    grid->Invalidate();
    // Returns the new column count, so the first column added returns 1.
    result = static_cast<int>(grid->columns.size());
  });
  return result;
}

int KitGridList::AddRow(const WideText& text, const KitOptionalStyle& style,
                        std::optional<Text> font, OptInt font_size, const KitImage& icon, int width,
                        int height) {
  int result = 0;
  platform::RunOnUi([&] {
    auto grid = kit::LiveAs<GridListControl>(*this);
    if (!grid) return;
    KitTextStyle cell_style = style.value_or(KitTextStyle{});
    // A non-empty font name or a font size overrides the style's.
    if (font && !font->empty()) cell_style.family = MakeWideText(*font);
    if (font_size) cell_style.size = *font_size;
    // At least one cell, so even a grid without columns has a first cell to carry the text and the
    // row height.
    std::vector<GridListControl::Cell> row(std::max<std::size_t>(grid->columns.size(), 1));
    row[0] = GridListControl::Cell{
        true,  kit::ToQString(text), kit::ResolveStyle(cell_style), kit::ImageOf(icon), width,
        height};
    grid->rows.push_back(std::move(row));
    grid->Invalidate();
    // Returns the new row count.
    result = static_cast<int>(grid->rows.size());
  });
  return result;
}

int KitGridList::SetCell(int row, int column, const WideText& text, const KitOptionalStyle& style,
                         const KitImage& icon, OptInt width, OptInt height) {
  int result = 0;
  platform::RunOnUi([&] {
    auto grid = kit::LiveAs<GridListControl>(*this);
    if (!grid) return;
    if (row < 0 || column < 0 || row >= static_cast<int>(grid->rows.size()) ||
        column >= static_cast<int>(grid->columns.size())) {
      // Negative or too large indexes leave the result at 0.
      return;  // outside the grid: ignored
    }
    auto& cells = grid->rows[static_cast<std::size_t>(row)];
    // Rows added before later columns are padded first.
    if (cells.size() < grid->columns.size()) cells.resize(grid->columns.size());
    cells[static_cast<std::size_t>(column)] = GridListControl::Cell{true,
                                                                    kit::ToQString(text),
                                                                    kit::ResolveStyle(style),
                                                                    kit::ImageOf(icon),
                                                                    width.value_or(0),
                                                                    height.value_or(0)};
    grid->Invalidate();
    result = 1;
  });
  return result;
}
