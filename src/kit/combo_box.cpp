/*
 * Implements the drop-down combo box: the box drawn in the window and the list shown in a separate
 * popup. OpenList creates the ComboPopup on first use and sizes and places it just below the box;
 * the popup tracks hover, scrolling and keys, and a release on an item or Enter calls Pick, which
 * closes the list and copies that item's text into the box. Items are numbered from 1 throughout,
 * and 0 means none. The popup reaches its box through a weak reference and does nothing once the
 * box is gone.
 */
#include "kit/internal/combo_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include "kit/controls.h"
#include "kit/internal/window_impl.h"
#include "platform/threads.h"
#include "platform/window_system.h"

namespace kit {
namespace {
// Space around the list's rows inside its panel, in pixels.
constexpr int kListPadding = 4;
// Width of the arrow area at the box's right end.
constexpr int kArrowWidth = 22;
}  // namespace

// ---- the box ----

void ComboBoxControl::Paint(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF r(0.5, 0.5, rect.width - 1, rect.height - 1);
  QPainterPath box;
  box.addRoundedRect(r, 4, 4);
  const bool open = ListOpen();
  // An open list keeps the box drawn as held down.
  const bool down = (pressed && hovered) || open;
  QLinearGradient fill(r.topLeft(), r.bottomLeft());
  // A factor of 100 leaves the colour unchanged; higher values lighten or darken by that
  // percentage.
  QColor top = field_color.lighter(down ? 100 : hovered ? 122 : 112);
  QColor bottom = field_color.darker(down ? 125 : 108);
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  painter.fillPath(box, fill);
  QLinearGradient sheen(r.topLeft(), QPointF(r.left(), r.center().y()));
  sheen.setColorAt(0, QColor(255, 255, 255, down ? 20 : 60));
  sheen.setColorAt(1, QColor(255, 255, 255, 0));
  painter.fillPath(box, sheen);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 255, 255, hovered || open ? 190 : 120), 1));
  painter.drawPath(box);
  // The drop-down arrow and its divider.
  const qreal ax = r.right() - kArrowWidth;
  painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
  painter.drawLine(QPointF(ax + 0.5, r.top() + 4), QPointF(ax + 0.5, r.bottom() - 4));
  // The chevron's centre moves up a pixel when open and down when closed, and its points flip so
  // it faces up while the list is shown.
  const QPointF c(ax + kArrowWidth / 2.0, r.center().y() + (open ? -1 : 1));
  QPainterPath chevron;
  const qreal s = 3.5;
  chevron.moveTo(c.x() - s, c.y() + (open ? s / 2 : -s / 2));
  chevron.lineTo(c.x(), c.y() + (open ? -s / 2 : s / 2));
  chevron.lineTo(c.x() + s, c.y() + (open ? s / 2 : -s / 2));
  painter.setPen(QPen(text_color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(chevron);
  Style box_style = style;
  box_style.color = text_color;
  box_style.color2 = QColor(0, 0, 0, 90);
  // The caption stops short of the arrow divider.
  DrawText(painter, QRectF(8, 0, ax - 10, rect.height), text, box_style);
}

bool ComboBoxControl::ListOpen() const { return popup && popup->isVisible(); }

void ComboBoxControl::OpenList() {
  // Needs a live control in a window with a surface, since the popup is parented to that surface
  // and created only once.
  if (!Alive() || !window->surface) return;
  if (!popup)
    popup = new ComboPopup(window->surface,
                           std::static_pointer_cast<ComboBoxControl>(shared_from_this()));
  popup->owner = shared_from_this();
  popup->hover = selected;
  // The list is as tall as its rows plus padding, capped by list_height but never under one row: 3
  // rows of 24 give 80, and an empty list still gets 32.
  const int content = static_cast<int>(items.size()) * item_height + 2 * kListPadding;
  const int height = std::max(std::min(list_height, content), item_height + 2 * kListPadding);
  const QRect box = WindowRect();
  // Placed 3 pixels below the box in screen coordinates, and at least 60 pixels wide.
  const QPoint at = platform::ScreenPosition(window->surface, QPoint(box.left(), box.bottom() + 3));
  popup->Open(at, QSize(std::max(box.width(), 60), height));
  Invalidate();
}

void ComboBoxControl::Pick(int n) {
  if (popup) popup->CloseNow();
  // The list closes even when n is out of range; only a valid number changes the selection and
  // text.
  if (n < 1 || n > static_cast<int>(items.size())) return;
  selected = n;
  text = items[static_cast<std::size_t>(n - 1)].text;
  Invalidate();
}

void ComboBoxControl::Reset() {
  if (popup) {
    popup->CloseNow();
    // The popup is closed and handed to Qt's deferred deletion.
    popup->deleteLater();
  }
}

// ---- the list ----

ComboPopup::ComboPopup(QWidget* parent, std::weak_ptr<ComboBoxControl> combo)
    : PopupWidget(parent), combo_(std::move(combo)) {
  setObjectName(QStringLiteral("KitDropDownList"));
}

QRectF ComboPopup::Viewport() const {
  // Lies inside the panel's padding; when the rows are taller than that, 12 pixels on the right
  // are kept for the scroll bar drawn in paintEvent.
  QRectF view = Panel().adjusted(kListPadding, kListPadding, -kListPadding, -kListPadding);
  if (auto combo = combo_.lock(); combo && ContentHeight() > view.height())
    view.setRight(view.right() - 12);
  return view;
}

int ComboPopup::ContentHeight() const {
  auto combo = combo_.lock();
  return combo ? static_cast<int>(combo->items.size()) * combo->item_height : 0;
}

int ComboPopup::ItemAt(QPointF point) const {
  auto combo = combo_.lock();
  const QRectF view = Viewport();
  // Returns a 1-based item number, or 0 outside the viewport, past the last row or with a zero row
  // height. With the view top at 4, no scroll and 24-pixel rows, y 50 gives (50 - 4) / 24 = 1,
  // which is item 2.
  if (!combo || !view.contains(point) || combo->item_height <= 0) return 0;
  const int index = static_cast<int>((point.y() - view.top() + scroll_) / combo->item_height);
  return index >= 0 && index < static_cast<int>(combo->items.size()) ? index + 1 : 0;
}

void ComboPopup::ScrollBy(int pixels) {
  const int limit = std::max(ContentHeight() - static_cast<int>(Viewport().height()), 0);
  // Kept between 0 and the content height beyond the viewport, so lists that fit never scroll.
  scroll_ = std::clamp(scroll_ + pixels, 0, limit);
  update();
}

// Scrolls the list just enough to bring item n fully into view, then returns its row clipped to
// the viewport; out-of-range numbers give nothing.
std::optional<QRect> ComboPopup::ItemRect(int n) {
  auto combo = combo_.lock();
  if (!combo || n < 1 || n > static_cast<int>(combo->items.size())) return std::nullopt;
  const QRectF view = Viewport();
  const int top = (n - 1) * combo->item_height;
  if (top < scroll_) ScrollBy(top - scroll_);
  if (top + combo->item_height > scroll_ + view.height())
    ScrollBy(top + combo->item_height - scroll_ - static_cast<int>(view.height()));
  return QRectF(view.left(), view.top() + top - scroll_, view.width(), combo->item_height)
             .toAlignedRect() &
         view.toAlignedRect();
}

void ComboPopup::paintEvent(QPaintEvent*) {
  auto combo = combo_.lock();
  if (!combo) return;
  QPainter painter(this);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  QColor fill = combo->list_color;
  PaintPanel(painter, fill, combo->drop_color);
  const QRectF view = Viewport();
  painter.save();
  painter.setClipRect(view);
  for (int i = 0; i < static_cast<int>(combo->items.size()); ++i) {
    const QRectF row(view.left(), view.top() + i * combo->item_height - scroll_, view.width(),
                     combo->item_height);
    // Rows that lie wholly outside the viewport are not drawn.
    if (row.bottom() < view.top() || row.top() > view.bottom()) continue;
    const auto& item = combo->items[static_cast<std::size_t>(i)];
    // Hover outranks the selection when both fall on one row.
    if (i + 1 == hover) {
      QLinearGradient band(row.topLeft(), row.bottomLeft());
      band.setColorAt(0, combo->highlight.lighter(112));
      band.setColorAt(1, combo->highlight);
      painter.setPen(Qt::NoPen);
      painter.setBrush(band);
      painter.drawRoundedRect(row.adjusted(0, 1, 0, -1), 4, 4);
    } else if (i + 1 == combo->selected) {
      QColor picked = combo->highlight2;
      // The selected row's colour gets at least alpha 60, so it still shows when the given colour
      // is transparent.
      picked.setAlpha(std::max(picked.alpha(), 60));
      painter.setPen(Qt::NoPen);
      painter.setBrush(picked);
      painter.drawRoundedRect(row.adjusted(0, 1, 0, -1), 4, 4);
    }
    Style style = item.style;
    style.color = item.color;
    style.color2 = QColor(0, 0, 0, 110);
    DrawText(painter, row.adjusted(10, 0, -6, 0), item.text, style);
  }
  painter.restore();
  // The thumb's start and length are fractions of the content height, taken from the current
  // scroll and the visible height.
  if (ContentHeight() > view.height()) {
    const qreal total = ContentHeight();
    PaintSkinScrollBar(painter, QRectF(view.right() + 2, view.top(), 10, view.height()), true,
                       scroll_ / total, view.height() / total);
  }
}

void ComboPopup::mouseMoveEvent(QMouseEvent* event) {
  const int item = ItemAt(event->position());
  if (item != hover) {
    hover = item;
    update();
  }
}

void ComboPopup::leaveEvent(QEvent*) {
  if (hover != 0) {
    hover = 0;
    update();
  }
}

void ComboPopup::mouseReleaseEvent(QMouseEvent* event) {
  auto combo = combo_.lock();
  if (!combo || !combo->Alive()) {
    CloseNow();
    return;
  }
  // A release outside the popup closes it; inside, only a release on a row picks, and one on the
  // padding does nothing.
  if (!rect().contains(event->position().toPoint())) {
    CloseNow();
    combo->Invalidate();
    return;
  }
  if (const int item = ItemAt(event->position())) combo->Pick(item);
}

void ComboPopup::wheelEvent(QWheelEvent* event) {
  auto combo = combo_.lock();
  if (!combo) return;
  // One notch of 120 angle units scrolls one row; the sign is flipped so turning the wheel away
  // from the user moves toward the first item.
  ScrollBy(-event->angleDelta().y() / 120 * combo->item_height);
  hover = ItemAt(event->position());
}

void ComboPopup::keyPressEvent(QKeyEvent* event) {
  auto combo = combo_.lock();
  if (!combo) return;
  const int count = static_cast<int>(combo->items.size());
  switch (event->key()) {
    case Qt::Key_Escape:
      CloseNow();
      combo->Invalidate();
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (count > 0) {
        // Keys move hover within 1 to count; from no hover (0), Up lands on item 1.
        hover = std::clamp(hover + (event->key() == Qt::Key_Up ? -1 : 1), 1, count);
        // Called for its scrolling, so the newly hovered item is brought into view.
        ItemRect(hover);
        update();
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (hover) combo->Pick(hover);
      break;
    default:
      break;
  }
}

}  // namespace kit

int KitComboBox::Create(Handle parent, const KitRect& rect, int list_height, int item_height,
                        KitArgb highlight, KitArgb highlight2, const WideText& text,
                        KitArgb text_color, KitArgb field_color, const KitOptionalStyle& style,
                        OptInt, OptInt, OptArgb list_color, OptArgb drop_window_color,
                        OptBool visible, OptBool disabled) {
  int result = 0;
  platform::RunOnUi([&] {
    auto combo = std::make_shared<kit::ComboBoxControl>();
    // Zero or negative sizes fall back to a 160-pixel list and 24-pixel rows.
    combo->list_height = list_height > 0 ? list_height : 160;
    combo->item_height = item_height > 0 ? item_height : 24;
    combo->highlight = kit::ToQColor(highlight);
    combo->highlight2 = kit::ToQColor(highlight2);
    combo->text = kit::ToQString(text);
    combo->text_color = kit::ToQColor(text_color);
    combo->field_color = kit::ToQColor(field_color);
    // The list's own panel colour: a deep translucent navy unless given.
    combo->list_color = kit::ToQColor(list_color.value_or(0xFA182444));
    combo->drop_color = kit::ToQColor(drop_window_color.value_or(0));
    result = kit::Attach(*this, combo, parent, rect, style, visible, disabled);
  });
  return result;
}

int KitComboBox::AddItem(int position, const WideText& text, const KitOptionalStyle& style, OptInt,
                         OptInt, KitArgb color) {
  int result = 0;
  platform::RunOnUi([&] {
    auto combo = kit::LiveAs<kit::ComboBoxControl>(*this);
    if (!combo) return;
    kit::ComboBoxControl::Item item{kit::ToQString(text), kit::ResolveStyle(style),
                                    kit::ToQColor(color)};
    // The position is 1-based; past the end, or not positive, appends.
    const int size = static_cast<int>(combo->items.size());
    // Position 1 inserts first, and position 3 in a two-item list appends; 0 or less also appends.
    const int at = position >= 1 ? std::min(position - 1, size) : size;
    combo->items.insert(combo->items.begin() + at, item);
    // A selection at or after the insertion point moves with its item: with item 2 selected, an
    // insert at position 1 makes it 3.
    if (combo->selected >= at + 1 && combo->selected > 0) ++combo->selected;
    // Returns the new item's 1-based position.
    result = at + 1;
  });
  return result;
}
