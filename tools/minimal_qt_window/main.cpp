// The reference for the whole-process figures in bench/README.md: the least a Qt program does to
// show a frameless 460 x 160 window with one caption in a CJK face. Start-up time and memory of
// the real program are given as ratios to this one.
//
// With --spinner a second small label changes its text every 30 ms, as the splash window's
// spinner does: the floor for what such an animation costs in plain Qt widgets. With --fade it
// shows the window of fade_window.h instead.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "fade_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (app.arguments().contains(QStringLiteral("--fade"))) {
    const auto window = MakeFadeWindow();
    window->move(50, 50);
    window->show();
    return app.exec();
  }
  QWidget window(nullptr, Qt::FramelessWindowHint);
  window.setFixedSize(460, 160);
  window.move(50, 50);
  QLabel caption(QStringLiteral("你好，世界"), &window);
  QFont face(QStringLiteral("Noto Sans CJK SC"));
  face.setPixelSize(24);
  caption.setFont(face);
  caption.setGeometry(0, 0, 460, 160);
  caption.setAlignment(Qt::AlignCenter);

  QLabel spinner(&window);
  spinner.setFont(face);
  spinner.setGeometry(65, 85, 37, 32);
  QTimer timer;
  const QString frames = QStringLiteral("一二三四五六七八九十");
  int frame = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    spinner.setText(frames.mid(frame, 1));
    frame = (frame + 1) % frames.size();
  });
  if (app.arguments().contains(QStringLiteral("--spinner"))) timer.start(30);

  window.show();
  return app.exec();
}
