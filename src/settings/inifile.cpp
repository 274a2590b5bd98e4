#include "inifile.h"

#include "directories.h"
#include "savefile.h"
#include "textcodec.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <sys/stat.h>

#include <list>
#include <memory>

namespace qv {

namespace {

bool isValidUtf8(QByteArrayView b) { return qv::isValidUtf8(reinterpret_cast<const uint8_t *>(b.data()), b.size()); }

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QStringView trimmed(QStringView s) {
  qsizetype a = 0, b = s.size();
  while (a < b && isBlank(s[a]))
    ++a;
  while (b > a && isBlank(s[b - 1]))
    --b;
  return s.mid(a, b - a);
}

QString fold(QStringView s) { return s.toString().toCaseFolded(); }

// Names the format can hold, the same on reading and writing: a section name
// without ']' or line breaks; a key that is not empty, holds no '=' or line
// break and does not start like a header or a comment. Both are taken
// without their surrounding blanks.
bool sectionNameOk(QStringView s) {
  return !s.contains(u']') && !s.contains(u'\r') && !s.contains(u'\n');
}
bool keyNameOk(QStringView k) {
  return !k.isEmpty() && !k.contains(u'=') && !k.contains(u'\r') && !k.contains(u'\n') && k[0] != u'[' &&
         k[0] != u';' && k[0] != u'#';
}

// Line breaks inside a written name or value would add lines of their own.
QString oneLine(const QString &s) {
  QString r = s;
  r.replace(u'\r', u' ');
  r.replace(u'\n', u' ');
  return r;
}

// ---------------------------------------------------------------------------
// A parsed file: its lines with their original bytes, and an index of the
// first occurrence of every section and of every key in it.

enum class Kind { Other, Section, BadSection, Key };

struct Line {
  QByteArray raw; // bytes of the line without its line end (and without a BOM)
  QByteArray eol; // "", "\n", "\r\n" or "\r"
  Kind kind = Kind::Other;
  QString name;  // section name or key, trimmed, original spelling
  QString value; // key's value, trimmed
  qsizetype valueStart = 0; // key lines: index in the decoded text where the value part begins
  QString text;  // decoded line
};

struct Section {
  QString name;
  int header = -1;      // line index of the header, -1 for keys before any header
  int lastKey = -1;     // line index of the last key line (-1: none)
  int end = 0;          // one past the section's last line
  QHash<QString, int> keys; // folded key -> first line
  QStringList order;    // key spellings in file order (first of duplicates)
};

struct Doc {
  QByteArray bom; // kept byte for byte
  bool utf8 = true;
  QByteArray eolStyle; // first line end found; empty when none
  std::vector<Line> lines;
  std::vector<Section> sections;       // in file order, duplicates included
  QHash<QString, int> firstSection;    // folded name -> index into sections
  QStringList sectionOrder;

  QString decode(QByteArrayView b) const { return qv::decode(b, utf8 ? TextFormat::Utf8 : TextFormat::Windows1252); }
};

void classify(Line &l) {
  const QStringView t = trimmed(l.text);
  l.kind = Kind::Other;
  if (t.isEmpty())
    return;
  const QChar c = t[0];
  if (c == u';' || c == u'#')
    return;
  if (c == u'[') {
    const qsizetype close = t.indexOf(u']');
    if (close < 0) {
      l.kind = Kind::BadSection;
      return;
    }
    l.kind = Kind::Section;
    l.name = trimmed(t.mid(1, close - 1)).toString();
    return;
  }
  const qsizetype eq = l.text.indexOf(u'=');
  if (eq < 0)
    return;
  const QStringView key = trimmed(QStringView(l.text).left(eq));
  if (key.isEmpty())
    return;
  l.kind = Kind::Key;
  l.name = key.toString();
  qsizetype v = eq + 1;
  while (v < l.text.size() && isBlank(l.text[v]))
    ++v;
  l.valueStart = v;
  l.value = trimmed(QStringView(l.text).mid(v)).toString();
}

void buildIndex(Doc &d) {
  d.sections.clear();
  d.firstSection.clear();
  d.sectionOrder.clear();
  Section *cur = nullptr;
  Section leading; // keys before any header belong to no section
  cur = &leading;
  for (int i = 0; i < int(d.lines.size()); ++i) {
    Line &l = d.lines[size_t(i)];
    if (l.kind == Kind::Section || l.kind == Kind::BadSection) {
      cur->end = i;
      Section s;
      s.header = i;
      s.name = l.kind == Kind::Section ? l.name : QString();
      d.sections.push_back(std::move(s));
      cur = &d.sections.back();
      if (l.kind == Kind::Section) {
        const QString f = fold(l.name);
        if (!d.firstSection.contains(f)) {
          d.firstSection.insert(f, int(d.sections.size()) - 1);
          d.sectionOrder.append(l.name);
        }
      }
      continue;
    }
    if (l.kind == Kind::Key) {
      cur->lastKey = i;
      const QString f = fold(l.name);
      if (!cur->keys.contains(f)) {
        cur->keys.insert(f, i);
        cur->order.append(l.name);
      }
    }
  }
  cur->end = int(d.lines.size());
}

std::shared_ptr<Doc> parse(const QByteArray &data) {
  auto d = std::make_shared<Doc>();
  QByteArrayView body(data);
  if (body.startsWith("\xEF\xBB\xBF")) {
    d->bom = QByteArray("\xEF\xBB\xBF");
    body = body.sliced(3);
  }
  d->utf8 = isValidUtf8(body);
  const qsizetype n = body.size();
  const char *p = body.data();
  qsizetype start = 0;
  while (start < n) {
    qsizetype i = start;
    while (i < n && p[i] != '\n' && p[i] != '\r')
      ++i;
    Line l;
    l.raw = QByteArray(p + start, i - start);
    if (i < n) {
      if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
        l.eol = QByteArray("\r\n");
      else
        l.eol = QByteArray(1, p[i]);
      if (d->eolStyle.isEmpty())
        d->eolStyle = l.eol;
    }
    l.text = d->decode(l.raw);
    classify(l);
    start = i + l.eol.size();
    d->lines.push_back(std::move(l));
  }
  buildIndex(*d);
  return d;
}

// ---------------------------------------------------------------------------
// Parsed files are cached by path and trusted only while the file's identity,
// size and time stamps are unchanged and those stamps were older than the
// moment of reading by more than the coarsest file-system time granularity, so
// a change made in the same clock tick as the read is never missed.

struct FileStamp {
  bool regular = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  qint64 mtimeNs = 0, ctimeNs = 0;
  bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &path) {
  FileStamp s;
  struct stat st;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
    return s;
  s.regular = true;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = st.st_size;
  s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return s;
}

constexpr qint64 kSafetyNs = qint64(2) * 1000000000;
constexpr qint64 kMaxCachedSize = 4 * 1024 * 1024;
constexpr size_t kMaxCachedFiles = 16;

struct CacheEntry {
  QString path;
  FileStamp stamp;
  std::shared_ptr<const Doc> doc;
};

QMutex g_mutex;
std::list<CacheEntry> g_cache; // most recently used first
int g_parses = 0;

std::shared_ptr<const Doc> emptyDoc() {
  static const std::shared_ptr<const Doc> e = parse(QByteArray());
  return e;
}

// The current parse of the file at `path` (empty when it cannot be read).
std::shared_ptr<const Doc> load(const QString &path) {
  if (path.isEmpty())
    return emptyDoc();
  const FileStamp before = stampOf(path);
  if (!before.regular)
    return emptyDoc(); // missing, a directory, a FIFO or a device: nothing to read
  {
    QMutexLocker lock(&g_mutex);
    for (auto it = g_cache.begin(); it != g_cache.end(); ++it) {
      if (it->path != path)
        continue;
      if (it->stamp == before) {
        g_cache.splice(g_cache.begin(), g_cache, it);
        return g_cache.front().doc;
      }
      g_cache.erase(it);
      break;
    }
  }
  const qint64 readAt = QDateTime::currentMSecsSinceEpoch() * 1000000;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return emptyDoc();
  const QByteArray data = f.readAll();
  f.close();
  std::shared_ptr<const Doc> doc = parse(data);
  QMutexLocker lock(&g_mutex);
  ++g_parses;
  const FileStamp after = stampOf(path);
  const bool settled = before.mtimeNs < readAt - kSafetyNs && before.ctimeNs < readAt - kSafetyNs;
  if (after == before && settled && before.size <= kMaxCachedSize && qint64(data.size()) == qint64(before.size)) {
    g_cache.push_front({path, before, doc});
    while (g_cache.size() > kMaxCachedFiles)
      g_cache.pop_back();
  }
  return doc;
}

// The file a write goes to: the target of a symbolic link, else the path.
QString writeTarget(const QString &path) {
  QFileInfo fi(path);
  if (fi.isSymLink()) {
    const QString target = fi.symLinkTarget();
    if (!target.isEmpty())
      return target;
  }
  return path;
}

QByteArray serialize(const Doc &d) {
  QByteArray out = d.bom;
  for (const Line &l : d.lines) {
    out += l.raw;
    out += l.eol;
  }
  return out;
}

// Gives `l` the text `text`; false when the file's encoding cannot hold it.
bool setLineText(const Doc &d, Line &l, const QString &text) {
  l.text = text;
  if (d.utf8) {
    l.raw = text.toUtf8();
    return true;
  }
  return tryEncodeCp1252(text, l.raw);
}

void toUtf8(Doc &d) {
  if (d.utf8)
    return;
  for (Line &l : d.lines)
    l.raw = l.text.toUtf8();
  d.utf8 = true;
}

} // namespace

// ---------------------------------------------------------------------------

IniFile::IniFile(const QString &path) : m_path(path) {}

IniFile IniFile::inConfigDir(const QString &name) {
  if (name.contains(u'/'))
    return IniFile(name);
  return IniFile(qv::configFile(name));
}

QString IniFile::value(const QString &section, const QString &key, bool *found) const {
  if (found)
    *found = false;
  if (!sectionNameOk(trimmed(section)) || !keyNameOk(trimmed(key)))
    return QString();
  const auto d = load(m_path);
  const auto s = d->firstSection.constFind(fold(trimmed(section)));
  if (s == d->firstSection.cend())
    return QString();
  const Section &sec = d->sections[size_t(*s)];
  const auto k = sec.keys.constFind(fold(trimmed(key)));
  if (k == sec.keys.cend())
    return QString();
  if (found)
    *found = true;
  return d->lines[size_t(*k)].value;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const {
  bool found = false;
  QString v = value(section, key, &found);
  if (!found)
    return def;
  if (v.size() > MaxValueLength) {
    qsizetype cut = MaxValueLength;
    if (v[cut - 1].isHighSurrogate())
      --cut; // never split a character
    v.truncate(cut);
  }
  return v;
}

QStringList IniFile::readSectionKeys(const QString &section) const {
  if (!sectionNameOk(trimmed(section)))
    return {};
  const auto d = load(m_path);
  const auto s = d->firstSection.constFind(fold(trimmed(section)));
  if (s == d->firstSection.cend())
    return {};
  return d->sections[size_t(*s)].order;
}

QStringList IniFile::readSectionNames() const { return load(m_path)->sectionOrder; }

bool IniFile::sectionExists(const QString &section) const {
  return sectionNameOk(trimmed(section)) && load(m_path)->firstSection.contains(fold(trimmed(section)));
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value) {
  writeStrings(section, {{key, value}});
}

void IniFile::writeStrings(const QString &section, const QList<QPair<QString, QString>> &values) {
  const QString target = writeTarget(m_path);
  const QString failure = QStringLiteral("Unable to write to %1").arg(QFileInfo(m_path).absoluteFilePath());
  const QFileInfo ti(target);
  if (ti.exists() && !ti.isFile())
    throw ESettingsError(failure);

  const auto current = load(target);
  Doc d = *current; // copy: the cached parse stays untouched
  const QByteArray before = serialize(d);
  const QByteArray eol = d.eolStyle.isEmpty() ? QByteArray("\n") : d.eolStyle;
  const QString sectName = trimmed(section).toString();
  if (!sectionNameOk(sectName))
    throw ESettingsError(QStringLiteral("Invalid section name \"%1\"").arg(section));
  for (const auto &kv : values)
    if (!keyNameOk(trimmed(kv.first)))
      throw ESettingsError(QStringLiteral("Invalid key name \"%1\"").arg(kv.first));
  bool encodable = true;

  auto insertLine = [&](int at, const QString &text) {
    // A line inserted after the last line of a file without a final break
    // gives that line a break first.
    if (at > 0 && d.lines[size_t(at - 1)].eol.isEmpty())
      d.lines[size_t(at - 1)].eol = eol;
    Line l;
    l.eol = eol;
    // a lone CR before an empty line that starts with LF would read as one CR LF
    if (eol == "\r" && at < int(d.lines.size()) && d.lines[size_t(at)].raw.isEmpty() &&
        d.lines[size_t(at)].eol.startsWith('\n'))
      l.eol = QByteArray("\r\n");
    encodable = setLineText(d, l, text) && encodable;
    classify(l);
    d.lines.insert(d.lines.begin() + at, std::move(l));
    buildIndex(d);
  };

  for (const auto &kv : values) {
    const QString key = trimmed(kv.first).toString();
    const QString val = oneLine(kv.second);
    const auto s = d.firstSection.constFind(fold(sectName));
    if (s == d.firstSection.cend()) {
      const int at = int(d.lines.size());
      insertLine(at, QLatin1Char('[') + sectName + QLatin1Char(']'));
      insertLine(at + 1, key + QLatin1Char('=') + val);
      continue;
    }
    const Section &sec = d.sections[size_t(*s)];
    const auto k = sec.keys.constFind(fold(key));
    if (k != sec.keys.cend()) {
      Line &l = d.lines[size_t(*k)];
      // A value that reads back the same leaves the line as it is.
      if (l.value != trimmed(val)) {
        const QString text = l.text.left(l.valueStart) + val;
        encodable = setLineText(d, l, text) && encodable;
        classify(l);
      }
      continue;
    }
    const int at = (sec.lastKey >= 0 ? sec.lastKey : sec.header) + 1;
    insertLine(at, key + QLatin1Char('=') + val);
  }

  if (!encodable)
    toUtf8(d);
  QByteArray after = serialize(d);
  // The encoding was decided from the bytes as read. Windows-1252 bytes that
  // now happen to form valid UTF-8 would read back as other text, so such a
  // file is rewritten in UTF-8 with its text unchanged.
  if (!d.utf8 && !qv::isAscii(after.constData(), after.size()) && isValidUtf8(after)) {
    toUtf8(d);
    after = serialize(d);
  }
  if (after == before && ti.exists())
    return; // nothing changes

  try {
    SaveFile::writeFile(target, after);
  } catch (const EFileError &e) {
    throw ESettingsError(failure);
  }
}

void IniFile::clearCache() {
  QMutexLocker lock(&g_mutex);
  g_cache.clear();
}

int IniFile::parseCount() {
  QMutexLocker lock(&g_mutex);
  return g_parses;
}

} // namespace qv
