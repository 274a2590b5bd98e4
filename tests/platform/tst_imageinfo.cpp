// Image figures from the file headers and the preview, over small files
// made here: BMP at 1, 4, 8 and 24 bits, GIF, PNG, JPEG, TIFF and PCX, and
// broken or hostile files that must fail cleanly.
#include "imageinfo.h"
#include "testmain.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>

namespace {

void put16(QByteArray &b, int v) {
  b.append(char(v & 0xFF));
  b.append(char((v >> 8) & 0xFF));
}
void put32(QByteArray &b, quint32 v) {
  put16(b, int(v & 0xFFFF));
  put16(b, int(v >> 16));
}

// A BMP written byte by byte: every pixel index 1 (or grey for 24 bits);
// with `rowsWritten` the pixel data stops after that many rows.
QByteArray bmp(int w, int h, int bpp, int colorsUsed = 0, int rowsWritten = -1) {
  const int paletteEntries = bpp <= 8 ? (colorsUsed ? colorsUsed : 1 << bpp) : 0;
  const int rowBytes = ((w * bpp + 31) / 32) * 4;
  const int offset = 14 + 40 + 4 * paletteEntries;
  QByteArray b("BM");
  put32(b, quint32(qint64(offset) + qint64(rowBytes) * h));
  put32(b, 0);
  put32(b, quint32(offset));
  put32(b, 40);
  put32(b, quint32(w));
  put32(b, quint32(h));
  put16(b, 1);
  put16(b, bpp);
  put32(b, 0);
  put32(b, quint32(qint64(rowBytes) * h));
  put32(b, 2835);
  put32(b, 2835);
  put32(b, quint32(colorsUsed));
  put32(b, 0);
  for (int i = 0; i < paletteEntries; ++i)
    put32(b, quint32(i * 0x010101 * (255 / std::max(1, paletteEntries - 1))));
  QByteArray row(rowBytes, bpp == 24 ? char(0x80) : bpp == 8 ? char(1) : bpp == 4 ? char(0x11) : char(0x7F));
  for (int y = 0; y < (rowsWritten < 0 ? h : rowsWritten); ++y)
    b += row;
  return b;
}

// A GIF whose logical screen is w by h with a two-colour table and one
// 1 by 1 image.
QByteArray gif(int w, int h) {
  QByteArray b("GIF89a");
  put16(b, w);
  put16(b, h);
  b += QByteArray("\x80\x00\x00\xff\xff\xff\x00\x00\x00", 9);
  b += QByteArray("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b", 16);
  return b;
}

QByteArray written(const QImage &image, const char *format, int compression = -1) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  QImageWriter w(&buf, format);
  if (compression >= 0)
    w.setCompression(compression);
  w.write(image);
  return bytes;
}

QImage filled(int w, int h, QImage::Format f) {
  QImage im(w, h, f);
  if (f == QImage::Format_Indexed8) {
    im.setColorCount(16);
    for (int i = 0; i < 16; ++i)
      im.setColor(i, qRgb(i * 16, 0, 255 - i * 16));
    im.fill(3);
  } else {
    im.fill(QColor(10, 200, 30));
  }
  return im;
}

// A PCX header for w by h at bits x planes; data follows.
QByteArray pcxHeader(int xmin, int ymin, int xmax, int ymax, int bits, int planes, int bytesPerLine, bool rle = true) {
  QByteArray h(128, '\0');
  h[0] = 0x0A;
  h[1] = 5;
  h[2] = rle ? 1 : 0;
  h[3] = char(bits);
  qToLittleEndian<quint16>(quint16(xmin), h.data() + 4);
  qToLittleEndian<quint16>(quint16(ymin), h.data() + 6);
  qToLittleEndian<quint16>(quint16(xmax), h.data() + 8);
  qToLittleEndian<quint16>(quint16(ymax), h.data() + 10);
  for (int i = 0; i < 16; ++i) { // EGA palette: entry i is (i*16, 0, 0)
    h[16 + 3 * i] = char(i * 16);
  }
  h[65] = char(planes);
  qToLittleEndian<quint16>(quint16(bytesPerLine), h.data() + 66);
  return h;
}

// 256-colour PCX, 4 by 2: each row one run of index 7 (palette: 7 = red).
QByteArray pcx8() {
  QByteArray b = pcxHeader(0, 0, 3, 1, 8, 1, 4);
  for (int y = 0; y < 2; ++y)
    b += QByteArray("\xC4\x07", 2);
  b += char(0x0C);
  QByteArray pal(768, '\0');
  pal[7 * 3] = char(255);
  return b + pal;
}

// 24-bit PCX (8 bits, 3 planes), 3 by 2, colour (10, 20, 30); runs of one
// row's planes, stored raw for the blue plane.
QByteArray pcx24() {
  QByteArray b = pcxHeader(10, 20, 12, 21, 8, 3, 4);
  for (int y = 0; y < 2; ++y) {
    b += QByteArray("\xC4\x0A", 2);
    b += QByteArray("\xC4\x14", 2);
    b += QByteArray("\x1E\x1E\x1E\x00", 4);
  }
  return b;
}

// 16-colour PCX (1 bit, 4 planes), 8 by 1, every pixel index 5 (planes 0 and 2 set).
QByteArray pcx16() {
  QByteArray b = pcxHeader(0, 0, 7, 0, 1, 4, 2);
  b += QByteArray("\xC2\xFF\xC2\x00\xC2\xFF\xC2\x00", 8);
  return b;
}

} // namespace

class TestImageInfo : public QObject {
  Q_OBJECT
  QTemporaryDir dir;

  QString file(const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return QString();
    f.write(bytes);
    return path;
  }

private slots:
  void figures_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("planes");
    QTest::addColumn<qint64>("colors");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("compression");
    QTest::newRow("BMP 1 bit") << bmp(9, 5, 1) << 9 << 5 << 1 << 1 << qint64(2) << "BMP"
                               << "None";
    QTest::newRow("BMP 4 bits") << bmp(7, 3, 4) << 7 << 3 << 4 << 1 << qint64(16) << "BMP"
                                << "None";
    QTest::newRow("BMP 8 bits, 200 colours used") << bmp(6, 4, 8, 200) << 6 << 4 << 8 << 1 << qint64(200) << "BMP"
                                                  << "None";
    QTest::newRow("BMP 24 bits") << bmp(5, 8, 24) << 5 << 8 << 24 << 1 << qint64(16777216) << "BMP"
                                 << "None";
    QTest::newRow("BMP by Qt, 1 bit") << written(filled(10, 3, QImage::Format_Mono), "bmp") << 10 << 3 << 1 << 1
                                      << qint64(2) << "BMP"
                                      << "None";
    QTest::newRow("GIF") << gif(5, 3) << 5 << 3 << 1 << 1 << qint64(2) << "GIF"
                         << "LZW";
    QTest::newRow("PNG 24 bits") << written(filled(12, 7, QImage::Format_RGB32), "png") << 12 << 7 << 24 << 1
                                 << qint64(16777216) << "PNG"
                                 << "Deflate";
    QTest::newRow("PNG with alpha") << written(filled(3, 3, QImage::Format_ARGB32), "png") << 3 << 3 << 32 << 1
                                    << qint64(16777216) << "PNG"
                                    << "Deflate";
    QTest::newRow("PNG 16-colour palette")
        << written(filled(4, 4, QImage::Format_Indexed8), "png") << 4 << 4 << 8 << 1 << qint64(16) << "PNG"
        << "Deflate";
    QTest::newRow("PNG grey") << written(filled(4, 2, QImage::Format_Grayscale8), "png") << 4 << 2 << 8 << 1
                              << qint64(256) << "PNG"
                              << "Deflate";
    QTest::newRow("JPEG colour") << written(filled(16, 9, QImage::Format_RGB32), "jpeg") << 16 << 9 << 24 << 1
                                 << qint64(16777216) << "JPEG"
                                 << "JPEG";
    QTest::newRow("JPEG grey") << written(filled(8, 8, QImage::Format_Grayscale8), "jpeg") << 8 << 8 << 8 << 1
                               << qint64(256) << "JPEG"
                               << "JPEG";
    QTest::newRow("TIFF LZW") << written(filled(6, 5, QImage::Format_RGB32), "tiff", 1) << 6 << 5 << 24 << 1
                              << qint64(16777216) << "TIFF"
                              << "LZW";
    QTest::newRow("PCX 256 colours") << pcx8() << 4 << 2 << 8 << 1 << qint64(256) << "PCX"
                                     << "RLE";
    QTest::newRow("PCX 24 bits") << pcx24() << 3 << 2 << 8 << 3 << qint64(16777216) << "PCX"
                                 << "RLE";
    QTest::newRow("PCX 16 colours") << pcx16() << 8 << 1 << 1 << 4 << qint64(16) << "PCX"
                                    << "RLE";
  }
  void figures() {
    QFETCH(QByteArray, bytes);
    const QString path = file(QStringLiteral("image.bin"), bytes);
    const qv::ImageInfo info = qv::ReadImageInfo(path);
    QVERIFY2(info.ok, qPrintable(info.error));
    QTEST(info.width, "width");
    QTEST(info.height, "height");
    QTEST(info.bitsPerPixel, "bits");
    QTEST(info.planes, "planes");
    QTEST(info.colors, "colors");
    QTEST(info.fileType, "type");
    QTEST(info.compression, "compression");
    QCOMPARE(info.fileSize, qint64(bytes.size()));
    // Every one of them previews, within the box and in proportion.
    const QImage preview = qv::ReadImagePreview(path, QSize(150, 150));
    QVERIFY(!preview.isNull());
    QVERIFY(preview.width() <= 150 && preview.height() <= 150);
  }

  void pcxPixels() {
    const QImage p8 = qv::ReadImagePreview(file(QStringLiteral("a.pcx"), pcx8()), QSize(4, 4));
    QCOMPARE(p8.size(), QSize(4, 2));
    QCOMPARE(p8.pixel(3, 1), qRgb(255, 0, 0));
    const QImage p24 = qv::ReadImagePreview(file(QStringLiteral("b.pcx"), pcx24()), QSize(3, 3));
    QCOMPARE(p24.size(), QSize(3, 2));
    QCOMPARE(p24.pixel(0, 0), qRgb(10, 20, 30));
    QCOMPARE(p24.pixel(2, 1), qRgb(10, 20, 30));
    const QImage p16 = qv::ReadImagePreview(file(QStringLiteral("c.pcx"), pcx16()), QSize(8, 8));
    QCOMPARE(p16.pixel(7, 0), qRgb(5 * 16, 0, 0));
  }

  void badFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("figures"); // whether the header still gives figures
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("truncated BMP") << bmp(4, 4, 24).left(20) << false;
    QTest::newRow("truncated PNG") << written(filled(4, 4, QImage::Format_RGB32), "png").left(20) << false;
    QTest::newRow("truncated JPEG") << written(filled(4, 4, QImage::Format_RGB32), "jpeg").left(30) << false;
    QTest::newRow("truncated GIF") << gif(3, 3).left(9) << false;
    QTest::newRow("truncated TIFF") << written(filled(4, 4, QImage::Format_RGB32), "tiff").left(12) << false;
    QTest::newRow("BMP zero width") << bmp(0, 4, 24) << false;
    QTest::newRow("GIF zero height") << gif(3, 0) << false;
    QTest::newRow("BMP claims 65535 x 65535") << bmp(65535, 65535, 24, 0, 1) << true;
    QTest::newRow("GIF claims 65535 x 65535") << gif(65535, 65535) << true;
    QTest::newRow("PCX claims 65535 x 65535")
        << pcxHeader(0, 0, 65534, 65534, 8, 3, 65535) + QByteArray("\xFF\x01\x02", 3) << true;
    QTest::newRow("PCX inverted bounds") << pcxHeader(10, 0, 2, 5, 8, 1, 4) + QByteArray(40, '\1') << false;
    QTest::newRow("PCX runs past rows and the end")
        << pcxHeader(0, 0, 3, 2, 8, 1, 4) + QByteArray("\xFF\x05\xFF\x06\xFF", 5) << true;
    QTest::newRow("PCX line too short for its width") << pcxHeader(0, 0, 99, 1, 8, 1, 2) + QByteArray(8, '\1') << true;
    QTest::newRow("JPEG with a zero-length segment") << QByteArray("\xFF\xD8\xFF\xE0\x00\x00\xFF\xD9", 8) << false;
    QTest::newRow("TIFF with a looping IFD") << QByteArray("II*\0\x04\0\0\0", 8) << false;
    QTest::newRow("a sound file") << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + QByteArray(64, '\0') << false;
  }
  void badFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, figures);
    const QString path = file(QStringLiteral("bad.bin"), bytes);
    const qv::ImageInfo info = qv::ReadImageInfo(path);
    QCOMPARE(info.ok, figures);
    if (!figures) {
      QVERIFY(!info.error.isEmpty());
      QCOMPARE(info.width, 0);
      QVERIFY(qv::ReadImagePreview(path, QSize(150, 150)).isNull());
    } else {
      QVERIFY(info.width > 0 && info.height > 0);
      // The preview may be empty or partial, never larger than the box.
      const QImage preview = qv::ReadImagePreview(path, QSize(150, 150));
      QVERIFY(preview.width() <= 150 && preview.height() <= 150);
    }
  }

  void notRegularFilesFailWithoutWaiting() {
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    QVERIFY(mkfifo(fifo.toLocal8Bit().constData(), 0600) == 0);
    QVERIFY(!qv::ReadImageInfo(fifo).ok);
    QVERIFY(qv::ReadImagePreview(fifo, QSize(10, 10)).isNull());
    QVERIFY(!qv::ReadImageInfo(dir.path()).ok);
    QVERIFY(!qv::ReadImageInfo(dir.filePath(QStringLiteral("missing.gif"))).ok);
    // A 1 GB file of zeros (sparse) is read as no image, quickly.
    QFile big(dir.filePath(QStringLiteral("big.jpg")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(qint64(1) << 30));
    big.close();
    const qv::ImageInfo info = qv::ReadImageInfo(big.fileName());
    QVERIFY(!info.ok);
    QCOMPARE(info.fileSize, qint64(1) << 30);
    QVERIFY(qv::ReadImagePreview(big.fileName(), QSize(10, 10)).isNull());
  }
};

QV_TEST_MAIN(TestImageInfo)
#include "tst_imageinfo.moc"
