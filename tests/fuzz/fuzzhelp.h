// Shared pieces of the fuzz targets: a check that stops the run with a
// message, a scratch folder for readers that take a path, and a plain
// reference splitter for the line rules every text file follows.
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#define FUZZ_CHECK(cond)                                                                 \
  do {                                                                                   \
    if (!(cond)) {                                                                       \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);      \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

namespace fuzz {

// A folder of this process on tmpfs when there is one: readers that save go
// through fsync, which is cheap there.
inline const QString &scratchDir() {
  static const QString dir = [] {
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const QString d = base + QStringLiteral("/qvfuzz-") + QString::number(::getpid());
    QDir().mkpath(d);
    return d;
  }();
  return dir;
}

inline QString writeScratch(const QString &name, const QByteArray &bytes) {
  const QString path = scratchDir() + QLatin1Char('/') + name;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    std::abort();
  return path;
}

inline QByteArray readScratch(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    std::abort();
  return f.readAll();
}

// Strict UTF-8 written out the long way: no overlong forms, no surrogates,
// nothing above U+10FFFF, no truncated sequence.
inline bool referenceValidUtf8(const QByteArray &b) {
  const auto *s = reinterpret_cast<const unsigned char *>(b.constData());
  const qsizetype n = b.size();
  for (qsizetype i = 0; i < n;) {
    const unsigned c = s[i];
    int len;
    unsigned cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n)
      return false;
    for (int k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80)
        return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

// A text file taken apart by the rules: a UTF-8 BOM is kept only before valid
// UTF-8; CR LF, LF and a lone CR each end a line; the first break found is
// the file's style (LF when there is none).
struct ReferenceText {
  bool bom = false;
  bool utf8 = true;
  QList<QByteArray> lines;
  QByteArray style = "\n";
  bool finalBreak = true;

  explicit ReferenceText(const QByteArray &bytes) {
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF") && referenceValidUtf8(body.mid(3))) {
      bom = true;
      body = body.mid(3);
    }
    utf8 = referenceValidUtf8(body);
    bool styleFound = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
      if (body[i] != '\r' && body[i] != '\n')
        continue;
      QByteArray brk(1, body[i]);
      if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n')
        brk = "\r\n";
      if (!styleFound) {
        style = brk;
        styleFound = true;
      }
      lines.append(body.mid(start, i - start));
      i += brk.size() - 1;
      start = i + 1;
    }
    if (start < body.size())
      lines.append(body.mid(start));
    finalBreak = body.isEmpty() || body.endsWith('\r') || body.endsWith('\n');
  }

  // The bytes a program that keeps the file's format writes back.
  QByteArray written() const {
    QByteArray out = bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (qsizetype i = 0; i < lines.size(); ++i) {
      out += lines[i];
      if (i + 1 < lines.size() || finalBreak)
        out += style;
    }
    return out;
  }
};

} // namespace fuzz
