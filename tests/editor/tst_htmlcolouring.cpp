// HTML colouring: the token under chosen characters, recolouring after an
// edit, the cached states agreeing with a lex from the start, and the cache
// staying lazy on large texts.
#include "htmlcolouring.h"
#include "paralist.h"
#include "testmain.h"
#include "testseed.h"
#include "textfileeditor.h"

#include <QScrollBar>

Q_DECLARE_METATYPE(THtmlToken)

namespace {

using T = THtmlToken;

struct Fixture {
  TQvTextFileEditor editor;
  THtmlColouring *colouring;
  explicit Fixture(const QString &text) {
    editor.resize(600, 400);
    colouring = new THtmlColouring(&editor);
    colouring->SetEnabled(true);
    editor.SetWordWrap(false);
    if (!text.isEmpty() && editor.InsertText(text) != 0)
      QTest::qFail("text refused", __FILE__, __LINE__);
  }
};

// The state at the start of every paragraph, lexing the whole text afresh.
std::vector<THtmlLexState> statesFromScratch(TParaList &l) {
  std::vector<THtmlLexState> out;
  THtmlLexState st;
  TParaNode *n = l.First();
  for (int p = 1; p <= l.ParaCount(); ++p, n = n->next) {
    out.push_back(st);
    LexHtml(*n, 0, n->len, st, [](int, int, THtmlToken) {});
    LexLineBreak(st);
  }
  return out;
}

} // namespace

class TestHtmlColouring : public QObject {
  Q_OBJECT
private slots:
  void tokensAtPositions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("para");
    QTest::addColumn<int>("offset");
    QTest::addColumn<THtmlToken>("token");
    const QString a = QStringLiteral("<p class=\"x\">a &amp; b</p>");
    QTest::newRow("tag open") << a << 1 << 0 << T::Tag;
    QTest::newRow("tag name") << a << 1 << 1 << T::Tag;
    QTest::newRow("attribute name") << a << 1 << 3 << T::AttrName;
    QTest::newRow("quote") << a << 1 << 9 << T::AttrValue;
    QTest::newRow("quoted value") << a << 1 << 10 << T::AttrValue;
    QTest::newRow("tag close") << a << 1 << 12 << T::Tag;
    QTest::newRow("text") << a << 1 << 13 << T::Text;
    QTest::newRow("entity") << a << 1 << 15 << T::Entity;
    QTest::newRow("entity end") << a << 1 << 19 << T::Entity;
    QTest::newRow("text after entity") << a << 1 << 21 << T::Text;
    const QString b = QStringLiteral("<td width=50 nowrap>x");
    QTest::newRow("unquoted name") << b << 1 << 4 << T::AttrName;
    QTest::newRow("unquoted value") << b << 1 << 10 << T::AttrValue;
    QTest::newRow("bare attribute") << b << 1 << 13 << T::AttrName;
    QTest::newRow("after tag") << b << 1 << 20 << T::Text;
    const QString c = QStringLiteral("a<!-- one\ntwo\nthree -->b");
    QTest::newRow("comment start") << c << 1 << 1 << T::Comment;
    QTest::newRow("comment middle line") << c << 2 << 0 << T::Comment;
    QTest::newRow("comment end") << c << 3 << 8 << T::Comment;
    QTest::newRow("after comment") << c << 3 << 9 << T::Text;
    const QString d = QStringLiteral("<script>if (a < b) x();</script>y");
    QTest::newRow("script text") << d << 1 << 8 << T::Script;
    QTest::newRow("less-than in script") << d << 1 << 13 << T::Script;
    QTest::newRow("script end tag") << d << 1 << 23 << T::Tag;
    QTest::newRow("after script") << d << 1 << 32 << T::Text;
    const QString e = QStringLiteral("<!-- open\nmore\n<b>x</b>");
    QTest::newRow("unclosed comment runs on") << e << 3 << 0 << T::Comment;
    QTest::newRow("unclosed comment to the end") << e << 3 << 7 << T::Comment;
    const QString f = QStringLiteral("<a title=\"a>b\" href=x>t");
    QTest::newRow("> in quoted value") << f << 1 << 11 << T::AttrValue;
    QTest::newRow("after quoted >") << f << 1 << 15 << T::AttrName;
    QTest::newRow("text after tag with >") << f << 1 << 22 << T::Text;
    const QString g = QStringLiteral("<!DOCTYPE html>t");
    QTest::newRow("doctype") << g << 1 << 2 << T::Doctype;
    QTest::newRow("after doctype") << g << 1 << 15 << T::Text;
    QTest::newRow("less-than alone") << QStringLiteral("a < b") << 1 << 2 << T::Text;
    QTest::newRow("ampersand alone") << QStringLiteral("a & b") << 1 << 2 << T::Text;
    QTest::newRow("style") << QStringLiteral("<STYLE>\np { }\n</Style>") << 2 << 0 << T::Script;
  }
  void tokensAtPositions() {
    QFETCH(QString, text);
    QFETCH(int, para);
    QFETCH(int, offset);
    QFETCH(THtmlToken, token);
    Fixture f(text);
    QCOMPARE(int(f.colouring->TokenAt(para, offset)), int(token));
  }

  void paintingAsksForColoursAndTheTextStays() {
    Fixture f(QStringLiteral("<b>bold</b> &lt;"));
    int asked = 0;
    auto inner = f.editor.OnLineColours;
    QVERIFY(inner);
    f.editor.OnLineColours = [&](int para, int from, int to, std::vector<TQvEditBase::ColourRun> &runs) {
      ++asked;
      inner(para, from, to, runs);
      // The runs cover the line in order.
      int at = from;
      for (const auto &r : runs) {
        QCOMPARE(r.from, at);
        at = r.to;
      }
      QCOMPARE(at, to);
    };
    f.editor.grab();
    QVERIFY(asked > 0);
    QCOMPARE(f.editor.List().ParaText(1), QStringLiteral("<b>bold</b> &lt;"));
    f.colouring->SetEnabled(false);
    QVERIFY(!f.editor.OnLineColours);
  }

  // A long unwrapped line scrolled far to the right: only the visible
  // characters are asked for, and their colours land on their columns (a TAB
  // before them takes several).
  void scrolledLongLinePaintsOnlyWhatIsVisible() {
    const QString line = u'\t' + QString(3000, u'x') + QStringLiteral("<b>") + QString(3000, u'y');
    Fixture f(line);
    f.colouring->SetColour(T::Tag, QColor(255, 0, 0));
    const int tagCol = f.editor.TabSize() + 3000; // the column of "<", the character at 3001
    f.editor.horizontalScrollBar()->setValue(tagCol - 10);
    int from = -1, to = -1;
    auto inner = f.editor.OnLineColours;
    f.editor.OnLineColours = [&](int para, int a, int b, std::vector<TQvEditBase::ColourRun> &runs) {
      from = a;
      to = b;
      inner(para, a, b, runs);
    };
    // Red against black text on white: antialiased edges stay reddish.
    const QImage shot = f.editor.viewport()->grab().toImage();
    QCOMPARE(from, 3001 - 10); // the character at the first visible column
    QVERIFY(to > 3003 && to - from <= f.editor.ColumnsInView() + 2);
    int left = INT_MAX, right = -1;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (const QColor c = shot.pixelColor(x, y); c.red() - c.green() > 60 && c.red() - c.blue() > 60) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    const int cw = QFontMetrics(f.editor.FixedFont()).horizontalAdvance(QLatin1Char('M'));
    const int x0 = f.editor.LeftMargin() + 10 * cw;
    QVERIFY2(right >= 0, "no character in the tag's colour");
    QVERIFY2(left >= x0 && right < x0 + 3 * cw,
             qPrintable(QStringLiteral("tag painted at %1..%2, its columns are %3..%4")
                            .arg(left)
                            .arg(right)
                            .arg(x0)
                            .arg(x0 + 3 * cw)));
  }

  void openingACommentRecoloursBelow() {
    Fixture f(QStringLiteral("a\n<b>x</b>\nc"));
    QCOMPARE(int(f.colouring->TokenAt(2, 0)), int(T::Tag));
    f.editor.SetCaretPosition(1, 2);
    QCOMPARE(f.editor.InsertText(QStringLiteral("<!--")), 0);
    QCOMPARE(int(f.colouring->TokenAt(2, 0)), int(T::Comment));
    QCOMPARE(int(f.colouring->TokenAt(3, 0)), int(T::Comment));
    f.editor.Undo();
    QCOMPARE(int(f.colouring->TokenAt(2, 0)), int(T::Tag));
    QCOMPARE(int(f.colouring->TokenAt(3, 0)), int(T::Text));
  }

  void cachedStatesAgreeWithALexFromTheStart() {
    QvTestSeed seed;
    Fixture f(QStringLiteral("<html>\n<body>\ntext\n</body>\n</html>\n"));
    const QStringList pieces = {QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<!--"),
                                QStringLiteral("-->"), QStringLiteral("\""), QStringLiteral("'"),
                                QStringLiteral("="), QStringLiteral("&amp;"), QStringLiteral(" "),
                                QStringLiteral("\n"), QStringLiteral("<script>"), QStringLiteral("</script>"),
                                QStringLiteral("a"), QStringLiteral("<b x=1>"), QStringLiteral("<!DOCTYPE")};
    TParaList &l = f.editor.List();
    for (int step = 0; step < 400; ++step) {
      const int p = 1 + int(seed.rng.bounded(l.ParaCount()));
      const int pos = 1 + int(seed.rng.bounded(l.ParaLength(p) + 1));
      int line, col;
      l.ParaToLine(p, pos, line, col);
      f.editor.SetCaretPosition(line, col);
      if (seed.rng.bounded(3) == 0) {
        f.editor.SetSelection(line, col, line, col + 1 + int(seed.rng.bounded(3)), true);
        f.editor.DeleteSelection();
      } else {
        QCOMPARE(f.editor.InsertText(pieces[int(seed.rng.bounded(pieces.size()))]), 0);
      }
      // Look at a random paragraph first, as painting would, then at all.
      f.colouring->StateAtPara(1 + int(seed.rng.bounded(l.ParaCount())));
      const auto expected = statesFromScratch(l);
      for (int q = 1; q <= l.ParaCount(); ++q)
        QVERIFY2(f.colouring->StateAtPara(q) == expected[size_t(q - 1)],
                 qPrintable(QStringLiteral("step %1, paragraph %2").arg(step).arg(q)));
    }
  }

  void largeTextsAreLexedOnlyAsFarAsNeeded() {
    QString text;
    for (int i = 0; i < 50000; ++i)
      text += QStringLiteral("<p class=x>line %1</p>\n").arg(i);
    Fixture f(text);
    f.colouring->TakeLexedCount();
    f.colouring->StateAtPara(10);
    QVERIFY(f.colouring->TakeLexedCount() <= 10);
    f.colouring->StateAtPara(50000);
    QVERIFY(f.colouring->TakeLexedCount() > 40000);
    // Plain text typed near the top leaves the states below as they were:
    // the cache is checked forward only until a state matches.
    f.editor.SetCaretPosition(5, 14);
    QCOMPARE(f.editor.InsertText(QStringLiteral("word ")), 0);
    f.colouring->StateAtPara(50000);
    QVERIFY2(f.colouring->TakeLexedCount() <= 3, "an edit that changes no state re-lexed the text below it");
  }

  void longParagraphUsesCheckpoints() {
    QString line;
    for (int i = 0; i < 20000; ++i)
      line += QStringLiteral("<a href=\"x%1\">t</a> ").arg(i % 10);
    line += QStringLiteral("<!-- end");
    Fixture f(line);
    // Far into the line: the same answer as lexing everything before it.
    TParaNode *n = f.editor.List().Para(1);
    for (int off : {100, 5000, 150000, 300000, n->len - 2}) {
      THtmlLexState st;
      THtmlToken expected = T::Text;
      LexHtml(*n, 0, off + 1, st, [&](int s, int e, THtmlToken t) {
        if (off >= s && off < e)
          expected = t;
      });
      QCOMPARE(int(f.colouring->TokenAt(1, off)), int(expected));
    }
  }
};

QV_TEST_MAIN(TestHtmlColouring)
#include "tst_htmlcolouring.moc"
