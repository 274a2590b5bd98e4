// INI files: everything readable is read; then one key is written (an
// existing one or a new one, with a value that may need UTF-8) and the file
// read again: the key gives the new value and every other key its old one.
#include "fuzzhelp.h"
#include "inifile.h"

#include <QHash>

namespace {

using Snapshot = QHash<QString, QString>; // "section\nkey" (folded) -> value

// The format's blanks are spaces and TABs only.
QString blankTrimmed(const QString &s) {
  qsizetype a = 0, b = s.size();
  while (a < b && (s[a] == u' ' || s[a] == u'\t'))
    ++a;
  while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t'))
    --b;
  return s.mid(a, b - a);
}
QString slot(const QString &section, const QString &key) {
  return blankTrimmed(section).toCaseFolded() + QLatin1Char('\n') + blankTrimmed(key).toCaseFolded();
}

Snapshot readAllKeys(const qv::IniFile &ini) {
  Snapshot s;
  for (const QString &sec : ini.readSectionNames()) {
    FUZZ_CHECK(ini.sectionExists(sec));
    for (const QString &key : ini.readSectionKeys(sec)) {
      bool found = false;
      const QString v = ini.value(sec, key, &found);
      FUZZ_CHECK(found);
      FUZZ_CHECK(ini.readString(sec, key) == v.left(qv::IniFile::MaxValueLength) ||
                 (v.size() > qv::IniFile::MaxValueLength && v[qv::IniFile::MaxValueLength - 1].isHighSurrogate()));
      s.insert(slot(sec, key), v);
    }
  }
  return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const QString path = fuzz::writeScratch(QStringLiteral("fuzz.ini"), bytes);
  qv::IniFile ini(path);
  const Snapshot before = readAllKeys(ini);

  // what to write: chosen by the last bytes of the input
  const uchar pick = size ? data[size - 1] : 0;
  const uchar valuePick = size > 1 ? data[size - 2] : 0;
  QString section = QStringLiteral("Fuzz"), key = QStringLiteral("Written");
  const QStringList sections = ini.readSectionNames();
  if (pick % 2 && !sections.isEmpty()) {
    section = sections[pick % sections.size()];
    const QStringList keys = ini.readSectionKeys(section);
    if (!keys.isEmpty() && pick % 4 == 3)
      key = keys[(pick / 4) % keys.size()];
  }
  const QString values[] = {QStringLiteral("plain"), QString(), QStringLiteral("caf\u00e9"),
                            QStringLiteral("\u20ac and \u4e2d"), QStringLiteral("  padded  "),
                            QStringLiteral("two\nlines\rhere"), QStringLiteral("x=y;z")};
  const QString value = values[valuePick % 7];
  try {
    ini.writeString(section, key, value);
  } catch (const ESettingsError &) {
    return 0; // a name the format cannot hold (a read key with odd blanks): refused
  }

  const Snapshot after = readAllKeys(ini);
  QString expected = value;
  expected.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  expected = blankTrimmed(expected);
  bool found = false;
  FUZZ_CHECK(ini.value(section, key, &found) == expected);
  FUZZ_CHECK(found);
  const QString written = slot(section, key);
  for (auto it = before.cbegin(); it != before.cend(); ++it)
    if (it.key() != written)
      FUZZ_CHECK(after.value(it.key()) == it.value());
  // nothing new appears but the written key
  for (auto it = after.cbegin(); it != after.cend(); ++it)
    FUZZ_CHECK(it.key() == written || before.contains(it.key()));
  return 0;
}
