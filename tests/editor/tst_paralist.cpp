// The paragraph list: wrapping, position conversion, limits and the list
// operations with their bookmarks.
#include "paralist.h"
#include "testmain.h"
#include "undobuffer.h"

#include "testseed.h"

namespace {

// The paragraphs joined by "|" (display lines of one paragraph by "/").
QString paras(TParaList &l) {
  QStringList out;
  for (int p = 1; p <= l.ParaCount(); ++p)
    out << l.ParaText(p);
  return out.join(QLatin1Char('|'));
}

// Joins each display line, 1 through LineCount, with '/'. An empty paragraph still has one line,
// so between two paragraphs it shows as '//'.
QString lines(TParaList &l) {
  QStringList out;
  for (int i = 1; i <= l.LineCount(); ++i)
    out << l.LineText(i);
  return out.join(QLatin1Char('/'));
}

// Needs a list holding only its first paragraph. The first text goes into paragraph 1 and each
// later one after the paragraph just filled, so the list ends up holding the texts in order; any
// nonzero result fails the test.
void fill(TParaList &l, const QStringList &texts) {
  for (int i = 0; i < texts.size(); ++i) {
    if (i == 0)
      QCOMPARE(l.InsertChars(1, 1, texts[0]), 0);
    else
      QCOMPARE(l.InsertParaAfter(i, texts[i]), 0);
  }
}

// The display lines and where each paragraph's end lies (line, column).
QString layout(TParaList &l) {
  // Adds p:line,col for the place just after each paragraph's last character, so comparing layouts
  // also catches a paragraph end placed on the wrong line or column.
  QString out = lines(l);
  for (int p = 1; p <= l.ParaCount(); ++p) {
    int line, col;
    l.ParaToLine(p, l.ParaLength(p) + 1, line, col);
    out += QStringLiteral(" %1:%2,%3").arg(p).arg(line).arg(col);
  }
  return out;
}

// The layout computed from scratch by wrapping a copy of the text at once.
QString freshLayout(TParaList &l);

// Line starts computed from scratch by re-wrapping a copy of the text.
QString freshWrap(TParaList &l) {
  // Word wrap is switched on only after the text is in. The copy's lines therefore come from
  // wrapping the finished text once rather than from a series of edits.
  TParaList copy;
  copy.SetTabSize(l.TabSize());
  copy.SetWrapColumn(l.WrapColumn());
  QStringList texts;
  for (int p = 1; p <= l.ParaCount(); ++p)
    texts << l.ParaText(p);
  fill(copy, texts);
  copy.SetWordWrap(l.WordWrap());
  return lines(copy);
}

QString freshLayout(TParaList &l) {
  TParaList copy;
  copy.SetTabSize(l.TabSize());
  copy.SetWrapColumn(l.WrapColumn());
  QStringList texts;
  for (int p = 1; p <= l.ParaCount(); ++p)
    texts << l.ParaText(p);
  fill(copy, texts);
  // As in freshWrap, wrapping starts only once all the text is in place.
  copy.SetWordWrap(l.WordWrap());
  return layout(copy);
}

} // namespace

class TestParaList : public QObject {
  Q_OBJECT
private slots:
  void newListIsOneEmptyParagraph() {
    TParaList l;
    QCOMPARE(l.ParaCount(), 1);
    QCOMPARE(l.LineCount(), 1);
    QCOMPARE(l.ByteCount(), 0);
    QVERIFY(!l.Modified());
    QVERIFY(!l.Bookmark(0).isSet());
  }

  void wrap_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("expected");
    // A line may end after a blank or a hyphen. 'abc defgh-' is exactly 10 columns, so the break
    // falls right after the hyphen.
    QTest::newRow("hyphen break at 10") << "abc defgh-ijkl mnop" << 10 << 8 << "abc defgh-/ijkl mnop";
    // Blanks stay at the end of the line they follow rather than starting the next one.
    QTest::newRow("blanks stay at 6") << "abc defgh-ijkl mnop" << 6 << 8 << "abc /defgh-/ijkl /mnop";
    // With no blank or hyphen, the word is cut at the column.
    QTest::newRow("hard cut") << "abcdefghijkl" << 5 << 8 << "abcde/fghij/kl";
    QTest::newRow("fits") << "abcde" << 5 << 8 << "abcde";
    QTest::newRow("run of blanks") << "ab     cd" << 4 << 8 << "ab     /cd";
    // Tabs are measured to the next multiple of 4: 'a', then a tab to column 4, then 'b', then a
    // tab reaching column 8, past 6. So 'c' starts the next line.
    QTest::newRow("tabs count to stops") << "a\tb\tc d" << 6 << 4 << "a\tb\t/c d";
    // Trailing blanks may run past the column, and an empty line then follows them.
    QTest::newRow("trailing blanks past the column") << "abcd    " << 4 << 8 << "abcd    /";
    QTest::newRow("blank at the column at the end") << "abcdef " << 6 << 8 << "abcdef /";
    QTest::newRow("hyphen at the column at the end") << "abcdef-" << 6 << 8 << "abcdef-/";
    // A blank ending inside the column adds no line, unlike the two rows before it.
    QTest::newRow("blank within the column at the end") << "abcde " << 6 << 8 << "abcde ";
    QTest::newRow("word then blank at the end") << "ab cdefg " << 6 << 8 << "ab /cdefg ";
  }
  void wrap() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, tab);
    QFETCH(QString, expected);
    TParaList l;
    l.SetTabSize(tab);
    l.SetWrapColumn(width);
    l.SetWordWrap(true);
    QCOMPARE(l.InsertChars(1, 1, text), 0);
    QCOMPARE(lines(l), expected);
    QCOMPARE(l.LineCount(), int(expected.count(QLatin1Char('/')) + 1));
    // the place after the last character lies on the last line
    int line, col;
    l.ParaToLine(1, l.ParaLength(1) + 1, line, col);
    QCOMPARE(line, l.LineCount());
    // The column after the last character is the last line's length plus one. For 'abcde/fghij/kl'
    // that is 14 - 11 = 3. With no '/', lastIndexOf gives -1 and the column is size + 1.
    QCOMPARE(col, int(expected.size() - expected.lastIndexOf(QLatin1Char('/'))));
  }

  // Editing a wrapped paragraph re-breaks only from the change; the result
  // must equal wrapping the final text from scratch.
  void incrementalRewrapMatchesFullWrap() {
    TParaList l;
    l.SetWrapColumn(12);
    l.SetWordWrap(true);
    fill(l, {"The quick brown fox jumps over the lazy dog again and again", "short",
             "x-y-z words\twith tabs and-hyphens everywhere in it"});
    QvTestSeed seed;
    auto *rng = &seed.rng;
    const QString alphabet = QStringLiteral("ab -\t");
    // Each step edits a random paragraph at a random place, from 1 to its length plus one, then
    // compares the layout with a fresh wrap. Any stale line break left by the incremental re-wrap
    // shows up there.
    for (int step = 0; step < 400; ++step) {
      const int p = rng->bounded(l.ParaCount()) + 1;
      const int len = l.ParaLength(p);
      const int c = rng->bounded(len + 1) + 1;
      const int kind = rng->bounded(4);
      // An empty paragraph has nothing to delete, so kind 0 then falls through to a plain insert.
      if (kind == 0 && len > 0) {
        // bounded(1, 6) asks for 1 to 5 characters, which may reach past the paragraph's end; the
        // call must still return 0.
        QCOMPARE(l.DeleteChars(p, c, rng->bounded(1, 6)), 0);
      } else if (kind == 1) {
        // fill the paragraph's last line up to the wrap column, then a
        // blank or hyphen lands exactly on it
        int line, col;
        l.ParaToLine(p, len + 1, line, col);
        // Room is what is left of the wrap column on that line after tab expansion, never below 0.
        // For example, a last line 'ab' at column 12 gets ten w's.
        const int room = std::max(0, l.WrapColumn() - int(l.ExpandedLineText(line).size()));
        const QString fillText(room, QLatin1Char('w'));
        const QString mark = rng->bounded(2) ? QStringLiteral(" ") : QStringLiteral("-");
        // Inserting the fill and the mark in one call or in two covers both a single edit and a
        // re-wrap after a line that is already exactly full.
        if (rng->bounded(2)) {
          QCOMPARE(l.InsertChars(p, len + 1, fillText + mark), 0);
        } else {
          QCOMPARE(l.InsertChars(p, len + 1, fillText), 0);
          QCOMPARE(l.InsertChars(p, len + 1 + room, mark), 0);
        }
      } else {
        QString s;
        for (int k = rng->bounded(1, 8); k > 0; --k)
          s += alphabet[rng->bounded(alphabet.size())];
        QCOMPARE(l.InsertChars(p, c, s), 0);
      }
      QCOMPARE(layout(l), freshLayout(l));
    }
  }

  void positionConversionRoundTrip() {
    TParaList l;
    l.SetWrapColumn(6);
    l.SetWordWrap(true);
    fill(l, {"abc defgh-ijkl mnop", "", "one two three"});
    // At column 6 the first paragraph wraps as in the wrap test, the empty second paragraph takes
    // a line of its own, and 'one two three' breaks after each blank.
    QCOMPARE(lines(l), QStringLiteral("abc /defgh-/ijkl /mnop//one /two /three"));
    // every place of every paragraph maps to a line and back
    for (int p = 1; p <= l.ParaCount(); ++p) {
      // Places run to ParaLength + 1, the place after the last character.
      for (int pos = 1; pos <= l.ParaLength(p) + 1; ++pos) {
        int line, col, p2, pos2;
        l.ParaToLine(p, pos, line, col);
        l.LineToParaPos(line, col, p2, pos2);
        QCOMPARE(p2, p);
        QCOMPARE(pos2, pos);
      }
    }
    int line, col;
    l.ParaToLine(1, 11, line, col); // before the i of ijkl
    QCOMPARE(line, 3);
    QCOMPARE(col, 1);
    l.ParaToLine(99, 1, line, col); // beyond ParaCount means the last paragraph
    QCOMPARE(line, 6);
    QVERIFY_THROWS_EXCEPTION(EInvalidLineOrPara, l.LineText(0));
    QVERIFY_THROWS_EXCEPTION(EInvalidLineOrPara, l.LineText(l.LineCount() + 1));
  }

  // Random access from either end and from the cache agrees with a walk.
  void lineLookupFromAnyDirection() {
    TParaList l;
    QStringList texts;
    // Paragraph i has a multiple of 5, up to 30, of one letter plus its number. This gives a mix
    // of unwrapped and wrapped paragraphs at column 10.
    for (int i = 0; i < 300; ++i)
      texts << QString(i % 7 * 5, QChar(u'a' + i % 26)) + QString::number(i);
    l.SetWrapColumn(10);
    l.SetWordWrap(true);
    fill(l, texts);
    QStringList walked;
    for (int i = 1; i <= l.LineCount(); ++i)
      walked << l.LineText(i);
    QvTestSeed seed;
    auto *rng = &seed.rng;
    // Random line numbers reach the list from far and near places in any order, and each must give
    // the same text as the sequential walk.
    for (int k = 0; k < 500; ++k) {
      const int i = rng->bounded(l.LineCount()) + 1;
      QCOMPARE(l.LineText(i), walked[i - 1]);
    }
  }

  void expandedLineText() {
    TParaList l;
    l.SetTabSize(4);
    QCOMPARE(l.InsertChars(1, 1, QStringLiteral("a\tbc\td")), 0);
    // With tab size 4: 'a', spaces to column 4, 'bc' up to 6, then spaces to 8 before 'd'.
    // LineLength still counts the 6 raw characters.
    QCOMPARE(l.ExpandedLineText(1), QStringLiteral("a   bc  d"));
    QCOMPARE(l.LineLength(1), 6);
  }

  void insertFillsGapWithSpaces() {
    TParaList l;
    QCOMPARE(l.InsertChars(1, 1, QStringLiteral("ab")), 0);
    // Position 6 lies past the end of 'ab', so positions 3 to 5 are filled with blanks before 'x'.
    QCOMPARE(l.InsertChars(1, 6, QStringLiteral("x")), 0);
    QCOMPARE(l.ParaText(1), QStringLiteral("ab   x"));
    QVERIFY(l.Modified());
  }

  // A refused region deletion or join changes nothing; a join that makes
  // the text smaller is never refused for its size.
  void refusedJoinsChangeNothing_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("paraLengthLimit");
    QTest::addColumn<int>("byteLimitExtra"); // ByteLimit = ByteCount + this
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("after");
    // Starting at 9 in 'abcdef' would pad it to 8 characters, over the paragraph length limit of
    // 6, so nothing is deleted.
    QTest::newRow("region start past the end, padding too long")
        << "region 1 9 3 9" << 6 << 100 << int(qvErrJoinTooLong) << "abcdef|xyz|ghijkl|";
    // With the start at 8 and a limit of 7, the padded 'abcdef ' fits. The region runs past the
    // end of 'ghijkl', leaving only the padding and the empty last paragraph.
    QTest::newRow("region start past the end, padding fits")
        << "region 1 8 3 9" << 7 << 100 << 0 << "abcdef |";
    QTest::newRow("region padding past the byte limit")
        << "region 1 20 2 1" << 100 << 3 << int(qvErrJoinTooLong) << "abcdef|xyz|ghijkl|";
    // Joining at 7 needs no padding and removes a line break, so it passes even with no bytes to
    // spare.
    QTest::newRow("join at the byte limit shrinks the text") << "join 1 7" << 100 << 0 << 0 << "abcdefxyz|ghijkl|";
    // Joining at 9 adds two blanks but removes only one break, which is one byte over a limit with
    // nothing spare.
    QTest::newRow("join padding past the byte limit") << "join 1 9" << 100 << 0 << int(qvErrJoinTooLong)
                                                      << "abcdef|xyz|ghijkl|";
  }
  void refusedJoinsChangeNothing() {
    QFETCH(QString, op);
    QFETCH(int, paraLengthLimit);
    QFETCH(int, byteLimitExtra);
    TParaList l;
    fill(l, {"abcdef", "xyz", "ghijkl", ""});
    // Clearing the undo buffer and Modified first means the checks below see only what the tested
    // call did.
    l.UndoBuffer().Clear();
    l.SetModified(false);
    l.SetParaLengthLimit(paraLengthLimit);
    l.SetByteLimit(l.ByteCount() + byteLimitExtra);
    const QStringList a = op.split(QLatin1Char(' '));
    const int code = a[0] == QLatin1String("region")
                         ? l.DeleteRegion(a[1].toInt(), a[2].toInt(), a[3].toInt(), a[4].toInt())
                         : l.JoinPara(a[1].toInt(), a[2].toInt());
    QTEST(code, "code");
    QTEST(paras(l), "after");
    // A refused call must leave no undo entry, and a successful one must leave at least one.
    QCOMPARE(l.UndoBuffer().UndoCount() == 0, code != 0);
    QCOMPARE(l.Modified(), code == 0);
  }

  void split_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<bool>("trim");
    QTest::addColumn<int>("indent");
    QTest::addColumn<bool>("tabs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("middle") << "abcdef" << 4 << false << 0 << true << "abc|def";
    QTest::newRow("at start inserts empty before") << "abc" << 1 << false << 0 << true << "|abc";
    QTest::newRow("beyond end") << "abc" << 9 << false << 0 << true << "abc|";
    // Position 6 is the 'c'. With trim on, the blanks and the tab before it are dropped from the
    // first half.
    QTest::newRow("trim blanks before") << "ab  \tcd" << 6 << true << 0 << true << "ab|cd";
    // An indent of 6 at tab size 4 is one tab and two spaces, or six spaces when tabs are off.
    QTest::newRow("indent tabs and spaces") << "abcd" << 3 << false << 6 << true << "ab|\t  cd";
    QTest::newRow("indent spaces only") << "abcd" << 3 << false << 6 << false << "ab|      cd";
  }
  void split() {
    QFETCH(QString, text);
    QFETCH(int, pos);
    QFETCH(bool, trim);
    QFETCH(int, indent);
    QFETCH(bool, tabs);
    QFETCH(QString, expected);
    TParaList l;
    l.SetTabSize(4);
    QCOMPARE(l.InsertChars(1, 1, text), 0);
    QCOMPARE(l.SplitPara(1, pos, trim, indent, tabs), 0);
    QCOMPARE(paras(l), expected);
  }

  void joinAndRegionDelete() {
    TParaList l;
    fill(l, {"one", "two", "three", "four"});
    // Position 4 is just after 'one', so 'two' is appended directly.
    QCOMPARE(l.JoinPara(1, 4), 0);
    QCOMPARE(paras(l), QStringLiteral("onetwo|three|four"));
    QCOMPARE(l.JoinPara(1, 9), 0); // gap filled with spaces
    QCOMPARE(paras(l), QStringLiteral("onetwo  three|four"));
    TParaList r;
    fill(r, {"alpha", "beta", "gamma", "delta"});
    // The region runs from position 3 of 'alpha' to position 2 of 'gamma', so 'al' and 'amma'
    // remain and are joined.
    QCOMPARE(r.DeleteRegion(1, 3, 3, 2), 0);
    QCOMPARE(paras(r), QStringLiteral("alamma|delta"));
    TParaList w;
    fill(w, {"alpha", "beta", "gamma"});
    QCOMPARE(w.DeleteRegion(1, 1, 3, 1), 0); // whole paragraphs
    QCOMPARE(paras(w), QStringLiteral("gamma"));
    TParaList e;
    fill(e, {"", "x"});
    QCOMPARE(e.JoinPara(1, 1), 0); // empty paragraph simply goes
    QCOMPARE(paras(e), QStringLiteral("x"));
  }

  void limits_data() {
    QTest::addColumn<int>("op"); // 0 insert chars, 1 insert para, 2 join, 3 split
    QTest::addColumn<int>("paraLimit");
    QTest::addColumn<int>("byteLimit");
    QTest::addColumn<int>("lengthLimit");
    QTest::addColumn<int>("code");
    // Inserting 'xyz' into 'abc' makes 6 characters, over the length limit of 5.
    QTest::newRow("paragraph length") << 0 << INT_MAX << INT_MAX << 5 << int(qvErrParaTooLong);
    QTest::newRow("text size") << 0 << INT_MAX << 8 << INT_MAX << int(qvErrTextTooLarge);
    // The list already holds 2 paragraphs and the last one is not empty, so a limit of 2 refuses a
    // third.
    QTest::newRow("paragraph count") << 1 << 2 << INT_MAX << INT_MAX << int(qvErrTooManyParas);
    // Joining at 4 makes 'abcdef', 6 characters, which is over 5.
    QTest::newRow("join too long") << 2 << INT_MAX << INT_MAX << 5 << int(qvErrJoinTooLong);
    QTest::newRow("split over count") << 3 << 2 << INT_MAX << INT_MAX << int(qvErrTooManyParas);
  }
  void limits() {
    QFETCH(int, op);
    QFETCH(int, paraLimit);
    QFETCH(int, byteLimit);
    QFETCH(int, lengthLimit);
    QFETCH(int, code);
    TParaList l;
    fill(l, {"abc", "def"});
    l.SetParaLimit(paraLimit);
    l.SetByteLimit(byteLimit);
    l.SetParaLengthLimit(lengthLimit);
    const QString before = paras(l);
    int got = 0;
    switch (op) {
    case 0: got = l.InsertChars(1, 2, QStringLiteral("xyz")); break;
    case 1: got = l.InsertParaAfter(2, QStringLiteral("new")); break;
    case 2: got = l.JoinPara(1, 4); break;
    case 3: got = l.SplitPara(1, 2); break;
    }
    QCOMPARE(got, code);
    QCOMPARE(paras(l), before); // nothing changed
    QVERIFY(!QvErrorMessage(code).isEmpty());
  }

  // With ParaLimit 2 and an empty last paragraph, one more may be added.
  void paraLimitAllowsOneWhenLastIsEmpty() {
    TParaList l;
    QCOMPARE(l.InsertParaBefore(1, QStringLiteral("a")), 0); // "a", ""
    l.SetParaLimit(2);
    // Paragraph 2 is the empty last one, so the limit of 2 still lets 'b' in, making 3 paragraphs;
    // the next insert is refused.
    QCOMPARE(l.InsertParaBefore(2, QStringLiteral("b")), 0);
    QCOMPARE(l.ParaCount(), 3);
    QCOMPARE(l.InsertParaBefore(2, QStringLiteral("c")), int(qvErrTooManyParas));
  }

  void errorMessages_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("263") << 263 << "insufficient memory for requested operation";
    QTest::newRow("264") << 264 << "Region is too large (> 64K)";
    QTest::newRow("265") << 265 << "Current operation will exceed the maximum number of allowed paragraphs";
    QTest::newRow("266") << 266 << "Cannot join paragraphs. New paragraph size exceeds maximum paragraph size";
    QTest::newRow("267") << 267 << "Current operation will exceed the maximum editor text size";
    QTest::newRow("268") << 268 << "Current operation will exceed the maximum paragraph size";
    // Codes without a message of their own fall back to a general one.
    QTest::newRow("other") << 1 << "Unknown Error condition";
  }
  void errorMessages() {
    QFETCH(int, code);
    QFETCH(QString, message);
    QCOMPARE(QvErrorMessage(code), message);
    // fromCode builds the exception from a code alone, and it carries the same message as
    // QvErrorMessage.
    const EEditorError e = EEditorError::fromCode(code);
    QCOMPARE(e.code(), code);
    QCOMPARE(e.message(), message);
  }

  void bookmarksFollowText() {
    TParaList l;
    fill(l, {"abcdef", "ghij", "klm"});
    l.SetBookmark(1, 1, 5); // before 'e'
    l.SetBookmark(2, 2, 3); // before 'i'
    l.SetBookmark(3, 3, 2); // before 'l'
    QCOMPARE(l.InsertChars(1, 1, QStringLiteral("XY")), 0);
    QCOMPARE(l.Bookmark(1).pos, 7);
    QCOMPARE(l.SplitPara(1, 5), 0); // "XYab" | "cdef": bookmark 1 moves on
    QCOMPARE(l.Bookmark(1).para, 2);
    QCOMPARE(l.Bookmark(1).pos, 3);
    // Splitting paragraph 1 pushes every later paragraph down by one.
    QCOMPARE(l.Bookmark(2).para, 3);
    QCOMPARE(l.JoinPara(2, 5), 0); // "cdefghij": bookmark 2 joins paragraph 2
    QCOMPARE(l.Bookmark(2).para, 2);
    // 'cdef' has 4 characters, so the 'i' at position 3 of 'ghij' ends up at 4 + 3 = 7.
    QCOMPARE(l.Bookmark(2).pos, 7);
    // After the join, the former paragraph 4 is paragraph 3 again.
    QCOMPARE(l.Bookmark(3).para, 3);
    QCOMPARE(l.ParaText(l.Bookmark(2).para).mid(l.Bookmark(2).pos - 1, 1), QStringLiteral("i"));
    QCOMPARE(l.ParaText(l.Bookmark(3).para).mid(l.Bookmark(3).pos - 1, 1), QStringLiteral("l"));
  }

  // Characters beyond one byte and beyond the basic plane count one column.
  void wideCharactersAreOneColumn() {
    TParaList l;
    const QString text = QStringLiteral("a\u00e9\u20ac\U0001F600b");
    QCOMPARE(l.InsertChars(1, 1, text), 0);
    // The emoji takes two UTF-16 units in the QString but counts as one position. That gives a
    // length of 5 and makes position 4 the emoji.
    QCOMPARE(l.ParaLength(1), 5);
    QCOMPARE(l.ParaText(1), text);
    QCOMPARE(l.DeleteChars(1, 4, 1), 0); // the emoji, whole
    QCOMPARE(l.ParaText(1), QStringLiteral("a\u00e9\u20acb"));
    QCOMPARE(l.ByteCount(), 1 + 2 + 3 + 1 + 1); // UTF-8 plus the line break
  }

  // NUL, Ctrl-Z and U+FEFF (Qt's UTF-32 decoder drops it as a byte-order
  // mark when it comes first) are ordinary text.
  void controlCharactersAreOrdinaryText_data() {
    QTest::addColumn<QString>("text");
    // The explicit length of 5 keeps the NUL and everything after it in the string.
    QTest::newRow("NUL and Ctrl-Z") << QString::fromUtf16(u"a\0b\x1a" "c", 5);
    QTest::newRow("U+FEFF first, wide text") << QStringLiteral("\ufeff\u20ac\ufeff");
    QTest::newRow("U+FEFF after a wide character") << QStringLiteral("\u20ac\ufeffx");
  }
  void controlCharactersAreOrdinaryText() {
    QFETCH(QString, text);
    TParaList l;
    QCOMPARE(l.InsertChars(1, 1, text), 0);
    QCOMPARE(l.ParaLength(1), int(text.size()));
    QCOMPARE(l.ParaText(1), text);
    // text(1) must match mid(1). In the last row that slice starts with U+FEFF, which must stay a
    // character there too.
    QCOMPARE(l.Para(1)->text(1), text.mid(1));
  }

  void searchInParagraph() {
    TParaList l;
    QCOMPARE(l.InsertChars(1, 1, QStringLiteral("Hello hello HELLO")), 0);
    std::u32string needle = U"hello";
    // The third argument turns case sensitivity on. The exact 'hello' is at 0-based index 6, while
    // a case-insensitive search matches the 'Hello' at 0 first.
    QCOMPARE(l.Para(1)->indexOf(needle, 0, true), 6);
    QCOMPARE(l.Para(1)->indexOf(needle, 0, false), 0);
    QCOMPARE(l.Para(1)->indexOf(needle, 7, false), 12);
    // A start beyond the end searches backward from the end. From 11, a case-sensitive search
    // finds the match at 6.
    QCOMPARE(l.Para(1)->lastIndexOf(needle, 100, false), 12);
    QCOMPARE(l.Para(1)->lastIndexOf(needle, 11, true), 6);
    QCOMPARE(l.Para(1)->indexOf(U"xyz", 0, true), -1);
  }
};

QV_TEST_MAIN(TestParaList)
#include "tst_paralist.moc"
