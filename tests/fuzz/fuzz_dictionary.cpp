// Main dictionaries (".dct"): a file the loader accepts is walked here by the
// layout its header describes; every word the walk finds is held, and the
// words built into a new dictionary are held there too, under the same name
// with every letter of the old alphabet. When the walk saw every word, both
// dictionaries agree on words cut from the input, and every suggestion for
// them is a held word (or two held words for a split).
#include "dictionary.h"
#include "fuzzhelp.h"
#include "textcodec.h"

#include <QSet>
#include <QtEndian>

#include <functional>

namespace {

struct Walk {
  QSet<QByteArray> words;
  bool complete = true;
};

// Every word of the file: each root of each sub-dictionary, then each node's
// children, following the first child of a letter as a lookup does.
Walk walk(const QByteArray &file) {
  const auto *b = reinterpret_cast<const uchar *>(file.constData());
  auto u32 = [](const uchar *p) { return qFromLittleEndian<quint32>(p); };
  Walk w;
  qsizetype at = TDictionary::HeaderSize;
  const int subs = b[at];
  at += 2 + b[at + 1];
  int budget = 200000; // nodes visited
  for (int s = 0; s < subs; ++s) {
    const quint32 n = u32(b + at), m = u32(b + at + 4);
    const uchar *nodes = b + at + 8, *area = nodes + qsizetype(n) * 4;
    const int firsts = area[m];
    const uchar *letters = area + m + 1, *roots = letters + firsts;
    at = roots - b + qsizetype(firsts) * 4;
    std::function<void(quint32, QByteArray &)> visit = [&](quint32 node, QByteArray &word) {
      if (--budget < 0 || word.size() > 64 || w.words.size() >= 2000) {
        w.complete = false;
        return;
      }
      if (node & (1u << 23))
        w.words.insert(word);
      const int kind = int((node >> 20) & 7);
      const quint32 ref = node & 0xFFFFF;
      QList<quint32> kids;
      if (kind == 1) {
        kids << u32(nodes + ref * 4);
      } else if (kind > 1) {
        const uchar *list = area + ref + (kind == 7 ? 1 : 0);
        const int count = kind == 7 ? area[ref] : kind;
        for (int k = 0; k < count; ++k)
          kids << u32(nodes + qFromLittleEndian<quint16>(list + 2 * k) * 4);
      }
      QSet<uchar> seen;
      for (quint32 kid : kids) {
        const uchar letter = uchar(kid >> 24);
        if (seen.contains(letter))
          continue;
        seen.insert(letter);
        word.append(char(letter));
        visit(kid, word);
        word.chop(1);
      }
    };
    for (int i = 0; i < firsts; ++i) {
      QByteArray word(1, char(letters[i]));
      visit(u32(roots + i * 4), word);
    }
  }
  return w;
}

// Bytes as the program's text: every Windows-1252 byte has a character
// that maps back to it.
QString text(const QByteArray &bytes) {
  QString s;
  for (char c : bytes)
    s += QChar(char16_t(qv::cp1252ToUnicode(uchar(c))));
  return s;
}

bool buildable(const QString &w) { return !w.isEmpty() && !w.contains(QChar(0)) && !w.contains(u' '); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const QString path = fuzz::writeScratch(QStringLiteral("in.dct"), bytes);
  std::unique_ptr<TDictionary> dict;
  try {
    dict = TDictionary::Load(path);
  } catch (const ESpellError &) {
    return 0; // refused as damaged, naming the file: fine
  }

  const Walk w = walk(bytes);
  QStringList kept;
  for (const QByteArray &b : w.words) {
    const QString word = text(b);
    if (word.size() > 255)
      continue;
    FUZZ_CHECK(dict->Contains(word));
    if (buildable(word))
      kept << word;
  }

  std::unique_ptr<TDictionary> rebuilt;
  try {
    rebuilt = TDictionary::FromBytes(qv::BuildDictionary(kept, dict->Name(), dict->Alphabet()), path);
  } catch (const ESpellError &) {
    // an alphabet of NULs only and no word: nothing to build
    FUZZ_CHECK(kept.isEmpty());
    return 0;
  }
  for (const QString &word : kept)
    FUZZ_CHECK(rebuilt->Contains(word));
  if (!dict->Name().contains(QChar(0)))
    FUZZ_CHECK(rebuilt->Name() == dict->Name());
  for (QChar c : dict->Alphabet())
    FUZZ_CHECK(c == QChar(0) || rebuilt->Alphabet().contains(c));

  if (!w.complete)
    return 0;
  // words cut from the input at blanks
  for (const QByteArray &piece : bytes.left(4096).split(' ')) {
    const QString probe = text(piece.left(24));
    if (!buildable(probe))
      continue;
    FUZZ_CHECK(dict->Contains(probe) == rebuilt->Contains(probe));
    if (probe.size() > 12)
      continue;
    QStringList suggestions;
    dict->Suggest(probe, suggestions);
    for (const QString &s : suggestions) {
      const qsizetype blank = s.indexOf(u' ');
      FUZZ_CHECK(blank < 0 ? dict->Contains(s)
                           : dict->Contains(QStringView(s).left(blank)) && dict->Contains(QStringView(s).mid(blank + 1)));
    }
  }
  return 0;
}
