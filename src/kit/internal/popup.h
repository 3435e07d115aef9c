#pragma once
// Drop-down lists and popup menus open in frameless translucent popup windows of their own.
// One popup is open at a time. UI thread only.
#include <QWidget>
#include <memory>
#include <optional>

#include "kit/internal/control_impl.h"

namespace kit {

class PopupWidget : public QWidget {
 public:
  explicit PopupWidget(QWidget* parent);
  ~PopupWidget() override;

  // Shows the popup with a panel of `panel` size at `global` (kept inside the desktop) and fades
  // it in on the clock. Where see-through pixels show, a soft shadow falls right of and below
  // the panel, in a margin the popup adds; elsewhere the popup is its panel, square-cornered.
  void Open(QPoint global, QSize panel);
  // The panel in this widget's coordinates: its top-left is the popup's.
  QRectF Panel() const;
  void CloseNow();
  Window* OwnerWindow() const;
  // Item n (1-based) in this widget's coordinates; brought into view when the list scrolls.
  virtual std::optional<QRect> ItemRect(int n) = 0;

  std::weak_ptr<Control> owner;

 protected:
  // Draws the shadow (where it shows) and the panel with its fill and tint.
  void PaintPanel(class QPainter& painter, const QColor& fill, const QColor& tint) const;

 protected:
  void hideEvent(QHideEvent* event) override;
  virtual void Closed() {}

 private:
  void FadeTick();
  bool translucent_ = false;  // as the window system was when the popup opened
  ClockTimer fade_timer_;
  int fade_step_ = 0;
};

// Closes the open popup when it belongs to `window` (nullptr: whatever is open).
void ClosePopupsOf(Window* window);
// A scroll bar drawn from the skin's pictures in `track`; start and length are fractions.
void PaintSkinScrollBar(class QPainter& painter, const QRectF& track, bool vertical, qreal start,
                        qreal length);

}  // namespace kit
