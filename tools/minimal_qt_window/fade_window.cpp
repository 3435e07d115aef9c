/*
 * Builds a frameless fixed-size window holding a two-page stack of boxed captions, with one
 * picture button above it. The button keeps three gradient pictures, indexed 0 for rest, 1 for
 * hover and 2 for pressed. Mouse events call FadeTo, which records the outgoing and incoming
 * picture and restarts both a clock and a 16 ms timer. Each timer tick repaints, and paintEvent
 * blends the two pictures by the elapsed fraction of the fade. Releasing the button also switches
 * the stack to its other page.
 */
#include "fade_window.h"

#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kFadeMs = 180;
constexpr int kFrameMs = 16;

QImage Picture(QColor from, QColor to) {
  // The 70 x 70 size matches the button's geometry, so each picture fills the button exactly.
  QImage image(70, 70, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 70, 70);
  gradient.setColorAt(0, from);
  gradient.setColorAt(1, to);
  painter.fillRect(image.rect(), gradient);
  return image;
}

class FadeButton : public QWidget {
 public:
  FadeButton(QWidget* parent, QStackedWidget* pages) : QWidget(parent), pages_(pages) {
    pictures_[0] = Picture(QColor(40, 90, 200), QColor(20, 30, 80));
    pictures_[1] = Picture(QColor(90, 160, 255), QColor(40, 60, 140));
    pictures_[2] = Picture(QColor(255, 140, 60), QColor(120, 40, 20));
    QFont face(QStringLiteral("Noto Sans CJK SC"));
    face.setPixelSize(12);
    setFont(face);
    timer_.setInterval(kFrameMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { update(); });
  }

 protected:
  void enterEvent(QEnterEvent*) override { FadeTo(1); }
  void leaveEvent(QEvent*) override { FadeTo(0); }
  void mousePressEvent(QMouseEvent*) override { FadeTo(2); }
  void mouseReleaseEvent(QMouseEvent*) override {
    FadeTo(1);
    // Toggles between indices 0 and 1, which relies on the stack holding exactly the two pages
    // added in MakeFadeWindow.
    pages_->setCurrentIndex(1 - pages_->currentIndex());
  }
  void paintEvent(QPaintEvent*) override {
    // t is the elapsed fraction of the fade, clamped to 1; at 90 ms it is 0.5, so both pictures
    // draw at half opacity. Stopping the timer once t reaches 1 ends the repaint loop after a
    // frame that shows only the target picture.
    const qreal t = std::min(clock_.elapsed() / static_cast<qreal>(kFadeMs), 1.0);
    if (t >= 1.0) timer_.stop();
    QPainter painter(this);
    painter.setOpacity(1.0 - t);
    painter.drawImage(0, 0, pictures_[from_]);
    painter.setOpacity(t);
    painter.drawImage(0, 0, pictures_[to_]);
    painter.setOpacity(1.0);
    painter.setPen(Qt::white);
    painter.drawText(rect().adjusted(0, 0, 0, -4), Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("编曲风格"));
  }

 private:
  void FadeTo(int state) {
    // Repeated events for the current target are ignored, so the running fade is not restarted.
    if (state == to_) return;
    from_ = to_;
    to_ = state;
    clock_.start();
    timer_.start();
    update();
  }

  QStackedWidget* pages_;
  QImage pictures_[3];
  int from_ = 0, to_ = 0;
  QElapsedTimer clock_;
  QTimer timer_;
};

QWidget* Page(QWidget* parent, int page) {
  auto* widget = new QWidget(parent);
  QFont face(QStringLiteral("Noto Sans CJK SC"));
  face.setPixelSize(14);
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 3; ++column) {
      auto* label = new QLabel(
          QStringLiteral("第%1页 当前状态：%2").arg(page + 1).arg(row * 3 + column + 1), widget);
      label->setFont(face);
      label->setFrameShape(QFrame::Box);
      // The labels form a grid of 3 columns at x 20, 245 and 470 and 6 rows from y 15 to 290, each
      // 210 x 40, which fits inside the 700 x 353 stack.
      label->setGeometry(20 + column * 225, 15 + row * 55, 210, 40);
    }
  }
  return widget;
}

}  // namespace

std::unique_ptr<QWidget> MakeFadeWindow() {
  // The returned pointer owns the window; the stack, pages and button are its children and are
  // freed with it.
  auto window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
  window->setFixedSize(720, 480);
  auto* pages = new QStackedWidget(window.get());
  pages->setGeometry(10, 117, 700, 353);
  pages->addWidget(Page(pages, 0));
  pages->addWidget(Page(pages, 1));
  auto* button = new FadeButton(window.get(), pages);
  button->setGeometry(10, 30, 70, 70);
  return window;
}
