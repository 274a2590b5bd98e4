#include "textfile.h"

#include "busycursor.h"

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

// Windows-1252 bytes 0x80..0x9F; the five unassigned ones map to the C1
// control of the same number so that every byte survives a round trip.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline char32_t cp1252ToUnicode(uint8_t b) { return (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : b; }

// The Windows-1252 byte for a code point, or -1 when it has none.
inline int unicodeToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
    return int(c);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c)
      return 0x80 + i;
  return -1;
}

bool isAscii(const char *s, qsizetype n) {
  qsizetype i = 0;
  uint64_t acc = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, s + i, 8);
    acc |= w;
  }
  for (; i < n; ++i)
    acc |= uint8_t(s[i]);
  return (acc & 0x8080808080808080ULL) == 0;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const uint8_t *s, qsizetype n) {
  qsizetype i = 0;
  while (i < n) {
    if (i + 8 <= n) {
      uint64_t w;
      std::memcpy(&w, s + i, 8);
      if ((w & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    const uint8_t b = s[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    int extra;
    uint32_t min;
    uint32_t c;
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
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= n || (s[i + k] & 0xC0) != 0x80)
        return false;
      c = (c << 6) | (s[i + k] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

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

// Streams the encoded text in pieces to `flush`.
template <typename Flush>
void encodeList(TParaList &list, const QString &fileName, Flush flush) {
  const TTextFormat &fmt = list.Format();
  const bool utf8 = fmt.encoding == TTextFormat::Utf8;
  std::string buf;
  buf.reserve(1 << 20);
  if (utf8 && fmt.bom)
    buf.append("\xEF\xBB\xBF");
  const char *brk = fmt.breakBytes();
  const int count = list.ParaCount();
  const bool lastEmpty = list.Last()->len == 0;
  const int written = lastEmpty ? count - 1 : count;
  int p = 1;
  for (TParaNode *n = list.First(); n && p <= written; n = n->next, ++p) {
    if (!n->wide && utf8) {
      const uint8_t *s = static_cast<const uint8_t *>(n->data);
      if (isAscii(reinterpret_cast<const char *>(s), n->len)) {
        buf.append(reinterpret_cast<const char *>(s), size_t(n->len));
      } else {
        for (int i = 0; i < n->len; ++i) {
          const uint8_t c = s[i];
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
          if (c < 0x80) {
            buf.push_back(char(c));
          } else if (c < 0x800) {
            buf.push_back(char(0xC0 | (c >> 6)));
            buf.push_back(char(0x80 | (c & 0x3F)));
          } else if (c < 0x10000) {
            buf.push_back(char(0xE0 | (c >> 12)));
            buf.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            buf.push_back(char(0x80 | (c & 0x3F)));
          } else {
            buf.push_back(char(0xF0 | (c >> 18)));
            buf.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            buf.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            buf.push_back(char(0x80 | (c & 0x3F)));
          }
        } else {
          const int b = unicodeToCp1252(c);
          if (b < 0)
            throw EEncodingError(
                QStringLiteral("Cannot save \"%1\": line %2 holds the character U+%3, which the file's encoding "
                               "(Windows-1252) cannot store. Save the file as UTF-8 to keep it.")
                    .arg(fileName)
                    .arg(p)
                    .arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
          buf.push_back(char(b));
        }
      }
    }
    if (p < written || fmt.finalBreak)
      buf.append(brk);
    if (buf.size() >= (1u << 20)) {
      flush(buf);
      buf.clear();
    }
  }
  if (!buf.empty())
    flush(buf);
}

QString systemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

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
  qsizetype n = bytes.size();
  const char *data = reinterpret_cast<const char *>(list.AdoptLoadBuffer(std::move(bytes)));
  TTextFormat fmt;
  if (n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
    fmt.bom = true;
    data += 3;
    n -= 3;
  }
  const auto *u = reinterpret_cast<const uint8_t *>(data);
  const bool ascii = isAscii(data, n);
  fmt.encoding = (ascii || isValidUtf8(u, n)) ? TTextFormat::Utf8 : TTextFormat::Windows1252;
  if (fmt.bom && fmt.encoding != TTextFormat::Utf8) {
    // not UTF-8 after all: the three bytes are text
    fmt.bom = false;
    data -= 3;
    n += 3;
    u = reinterpret_cast<const uint8_t *>(data);
  }
  // the first line break found sets the style written back
  {
    const char *nl = static_cast<const char *>(std::memchr(data, '\n', size_t(n)));
    const qsizetype upTo = nl ? nl - data : n;
    const char *cr = static_cast<const char *>(std::memchr(data, '\r', size_t(upTo)));
    if (cr)
      fmt.lineBreak = (cr + 1 < data + n && cr[1] == '\n') ? TTextFormat::CRLF : TTextFormat::CR;
    else if (nl)
      fmt.lineBreak = TTextFormat::LF;
  }
  fmt.finalBreak = n == 0 || data[n - 1] == '\n' || data[n - 1] == '\r';
  list.SetFormat(fmt);

  LineSink sink(list, trim);
  std::u32string wide;
  qsizetype pos = 0;
  // The next CR and LF are each found once and reused until passed, so both
  // searches cost one pass over the text however short the lines are.
  qsizetype nextCr = -1, nextLf = -1;
  while (pos < n) {
    if (nextLf < pos) {
      const char *nl = static_cast<const char *>(std::memchr(data + pos, '\n', size_t(n - pos)));
      nextLf = nl ? nl - data : n;
    }
    if (nextCr < pos) {
      const char *cr = static_cast<const char *>(std::memchr(data + pos, '\r', size_t(n - pos)));
      nextCr = cr ? cr - data : n;
    }
    qsizetype lineEnd = nextLf;
    qsizetype next = nextLf < n ? nextLf + 1 : n;
    if (nextCr < lineEnd) {
      const qsizetype c = nextCr;
      next = (c + 1 == lineEnd && lineEnd < n) ? lineEnd + 1 : c + 1;
      lineEnd = c;
    }
    const qsizetype len = lineEnd - pos;
    if (len > INT_MAX)
      throw EEditorError::fromCode(qvErrParaTooLong);
    const uint8_t *s = u + pos;
    if (ascii || isAscii(data + pos, len)) {
      sink.narrow(s, int(len), true, true);
    } else if (fmt.encoding == TTextFormat::Utf8) {
      wide.clear();
      wide.reserve(size_t(len));
      qsizetype i = 0;
      while (i < len) {
        const uint8_t b = s[i];
        if (b < 0x80) {
          wide.push_back(b);
          ++i;
        } else if (b < 0xE0) {
          wide.push_back(char32_t(((b & 0x1F) << 6) | (s[i + 1] & 0x3F)));
          i += 2;
        } else if (b < 0xF0) {
          wide.push_back(char32_t(((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F)));
          i += 3;
        } else {
          wide.push_back(char32_t(((b & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) |
                                  (s[i + 3] & 0x3F)));
          i += 4;
        }
      }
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
  encodeList(list, fileName, [&](const std::string &piece) { out.append(piece.data(), qsizetype(piece.size())); });
  return out;
}

void TQvTextFile::LoadFromFile(const QString &name) {
  if (name.isEmpty())
    return;
  m_fileName = name;
  qv::BusyCursor busy;
  const QByteArray path = QFile::encodeName(name);
  const auto fail = [&](const QString &reason) {
    m_isOpen = false;
    throw EInOutError(QStringLiteral("Cannot open \"%1\": %2").arg(name, reason));
  };
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    fail(systemReason(errno));
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    fail(systemReason(errno));
  if (S_ISDIR(st.st_mode))
    fail(QStringLiteral("it is a folder, not a file"));
  if (!S_ISREG(st.st_mode))
    fail(QStringLiteral("it is not a regular file"));
  QByteArray bytes;
  try {
    // read straight into the buffer; a file that grows meanwhile still loads whole
    bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype got = 0;
    for (;;) {
      if (got == bytes.size())
        bytes.resize(bytes.size() * 2 + 65536);
      const ssize_t r = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
      if (r < 0) {
        if (errno == EINTR)
          continue;
        fail(systemReason(errno));
      }
      if (r == 0)
        break;
      got += r;
    }
    bytes.resize(got);
  } catch (const std::bad_alloc &) {
    m_isOpen = false;
    throw EEditorError::fromCode(qvErrNoMemory);
  }
  auto list = newList();
  try {
    // wrapping once at the end is cheaper than wrapping every line twice
    const bool wrap = list->WordWrap();
    list->SetWordWrap(false);
    DecodeInto(*list, std::move(bytes), m_trim);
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
  // write through a symbolic link to the file it points at
  QString target = name;
  QFileInfo fi(name);
  if (fi.isSymLink()) {
    const QString resolved = fi.canonicalFilePath();
    target = resolved.isEmpty() ? fi.symLinkTarget() : resolved;
  }
  const auto fail = [&](const QString &reason) {
    throw EInOutError(QStringLiteral("Cannot save \"%1\": %2").arg(name, reason));
  };
  QFileInfo ti(target);
  if (ti.exists() && ti.isDir())
    fail(QStringLiteral("it is a folder, not a file"));
  if (ti.exists() && !ti.isFile())
    fail(QStringLiteral("it is not a regular file"));

  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    fail(out.errorString());
  encodeList(*m_list, name, [&](const std::string &piece) {
    if (out.write(piece.data(), qint64(piece.size())) != qint64(piece.size())) {
      const QString reason = out.errorString();
      out.cancelWriting();
      fail(reason);
    }
  });

  // Back up the old file under a temporary name first: if the save fails the
  // previous backup stays untouched.
  QString tmpBackup, backup;
  if (m_makeBackup && ti.exists()) {
    backup = BackupFileName(target, m_backupExt);
    if (backup != target) {
      tmpBackup = backup + QStringLiteral(".qvtmp%1").arg(::getpid());
      QFile::remove(tmpBackup);
      if (::link(QFile::encodeName(target).constData(), QFile::encodeName(tmpBackup).constData()) != 0 &&
          !QFile::copy(target, tmpBackup))
        tmpBackup.clear();
    }
  }
  if (ti.exists())
    out.setPermissions(ti.permissions());
  if (!out.commit()) {
    if (!tmpBackup.isEmpty())
      QFile::remove(tmpBackup);
    fail(out.errorString());
  }
  if (!tmpBackup.isEmpty() &&
      ::rename(QFile::encodeName(tmpBackup).constData(), QFile::encodeName(backup).constData()) != 0)
    QFile::remove(tmpBackup);
  m_list->SetModified(false);
}
