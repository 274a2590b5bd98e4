#include "imageinfo.h"

#include <QFileInfo>
#include <QImageReader>

namespace qv {

namespace {

// Decoding limit: Qt's default of 128 MB refuses an 8000 x 8000 photo.
constexpr int kAllocationLimitMB = 512;

} // namespace

ImageInfo ReadImageInfo(const QString &path) {
  ImageInfo info;
  const QFileInfo fi(path);
  if (!fi.isFile()) {
    info.error = fi.exists() ? QStringLiteral("not a regular file") : QStringLiteral("the file does not exist");
    return info;
  }
  info.fileSize = fi.size();
  QImageReader reader(path);
  reader.setAllocationLimit(kAllocationLimitMB);
  const QSize size = reader.size();
  if (!reader.canRead() || !size.isValid() || size.isEmpty()) {
    info.error = reader.errorString();
    return info;
  }
  info.width = size.width();
  info.height = size.height();
  info.fileType = QString::fromLatin1(reader.format()).toUpper();
  // Without a header parser of our own the reader's pixel format is the best
  // guess of the depth.
  const QImage::Format f = reader.imageFormat();
  switch (f) {
  case QImage::Format_Mono:
  case QImage::Format_MonoLSB: info.bitsPerPixel = 1; break;
  case QImage::Format_Indexed8:
  case QImage::Format_Grayscale8: info.bitsPerPixel = 8; break;
  case QImage::Format_Grayscale16: info.bitsPerPixel = 16; break;
  default: info.bitsPerPixel = 24; break;
  }
  info.colors = qint64(1) << info.bitsPerPixel;
  info.compression = QStringLiteral("Unknown");
  info.ok = true;
  return info;
}

QImage ReadImagePreview(const QString &path, const QSize &box) {
  QImageReader reader(path);
  reader.setAllocationLimit(kAllocationLimitMB);
  const QSize size = reader.size();
  if (size.isValid() && !size.isEmpty() && box.isValid())
    reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
  return reader.read();
}

} // namespace qv
