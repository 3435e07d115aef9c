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

  // Shows the popup at `global` (kept inside the desktop) and fades it in on the clock.
  void Open(QPoint global, QSize size);
  void CloseNow();
  Window* OwnerWindow() const;
  // Item n (1-based) in this widget's coordinates; brought into view when the list scrolls.
  virtual std::optional<QRect> ItemRect(int n) = 0;

  std::weak_ptr<Control> owner;

 protected:
  void hideEvent(QHideEvent* event) override;
  virtual void Closed() {}

 private:
  void FadeTick();
  ClockTimer fade_timer_;
  int fade_step_ = 0;
};

// Closes the open popup when it belongs to `window` (nullptr: whatever is open).
void ClosePopupsOf(Window* window);
// Draws a soft drop shadow and a rounded panel filling `rect` (the popup's content area).
void PaintPopupPanel(class QPainter& painter, const QRectF& rect, const QColor& fill,
                     const QColor& tint);
// A scroll bar drawn from the skin's pictures in `track`; start and length are fractions.
void PaintSkinScrollBar(class QPainter& painter, const QRectF& track, bool vertical, qreal start,
                        qreal length);
constexpr int kPopupShadow = 8;  // margin right of and below a popup's panel for its shadow
// The panel of a popup: its top-left is the popup's, the shadow margin lies right and below.
inline QRectF PopupPanel(const QWidget* popup) {
  return QRectF(0, 0, popup->width() - kPopupShadow, popup->height() - kPopupShadow);
}

}  // namespace kit
