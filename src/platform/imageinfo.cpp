#include "imageinfo.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <vector>

namespace qv {

namespace {

// Decoding limit: Qt's default of 128 MB refuses an 8000 x 8000 photo.
constexpr int kAllocationLimitMB = 512;
// Walking the blocks of a file (JPEG segments, PNG chunks, GIF extensions)
// stops after this many, so a crafted file cannot keep the reader busy.
constexpr int kMaxBlocks = 10000;

// Reads pieces of a file at given offsets.
class FileBytes {
public:
  explicit FileBytes(const QString &path) : m_file(path) { m_ok = m_file.open(QIODevice::ReadOnly); }
  bool ok() const { return m_ok; }
  qint64 size() const { return m_file.size(); }
  bool read(qint64 offset, void *out, qint64 n) {
    if (!m_ok || offset < 0 || n < 0 || offset + n > size() || !m_file.seek(offset))
      return false;
    return m_file.read(static_cast<char *>(out), n) == n;
  }
  QFile &file() { return m_file; }

private:
  QFile m_file;
  bool m_ok = false;
};

quint16 le16(const uchar *p) { return quint16(p[0] | (p[1] << 8)); }
quint32 le32(const uchar *p) {
  return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
quint16 be16(const uchar *p) { return quint16((p[0] << 8) | p[1]); }
quint32 be32(const uchar *p) {
  return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

qint64 powerOfTwo(int bits) { return bits <= 0 ? 0 : bits >= 62 ? (qint64(1) << 62) : (qint64(1) << bits); }

bool setSize(ImageInfo &info, qint64 w, qint64 h) {
  if (w <= 0 || h <= 0 || w > INT_MAX || h > INT_MAX)
    return false;
  info.width = int(w);
  info.height = int(h);
  return true;
}

bool readBmp(FileBytes &f, ImageInfo &info) {
  uchar h[54] = {};
  if (!f.read(0, h, 26))
    return false;
  const quint32 dib = le32(h + 14);
  info.fileType = QStringLiteral("BMP");
  info.compression = QStringLiteral("None");
  if (dib == 12) { // OS/2 core header
    if (!setSize(info, le16(h + 18), le16(h + 20)))
      return false;
    info.bitsPerPixel = le16(h + 24);
    info.colors = info.bitsPerPixel <= 8 ? powerOfTwo(info.bitsPerPixel) : powerOfTwo(std::min(info.bitsPerPixel, 24));
    return info.bitsPerPixel > 0;
  }
  if (dib < 40 || !f.read(0, h, 54))
    return false;
  const qint64 w = qint32(le32(h + 18));
  const qint64 ht = qint32(le32(h + 22));
  if (!setSize(info, w, ht < 0 ? -ht : ht))
    return false;
  info.bitsPerPixel = le16(h + 28);
  static const char *const kinds[] = {"None", "RLE8", "RLE4", "Bitfields", "JPEG", "PNG"};
  const quint32 comp = le32(h + 30);
  info.compression = comp < 6 ? QString::fromLatin1(kinds[comp]) : QStringLiteral("Unknown");
  const quint32 used = le32(h + 46);
  if (info.bitsPerPixel <= 8)
    info.colors = used > 0 && used < powerOfTwo(info.bitsPerPixel) ? used : powerOfTwo(info.bitsPerPixel);
  else
    info.colors = powerOfTwo(std::min(info.bitsPerPixel, 24));
  return info.bitsPerPixel > 0;
}

bool readGif(FileBytes &f, ImageInfo &info) {
  uchar h[13];
  if (!f.read(0, h, 13))
    return false;
  if (!setSize(info, le16(h + 6), le16(h + 8)))
    return false;
  info.fileType = QStringLiteral("GIF");
  info.compression = QStringLiteral("LZW");
  if (h[10] & 0x80) {
    info.bitsPerPixel = (h[10] & 7) + 1;
  } else {
    // No global colour table: the first image's own table tells the depth.
    qint64 at = 13;
    for (int blocks = 0; blocks < kMaxBlocks; ++blocks) {
      uchar b[10];
      if (!f.read(at, b, 1))
        return false;
      if (b[0] == 0x2C) {
        if (!f.read(at, b, 10))
          return false;
        info.bitsPerPixel = (b[9] & 0x80) ? (b[9] & 7) + 1 : 8;
        break;
      }
      if (b[0] != 0x21 || !f.read(at + 1, b, 1))
        return false;
      at += 2;
      for (int sub = 0; sub < kMaxBlocks; ++sub) { // data sub-blocks up to an empty one
        if (!f.read(at, b, 1))
          return false;
        at += 1 + b[0];
        if (b[0] == 0)
          break;
      }
    }
    if (info.bitsPerPixel == 0)
      return false;
  }
  info.colors = powerOfTwo(info.bitsPerPixel);
  return true;
}

bool readPng(FileBytes &f, ImageInfo &info) {
  uchar h[29];
  if (!f.read(0, h, 29) || std::memcmp(h + 12, "IHDR", 4) != 0)
    return false;
  if (!setSize(info, be32(h + 16), be32(h + 20)))
    return false;
  const int depth = h[24];
  const int type = h[25];
  const int channels = type == 0 ? 1 : type == 2 ? 3 : type == 3 ? 1 : type == 4 ? 2 : type == 6 ? 4 : 0;
  if (channels == 0 || depth == 0)
    return false;
  info.fileType = QStringLiteral("PNG");
  info.compression = QStringLiteral("Deflate");
  info.bitsPerPixel = depth * channels;
  const int colourChannels = (type == 4 || type == 6) ? channels - 1 : channels;
  info.colors = powerOfTwo(depth * colourChannels);
  if (type == 3) {
    // The palette's size: the PLTE chunk before the image data.
    qint64 at = 8;
    for (int blocks = 0; blocks < kMaxBlocks; ++blocks) {
      uchar c[8];
      if (!f.read(at, c, 8))
        break;
      const quint32 len = be32(c);
      if (std::memcmp(c + 4, "PLTE", 4) == 0) {
        if (len / 3 > 0 && len / 3 <= 256)
          info.colors = len / 3;
        break;
      }
      if (std::memcmp(c + 4, "IDAT", 4) == 0)
        break;
      at += 12 + qint64(len);
    }
  }
  return true;
}

bool readJpeg(FileBytes &f, ImageInfo &info) {
  qint64 at = 2;
  for (int blocks = 0; blocks < kMaxBlocks; ++blocks) {
    uchar m[10];
    if (!f.read(at, m, 2))
      return false;
    if (m[0] != 0xFF)
      return false;
    const uchar marker = m[1];
    if (marker == 0xFF) { // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA)
      return false; // image data or the end before any frame header
    if (!f.read(at + 2, m, 2))
      return false;
    const quint16 len = be16(m);
    if (len < 2)
      return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (!f.read(at + 4, m, 6))
        return false;
      if (!setSize(info, be16(m + 3), be16(m + 1)))
        return false;
      info.fileType = QStringLiteral("JPEG");
      info.bitsPerPixel = m[0] * m[5];
      info.colors = powerOfTwo(std::min(info.bitsPerPixel, 24));
      info.compression = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE
                             ? QStringLiteral("JPEG progressive")
                             : QStringLiteral("JPEG");
      return info.bitsPerPixel > 0;
    }
    at += 2 + len;
  }
  return false;
}

bool readTiff(FileBytes &f, ImageInfo &info) {
  uchar h[8];
  if (!f.read(0, h, 8))
    return false;
  const bool little = h[0] == 'I';
  auto u16 = [little](const uchar *p) { return little ? le16(p) : be16(p); };
  auto u32 = [little](const uchar *p) { return little ? le32(p) : be32(p); };
  const qint64 ifd = u32(h + 4);
  uchar c[2];
  if (!f.read(ifd, c, 2))
    return false;
  const int count = std::min<int>(u16(c), 4096);
  qint64 w = 0, ht = 0;
  int samples = 1, bitsPerSample = 1, photometric = -1, compression = 1;
  bool bitsSeen = false;
  for (int i = 0; i < count; ++i) {
    uchar e[12];
    if (!f.read(ifd + 2 + 12 * qint64(i), e, 12))
      return false;
    const int tag = u16(e), type = u16(e + 2);
    const quint32 n = u32(e + 4);
    // A value of one SHORT or LONG sits in the entry itself.
    const quint32 value = type == 3 ? u16(e + 8) : u32(e + 8);
    switch (tag) {
    case 256: w = value; break;
    case 257: ht = value; break;
    case 258:
      bitsSeen = true;
      if (n <= 2 || type != 3) {
        bitsPerSample = int(value);
      } else {
        uchar b[2];
        if (f.read(u32(e + 8), b, 2))
          bitsPerSample = u16(b);
      }
      break;
    case 259: compression = int(value); break;
    case 262: photometric = int(value); break;
    case 277: samples = std::max<int>(1, int(value)); break;
    default: break;
    }
  }
  if (!setSize(info, w, ht) || bitsPerSample <= 0 || bitsPerSample > 64 || samples > 16)
    return false;
  (void)bitsSeen;
  info.fileType = QStringLiteral("TIFF");
  info.bitsPerPixel = bitsPerSample * samples;
  int colourSamples = samples;
  if (photometric == 2 && samples > 3)
    colourSamples = 3;
  else if ((photometric == 0 || photometric == 1 || photometric == 3) && samples > 1)
    colourSamples = 1;
  info.colors = powerOfTwo(std::min(bitsPerSample * colourSamples, 24));
  switch (compression) {
  case 1: info.compression = QStringLiteral("None"); break;
  case 2: info.compression = QStringLiteral("CCITT RLE"); break;
  case 3: info.compression = QStringLiteral("CCITT Group 3"); break;
  case 4: info.compression = QStringLiteral("CCITT Group 4"); break;
  case 5: info.compression = QStringLiteral("LZW"); break;
  case 6:
  case 7: info.compression = QStringLiteral("JPEG"); break;
  case 8:
  case 32946: info.compression = QStringLiteral("Deflate"); break;
  case 32773: info.compression = QStringLiteral("PackBits"); break;
  default: info.compression = QStringLiteral("Unknown"); break;
  }
  return true;
}

// The PCX header: 128 bytes, little-endian.
struct PcxHeader {
  int encoding = 0, bits = 0, planes = 0, bytesPerLine = 0;
  int width = 0, height = 0;
  uchar palette16[48] = {};
};

bool readPcxHeader(FileBytes &f, PcxHeader &p) {
  uchar h[128];
  if (!f.read(0, h, 128) || h[0] != 0x0A)
    return false;
  const int xmin = le16(h + 4), ymin = le16(h + 6), xmax = le16(h + 8), ymax = le16(h + 10);
  if (xmax < xmin || ymax < ymin)
    return false;
  p.encoding = h[2];
  p.bits = h[3];
  p.planes = h[65];
  p.bytesPerLine = le16(h + 66);
  p.width = xmax - xmin + 1;
  p.height = ymax - ymin + 1;
  std::memcpy(p.palette16, h + 16, 48);
  return p.bits > 0 && p.planes > 0;
}

bool readPcx(FileBytes &f, ImageInfo &info) {
  PcxHeader p;
  if (!readPcxHeader(f, p) || !setSize(info, p.width, p.height))
    return false;
  info.fileType = QStringLiteral("PCX");
  info.compression = p.encoding == 1 ? QStringLiteral("RLE") : QStringLiteral("None");
  info.bitsPerPixel = p.bits;
  info.planes = p.planes;
  info.colors = powerOfTwo(std::min(p.bits * p.planes, 24));
  return true;
}

enum class Kind { Unknown, Bmp, Gif, Png, Jpeg, Tiff, Pcx };

Kind sniff(FileBytes &f) {
  uchar m[8] = {};
  if (!f.read(0, m, std::min<qint64>(8, f.size())))
    return Kind::Unknown;
  if (m[0] == 'B' && m[1] == 'M')
    return Kind::Bmp;
  if (std::memcmp(m, "GIF87a", 6) == 0 || std::memcmp(m, "GIF89a", 6) == 0)
    return Kind::Gif;
  if (std::memcmp(m, "\x89PNG\r\n\x1a\n", 8) == 0)
    return Kind::Png;
  if (m[0] == 0xFF && m[1] == 0xD8)
    return Kind::Jpeg;
  if ((m[0] == 'I' && m[1] == 'I' && m[2] == 42 && m[3] == 0) ||
      (m[0] == 'M' && m[1] == 'M' && m[2] == 0 && m[3] == 42))
    return Kind::Tiff;
  if (m[0] == 0x0A && m[1] <= 5 && m[2] <= 1)
    return Kind::Pcx;
  return Kind::Unknown;
}

// Decodes a PCX into a preview of `target` pixels, keeping only the source
// rows and columns the preview samples: memory stays one row and the
// preview, whatever the header claims. Every run is checked against the
// bytes left in the image; missing data stays black.
QImage decodePcx(FileBytes &f, const PcxHeader &p, const QSize &target) {
  const int depth = p.bits * p.planes;
  const bool supported = (p.bits == 1 && (p.planes == 1 || p.planes == 4)) ||
                         (p.bits == 8 && (p.planes == 1 || p.planes == 3 || p.planes == 4));
  if (!supported || target.isEmpty())
    return {};
  const qint64 minLine = (qint64(p.width) * p.bits + 7) / 8;
  if (p.bytesPerLine < minLine)
    return {};
  const qint64 lineBytes = qint64(p.bytesPerLine) * p.planes;

  // The palette of a 256-colour image sits in the last 769 bytes.
  std::array<QRgb, 256> pal{};
  if (p.bits == 8 && p.planes == 1) {
    uchar tail[769];
    if (f.size() >= 128 + 769 && f.read(f.size() - 769, tail, 769) && tail[0] == 0x0C)
      for (int i = 0; i < 256; ++i)
        pal[size_t(i)] = qRgb(tail[1 + 3 * i], tail[2 + 3 * i], tail[3 + 3 * i]);
    else
      for (int i = 0; i < 256; ++i)
        pal[size_t(i)] = qRgb(i, i, i);
  } else if (depth == 4) {
    for (int i = 0; i < 16; ++i)
      pal[size_t(i)] = qRgb(p.palette16[3 * i], p.palette16[3 * i + 1], p.palette16[3 * i + 2]);
  } else if (depth == 1) {
    pal[0] = qRgb(0, 0, 0);
    pal[1] = qRgb(255, 255, 255);
  }

  QImage out(target, QImage::Format_RGB32);
  out.fill(Qt::black);
  std::vector<uchar> line(size_t(lineBytes), 0);
  std::vector<int> columns(size_t(target.width()));
  for (int tx = 0; tx < target.width(); ++tx)
    columns[size_t(tx)] = int(qint64(tx) * p.width / target.width());

  QFile &file = f.file();
  if (!file.seek(128))
    return {};
  // Buffered reading of the data stream.
  std::vector<char> buf(65536);
  qint64 bufLen = 0, bufAt = 0;
  const qint64 dataEnd = (p.bits == 8 && p.planes == 1) ? f.size() - 769 : f.size();
  qint64 consumed = 128;
  auto nextByte = [&](uchar &b) -> bool {
    if (bufAt == bufLen) {
      const qint64 want = std::min<qint64>(qint64(buf.size()), dataEnd - consumed);
      if (want <= 0)
        return false;
      bufLen = file.read(buf.data(), want);
      bufAt = 0;
      if (bufLen <= 0)
        return false;
      consumed += bufLen;
    }
    b = uchar(buf[size_t(bufAt++)]);
    return true;
  };

  int runLeft = 0;
  uchar runValue = 0;
  bool eof = false;
  int ty = 0;
  for (int y = 0; y < p.height && ty < target.height() && !eof; ++y) {
    // One scan line of all planes; a run may carry over into the next line.
    for (qint64 i = 0; i < lineBytes;) {
      if (runLeft > 0) {
        const qint64 n = std::min<qint64>(runLeft, lineBytes - i);
        std::fill_n(line.begin() + i, n, runValue);
        i += n;
        runLeft -= int(n);
        continue;
      }
      uchar b;
      if (!nextByte(b)) {
        std::fill(line.begin() + i, line.end(), 0);
        eof = true;
        break;
      }
      if (p.encoding == 1 && (b & 0xC0) == 0xC0) {
        runLeft = b & 0x3F;
        if (!nextByte(runValue)) {
          std::fill(line.begin() + i, line.end(), 0);
          eof = true;
          break;
        }
      } else {
        line[size_t(i++)] = b;
      }
    }
    // Every preview row that samples this source row.
    while (ty < target.height() && int(qint64(ty) * p.height / target.height()) == y) {
      auto *row = reinterpret_cast<QRgb *>(out.scanLine(ty));
      for (int tx = 0; tx < target.width(); ++tx) {
        const int x = columns[size_t(tx)];
        QRgb c;
        if (p.bits == 8 && p.planes >= 3) {
          c = qRgb(line[size_t(x)], line[size_t(p.bytesPerLine + x)], line[size_t(2 * p.bytesPerLine + x)]);
        } else if (p.bits == 8) {
          c = pal[line[size_t(x)]];
        } else {
          int index = 0;
          for (int plane = 0; plane < p.planes; ++plane)
            index |= ((line[size_t(plane * p.bytesPerLine + x / 8)] >> (7 - x % 8)) & 1) << plane;
          c = pal[size_t(index)];
        }
        row[tx] = c;
      }
      ++ty;
    }
  }
  return out;
}

} // namespace

ImageInfo ReadImageInfo(const QString &path) {
  ImageInfo info;
  const QFileInfo fi(path);
  if (!fi.isFile()) {
    info.error = fi.exists() ? QStringLiteral("not a regular file") : QStringLiteral("the file does not exist");
    return info;
  }
  info.fileSize = fi.size();
  FileBytes f(path);
  if (!f.ok()) {
    info.error = f.file().errorString();
    return info;
  }
  bool ok = false;
  switch (sniff(f)) {
  case Kind::Bmp: ok = readBmp(f, info); break;
  case Kind::Gif: ok = readGif(f, info); break;
  case Kind::Png: ok = readPng(f, info); break;
  case Kind::Jpeg: ok = readJpeg(f, info); break;
  case Kind::Tiff: ok = readTiff(f, info); break;
  case Kind::Pcx: ok = readPcx(f, info); break;
  case Kind::Unknown: {
    // Formats without a parser of ours: the reader's figures are the best guess.
    // By content only: a file of zeros named .jpg must not send the JPEG
    // decoder through all of it.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kAllocationLimitMB);
    const QSize size = reader.size();
    if (reader.canRead() && size.isValid() && setSize(info, size.width(), size.height())) {
      info.fileType = QString::fromLatin1(reader.format()).toUpper();
      switch (reader.imageFormat()) {
      case QImage::Format_Mono:
      case QImage::Format_MonoLSB: info.bitsPerPixel = 1; break;
      case QImage::Format_Indexed8:
      case QImage::Format_Grayscale8: info.bitsPerPixel = 8; break;
      case QImage::Format_Grayscale16: info.bitsPerPixel = 16; break;
      default: info.bitsPerPixel = 24; break;
      }
      info.colors = powerOfTwo(info.bitsPerPixel);
      info.compression = QStringLiteral("Unknown");
      ok = true;
    }
    break;
  }
  }
  if (!ok) {
    const qint64 size = info.fileSize;
    info = ImageInfo();
    info.fileSize = size;
    info.error = QStringLiteral("not an image file that can be read");
    return info;
  }
  info.ok = true;
  return info;
}

QImage ReadImagePreview(const QString &path, const QSize &box) {
  if (!box.isValid() || box.isEmpty())
    return {};
  // Only what the header reading accepts is decoded (a zero width or height
  // is no image, a FIFO is never opened).
  const ImageInfo info = ReadImageInfo(path);
  if (!info.ok)
    return {};
  {
    FileBytes f(path);
    if (!f.ok())
      return {};
    if (sniff(f) == Kind::Pcx) {
      PcxHeader p;
      if (!readPcxHeader(f, p) || p.width <= 0 || p.height <= 0)
        return {};
      QSize target = QSize(p.width, p.height).scaled(box, Qt::KeepAspectRatio);
      target = target.boundedTo(QSize(p.width, p.height)).expandedTo(QSize(1, 1));
      return decodePcx(f, p, target);
    }
  }
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  reader.setAllocationLimit(kAllocationLimitMB);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty())
    return {};
  // Larger than the decoder may allocate: the figures stand, no preview.
  if (qint64(size.width()) * size.height() * 4 > qint64(kAllocationLimitMB) * 1024 * 1024 &&
      info.fileType != QLatin1String("JPEG"))
    return {};
  reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  return reader.read();
}

} // namespace qv
