#pragma once
// With --fade: a 720 x 480 window with one 70 x 70 picture button at (10, 30) over a stack of
// two pages of captions. The button cross-fades between its pictures over 180 ms, a frame every
// 16 ms, on entering, leaving, press and release, and a click shows the other page: the floor
// for what a hover and a page switch of the real program cost in plain Qt widgets.
#include <QWidget>
#include <memory>

std::unique_ptr<QWidget> MakeFadeWindow();
