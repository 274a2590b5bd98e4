// The one text codec of the program. Bytes are UTF-8 when they are valid
// UTF-8 (a byte-order mark is kept), otherwise Windows-1252 with its five
// unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) mapped to the C1 controls
// of the same number, so every byte is one character and back. CR LF, LF and
// a lone CR each end a line; the style found first is written back, LF for a
// text without a break. Every byte is text: NUL and Ctrl-Z are kept.
#pragma once
#include "error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <cstring>
#include <string>

namespace qv {

struct TextFormat {
  enum Encoding : uint8_t { Utf8, Windows1252 };
  enum LineBreak : uint8_t { LF, CRLF, CR };
  Encoding encoding = Utf8;
  bool bom = false;         // UTF-8 byte-order mark at the start
  LineBreak lineBreak = LF; // the style written after each line
  bool finalBreak = true;   // false when the last line had no break
  int breakLength() const { return lineBreak == CRLF ? 2 : 1; }
  const char *breakBytes() const { return lineBreak == CRLF ? "\r\n" : lineBreak == CR ? "\r" : "\n"; }
  bool operator==(const TextFormat &) const = default;
};

// A character the encoding cannot hold. The message names it as U+XXXX.
class ETextEncodeError : public EQvError {
public:
  ETextEncodeError(char32_t c, int line);
  char32_t character() const { return m_char; }
  int line() const { return m_line; } // 1-based line of the text, 0 when unknown

private:
  char32_t m_char;
  int m_line;
};

// "U+00E9", "U+1F600".
QString codePointName(char32_t c);

// --- the pieces, for callers that decode in place ---

// True when no byte is above 127 (eight bytes at a time).
bool isAscii(const char *s, qsizetype n);
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const uint8_t *s, qsizetype n);
// Extra entries findLineBreaks may write past the ones it reports.
constexpr qsizetype kLineBreakSlack = 8;
// The offsets of every CR and LF in s[from, to), in order, written to `out`,
// which must have room for (to - from) + kLineBreakSlack entries; returns how
// many. `high` becomes true when a byte above 127 lies in the range. One
// pass, 64 bytes a step, with no branch per break found, so a loader finds
// line ends and non-ASCII text together at the speed of memory.
qsizetype findLineBreaks(const char *s, qsizetype from, qsizetype to, qsizetype *out, bool &high);
// Every way of findLineBreaks this processor can run (it uses the fastest),
// so that tests can check each one.
struct LineBreakFinder {
  const char *name;
  qsizetype (*find)(const char *s, qsizetype from, qsizetype to, qsizetype *out, bool &high);
};
QList<LineBreakFinder> lineBreakFinders();

extern const char16_t kCp1252High[32]; // code points of bytes 0x80..0x9F

inline char32_t cp1252ToUnicode(uint8_t b) { return (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : b; }
// The Windows-1252 byte of a code point, or -1 when it has none.
int unicodeToCp1252(char32_t c);

// Decodes valid UTF-8 (as checked by isValidUtf8) into code points; returns
// how many were written to out (at most n).
qsizetype decodeValidUtf8(const uint8_t *s, qsizetype n, char32_t *out);
inline void appendUtf8(std::string &out, char32_t c) {
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (c >> 18)));
    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

// The format of a text: BOM, encoding, the first line break and whether the
// text ends with a break. `bodyOffset` receives where the text starts after
// a BOM. `ascii`, when given, receives whether the body is pure ASCII.
TextFormat detectFormat(QByteArrayView bytes, qsizetype *bodyOffset = nullptr, bool *ascii = nullptr);

// Bytes of one piece of text in an encoding (no BOM, line breaks as given).
QString decode(QByteArrayView bytes, TextFormat::Encoding enc);
// Raises ETextEncodeError for a character Windows-1252 cannot hold.
QByteArray encode(QStringView text, TextFormat::Encoding enc);
// False (and `out` unspecified) when a character has no Windows-1252 byte.
bool tryEncodeCp1252(QStringView text, QByteArray &out);

// A whole text as lines.
struct DecodedLines {
  QStringList lines;
  TextFormat format;
};
// Splits at CR LF, LF and lone CR; a final break adds no empty line.
DecodedLines decodeLines(QByteArrayView bytes);
// Whether a text in `format` whose first character is `first` (0: none) is
// written after a BOM: the format has one, or, in UTF-8, the text starts
// with U+FEFF, whose bytes would otherwise read back as the BOM.
bool writesBom(const TextFormat &format, char32_t first);
// Lines joined by the format's break (after a BOM where writesBom says so),
// a break after the last one when finalBreak. Windows-1252 bytes that
// would read back as UTF-8 are written in UTF-8 instead, so the text reads
// back unchanged. Raises ETextEncodeError naming the line.
QByteArray encodeLines(const QStringList &lines, const TextFormat &format);

} // namespace qv
