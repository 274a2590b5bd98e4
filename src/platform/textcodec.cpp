#include "textcodec.h"

#include "breakscan.h"

#include <QStringDecoder>

namespace qv {

const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString codePointName(char32_t c) {
  return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

ETextEncodeError::ETextEncodeError(char32_t c, int line)
    : EQvError(line > 0 ? QStringLiteral("Line %1 holds the character %2, which Windows-1252 cannot store.")
                              .arg(line)
                              .arg(codePointName(c))
                        : QStringLiteral("The character %1 cannot be stored in Windows-1252.").arg(codePointName(c))),
      m_char(c), m_line(line) {}

namespace {
constexpr uint64_t kHighBits = 0x8080808080808080ULL;
inline uint64_t load64(const void *p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}
} // namespace

bool isAscii(const char *s, qsizetype n) {
  qsizetype i = 0;
  uint64_t acc = 0;
  for (; i + 32 <= n; i += 32)
    acc |= load64(s + i) | load64(s + i + 8) | load64(s + i + 16) | load64(s + i + 24);
  for (; i + 8 <= n; i += 8)
    acc |= load64(s + i);
  for (; i < n; ++i)
    acc |= uint8_t(s[i]);
  return (acc & kHighBits) == 0;
}

bool isValidUtf8(const uint8_t *s, qsizetype n) {
  qsizetype i = 0;
  while (i < n) {
    // whole runs of ASCII go 32 bytes, then 8 bytes at a time
    while (i + 32 <= n && ((load64(s + i) | load64(s + i + 8) | load64(s + i + 16) | load64(s + i + 24)) & kHighBits) == 0)
      i += 32;
    while (i + 8 <= n && (load64(s + i) & kHighBits) == 0)
      i += 8;
    if (i >= n)
      break;
    const uint8_t b = s[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    int extra;
    uint32_t min, c;
    if ((b & 0xE0) == 0xC0) {
      extra = 1;
      min = 0x80;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      min = 0x800;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      min = 0x10000;
      c = b & 0x07;
    } else {
      return false;
    }
    if (i + extra >= n)
      return false;
    for (int k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80)
        return false;
      c = (c << 6) | (s[i + k] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

namespace {

using namespace breakscan;

// Writes base + the place of each set bit of m to out, lowest first, and
// returns how many. Two are written whatever the count, so a block with up
// to two breaks (nearly every one in text whose lines are longer than a few
// characters) costs no branch on how many it holds.
template <typename Bits>
[[gnu::always_inline]] inline qsizetype flattenBits(uint64_t m, qsizetype base, qsizetype *out) {
  const qsizetype count = Bits::popcount(m);
  out[0] = base + Bits::ctz(m);
  m &= m - 1;
  out[1] = base + Bits::ctz(m);
  if (count > 2) [[unlikely]] {
    m &= m - 1;
    for (qsizetype k = 2; k < count; ++k) {
      out[k] = base + Bits::ctz(m);
      m &= m - 1;
    }
  }
  return count;
}

// The scan, over blocks of 64 bytes (breakscan.h).
template <typename Bits>
[[gnu::always_inline]] inline qsizetype scanBreaks(const char *s, qsizetype i, qsizetype to, qsizetype *out,
                                                   bool &high) {
  qsizetype count = 0;
  Bits bits;
  bits.start();
  for (; i + 64 <= to; i += 64) {
    __builtin_prefetch(s + i + 1024);
    count += flattenBits<Bits>(bits.block(s + i), i, out + count);
  }
  if (i < to) {
    // the last bytes, padded with NULs (neither a break nor high)
    alignas(32) char tail[64] = {};
    std::memcpy(tail, s + i, size_t(to - i));
    count += flattenBits<Bits>(bits.block(tail), i, out + count);
  }
  high = high || bits.anyHigh();
  return count;
}

#if defined(__SSE2__)
qsizetype scanSse2(const char *s, qsizetype i, qsizetype to, qsizetype *out, bool &high) {
  return scanBreaks<Sse2Bits>(s, i, to, out, high);
}
#endif

#if defined(QV_HAVE_AVX2_SCAN)
QV_AVX2 qsizetype scanAvx2(const char *s, qsizetype i, qsizetype to, qsizetype *out, bool &high) {
  return scanBreaks<Avx2Bits>(s, i, to, out, high);
}
#endif

qsizetype scanPlain(const char *s, qsizetype i, qsizetype to, qsizetype *out, bool &high) {
  return scanBreaks<PlainBits>(s, i, to, out, high);
}

} // namespace

#if defined(QV_HAVE_AVX2_SCAN)
bool haveAvx2() {
  static const bool yes = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
  }();
  return yes;
}
#endif

QList<LineBreakFinder> lineBreakFinders() {
  QList<LineBreakFinder> all{{"plain", scanPlain}};
#if defined(__SSE2__)
  all.append({"SSE2", scanSse2});
#endif
#if defined(QV_HAVE_AVX2_SCAN)
  if (haveAvx2())
    all.append({"AVX2", scanAvx2});
#endif
  return all;
}

qsizetype findLineBreaks(const char *s, qsizetype from, qsizetype to, qsizetype *out, bool &high) {
#if defined(QV_HAVE_AVX2_SCAN)
  if (haveAvx2())
    return scanAvx2(s, from, to, out, high);
#endif
#if defined(__SSE2__)
  return scanSse2(s, from, to, out, high);
#else
  return scanPlain(s, from, to, out, high);
#endif
}

int unicodeToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
    return int(c);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c)
      return 0x80 + i;
  return -1;
}

qsizetype decodeValidUtf8(const uint8_t *s, qsizetype n, char32_t *out) {
  qsizetype i = 0, o = 0;
  while (i < n) {
    const uint8_t b = s[i];
    if (b < 0x80) {
      out[o++] = b;
      ++i;
    } else if (b < 0xE0) {
      out[o++] = char32_t(((b & 0x1F) << 6) | (s[i + 1] & 0x3F));
      i += 2;
    } else if (b < 0xF0) {
      out[o++] = char32_t(((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
      i += 3;
    } else {
      out[o++] = char32_t(((b & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) |
                          (s[i + 3] & 0x3F));
      i += 4;
    }
  }
  return o;
}

TextFormat detectFormat(QByteArrayView bytes, qsizetype *bodyOffset, bool *asciiOut) {
  TextFormat fmt;
  const char *data = bytes.data();
  qsizetype n = bytes.size();
  qsizetype off = 0;
  if (n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
    off = 3;
  const bool ascii = isAscii(data + off, n - off);
  const bool utf8 = ascii || isValidUtf8(reinterpret_cast<const uint8_t *>(data + off), n - off);
  fmt.encoding = utf8 ? TextFormat::Utf8 : TextFormat::Windows1252;
  // a BOM before bytes that are not UTF-8 is text
  if (off && utf8)
    fmt.bom = true;
  else
    off = 0;
  data += off;
  n -= off;
  // memchr must not be given the null pointer of an empty text.
  const char *nl = n > 0 ? static_cast<const char *>(std::memchr(data, '\n', size_t(n))) : nullptr;
  const qsizetype upTo = nl ? nl - data : n;
  const char *cr = upTo > 0 ? static_cast<const char *>(std::memchr(data, '\r', size_t(upTo))) : nullptr;
  if (cr)
    fmt.lineBreak = (cr + 1 < data + n && cr[1] == '\n') ? TextFormat::CRLF : TextFormat::CR;
  else if (nl)
    fmt.lineBreak = TextFormat::LF;
  fmt.finalBreak = n == 0 || data[n - 1] == '\n' || data[n - 1] == '\r';
  if (bodyOffset)
    *bodyOffset = off;
  if (asciiOut)
    *asciiOut = ascii; // a dropped BOM means not UTF-8, so not ASCII either
  return fmt;
}

QString decode(QByteArrayView bytes, TextFormat::Encoding enc) {
  if (enc == TextFormat::Utf8) {
    // QString::fromUtf8 drops a leading EF BB BF; inside a text it is the
    // character U+FEFF and must come back when the text is written.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
  }
  QString s(bytes.size(), Qt::Uninitialized);
  QChar *out = s.data();
  for (qsizetype i = 0; i < bytes.size(); ++i)
    out[i] = QChar(char16_t(cp1252ToUnicode(uint8_t(bytes[i]))));
  return s;
}

bool tryEncodeCp1252(QStringView text, QByteArray &out) {
  out.resize(text.size());
  char *o = out.data();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int b = unicodeToCp1252(text[i].unicode());
    if (b < 0)
      return false;
    o[i] = char(b);
  }
  return true;
}

namespace {
// The first character of text that Windows-1252 cannot hold (whole code
// point, surrogate pairs joined).
char32_t firstUnencodable(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
    if (unicodeToCp1252(c) < 0)
      return c;
  }
  return 0;
}
} // namespace

QByteArray encode(QStringView text, TextFormat::Encoding enc) {
  if (enc == TextFormat::Utf8)
    return text.toUtf8();
  QByteArray out;
  if (!tryEncodeCp1252(text, out))
    throw ETextEncodeError(firstUnencodable(text), 0);
  return out;
}

DecodedLines decodeLines(QByteArrayView bytes) {
  DecodedLines r;
  qsizetype off = 0;
  r.format = detectFormat(bytes, &off);
  const char *p = bytes.data() + off;
  const qsizetype n = bytes.size() - off;
  qsizetype start = 0;
  while (start < n) {
    qsizetype i = start;
    while (i < n && p[i] != '\n' && p[i] != '\r')
      ++i;
    r.lines.append(decode(QByteArrayView(p + start, i - start), r.format.encoding));
    if (i < n && p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  return r;
}

bool writesBom(const TextFormat &format, char32_t first) {
  return format.encoding == TextFormat::Utf8 && (format.bom || first == 0xFEFF);
}

QByteArray encodeLines(const QStringList &lines, const TextFormat &format) {
  QByteArray out;
  if (writesBom(format, lines.isEmpty() || lines.first().isEmpty() ? 0 : lines.first().front().unicode()))
    out.append("\xEF\xBB\xBF");
  const char *brk = format.breakBytes();
  QByteArray piece;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (format.encoding == TextFormat::Utf8) {
      out.append(lines[i].toUtf8());
    } else {
      if (!tryEncodeCp1252(lines[i], piece))
        throw ETextEncodeError(firstUnencodable(lines[i]), int(i + 1));
      out.append(piece);
    }
    if (i + 1 < lines.size() || format.finalBreak)
      out.append(brk);
  }
  // Windows-1252 bytes that happen to form valid UTF-8 would read back as
  // other text, so such a text is written in UTF-8, unchanged.
  if (format.encoding == TextFormat::Windows1252 && !isAscii(out.constData(), out.size()) &&
      isValidUtf8(reinterpret_cast<const uint8_t *>(out.constData()), out.size())) {
    TextFormat utf8 = format;
    utf8.encoding = TextFormat::Utf8;
    utf8.bom = false;
    return encodeLines(lines, utf8);
  }
  return out;
}

} // namespace qv
