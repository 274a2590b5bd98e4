#include "textfile.h"

#include "busycursor.h"
#include "savefile.h"
#include "textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using qv::cp1252ToUnicode;
using qv::isAscii;
using qv::unicodeToCp1252;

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

private:
  TParaList &m_list;
  bool m_trim;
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
  const char *runBegin = nullptr, *runEnd = nullptr;
  const auto endRun = [&] {
    if (!runBegin)
      return;
    if (runEnd - runBegin >= kDirect) {
      flushBuf();
      flush(runBegin, size_t(runEnd - runBegin));
    } else {
      buf.append(runBegin, size_t(runEnd - runBegin));
      if (buf.size() >= kPiece)
        flushBuf();
    }
    runBegin = runEnd = nullptr;
  };
  if (utf8 && fmt.bom)
    buf.append("\xEF\xBB\xBF");
  const char *brk = fmt.breakBytes();
  const qsizetype brkLen = fmt.breakLength();
  const int count = list.ParaCount();
  const bool lastEmpty = list.Last()->len == 0;
  const int written = lastEmpty ? count - 1 : count;
  int p = 1;
  for (TParaNode *n = list.First(); n && p <= written; n = n->next, ++p) {
    const bool withBreak = p < written || fmt.finalBreak;
    const char *s = static_cast<const char *>(n->data);
    // narrow text read from the file is its own bytes in Windows-1252, and
    // in UTF-8 when it is ASCII
    if (!n->wide && n->len > 0 && list.InLoadedBytes(s, n->len) && (!utf8 || isAscii(s, n->len))) {
      if (runBegin && s != runEnd)
        endRun();
      if (!runBegin)
        runBegin = s;
      runEnd = s + n->len;
      if (!withBreak)
        continue;
      if (list.InLoadedBytes(runEnd, brkLen) && std::memcmp(runEnd, brk, size_t(brkLen)) == 0) {
        runEnd += brkLen;
        continue;
      }
      endRun();
      buf.append(brk);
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

void TQvTextFile::decodeKept(TParaList &list, const uint8_t *u, qsizetype n, bool trim) {
  const char *data = reinterpret_cast<const char *>(u);

  // One pass over the bytes finds each line end and whether the line holds
  // anything above ASCII. ASCII reads the same in both encodings, so the
  // encoding is decided only at the first line that is not ASCII, by checking
  // the rest of the text once. A BOM is kept only before valid UTF-8, so it
  // is decided first.
  enum class Enc { Unknown, Utf8, Cp1252 } enc = Enc::Unknown;
  TTextFormat fmt;
  qsizetype pos = 0;
  if (n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
    if (qv::isValidUtf8(u + 3, n - 3)) {
      fmt.bom = true;
      pos = 3;
      enc = Enc::Utf8;
    } else {
      fmt.encoding = TTextFormat::Windows1252;
      enc = Enc::Cp1252;
    }
  }
  fmt.finalBreak = n == pos || data[n - 1] == '\n' || data[n - 1] == '\r';
  bool styleKnown = false;
  list.SetFormat(fmt);

  LineSink sink(list, trim);
  std::u32string wide;
  while (pos < n) {
    bool high = false;
    const qsizetype lineEnd = qv::findLineEnd(data, pos, n, high);
    qsizetype next = lineEnd + 1;
    if (lineEnd < n) {
      const bool crlf = data[lineEnd] == '\r' && lineEnd + 1 < n && data[lineEnd + 1] == '\n';
      if (crlf)
        ++next;
      if (!styleKnown) {
        // the first break is the file's style; the list is still empty here
        fmt.lineBreak = crlf ? TTextFormat::CRLF : data[lineEnd] == '\r' ? TTextFormat::CR : TTextFormat::LF;
        styleKnown = true;
        list.SetFormat(fmt);
      }
    }
    const qsizetype len = lineEnd - pos;
    if (len > INT_MAX)
      throw EEditorError::fromCode(qvErrParaTooLong);
    const uint8_t *s = u + pos;
    if (!high) {
      sink.narrow(s, int(len), true, true);
      pos = next;
      continue;
    }
    if (enc == Enc::Unknown) {
      enc = qv::isValidUtf8(s, n - pos) ? Enc::Utf8 : Enc::Cp1252;
      if (enc == Enc::Cp1252) {
        fmt.encoding = TTextFormat::Windows1252;
        list.SetFormat(fmt); // the lines so far are ASCII: their counts stay
      }
    }
    if (enc == Enc::Utf8) {
      wide.resize(size_t(len));
      wide.resize(size_t(qv::decodeValidUtf8(s, len, wide.data())));
      sink.wide(wide.data(), int(wide.size()));
    } else {
      // Windows-1252 agrees with Latin-1 outside 0x80..0x9F
      bool latin1 = true;
      for (qsizetype i = 0; i < len && latin1; ++i)
        latin1 = s[i] < 0x80 || s[i] >= 0xA0;
      if (latin1) {
        sink.narrow(s, int(len), false, true);
      } else {
        wide.resize(size_t(len));
        for (qsizetype i = 0; i < len; ++i)
          wide[size_t(i)] = cp1252ToUnicode(s[i]);
        sink.wide(wide.data(), int(len));
      }
    }
    pos = next;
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
