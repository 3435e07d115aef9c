/*
 * Draws a tab control: a strip of headers tab_height tall, each tab_width wide and starting at
 * first_tab_x, above a faint rounded panel for the page. Pages are numbered from 1 in the order
 * AddTab appends them, and each page's id is recorded in the registry with that number. The field
 * selected holds the shown page's number, or 0 before any page exists. A press on a header selects
 * its page, and every point outside the headers counts as a drag area.
 */
#include "kit/internal/tab_control.h"

#include <QPainter>

#include "kit/controls.h"
#include "kit/internal/window_impl.h"
#include "platform/handles.h"
#include "platform/threads.h"

namespace kit {

QRect TabControl::PageArea() const {
  const QRect r = WindowRect();
  // Example: a control 200 tall with a tab_height of 27 gives a page area that starts 27 below its
  // top and is 174 tall; the height never goes below 0.
  return QRect(r.x(), r.y() + tab_height, r.width(), std::max(r.height() - tab_height + 1, 0));
}

int TabControl::HeaderAt(QPointF point) const {
  // Example: with first_tab_x 10 and tab_width 80, x 175 gives floor(165 / 80) + 1 = page 3 if
  // three pages exist. An x of 5, or any y outside the strip, gives 0, and a tab_width of 0
  // disables every header.
  if (tab_width <= 0 || point.y() < 0 || point.y() >= tab_height) return 0;
  const int index = static_cast<int>(std::floor((point.x() - first_tab_x) / tab_width));
  if (point.x() < first_tab_x || index < 0 || index >= static_cast<int>(pages.size())) return 0;
  return index + 1;
}

bool TabControl::DragArea(QPointF point) const { return HeaderAt(point) == 0; }

void TabControl::PressAt(QPointF point) {
  if (const int page = HeaderAt(point)) Select(page);
}

void TabControl::Select(int page) {
  // An out-of-range number, or the page already shown, changes nothing and does not call
  // ShownChanged.
  if (page < 1 || page > static_cast<int>(pages.size()) || page == selected) return;
  Invalidate(QRect(0, 0, rect.width, rect.height + 1));
  selected = page;
  Invalidate(QRect(0, 0, rect.width, rect.height + 1));
  if (window) window->ShownChanged();
}

void TabControl::Reset() {
  for (const Page& page : pages) TheRegistry().pages.erase(page.id);
}

void TabControl::PaintPanel(QPainter& painter, const QRectF& page) const {
  constexpr qreal kRadius = 6;
  const QColor fill(255, 255, 255, 10);
  // Qt rasterises the whole outline however little of it a repaint shows, and most repaints
  // (a hover above the panel, a progress bar on it) show none of its edge: a repaint that
  // misses the panel draws nothing, one inside it the plain fill, which is what the outline
  // gives every pixel there.
  if (painter.hasClipping()) {
    const QRectF shown = painter.clipBoundingRect();
    if (!shown.intersects(page.adjusted(-1, -1, 1, 1))) return;
    // Insetting by the corner radius plus one keeps the rounded corners and the one-pixel outline
    // out of the area treated as plain fill.
    const QRectF inside = page.adjusted(kRadius + 1, kRadius + 1, -kRadius - 1, -kRadius - 1);
    if (inside.contains(shown)) {
      // Every pixel the clip lets through lies wholly inside: whole pixels, no antialiasing.
      painter.save();
      painter.setRenderHint(QPainter::Antialiasing, false);
      painter.fillRect(shown, fill);
      painter.restore();
      return;
    }
  }
  painter.setPen(QPen(QColor(255, 255, 255, 34), 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(page, kRadius, kRadius);
}

void TabControl::Paint(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  // The page area: a barely-there glass panel that groups a page's controls.
  const QRectF page(0.5, tab_height + 0.5, rect.width - 1,
                    std::max(rect.height - tab_height, 0) - 0.5);
  PaintPanel(painter, page);
  if (tab_width <= 0) return;
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    const QRectF header(first_tab_x + i * tab_width + 0.5, 0.5, tab_width - 1, tab_height - 1);
    if (i + 1 == selected) {
      painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
      painter.setBrush(header_color2);
      // The selected header's shape extends 4 pixels downward, so its lower rounded corners fall
      // below the header strip.
      painter.drawRoundedRect(header.adjusted(0, 0, 0, 4), 5, 5);
    }
    QRectF content = header.adjusted(8, 0, -6, 0);
    if (!pages[i].icon.isNull()) {
      const QImage& icon = pages[i].icon;
      painter.drawImage(
          QPointF(content.left(), std::round(header.center().y() - icon.height() / 2.0)), icon);
      // The title starts 4 pixels after the icon, at whatever size the icon has.
      content.setLeft(content.left() + icon.width() + 4);
    }
    Style style = pages[i].style;
    style.format = (style.format & ~0x7E0u) | KitTextFormat::Left | KitTextFormat::VCenter;
    // Unselected titles take header_color only when it is not fully transparent; the selected
    // title keeps its style's colour.
    if (header_color.alpha() > 0 && i + 1 != selected) style.color = header_color;
    DrawText(painter, content, pages[i].title, style);
  }
}

}  // namespace kit

int KitTabControl::Create(Handle parent, const KitRect& rect, int page_style, KitArgb header_color,
                          KitArgb header_color2, int first_tab_x, int tab_width, OptInt tab_height,
                          OptBool visible, OptBool disabled) {
  int result = 0;
  platform::RunOnUi([&] {
    auto tab = std::make_shared<kit::TabControl>();
    tab->page_style = page_style;
    tab->header_color = kit::ToQColor(header_color);
    tab->header_color2 = kit::ToQColor(header_color2);
    tab->first_tab_x = first_tab_x;
    tab->tab_width = std::max(tab_width, 0);
    // tab_height defaults to 27, and a negative height or width becomes 0.
    tab->tab_height = std::max(tab_height.value_or(27), 0);
    result = kit::Attach(*this, tab, parent, rect, std::nullopt, visible, disabled);
  });
  return result;
}

int KitTabControl::AddTab(const WideText& title, const KitImage& icon,
                          const KitOptionalStyle& style) {
  int result = 0;
  platform::RunOnUi([&] {
    auto tab = kit::LiveAs<kit::TabControl>(*this);
    if (!tab) return;
    kit::TabControl::Page page;
    page.id = platform::NewHandle();
    page.title = kit::ToQString(title);
    page.icon = kit::ImageOf(icon);
    page.style = kit::ResolveStyle(style);
    tab->pages.push_back(page);
    const int number = static_cast<int>(tab->pages.size());
    kit::TheRegistry().pages[page.id] = {tab, number};
    // The first page added becomes the selected one; later pages leave the selection unchanged.
    // Returns the new page's number.
    if (tab->selected == 0) tab->selected = 1;
    tab->Invalidate();
    result = number;
  });
  return result;
}

void KitTabControl::Select(int page) {
  platform::RunOnUi([&] {
    if (auto tab = kit::LiveAs<kit::TabControl>(*this)) tab->Select(page);
  });
}

Handle KitTabControl::GetPage(int page) {
  Handle id = 0;
  platform::RunOnUi([&] {
    auto tab = kit::LiveAs<kit::TabControl>(*this);
    if (tab && page >= 1 && page <= static_cast<int>(tab->pages.size()))
      id = tab->pages[page - 1].id;
  });
  return id;
}
