/*
 * Shows a menu of items in a popup and runs the chosen item's handler. The Kit API calls do their
 * work inside RunOnUi: AddItem appends to the control's item list and records the item's id in the
 * registry, and Popup opens a MenuPopup that holds only a weak reference back to the control. The
 * popup lays rows out top to bottom and tracks one highlighted row from the mouse and arrow keys.
 * On release or Enter it calls Choose, which closes the popup before sending the item's handler
 * LeftUp and then Click.
 */
#include "kit/internal/popup_menu.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "kit/controls.h"
#include "kit/internal/window_impl.h"
#include "platform/handles.h"
#include "platform/stand_in_widths.h"
#include "platform/threads.h"
#include "platform/window_system.h"

namespace kit {
namespace {
// Item rows are 30 pixels tall and separators 9, the list is inset 5 pixels on every side, icons
// are drawn 16 by 16, and the popup is never narrower than 150.
constexpr int kItemHeight = 30;
constexpr int kSeparatorHeight = 9;
constexpr int kPadding = 5;
constexpr int kIconSize = 16;
constexpr int kMinimumWidth = 150;

// An item whose kind is 1 is a separator; every other kind is a clickable row.
int HeightOf(const PopupMenuControl::Item& item) {
  return item.kind == 1 ? kSeparatorHeight : kItemHeight;
}
}  // namespace

// Erases each item's id from the registry's item map, then closes the popup at once and leaves its
// deletion to the event loop.
void PopupMenuControl::Reset() {
  for (const Item& item : items) TheRegistry().items.erase(item.id);
  if (popup) {
    popup->CloseNow();
    popup->deleteLater();
  }
}

// Returns 0 and shows nothing when the control is dead, its window has no surface or form, or
// there are no items; otherwise it returns 1. The popup widget is made on first use and reused
// after that.
int PopupMenuControl::Open(int x, int y) {
  if (!Alive() || !window->surface || !window->form || items.empty()) return 0;
  if (!popup)
    popup = new MenuPopup(window->surface,
                          std::static_pointer_cast<PopupMenuControl>(shared_from_this()));
  popup->owner = shared_from_this();
  popup->hover = 0;
  // Measured from the window's top-left.
  const QPoint at = platform::ScreenPosition(window->form, QPoint(x, y));
  popup->Open(at, popup->ContentSize());
  return 1;
}

void PopupMenuControl::Choose(int n) {
  if (n < 1 || n > static_cast<int>(items.size())) return;
  // A copy, so the id and handler used below stay valid even if a handler changes items.
  const Item item = items[static_cast<std::size_t>(n - 1)];
  if (item.kind == 1) return;
  // Holds the control while the popup closes and the handlers run.
  auto self = shared_from_this();
  if (popup) popup->CloseNow();  // the menu is gone before the handler runs
  if (!Alive() || !item.handler) return;
  auto keep_window = window->shared_from_this();
  const Handle window_handle = window->handle;
  item.handler(window_handle, item.id, KitEventLeftUp, 0, 0, 0, 0, 0);
  // The LeftUp handler may have destroyed the control, and Click is then not sent.
  if (!Alive()) return;
  item.handler(window_handle, item.id, KitEventClick, 0, 0, 0, 0, 0);
}

// ---- the popup ----

MenuPopup::MenuPopup(QWidget* parent, std::weak_ptr<PopupMenuControl> menu)
    : PopupWidget(parent), menu_(std::move(menu)) {
  setObjectName(QStringLiteral("KitPopupMenu"));
}

// Separators add height but never width. Example: two items whose text advances 100 pixels plus
// one separator give a height of 10 + 30 + 9 + 30 = 79 and a width of max(150, 12 + 16 + 10 + 100
// + 28) = 166.
QSize MenuPopup::ContentSize() const {
  auto menu = menu_.lock();
  if (!menu) return {kMinimumWidth, kItemHeight};
  int width = kMinimumWidth, height = 2 * kPadding;
  for (const auto& item : menu->items) {
    height += HeightOf(item);
    if (item.kind != 1) {
      const int text =
          static_cast<int>(std::ceil(platform::WindowsLikeAdvance(item.text, item.style.font)));
      width = std::max(width, 12 + kIconSize + 10 + text + 28);
    }
  }
  return {width, height};
}

// Row n starts below the summed heights of rows 1 to n-1, so after an item and a separator, row 3
// starts at y = 5 + 30 + 9 = 44. An out-of-range n or a gone menu gives nullopt.
std::optional<QRect> MenuPopup::ItemRect(int n) {
  auto menu = menu_.lock();
  if (!menu || n < 1 || n > static_cast<int>(menu->items.size())) return std::nullopt;
  int y = kPadding;
  for (int i = 0; i < n - 1; ++i) y += HeightOf(menu->items[static_cast<std::size_t>(i)]);
  return QRect(kPadding, y, static_cast<int>(Panel().width()) - 2 * kPadding,
               HeightOf(menu->items[static_cast<std::size_t>(n - 1)]));
}

// Returns the 1-based number of the row under the point, or 0 when the point is in the padding.
int MenuPopup::ItemAt(QPointF point) const {
  auto menu = menu_.lock();
  if (!menu) return 0;
  for (int n = 1; n <= static_cast<int>(menu->items.size()); ++n) {
    if (auto r = const_cast<MenuPopup*>(this)->ItemRect(n); r && r->contains(point.toPoint()))
      return n;
  }
  return 0;
}

void MenuPopup::SetHover(int item) {
  if (item == hover) return;
  hover = item;
  update();
}

void MenuPopup::paintEvent(QPaintEvent*) {
  auto menu = menu_.lock();
  if (!menu) return;
  QPainter painter(this);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
  PaintPanel(painter, QColor(250, 251, 254), QColor(0, 0, 0, 0));
  for (int n = 1; n <= static_cast<int>(menu->items.size()); ++n) {
    const auto& item = menu->items[static_cast<std::size_t>(n - 1)];
    const QRectF r = ItemRect(n).value_or(QRect());
    if (item.kind == 1) {
      painter.setPen(QPen(QColor(20, 40, 80, 40), 1));
      const qreal y = std::round(r.center().y()) + 0.5;
      painter.drawLine(QPointF(r.left() + 8, y), QPointF(r.right() - 8, y));
      continue;
    }
    Style style = item.style;
    if (n == hover) {
      QLinearGradient band(r.topLeft(), r.bottomLeft());
      band.setColorAt(0, QColor(82, 166, 226));
      band.setColorAt(1, QColor(52, 132, 204));
      painter.setPen(Qt::NoPen);
      painter.setBrush(band);
      painter.drawRoundedRect(r, 4, 4);
      style.color = Qt::white;
      style.color2 = QColor(0, 30, 70, 90);
    }
    if (!item.icon.isNull()) {
      const QRectF icon_rect(r.left() + 10, std::round(r.center().y() - kIconSize / 2.0), kIconSize,
                             kIconSize);
      painter.drawImage(icon_rect, item.icon);
    }
    // Clears the format bits under mask 0x7E0 and forces left-aligned, vertically centred text,
    // whatever the item's style asked for.
    style.format = (style.format & ~0x7E0u) | KitTextFormat::Left | KitTextFormat::VCenter;
    // Text begins after a 10-pixel margin, the icon column and a 10-pixel gap, even when the item
    // has no icon.
    DrawText(painter, r.adjusted(10 + kIconSize + 10, 0, -10, 0), item.text, style);
  }
}

void MenuPopup::mouseMoveEvent(QMouseEvent* event) {
  auto menu = menu_.lock();
  int item = ItemAt(event->position());
  if (menu && item && menu->items[static_cast<std::size_t>(item - 1)].kind == 1) item = 0;
  SetHover(item);
}

void MenuPopup::leaveEvent(QEvent*) { SetHover(0); }

void MenuPopup::mousePressEvent(QMouseEvent* event) {
  // A press outside the popup's own rectangle closes it.
  if (!rect().contains(event->position().toPoint())) CloseNow();
}

void MenuPopup::mouseReleaseEvent(QMouseEvent* event) {
  auto menu = menu_.lock();
  if (!menu || !menu->Alive()) {
    CloseNow();
    return;
  }
  const int item = ItemAt(event->position());
  if (item && menu->items[static_cast<std::size_t>(item - 1)].kind != 1) menu->Choose(item);
}

void MenuPopup::keyPressEvent(QKeyEvent* event) {
  auto menu = menu_.lock();
  if (!menu) return;
  const int count = static_cast<int>(menu->items.size());
  switch (event->key()) {
    case Qt::Key_Escape:
      CloseNow();
      break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // The next item that is not a separator, wrapping around.
      const int step = event->key() == Qt::Key_Up ? -1 : 1;
      // With nothing highlighted, starting just outside the list makes Down land on row 1 and Up
      // on the last row. With 3 rows and row 3 highlighted, Down gives 4, which wraps to 1.
      int next = hover != 0 ? hover : (step > 0 ? 0 : count + 1);
      // Takes at most count steps, so the search ends even when it meets only separators.
      for (int tries = 0; tries < count; ++tries) {
        next += step;
        if (next < 1) next = count;
        if (next > count) next = 1;
        if (menu->items[static_cast<std::size_t>(next - 1)].kind != 1) break;
      }
      SetHover(next);
      break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (hover) menu->Choose(hover);
      break;
    default:
      break;
  }
}

}  // namespace kit

int KitPopupMenu::Create(Handle parent_window, OptInt) {
  int result = 0;
  platform::RunOnUi([&] {
    auto menu = std::make_shared<kit::PopupMenuControl>();
    result = kit::Attach(*this, menu, parent_window, KitRect{}, std::nullopt, true, false);
  });
  return result;
}

// Icons larger than 16 pixels in either direction are scaled to fit 16 by 16, keeping their aspect
// ratio. Returns 1, or 0 when the control is not live.
int KitPopupMenu::AddItem(OptInt number, const WideText& text, const KitOptionalStyle& style,
                          const Bytes& icon, OptInt kind, OptInt, OptInt, KitEventHandler handler) {
  int result = 0;
  platform::RunOnUi([&] {
    auto menu = kit::LiveAs<kit::PopupMenuControl>(*this);
    if (!menu) return;
    kit::PopupMenuControl::Item item;
    item.id = platform::NewHandle();
    item.number = number.value_or(0);
    item.text = kit::ToQString(text);
    item.style = kit::ResolveStyle(style);
    QImage picture = kit::ImageOf(KitImageFromBytes(icon));
    if (!picture.isNull() && (picture.width() > 16 || picture.height() > 16)) {
      picture = picture.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    item.icon = picture;
    item.kind = kind.value_or(0);
    item.handler = handler;
    menu->items.push_back(item);
    kit::TheRegistry().items[item.id] = {menu, static_cast<int>(menu->items.size())};
    result = 1;
  });
  return result;
}

Handle KitPopupMenu::GetItemId(int n) const {
  Handle id = 0;
  platform::RunOnUi([&] {
    auto menu = kit::LiveAs<kit::PopupMenuControl>(*this);
    if (menu && n >= 1 && n <= static_cast<int>(menu->items.size()))
      id = menu->items[static_cast<std::size_t>(n - 1)].id;
  });
  return id;
}

int KitPopupMenu::Popup(int x, int y) {
  int result = 0;
  platform::RunOnUi([&] {
    if (auto menu = kit::LiveAs<kit::PopupMenuControl>(*this)) result = menu->Open(x, y);
  });
  return result;
}
