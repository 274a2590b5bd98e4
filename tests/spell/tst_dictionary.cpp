// Main dictionaries: the built English dictionary, a hand-assembled file of
// every node kind, damaged files, and the near-match search.
#include "dictionary.h"
#include "savefile.h"
#include "spellfixture.h"
#include "testmain.h"
#include "testseed.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

using namespace spellfixture;

class TestDictionary : public QObject {
  Q_OBJECT
private slots:
  // Checks the built file against the system word list in both directions. Every listed word must
  // be found. A case variant that the list does not hold must be refused. A word with its last
  // letter dropped must be refused unless the list holds it.
  void builtEnglishHoldsEveryListedWordAndNothingElse() {
    const auto d = TDictionary::Load(builtEnglish());
    // Requiring more than 100000 lines means a missing or empty list fails here. Otherwise the
    // loop would run zero times and the test would pass with nothing checked.
    const QStringList words = qv::LineFile::read(QStringLiteral("/usr/share/dict/american-english")).lines;
    QVERIFY(words.size() > 100000);
    // The set lets the case and prefix checks skip variants that are listed in their own right. An
    // example is a word listed both capitalised and in lower case.
    const QSet<QString> set(words.cbegin(), words.cend());
    int wrongCaseTried = 0;
    for (const QString &w : words) {
      if (w.isEmpty())
        continue;
      QVERIFY2(d->Contains(w), qPrintable(w));
      // The same word in another case is not held unless listed so.
      const QString other = w[0].isUpper() ? w.toLower() : w.toUpper();
      // Words whose case change leaves them unchanged have no variant to test, so they are
      // skipped.
      if (other != w && !set.contains(other)) {
        ++wrongCaseTried;
        QVERIFY2(!d->Contains(other), qPrintable(other));
      }
      // A prefix that is not itself listed is not a word.
      if (w.size() > 2 && !set.contains(w.chopped(1)))
        QVERIFY2(!d->Contains(w.chopped(1)), qPrintable(w.chopped(1)));
    }
    // The count proves that the case branch ran for most of the list, rather than being skipped
    // every time.
    QVERIFY(wrongCaseTried > 50000);
    // These must all be refused: transposed letters, a joined pair of words, an empty string, a
    // trailing space and non-ASCII input.
    for (const char *non : {"teh", "recieve", "qzxv", "thecat", "", "the ", "caf\xc3\xa9x", "\xe2\x82\xac"})
      QVERIFY2(!d->Contains(QString::fromUtf8(non)), non);
    // The alphabet: the list's letters, the apostrophe, A-Z, a-z and digits.
    for (QChar c : QStringLiteral("'09azAZ\u00e9\u00c5"))
      QVERIFY(d->Alphabet().contains(c));
    // The name comes from the dictionary header, not from the file name.
    QCOMPARE(d->Name(), QStringLiteral("American English"));
  }

  // The hand-built file packs letter, end flag, kind and reference into one 32-bit node. Kinds 2
  // to 6 point into the child area at a list of that many 16-bit node indexes. Kind 7 points at a
  // count byte followed by that many indexes. Kind 1 names a single child node directly.
  void handBuiltFileOfEveryNodeKind() {
    const auto d = TDictionary::FromBytes(handBuilt(), QStringLiteral("hand.dct"));
    QCOMPARE(d->Name(), QStringLiteral("Fixture"));
    QCOMPARE(d->Alphabet(), QStringLiteral("abcdefghlsuvwxyz"));
    for (const QString &w : handWords())
      QVERIFY2(d->Contains(w), qPrintable(w));
    // Each reject fails at a different point. "bede" and "bedl" reach nodes whose end flag is
    // clear. "ai" finds no 'i' among the children of 'a', which are nodes 0..6, b..h. "bedeau"
    // fails because 'u' (node 22) is only under "bedeb". "cab" has no root letter, and "Ab" and
    // "BE" differ only in case.
    for (const char *w : {"a", "b", "bede", "bedl", "bedeau", "Ab", "ai", "beda", "cab", "bedebs", "abc", "BE"})
      QVERIFY2(!d->Contains(QString::fromLatin1(w)), w);
    // The builder makes a file that answers the same.
    const auto b = TDictionary::FromBytes(qv::BuildDictionary(handWords(), QStringLiteral("Fixture"), QString()),
                                          QStringLiteral("b.dct"));
    for (const QString &w : handWords())
      QVERIFY(b->Contains(w));
    QVERIFY(!b->Contains(QStringLiteral("bede")));
  }

  // Each row damages one field, located through HandLayout. Every loader check is therefore
  // reached on its own.
  void damagedFilesAreRefusedNamingThem_data() {
    QTest::addColumn<QByteArray>("bytes");
    HandLayout l;
    const QByteArray good = handBuilt(&l);
    auto with32 = [&](int at, quint32 v) {
      QByteArray b = good;
      qToLittleEndian<quint32>(v, b.data() + at);
      return b;
    };
    auto withByte = [&](int at, char v) {
      QByteArray b = good;
      b[at] = v;
      return b;
    };
    QTest::newRow("empty") << QByteArray();
    // Keeps the header and the sub-dictionary count byte, but not the alphabet length that must
    // follow.
    QTest::newRow("header only") << good.left(TDictionary::HeaderSize + 1);
    // Ten bytes into the node table ends in the middle of the third 4-byte node.
    QTest::newRow("cut in the nodes") << good.left(l.nodes + 10);
    // Dropping two bytes splits the last root node, 'b', in half.
    QTest::newRow("cut in the roots") << good.left(good.size() - 2);
    // 5000 nodes at 4 bytes each need 20000 bytes, far beyond the file.
    QTest::newRow("node count beyond file") << with32(l.subHeader, 5000);
    // A count of 0xFFFFFFFF times 4 bytes does not fit in 32 bits.
    QTest::newRow("node count of 4 billion") << with32(l.subHeader, 0xFFFFFFFFu);
    QTest::newRow("area size beyond file") << with32(l.subHeader + 4, 0x7FFFFFFF);
    // There are 23 nodes, numbered 0..22, so index 23 is one past the end. The undamaged root 'b'
    // names node 7.
    QTest::newRow("kind 1 beyond nodes") << with32(l.roots + 4, node('b', false, 1, 23));
    // The area is 55 bytes: 1 + 14 + 4 + 6 + 8 + 10 + 12. A kind-2 list needs 4 bytes, so one
    // starting at offset 54 runs off the end.
    QTest::newRow("kind 2 offset beyond area") << with32(l.nodes + 7 * 4, node('e', true, 2, 54));
    // Offset 55 equals the area size, so not even the count byte fits.
    QTest::newRow("kind 7 offset beyond area") << with32(l.roots, node('a', false, 7, 55));
    // A count byte of 200 asks for 400 bytes of indexes in a 55-byte area.
    QTest::newRow("kind 7 count runs off") << withByte(l.area, char(200));
    // This is the low byte of the first little-endian child index. It now names node 99 of 23.
    QTest::newRow("child index beyond nodes") << withByte(l.area + 1, char(99));
    // The byte after the sub-dictionary count is the alphabet length.
    QTest::newRow("empty alphabet") << withByte(TDictionary::HeaderSize + 1, 0);
    // Only two root letters and eight bytes of root nodes follow this count, not 250.
    QTest::newRow("first letters beyond file") << withByte(l.firstCount, char(250));
  }
  // Load takes a path, so each row is written to a file first. The error must name that path so
  // the user can tell which file was refused.
  void damagedFilesAreRefusedNamingThem() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.dct"));
    QVERIFY(writeFile(path, bytes));
    try {
      TDictionary::Load(path);
      QFAIL("a damaged file was accepted");
    } catch (const ESpellError &e) {
      QVERIFY2(e.message().contains(path), qPrintable(e.message()));
    }
  }

  // A folder, a file over 2 GiB and a missing path are each refused, and each error message names
  // the path.
  void filesThatAreNoDictionaries() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("x.dct"));
    QVERIFY(QDir().mkdir(folder));
    const QString huge = dir.filePath(QStringLiteral("huge.dct"));
    {
      QFile f(huge);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // 2 GiB plus 10 bytes is 2147483658 bytes. That exceeds the largest signed 32-bit value,
      // 2147483647.
      QVERIFY(f.resize(qint64(2) * 1024 * 1024 * 1024 + 10)); // sparse
    }
    const QString missing = dir.filePath(QStringLiteral("missing.dct"));
    for (const QString &p : {folder, huge, missing}) {
      try {
        TDictionary::Load(p);
        QFAIL(qPrintable(p));
      } catch (const ESpellError &e) {
        QVERIFY2(e.message().contains(p), qPrintable(e.message()));
      }
    }
    // The missing file also gets the exact message text, not just its path.
    try {
      TDictionary::Load(missing);
    } catch (const ESpellError &e) {
      QCOMPARE(e.message(), QStringLiteral("Unable to find dictionary file:\n") + missing);
    }
  }

  // Random damage never lets a lookup read outside the file: each mutated
  // file is refused or answers lookups (run under the sanitizers to see).
  void randomMutationsAreRefusedOrSafe() {
    // seed.rng drives every choice below.
    QvTestSeed seed;
    // The builder-made file adds apostrophes and digits, so the damaged files start from a
    // different layout than the hand-built one.
    const QByteArray good = smallEnglish(QStringLiteral("the cat sat on a mat dog's tis then there these those "
                                                        "receive recipe red reed 1996 abc")
                                             .split(u' '));
    QStringList probes = QStringLiteral("the cat mat there receive reed red abc zzz t th").split(u' ');
    int refused = 0, loaded = 0;
    for (int round = 0; round < 3000; ++round) {
      QByteArray b = good;
      const int edits = 1 + int(seed.rng.bounded(4));
      for (int e = 0; e < edits; ++e) {
        // Positions are drawn from the current size. An edit after a truncation therefore stays
        // inside the shortened file, and the header is never touched.
        const int at = TDictionary::HeaderSize + int(seed.rng.bounded(quint32(b.size() - TDictionary::HeaderSize)));
        // One edit in eight truncates the file instead of changing a byte.
        if (seed.rng.bounded(8) == 0)
          b.truncate(at);
        else
          b[at] = char(seed.rng.bounded(256));
      }
      // The lookup results are ignored. Only reaching the end of each lookup without a bad read
      // matters.
      try {
        const auto d = TDictionary::FromBytes(b, QStringLiteral("m.dct"));
        ++loaded;
        QStringList out;
        for (const QString &p : probes) {
          d->Contains(p);
          d->Suggest(p, out);
        }
      } catch (const ESpellError &) {
        ++refused;
      }
    }
    // Both outcomes must occur. This shows that the mutations exercise both the refusal checks and
    // lookups on files that passed them.
    QVERIFY(refused > 0);
    QVERIFY(loaded > 0);
  }

  // Each row is a misspelling one edit away from the expected word, except the last.
  void nearMatches_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");
    QTest::newRow("swap") << "teh" << "the";
    QTest::newRow("i before e") << "recieve" << "receive";
    QTest::newRow("split") << "thecat" << "the cat";
    QTest::newRow("delete") << "catt" << "cat";
    QTest::newRow("insert") << "recive" << "receive";
    // This needs a swap and a replacement, two edits, so "receive" must be absent.
    QTest::newRow("replace") << "recievf" << "receive"; // two edits: not offered
  }
  void nearMatches() {
    QFETCH(QString, word);
    QFETCH(QString, expected);
    // The static keeps the large built dictionary loaded once for all rows.
    static const auto d = TDictionary::Load(builtEnglish());
    QStringList list;
    d->Suggest(word, list);
    QVERIFY(list.size() <= TDictionary::SuggestStopIndex + 2);
    // A set the same size as the list proves that no suggestion appears twice.
    QCOMPARE(QSet<QString>(list.cbegin(), list.cend()).size(), list.size());
    // A suggestion containing a space is a split into two words, which a single lookup cannot
    // confirm, so it is skipped.
    for (const QString &s : list)
      if (!s.contains(u' '))
        QVERIFY2(d->Contains(s), qPrintable(s));
    if (word == QLatin1String("recievf"))
      QVERIFY(!list.contains(expected));
    else
      QVERIFY2(list.contains(expected), qPrintable(list.join(u',')));
  }

  // ApplyCase copies the word's letter case to the candidate position by position. Extra letters
  // take the case of the word's last letter. So "TEH" with "thee" gives "THEE", and "Ca" with
  // "cat" gives "Cat".
  void letterCaseOfTheWord_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("expected");
    QTest::newRow("capital") << "Teh" << "the" << "The";
    QTest::newRow("all caps longer") << "TEH" << "thee" << "THEE";
    QTest::newRow("lower") << "teh" << "the" << "the";
    QTest::newRow("shorter") << "CAtt" << "cat" << "CAt";
    QTest::newRow("longer, last lower") << "Ca" << "cat" << "Cat";
  }
  void letterCaseOfTheWord() {
    QFETCH(QString, word);
    QFETCH(QString, candidate);
    QFETCH(QString, expected);
    QCOMPARE(qv::ApplyCase(word, candidate), expected);
  }
};

QV_TEST_MAIN(TestDictionary)
#include "tst_dictionary.moc"
