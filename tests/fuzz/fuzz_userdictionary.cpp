// User dictionaries, the same bytes as a ".dic" word list and in the INI
// form: after one change (a word added or removed, an auto-correct pair
// changed) the dictionary saves and loads back with every word, in order,
// and every pair.
#include "fuzzhelp.h"
#include "spellerrors.h"
#include "userdictionary.h"

#include <QSet>

namespace {

void roundTrip(const QString &name, const QByteArray &bytes, uchar pick) {
  const bool wordList = name.endsWith(QLatin1String(".dic"));
  const QString path = fuzz::writeScratch(name, bytes);
  TUserDictionary d(path);
  d.Load();
  QStringList words = d.Words();
  QList<QPair<QString, QString>> pairs = d.Pairs();
  FUZZ_CHECK(QSet<QString>(words.cbegin(), words.cend()).size() == words.size());
  for (const QString &w : words)
    FUZZ_CHECK(!w.isEmpty() && d.Contains(w));
  for (const auto &[word, replacement] : pairs) {
    bool found = false;
    FUZZ_CHECK(d.Replacement(word, &found) == replacement && found);
  }

  const int change = pick % 3;
  if (change == 1 && !words.isEmpty()) {
    d.RemoveWord(words.takeAt((pick >> 2) % words.size()));
  } else if (change == 2 && !pairs.isEmpty() && !wordList) {
    auto &p = pairs[(pick >> 2) % pairs.size()];
    p.second = QStringLiteral("fixed");
    d.SetAutoCorrect(p.first, p.second);
  } else {
    QString added = QStringLiteral("qvfuzz");
    while (d.Contains(added))
      added += u'z';
    d.AddWord(added);
    words << added;
  }
  try {
    d.Save();
  } catch (const ESpellError &e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    FUZZ_CHECK(!"the dictionary saves");
  }

  TUserDictionary back(path);
  back.Load();
  FUZZ_CHECK(back.Words() == words);
  if (!wordList)
    FUZZ_CHECK(back.Pairs() == pairs);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const uchar pick = size ? data[size - 1] : 0;
  roundTrip(QStringLiteral("user.dic"), bytes, pick);
  roundTrip(QStringLiteral("user.udt"), bytes, pick);
  return 0;
}
