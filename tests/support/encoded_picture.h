#pragma once
// Pictures as the bytes of a file, as the program reads them from its folder.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

inline QByteArray EncodedPng(const QImage& image) {
  QByteArray raw;
  QBuffer buffer(&raw);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return raw;
}
