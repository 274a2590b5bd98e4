#include "textcodec.h"

#include <QStringDecoder>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

qsizetype findLineEnd(const char *s, qsizetype i, qsizetype n, bool &high) {
  uint32_t seenHigh = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  const auto ends = [&](__m128i v) {
    return uint64_t(uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)))));
  };
  const auto highs = [](__m128i v) { return uint64_t(uint32_t(_mm_movemask_epi8(v))); };
  // 64 bytes a step: most lines end within the first step, so the loop
  // rarely runs twice
  uint64_t seenHigh64 = 0;
  for (; i + 64 <= n; i += 64) {
    const auto *q = reinterpret_cast<const __m128i *>(s + i);
    const __m128i v0 = _mm_loadu_si128(q), v1 = _mm_loadu_si128(q + 1), v2 = _mm_loadu_si128(q + 2),
                  v3 = _mm_loadu_si128(q + 3);
    const uint64_t e = ends(v0) | ends(v1) << 16 | ends(v2) << 32 | ends(v3) << 48;
    const uint64_t h = highs(v0) | highs(v1) << 16 | highs(v2) << 32 | highs(v3) << 48;
    if (e) {
      const int k = __builtin_ctzll(e);
      high = high || (seenHigh64 | (h & ((uint64_t(1) << k) - 1))) != 0;
      return i + k;
    }
    seenHigh64 |= h;
  }
  seenHigh = seenHigh64 != 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
    const uint32_t ends = uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
    const uint32_t hi = uint32_t(_mm_movemask_epi8(v));
    if (ends) {
      const int k = __builtin_ctz(ends);
      high = high || (seenHigh | (hi & ((1u << k) - 1))) != 0;
      return i + k;
    }
    seenHigh |= hi;
  }
#else
  // a word-at-a-time test for bytes equal to CR or LF
  constexpr uint64_t ones = 0x0101010101010101ULL;
  const auto hasByte = [](uint64_t w, uint8_t b) {
    const uint64_t x = w ^ (ones * b);
    return ((x - ones) & ~x & kHighBits) != 0;
  };
  for (; i + 8 <= n; i += 8) {
    const uint64_t w = load64(s + i);
    if (hasByte(w, '\r') || hasByte(w, '\n'))
      break;
    seenHigh |= uint32_t((w & kHighBits) != 0);
  }
#endif
  for (; i < n; ++i) {
    const uint8_t c = uint8_t(s[i]);
    if (c == '\r' || c == '\n')
      break;
    seenHigh |= c & 0x80;
  }
  high = high || seenHigh != 0;
  return i;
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

QByteArray encodeLines(const QStringList &lines, const TextFormat &format) {
  QByteArray out;
  if (format.encoding == TextFormat::Utf8 && format.bom)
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
  return out;
}

} // namespace qv
