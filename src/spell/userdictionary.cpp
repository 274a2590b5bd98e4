/*
 * Reads and writes a user dictionary in one of two formats, chosen by the file's extension. Words
 * are kept in m_words in order, with m_added for lookups; auto-correct pairs are kept in m_pairs,
 * with m_pairIndex mapping each misspelling to its position. Every change sets m_modified, and
 * Save writes only then and clears the flag only after success. Load resets all of this state
 * first.
 */
#include "userdictionary.h"

#include "inifile.h"
#include "savefile.h"
#include "spellerrors.h"
#include "textcodec.h"

#include <QFileInfo>

#include <algorithm>

namespace {
const QString kAdded = QStringLiteral("Added");
const QString kAutoCorrect = QStringLiteral("Auto Correct");
const QString kSep = QStringLiteral("@@@");

// The items of list `name` in `section`: the keys "<name>_<i>" with i below
// the list's count, in the order of i. Walking the section's keys rather
// than the numbers keeps a huge count from stalling the reading, and finds
// the items past a gap in the numbering of a hand-edited file.
QStringList readList(const qv::IniFile &ini, const QString &section, const QString &name) {
  bool ok = false;
  const qint64 count = ini.value(section, name + QStringLiteral("_ListCount")).trimmed().toLongLong(&ok);
  // A count that is missing, not a number or not positive reads as an empty list.
  if (!ok || count <= 0)
    return {};
  const QString prefix = name + u'_';
  QList<QPair<qint64, QString>> found;
  for (const QString &key : ini.readSectionKeys(section)) {
    if (!key.startsWith(prefix, Qt::CaseInsensitive))
      continue;
    const QStringView number = QStringView(key).mid(prefix.size());
    bool isNumber = false;
    const qint64 i = number.toLongLong(&isNumber);
    // Comparing with the canonical number rejects spellings such as "IGN_01" or "IGN_+1", so each
    // index has one key.
    if (isNumber && i >= 0 && i < count && number == QString::number(i))
      found.append({i, ini.value(section, key)});
  }
  // The stable sort keeps the section's order among items with equal numbers.
  std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  QStringList items;
  items.reserve(found.size());
  for (const auto &f : found)
    items << f.second;
  return items;
}

bool fitsWindows1252(const QStringList &words) {
  for (const QString &w : words)
    for (const char32_t c : w.toUcs4())
      if (qv::unicodeToCp1252(c) < 0)
        return false;
  return true;
}

// For example, ["a","b"] with name "IGN" gives IGN_ListCount=2, IGN_0=a and IGN_1=b.
QList<QPair<QString, QString>> listKeys(const QString &name, const QStringList &items) {
  QList<QPair<QString, QString>> kv;
  kv.reserve(items.size() + 1);
  kv.append({name + QStringLiteral("_ListCount"), QString::number(items.size())});
  for (int i = 0; i < items.size(); ++i)
    kv.append({name + u'_' + QString::number(i), items[i]});
  return kv;
}
} // namespace

bool TUserDictionary::IsWordList() const { return QFileInfo(m_path).suffix().toLower() == QLatin1String("dic"); }

void TUserDictionary::Load() {
  // Clearing first means a reload drops unsaved changes, and a missing file leaves the dictionary
  // empty.
  m_words.clear();
  m_added.clear();
  m_pairs.clear();
  m_pairIndex.clear();
  m_modified = false;
  const QFileInfo fi(m_path);
  if (!fi.isFile())
    return;
  if (IsWordList()) {
    try {
      const QStringList lines = qv::LineFile::read(m_path).lines;
      m_added.reserve(lines.size());
      for (const QString &line : lines) {
        const QString w = line.trimmed();
        // Blank lines and repeats are dropped, and the first occurrence keeps its place.
        if (!w.isEmpty() && !m_added.contains(w)) {
          m_added.insert(w);
          m_words << w;
        }
      }
    } catch (const EQvError &) {
      // An unreadable list reads as empty.
    }
    return;
  }
  const qv::IniFile ini(m_path);
  for (const QString &w : readList(ini, kAdded, QStringLiteral("IGN")))
    if (!w.isEmpty() && !m_added.contains(w)) {
      m_added.insert(w);
      m_words << w;
    }
  for (const QString &item : readList(ini, kAutoCorrect, QStringLiteral("AC"))) {
    const qsizetype at = item.indexOf(kSep);
    // A negative position means there is no separator, and 0 means an empty misspelling; "@@@x" is
    // skipped. For a misspelling listed twice, the first pair wins.
    if (at <= 0)
      continue;
    const QString word = item.left(at);
    if (!m_pairIndex.contains(word)) {
      m_pairIndex.insert(word, int(m_pairs.size()));
      m_pairs.append({word, item.mid(at + kSep.size())});
    }
  }
}

void TUserDictionary::Save() {
  if (!m_modified)
    return;
  const QFileInfo fi(m_path);
  // A directory or another non-regular path raises the error before anything is written.
  if (fi.exists() && !fi.isFile())
    throw ESpellError(QStringLiteral("The user dictionary:\n") + m_path + QStringLiteral("\nis not a regular file and was not written."));
  try {
    if (IsWordList()) {
      // The existing file is read so that its format is kept; only the lines are replaced.
      qv::LineFile f = qv::LineFile::readIfExists(m_path);
      f.lines = m_words;
      // a word the list's encoding cannot hold makes the list UTF-8 rather
      // than lose the words added since it was read
      if (f.format.encoding == qv::TextFormat::Windows1252 && !fitsWindows1252(m_words))
        f.format.encoding = qv::TextFormat::Utf8;
      f.write(m_path);
    } else {
      qv::IniFile ini(m_path);
      ini.writeStrings(kAdded, listKeys(QStringLiteral("IGN"), m_words));
      QStringList items;
      for (const auto &p : m_pairs)
        items << p.first + kSep + p.second;
      ini.writeStrings(kAutoCorrect, listKeys(QStringLiteral("AC"), items));
    }
  } catch (const ESpellError &) {
    throw;
  } catch (const EQvError &e) {
    throw ESpellError(e.message());
  }
  m_modified = false;
}

void TUserDictionary::AddWord(const QString &word) {
  if (word.isEmpty() || m_added.contains(word))
    return;
  m_added.insert(word);
  m_words << word;
  m_modified = true;
}

void TUserDictionary::RemoveWord(const QString &word) {
  if (!m_added.remove(word))
    return;
  m_words.removeAll(word);
  m_modified = true;
}

QString TUserDictionary::Replacement(const QString &word, bool *found) const {
  const auto it = m_pairIndex.constFind(word);
  *found = it != m_pairIndex.constEnd();
  return *found ? m_pairs[it.value()].second : QString();
}

QString TUserDictionary::SetAutoCorrect(const QString &word, const QString &replacement, bool *had) {
  const auto it = m_pairIndex.constFind(word);
  QString old;
  if (had)
    *had = it != m_pairIndex.constEnd();
  // An existing pair keeps its position. The flag is set even when the replacement is unchanged.
  if (it != m_pairIndex.constEnd()) {
    old = m_pairs[it.value()].second;
    m_pairs[it.value()].second = replacement;
  } else {
    m_pairIndex.insert(word, int(m_pairs.size()));
    m_pairs.append({word, replacement});
  }
  m_modified = true;
  return old;
}

void TUserDictionary::RemoveAutoCorrect(const QString &word) {
  const auto it = m_pairIndex.constFind(word);
  if (it == m_pairIndex.constEnd())
    return;
  m_pairs.removeAt(it.value());
  // Removing a pair shifts the later ones, so the index is rebuilt: with pairs a, b and c,
  // removing a puts b at 0 and c at 1.
  m_pairIndex.clear();
  for (int i = 0; i < m_pairs.size(); ++i)
    m_pairIndex.insert(m_pairs[i].first, i);
  m_modified = true;
}
