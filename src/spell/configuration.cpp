/*
 * Reads and writes the spelling checker's configuration through an INI file. Load reads the
 * dictionary lists, switches and receiving index when the section exists. Otherwise it builds a
 * first-use configuration from the dictionary files of a directory and stores it with Save. Lists
 * are kept as a "<name>_ListCount" key plus numbered "<name>_<i>" keys; putList writes them and
 * readList reads them back. Dictionary items are stored as "T" or "F" followed by the path. The
 * kSwitches table ties each switch key to a TSpellOptions member, so Load and Save handle the six
 * switches in the same order and format.
 */
#include "configuration.h"

#include "inifile.h"
#include "spellerrors.h"

#include <QDir>
#include <QFileInfo>

const QString TConfiguration::Section = QStringLiteral("zmohdu");

namespace {

// Ties a stored switch key to its TSpellOptions member through a pointer to member; firstUse is
// the value Load gives the switch when the section does not exist yet.
struct Switch {
  const char *key;
  bool TSpellOptions::*field;
  bool firstUse;
};
const Switch kSwitches[] = {
    {"soUpcase", &TSpellOptions::Upcase, false},         {"soNumbers", &TSpellOptions::Numbers, false},
    {"soAutoSuggest", &TSpellOptions::AutoSuggest, true}, {"soPrimaryOnly", &TSpellOptions::PrimaryOnly, true},
    {"soRecheck", &TSpellOptions::Recheck, true},         {"soRepeated", &TSpellOptions::Repeated, true},
};

// The stored count is trusted only up to keyCount, the number of keys the section holds, so a
// damaged count of 1000000 in a section of 20 keys reads at most 20 items. A missing, non-numeric
// or non-positive count gives an empty list.
QStringList readList(const qv::IniFile &ini, int keyCount, const QString &name) {
  QStringList items;
  bool ok = false;
  const qint64 count = ini.value(TConfiguration::Section, name + QStringLiteral("_ListCount")).trimmed().toLongLong(&ok);
  if (!ok || count <= 0)
    return items;
  const qint64 limit = std::min<qint64>(count, keyCount);
  for (qint64 i = 0; i < limit; ++i)
    items << ini.value(TConfiguration::Section, name + u'_' + QString::number(i));
  return items;
}

// Writes the count key first and then the items under indices 0..size-1, the layout readList
// expects; an empty list still writes a count of 0.
void putList(QList<QPair<QString, QString>> &kv, const QString &name, const QStringList &items) {
  kv.append({name + QStringLiteral("_ListCount"), QString::number(items.size())});
  for (int i = 0; i < items.size(); ++i)
    kv.append({name + u'_' + QString::number(i), items[i]});
}

// "T" or "F" and the path; false for an item without either.
bool parseItem(const QString &item, TDictEntry &e) {
  // "Tdict.dct" gives Active true and path "dict.dct"; a lone "T" gives an empty path and returns
  // false.
  if (item.startsWith(u'T'))
    e.Active = true;
  else if (item.startsWith(u'F'))
    e.Active = false;
  else
    return false;
  e.Path = item.mid(1);
  return !e.Path.isEmpty();
}

// Returns plain files only, sorted by name without regard to case, so first-use entries come in a
// stable order; a directory that cannot be read yields an empty list.
QStringList filesOf(const QString &dir, const QString &pattern) {
  QDir d(dir);
  d.setNameFilters({pattern});
  d.setFilter(QDir::Files);
  d.setSorting(QDir::Name | QDir::IgnoreCase);
  QStringList names = d.entryList();
  return names;
}

} // namespace

TConfiguration TConfiguration::Load(const QString &datPath, const QString &dir, QStringList *missing) {
  TConfiguration c;
  const qv::IniFile ini(datPath);
  // Only the absence of the section counts as first use; a section that exists but is empty still
  // takes this branch.
  if (ini.sectionExists(Section)) {
    const int keys = int(ini.readSectionKeys(Section).size());
    const QStringList mains = readList(ini, keys, QStringLiteral("U_MU_DCT"));
    const QStringList names = readList(ini, keys, QStringLiteral("M_DCT"));
    for (int i = 0; i < mains.size(); ++i) {
      TDictEntry e;
      if (!parseItem(mains[i], e))
        continue;
      // Names pair with main items by position, and an item rejected by parseItem still uses up
      // its index, so the names after it stay aligned.
      e.Name = i < names.size() ? names[i] : QString();
      // A stored path that is not a regular file keeps its entry but is deactivated; only entries
      // stored active are reported through missing.
      if (!QFileInfo(e.Path).isFile()) {
        if (e.Active && missing)
          *missing << e.Path;
        e.Active = false;
      }
      c.Mains << e;
    }
    for (const QString &item : readList(ini, keys, QStringLiteral("U_DCT"))) {
      TDictEntry e;
      if (parseItem(item, e))
        c.Users << e;
    }
    for (const Switch &s : kSwitches) {
      const QString v = ini.value(Section, QLatin1String(s.key)).trimmed().toLower();
      // Any value other than 1, 0, true or false (after trimming and lower-casing) keeps the
      // struct default; for example, a missing soNumbers stays false.
      bool on = c.Options.*(s.field); // the defaults of a configured section
      if (v == QLatin1String("1") || v == QLatin1String("true"))
        on = true;
      else if (v == QLatin1String("0") || v == QLatin1String("false"))
        on = false;
      c.Options.*(s.field) = on;
    }
    bool ok = false;
    c.UserIndex = ini.value(Section, QStringLiteral("UserIndex")).trimmed().toInt(&ok);
    // An index outside the user list, such as 3 when there are two user dictionaries, means that
    // no dictionary receives added words.
    if (!ok || c.UserIndex < 0 || c.UserIndex >= c.Users.size())
      c.UserIndex = -1;
    return c;
  }
  // First use.
  for (const Switch &s : kSwitches)
    c.Options.*(s.field) = s.firstUse;
  for (const QString &name : filesOf(dir, QStringLiteral("*.dct")))
    c.Mains << TDictEntry{dir + u'/' + name, name.toLower() == QLatin1String("english.dct"), QString()};
  for (const QString &name : filesOf(dir, QStringLiteral("*.udt"))) {
    const bool isDefault = name.toLower() == QLatin1String("default.udt");
    // Only the first default.udt found sets UserIndex, and its position in the sorted Users list
    // becomes the index.
    if (isDefault && c.UserIndex < 0)
      c.UserIndex = int(c.Users.size());
    c.Users << TDictEntry{dir + u'/' + name, isDefault, QString()};
  }
  // With no user dictionary file at all, default.udt in dir is entered as active and receiving,
  // whether or not that file exists.
  if (c.Users.isEmpty()) {
    c.Users << TDictEntry{dir + QStringLiteral("/default.udt"), true, QString()};
    c.UserIndex = 0;
  }
  try {
    c.Save(datPath);
  } catch (const EQvError &) {
    // Not being able to store the first-use configuration does not stop a check.
  }
  return c;
}

// Builds every key first and writes them in a single writeStrings call. ID is always 1, and
// switches are written as 1 or 0, values that Load parses back.
void TConfiguration::Save(const QString &datPath) const {
  QList<QPair<QString, QString>> kv;
  QStringList users, mains, names;
  for (const TDictEntry &e : Users)
    users << (e.Active ? QStringLiteral("T") : QStringLiteral("F")) + e.Path;
  for (const TDictEntry &e : Mains) {
    mains << (e.Active ? QStringLiteral("T") : QStringLiteral("F")) + e.Path;
    names << e.Name;
  }
  putList(kv, QStringLiteral("U_DCT"), users);
  putList(kv, QStringLiteral("U_MU_DCT"), mains);
  putList(kv, QStringLiteral("M_DCT"), names);
  kv.append({QStringLiteral("ID"), QStringLiteral("1")});
  kv.append({QStringLiteral("UserIndex"), QString::number(UserIndex)});
  for (const Switch &s : kSwitches)
    kv.append({QLatin1String(s.key), Options.*(s.field) ? QStringLiteral("1") : QStringLiteral("0")});
  // Settings errors come back as ESpellError so callers catch a single type; an ESpellError passes
  // through unchanged instead of being wrapped a second time.
  try {
    qv::IniFile(datPath).writeStrings(Section, kv);
  } catch (const ESpellError &) {
    throw;
  } catch (const EQvError &e) {
    throw ESpellError(e.message());
  }
}

int TConfiguration::ReceivingIndex() const {
  // UserIndex alone is not enough: it must lie inside Users and that entry must be active, so an
  // inactive receiving dictionary gives -1.
  if (UserIndex < 0 || UserIndex >= Users.size() || !Users[UserIndex].Active)
    return -1;
  return UserIndex;
}
