// What the program needs to know of an image file without showing it: its
// size, colour depth, type and compression from the file's own header, and a
// preview decoded at the size it will be shown.
#pragma once
#include <QImage>
#include <QSize>
#include <QString>

namespace qv {

struct ImageInfo {
  bool ok = false;
  QString error;          // why the file could not be read (ok false)
  int width = 0;          // pixels
  int height = 0;
  int bitsPerPixel = 0;   // as the file stores them
  int planes = 1;
  qint64 colors = 0;      // palette size for indexed images, else 2^bits (alpha not counted)
  QString fileType;       // short text: "PNG", "GIF", "BMP", "JPEG", "TIFF", "PCX" ...
  QString compression;    // short text: "Deflate", "LZW", "None", "RLE", "JPEG" ...
  qint64 fileSize = 0;    // bytes
};

// Reads the figures of an image file from its header, without decoding the
// pixels. A file that cannot be read, or has no width or height, gives ok
// false with the reason.
ImageInfo ReadImageInfo(const QString &path);

// Decodes the image scaled to fit `box` (keeping its proportions); a null
// image when it cannot be decoded.
QImage ReadImagePreview(const QString &path, const QSize &box);

} // namespace qv
