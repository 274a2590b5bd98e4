// Builds a main spelling dictionary from a word list (one word a line,
// UTF-8): quorvane-builddct <word list> <output .dct> [identifying name]
#include "dictionary.h"
#include "savefile.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: %s <word list> <output.dct> [name]\n", argv[0]);
    return 2;
  }
  try {
    const qv::LineFile list = qv::LineFile::read(args[1]);
    QStringList words;
    words.reserve(list.lines.size());
    for (const QString &l : list.lines) {
      const QString w = l.trimmed();
      if (!w.isEmpty())
        words << w;
    }
    // Besides the list's own letters: the apostrophe, A-Z, a-z and the digits,
    // so numbers and words with digits are words too.
    QString alphabet = QStringLiteral("'0123456789");
    for (char c = 'A'; c <= 'Z'; ++c)
      alphabet += QLatin1Char(c) + QString(QLatin1Char(char(c + 32)));
    QStringList skipped;
    const QByteArray bytes = qv::BuildDictionary(
        words, args.size() > 3 ? args[3] : QStringLiteral("American English"), alphabet, &skipped);
    for (const QString &s : skipped)
      std::fprintf(stderr, "skipped (not Windows-1252): %s\n", qPrintable(s));
    qv::SaveFile::writeFile(args[2], bytes);
    std::printf("%s: %lld words, %lld bytes\n", qPrintable(args[2]), qlonglong(words.size() - skipped.size()),
                qlonglong(bytes.size()));
  } catch (const EQvError &e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    return 1;
  }
  return 0;
}
