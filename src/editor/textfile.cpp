#include "textfile.h"

#include "breakscan.h"
#include "busycursor.h"
#include "savefile.h"
#include "textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using qv::cp1252ToUnicode;
using qv::isAscii;
using qv::unicodeToCp1252;

// A blank that trimming drops: space or TAB (no branch on which).
inline bool isBlankByte(uint8_t c) { return (c == ' ') | (c == '\t'); }

[[noreturn]] void throwLoadError(int code) {
  if (code == qvErrTooManyParas || code == qvErrTextTooLarge || code == qvErrParaTooLong)
    throw EEditorError::fromCode(code);
  throw EEditorError::fromCode(qvErrNoMemory);
}

// Appends decoded lines to the list, splitting lines longer than the
// paragraph length limit after their last blank.
class LineSink {
public:
  LineSink(TParaList &list, bool trim) : m_list(list), m_trim(trim) {}

  // ascii: the bytes hold nothing above 127; borrow: they lie in the list's
  // adopted buffer and may be used in place.
  void narrow(const uint8_t *s, int n, bool ascii = false, bool borrow = false) {
    for (;;) {
      int take = n;
      const bool split = n > m_list.ParaLengthLimit();
      if (split) {
        const int limit = m_list.ParaLengthLimit();
        take = limit;
        for (int i = limit - 1; i >= 0; --i)
          if (s[i] == ' ' || s[i] == '\t') {
            take = i + 1;
            break;
          }
      }
      m_split = m_split || split;
      int keep = take;
      if (m_trim)
        while (keep > 0 && (s[keep - 1] == ' ' || s[keep - 1] == '\t'))
          --keep;
      if (int code = m_list.AppendLoadedNarrow(s, keep, ascii, borrow))
        throwLoadError(code);
      if (!split)
        return;
      s += take;
      n -= take;
    }
  }

  void wide(const char32_t *s, int n) {
    for (;;) {
      int take = n;
      const bool split = n > m_list.ParaLengthLimit();
      if (split) {
        const int limit = m_list.ParaLengthLimit();
        take = limit;
        for (int i = limit - 1; i >= 0; --i)
          if (s[i] == U' ' || s[i] == U'\t') {
            take = i + 1;
            break;
          }
      }
      int keep = take;
      if (m_trim)
        while (keep > 0 && (s[keep - 1] == U' ' || s[keep - 1] == U'\t'))
          --keep;
      bool isWide = false;
      for (int i = 0; i < keep && !isWide; ++i)
        isWide = s[i] > 255;
      int code;
      if (isWide) {
        code = m_list.AppendLoadedWide(s, keep);
      } else {
        m_bytes.resize(size_t(keep));
        for (int i = 0; i < keep; ++i)
          m_bytes[size_t(i)] = uint8_t(s[i]);
        code = m_list.AppendLoadedNarrow(m_bytes.data(), keep);
      }
      if (code)
        throwLoadError(code);
      if (!split)
        return;
      s += take;
      n -= take;
    }
  }

  // Whether a line was split at the length limit.
  bool split() const { return m_split; }

private:
  TParaList &m_list;
  bool m_trim;
  bool m_split = false;
  std::vector<uint8_t> m_bytes;
};

// Streams the encoded text in pieces to `flush(data, size)`. Stretches of
// unchanged paragraphs that still lie, with the breaks between them, in the
// bytes the text was loaded from are passed on from there without a copy.
template <typename Flush>
void encodeList(TParaList &list, const QString &fileName, Flush flush) {
  const TTextFormat &fmt = list.Format();
  const bool utf8 = fmt.encoding == TTextFormat::Utf8;
  constexpr size_t kPiece = 1 << 20;
  constexpr qsizetype kDirect = 64 << 10; // shorter stretches are copied
  std::string buf;
  buf.reserve(kPiece);
  const auto flushBuf = [&] {
    if (!buf.empty())
      flush(buf.data(), buf.size());
    buf.clear();
  };
  // A run of paragraphs that lie one after another in the loaded bytes with
  // the break between them; runBreak: the last one needs a break after it.
  const char *runBegin = nullptr, *runEnd = nullptr;
  bool runBreak = false;
  const char *brk = fmt.breakBytes();
  const qsizetype brkLen = fmt.breakLength();
  const auto breakAt = [&](const char *p) {
    return list.InLoadedBytes(p, brkLen) && p[0] == brk[0] && (brkLen == 1 || p[1] == brk[1]);
  };
  const auto endRun = [&] {
    if (!runBegin)
      return;
    if (runBreak && breakAt(runEnd)) {
      // the break that follows is there too: one piece
      runEnd += brkLen;
      runBreak = false;
    }
    if (runEnd - runBegin >= kDirect) {
      flushBuf();
      flush(runBegin, size_t(runEnd - runBegin));
    } else {
      buf.append(runBegin, size_t(runEnd - runBegin));
    }
    if (runBreak)
      buf.append(brk);
    if (buf.size() >= kPiece)
      flushBuf();
    runBegin = runEnd = nullptr;
  };
  if (list.SavesBom())
    buf.append("\xEF\xBB\xBF");
  const int count = list.ParaCount();
  const bool lastEmpty = list.Last()->len == 0;
  const int written = lastEmpty ? count - 1 : count;
  // narrow text read from the file is its own bytes in Windows-1252, and in
  // UTF-8 when it is ASCII, which it is unless the file was Windows-1252
  const bool checkAscii = utf8 && list.LoadedBytesHigh();
  int p = 1;
  for (TParaNode *n = list.First(); n && p <= written; n = n->next, ++p) {
    const bool withBreak = p < written || fmt.finalBreak;
    const char *s = static_cast<const char *>(n->data);
    if (!n->wide && n->len > 0 && list.InLoadedBytes(s, n->len) && (!checkAscii || isAscii(s, n->len))) {
      // the run goes on when this paragraph follows its last one with just
      // the break between (known from how the text was read, else checked)
      if (runBegin && runBreak && s == runEnd + brkLen &&
          (list.KnownBreakBetween(runEnd, s, fmt.lineBreak) || breakAt(runEnd))) {
        runEnd = s + n->len;
        runBreak = withBreak;
        continue;
      }
      endRun();
      runBegin = s;
      runEnd = s + n->len;
      runBreak = withBreak;
      continue;
    }
    endRun();
    if (!n->wide && utf8) {
      const uint8_t *u = reinterpret_cast<const uint8_t *>(s);
      if (isAscii(s, n->len)) {
        buf.append(s, size_t(n->len));
      } else {
        for (int i = 0; i < n->len; ++i) {
          const uint8_t c = u[i];
          if (c < 0x80) {
            buf.push_back(char(c));
          } else {
            buf.push_back(char(0xC0 | (c >> 6)));
            buf.push_back(char(0x80 | (c & 0x3F)));
          }
        }
      }
    } else {
      for (int i = 0; i < n->len; ++i) {
        const char32_t c = n->at(i);
        if (utf8) {
          qv::appendUtf8(buf, c);
        } else {
          const int b = unicodeToCp1252(c);
          if (b < 0)
            throw EEncodingError(
                QStringLiteral("Cannot save \"%1\": line %2 holds the character %3, which the file's encoding "
                               "(Windows-1252) cannot store. Save the file as UTF-8 to keep it.")
                    .arg(fileName)
                    .arg(p)
                    .arg(qv::codePointName(c)));
          buf.push_back(char(b));
        }
      }
    }
    if (withBreak)
      buf.append(brk);
    if (buf.size() >= kPiece)
      flushBuf();
  }
  endRun();
  flushBuf();
}

} // namespace

// ---------------------------------------------------------------------------

TQvTextFile::TQvTextFile() : m_list(newList()) {}
TQvTextFile::~TQvTextFile() = default;

std::unique_ptr<TParaList> TQvTextFile::newList() const {
  auto l = std::make_unique<TParaList>(m_undoSize);
  l->SetByteLimit(m_byteLimit);
  l->SetParaLimit(m_paraLimit);
  l->SetParaLengthLimit(m_paraLengthLimit);
  l->SetTabSize(m_tabSize);
  l->SetWrapColumn(m_wrapColumn);
  l->SetWordWrap(m_wordWrap);
  return l;
}

void TQvTextFile::replaceList(std::unique_ptr<TParaList> list) {
  // the old list goes after the views moved to the new one
  std::unique_ptr<TParaList> old = std::move(m_list);
  m_list = std::move(list);
  if (OnListReplaced)
    OnListReplaced(*m_list);
}

void TQvTextFile::ClearText() {
  TTextFormat fmt = m_list->Format();
  auto l = newList();
  l->SetFormat(fmt);
  replaceList(std::move(l));
}

void TQvTextFile::SetByteLimit(qint64 v) {
  if (v < 0)
    return;
  m_byteLimit = v;
  m_list->SetByteLimit(v);
}
void TQvTextFile::SetParaLimit(int v) {
  if (v < 1)
    return;
  m_paraLimit = v;
  m_list->SetParaLimit(v);
}
void TQvTextFile::SetParaLengthLimit(int v) {
  if (v < 1)
    return;
  m_paraLengthLimit = v;
  m_list->SetParaLengthLimit(v);
}
void TQvTextFile::SetWordWrap(bool v) {
  m_wordWrap = v;
  m_list->SetWordWrap(v);
}
void TQvTextFile::SetWrapColumn(int v) {
  if (v < 1)
    return;
  m_wrapColumn = v;
  m_list->SetWrapColumn(v);
}
void TQvTextFile::SetTabSize(int v) {
  if (v < 1 || v > 255)
    return;
  m_tabSize = v;
  m_list->SetTabSize(v);
}
void TQvTextFile::SetUndoBufferSize(int v) {
  v = std::clamp(v, 0, 65535);
  m_undoSize = v;
  m_list->SetUndoBufferSize(v);
}

void TQvTextFile::SetFileName(const QString &name) {
  if (name != m_fileName)
    m_isOpen = false;
  m_fileName = name;
}

void TQvTextFile::SetIsOpen(bool open) {
  if (m_fileName.isEmpty() || open == m_isOpen)
    return;
  if (open) {
    LoadFromFile(m_fileName);
  } else {
    ClearText();
    m_isOpen = false;
  }
}

QString TQvTextFile::BackupFileName(const QString &file, const QString &ext) {
  const int slash = file.lastIndexOf(QLatin1Char('/'));
  const int dot = file.lastIndexOf(QLatin1Char('.'));
  // a dot that starts the file name (".htaccess") is not an extension
  if (dot > slash + 1)
    return file.left(dot) + QLatin1Char('.') + ext;
  return file + QLatin1Char('.') + ext;
}

void TQvTextFile::DecodeInto(TParaList &list, QByteArray bytes, bool trim) {
  const qsizetype n = bytes.size();
  decodeKept(list, list.AdoptLoadBuffer(std::move(bytes)), n, trim);
}

namespace {

// One pass of decoding: finds the breaks a chunk at a time, appends every
// line as it comes and decides the encoding at the first line that is not
// ASCII (ASCII reads the same in both encodings). Each line above ASCII is
// checked as UTF-8 on its own: breaks are ASCII, so the lines are valid
// exactly when the whole text is. Returns false when a line turns out not to
// be UTF-8 after earlier ones (or a BOM) were taken as UTF-8: the caller
// starts over with `cp1252`.
class DecodePass {
public:
  DecodePass(TParaList &list, const uint8_t *u, qsizetype n, bool trim, bool cp1252)
      : m_list(list), m_u(u), m_n(n), m_trim(trim), m_sink(list, trim) {
    if (cp1252) {
      m_enc = Enc::Cp1252;
      m_fmt.encoding = TTextFormat::Windows1252;
    }
  }

  bool run() {
    const char *data = reinterpret_cast<const char *>(m_u);
    const qsizetype n = m_n;
    qsizetype pos = 0;
    if (m_enc == Enc::Unknown && n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
      m_fmt.bom = true;
      pos = 3;
      m_enc = Enc::Utf8;
      m_tookUtf8 = true;
    }
    m_fmt.finalBreak = n == pos || data[n - 1] == '\n' || data[n - 1] == '\r';
    m_list.SetFormat(m_fmt);

    // Chunks without a byte above 127 go the fast way when no limit can be
    // reached, once the break style is known and the line begun before the
    // chunk is done; everything else break by break.
    const bool unchecked = m_list.CanAppendUnchecked(n);
    constexpr qsizetype kChunk = 4096;
    const std::unique_ptr<qsizetype[]> ends(new qsizetype[size_t(kChunk + qv::kLineBreakSlack)]);
    m_start = pos;
    bool pendingHigh = false; // bytes above 127 may lie in the line's part before this chunk
    for (qsizetype chunk = pos; chunk < n;) {
      if (unchecked && m_styleKnown && !(pendingHigh && m_start < chunk)) {
        // ASCII text goes straight from the bytes to the list, up to a
        // block with a byte above 127 or the last bytes short of a block
        chunk = asciiRun(chunk, n);
        pendingHigh = false;
        if (chunk >= n)
          break;
      }
      const qsizetype to = std::min(n, chunk + kChunk);
      bool high = false;
      const qsizetype count = qv::findLineBreaks(data, chunk, to, ends.get(), high);
      const bool before = pendingHigh;
      qsizetype k = 0;
      if (unchecked && !high) {
        for (; k < count && (!m_styleKnown || (before && m_start < chunk)); ++k)
          if (!onBreak(ends[k], before && m_start < chunk, unchecked))
            return false;
        if (k < count)
          asciiBreaks(ends.get() + k, count - k);
      } else {
        for (; k < count; ++k)
          if (!onBreak(ends[k], high || (before && m_start < chunk), unchecked))
            return false;
      }
      pendingHigh = high || (before && m_start < chunk);
      chunk = to;
    }
    if (m_start < n && !line(m_start, n, pendingHigh, unchecked))
      return false;
    // every break of the first style and no line split: saving may take the
    // bytes between paragraphs that still lie a break apart as that break
    const qsizetype lfs = m_breaks - m_crs;
    const bool uniform = m_fmt.lineBreak == TTextFormat::LF   ? m_crs == 0
                         : m_fmt.lineBreak == TTextFormat::CR ? lfs == 0
                                                              : m_crs == m_pairs && lfs == m_pairs;
    if (uniform && !m_sink.split())
      m_list.SetLoadedBreaks(m_u, m_n, m_fmt.lineBreak);
    return true;
  }

private:
  // A CR or LF at `at` that may end the line begun at m_start.
  bool onBreak(qsizetype at, bool maybeHigh, bool unchecked) {
    const char b = char(m_u[at]);
    ++m_breaks;
    if (b == '\n' && m_prevCR && at == m_start) {
      ++m_pairs;
      m_prevCR = false;
      m_start = at + 1;
      return true;
    }
    m_prevCR = b == '\r';
    m_crs += m_prevCR;
    if (!m_styleKnown) {
      // the first break is the file's style; the list is still empty here
      const bool crlf = m_prevCR && at + 1 < m_n && m_u[at + 1] == '\n';
      m_fmt.lineBreak = crlf ? TTextFormat::CRLF : m_prevCR ? TTextFormat::CR : TTextFormat::LF;
      m_styleKnown = true;
      m_list.SetFormat(m_fmt);
    }
    if (!line(m_start, at, maybeHigh, unchecked))
      return false;
    m_start = at + 1;
    return true;
  }

  // Lines of ASCII ended by breaks, with the style known and no checks to
  // make: the path of nearly every line. A function object rather than
  // members, so that the loops can keep it in registers; trimming is a
  // template parameter, so that the loop of a kind carries no flag.
  template <bool Trim> struct AsciiLines {
    const uint8_t *u;
    TTextFormat::LineBreak style;
    bool prevCR;
    qsizetype start;
    qsizetype breaks = 0, crs = 0, pairs = 0;
    TParaList::TLoadCursor c;

    // The line [start, at); the cursor has room for it.
    [[gnu::always_inline]] void line(qsizetype at) {
      int len = int(at - start);
      if (Trim && len > 0 && isBlankByte(u[at - 1])) [[unlikely]]
        while (len > 0 && isBlankByte(u[start + len - 1]))
          --len;
      TParaList::PlaceLoadedAscii(c, u + start, len);
    }
    // A CR or LF at `at` of any style; the cursor has room for a line.
    [[gnu::always_inline]] void onBreak(qsizetype at) {
      const uint8_t b = u[at];
      if (prevCR && at == start && b == '\n') {
        ++pairs;
        prevCR = false;
        start = at + 1;
        return;
      }
      prevCR = b == '\r';
      crs += prevCR;
      line(at);
      start = at + 1;
    }
    // Room for the lines of a block: at most one a byte.
    bool room() const { return TParaList::LoadRoom(c) >= 64; }
    // The breaks m of the 64 bytes from i. Breaks of the file's own style
    // take a short way while they come, the rest one by one.
    template <typename Bits> [[gnu::always_inline]] void block(qsizetype i, uint64_t m) {
      breaks += qsizetype(Bits::popcount(m));
      if (!prevCR && style == TTextFormat::LF) {
        for (; m; m &= m - 1) {
          const qsizetype at = i + qsizetype(Bits::ctz(m));
          if (u[at] != '\n')
            break;
          line(at);
          start = at + 1;
        }
      } else if (!prevCR && style == TTextFormat::CRLF) {
        // a CR with its LF right after it in the same block
        for (; m; m &= m - 1) {
          const qsizetype k = qsizetype(Bits::ctz(m)), at = i + k;
          if (k == 63 || u[at] != '\r' || u[at + 1] != '\n')
            break;
          line(at);
          m &= m - 1; // the CR; the loop clears the LF's bit, the next one
          start = at + 2;
          ++pairs;
          ++crs;
        }
      }
      for (; m; m &= m - 1)
        onBreak(i + qsizetype(Bits::ctz(m)));
    }
  };
  template <bool Trim> AsciiLines<Trim> beginAscii() {
    return {m_u, m_fmt.lineBreak, m_prevCR, m_start, 0, 0, 0, m_list.BeginLoad()};
  }
  template <bool Trim> void endAscii(const AsciiLines<Trim> &a) {
    m_list.EndLoad(a.c);
    m_start = a.start;
    m_prevCR = a.prevCR;
    m_breaks += a.breaks;
    m_crs += a.crs;
    m_pairs += a.pairs;
  }
  // The breaks findLineBreaks listed.
  template <bool Trim> void listedBreaks(const qsizetype *ends, qsizetype count) {
    AsciiLines<Trim> a = beginAscii<Trim>();
    for (qsizetype k = 0; k < count; ++k) {
      if (TParaList::LoadRoom(a.c) == 0)
        a.c = m_list.MoreNodes(a.c);
      ++a.breaks;
      a.onBreak(ends[k]);
    }
    endAscii(a);
  }
  void asciiBreaks(const qsizetype *ends, qsizetype count) {
    m_trim ? listedBreaks<true>(ends, count) : listedBreaks<false>(ends, count);
  }
  // The breaks of [from, to) found as the bytes are read, with no list in
  // between, while they are ASCII; returns where that stopped.
  template <bool Trim> qsizetype asciiBlocks(qsizetype from, qsizetype to) {
    AsciiLines<Trim> a = beginAscii<Trim>();
    qsizetype at = from;
    for (;;) {
      at = qv::forEachAsciiBlock(reinterpret_cast<const char *>(m_u), at, to, a);
      if (a.room() || at + 64 > to)
        break;
      a.c = m_list.MoreNodes(a.c);
    }
    endAscii(a);
    return at;
  }
  qsizetype asciiRun(qsizetype from, qsizetype to) {
    return m_trim ? asciiBlocks<true>(from, to) : asciiBlocks<false>(from, to);
  }

  enum class Enc { Unknown, Utf8, Cp1252 };

  // Any line [from, to); maybeHigh false: it is ASCII.
  bool line(qsizetype from, qsizetype to, bool maybeHigh, bool unchecked) {
    const uint8_t *s = m_u + from;
    qsizetype len = to - from;
    if (!maybeHigh || isAscii(reinterpret_cast<const char *>(s), len)) {
      if (unchecked) {
        if (m_trim)
          while (len > 0 && (s[len - 1] == ' ' || s[len - 1] == '\t'))
            --len;
        TParaList::TLoadCursor c = m_list.BeginLoad();
        m_list.AppendLoadedAscii(c, s, int(len));
        m_list.EndLoad(c);
        return true;
      }
      if (len > INT_MAX)
        throw EEditorError::fromCode(qvErrParaTooLong);
      m_sink.narrow(s, int(len), true, true);
      return true;
    }
    if (len > INT_MAX)
      throw EEditorError::fromCode(qvErrParaTooLong);
    if (m_enc != Enc::Cp1252) {
      if (qv::isValidUtf8(s, len)) {
        m_enc = Enc::Utf8;
        m_tookUtf8 = true;
      } else if (m_tookUtf8) {
        return false;
      } else {
        m_enc = Enc::Cp1252;
        m_fmt.encoding = TTextFormat::Windows1252;
        m_list.SetFormat(m_fmt); // the lines so far are ASCII: their counts stay
      }
    }
    if (m_enc == Enc::Utf8) {
      m_wide.resize(size_t(len));
      m_wide.resize(size_t(qv::decodeValidUtf8(s, len, m_wide.data())));
      m_sink.wide(m_wide.data(), int(m_wide.size()));
    } else {
      // Windows-1252 agrees with Latin-1 outside 0x80..0x9F
      bool latin1 = true;
      for (qsizetype i = 0; i < len && latin1; ++i)
        latin1 = s[i] < 0x80 || s[i] >= 0xA0;
      if (latin1) {
        m_sink.narrow(s, int(len), false, true);
      } else {
        m_wide.resize(size_t(len));
        for (qsizetype i = 0; i < len; ++i)
          m_wide[size_t(i)] = cp1252ToUnicode(s[i]);
        m_sink.wide(m_wide.data(), int(len));
      }
    }
    return true;
  }

  TParaList &m_list;
  const uint8_t *m_u;
  qsizetype m_n;
  bool m_trim;
  LineSink m_sink;
  Enc m_enc = Enc::Unknown;
  TTextFormat m_fmt;
  bool m_tookUtf8 = false;   // something was read as UTF-8 that Windows-1252 reads otherwise
  bool m_styleKnown = false; // the first break was seen
  qsizetype m_start = 0;     // of the line being read
  bool m_prevCR = false;     // the last break was a CR: an LF right after it belongs to it
  qsizetype m_breaks = 0;    // CR and LF bytes seen
  qsizetype m_crs = 0;       // CR bytes among them
  qsizetype m_pairs = 0;     // CR LF pairs among them
  std::u32string m_wide;
};

} // namespace

void TQvTextFile::decodeKept(TParaList &list, const uint8_t *u, qsizetype n, bool trim) {
  if (!DecodePass(list, u, n, trim, false).run()) {
    list.ClearLoaded();
    DecodePass(list, u, n, trim, true).run();
  }
}

QByteArray TQvTextFile::Encode(TParaList &list, const QString &fileName) {
  QByteArray out;
  encodeList(list, fileName, [&](const char *data, size_t n) { out.append(data, qsizetype(n)); });
  return out;
}

void TQvTextFile::EncodeTo(TParaList &list, const QString &fileName,
                           const std::function<void(const char *, size_t)> &write) {
  encodeList(list, fileName, write);
}

void TQvTextFile::LoadFromFile(const QString &name) {
  if (name.isEmpty())
    return;
  m_fileName = name;
  qv::BusyCursor busy;
  // The bytes go straight into memory the new list keeps, and its paragraphs
  // point into them; nothing changes until the whole file is read.
  std::unique_ptr<TParaList> list;
  const uint8_t *bytes = nullptr;
  qsizetype size = 0;
  try {
    list = newList();
    size = qv::readFileInto(name, [&](qsizetype n) {
      bytes = list->LoadBuffer(n);
      return reinterpret_cast<char *>(const_cast<uint8_t *>(bytes));
    });
  } catch (const qv::EFileError &e) {
    m_isOpen = false;
    throw EInOutError(e.message());
  } catch (const std::bad_alloc &) {
    m_isOpen = false;
    throw EEditorError::fromCode(qvErrNoMemory);
  }
  adoptLoaded(std::move(list), bytes, size);
}

void TQvTextFile::LoadFromBytes(const QByteArray &data, const QString &name) {
  m_fileName = name;
  std::unique_ptr<TParaList> list = newList();
  const qsizetype size = data.size();
  const uint8_t *bytes = size > 0 ? list->LoadBuffer(size) : nullptr;
  if (size > 0)
    std::memcpy(const_cast<uint8_t *>(bytes), data.constData(), size_t(size));
  adoptLoaded(std::move(list), bytes, size);
}

void TQvTextFile::adoptLoaded(std::unique_ptr<TParaList> list, const uint8_t *bytes, qsizetype size) {
  try {
    // wrapping once at the end is cheaper than wrapping every line twice
    const bool wrap = list->WordWrap();
    list->SetWordWrap(false);
    decodeKept(*list, bytes, size, m_trim);
    list->SetWordWrap(wrap);
  } catch (...) {
    m_isOpen = false;
    replaceList(newList());
    throw;
  }
  replaceList(std::move(list));
  m_isOpen = true;
}

void TQvTextFile::SaveToFile(const QString &name) {
  if (name.isEmpty())
    return;
  qv::BusyCursor busy;
  try {
    qv::SaveFile out(name);
    if (m_makeBackup)
      out.setBackup(BackupFileName(out.target(), m_backupExt));
    out.open();
    encodeList(*m_list, name, [&](const char *data, size_t n) { out.write(data, qint64(n)); });
    out.commit();
  } catch (const qv::EFileError &e) {
    throw EInOutError(e.message());
  }
  m_list->SetModified(false);
}
