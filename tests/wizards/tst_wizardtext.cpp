// The wizards' text helpers: dialog filters, multi-line fields, shown texts
// and default extensions.
#include "testmain.h"
#include "wizardtext.h"

class TestWizardText : public QObject {
  Q_OBJECT
private slots:
  // Each "name|patterns" pair becomes "name (patterns)", with every extension letter written as a
  // bracket of both cases; pairs are joined by ";;", "*.*" becomes "*", an empty pattern is
  // dropped, and a pair left with no pattern is left out.
  void filters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("table") << "Quorvane Table (*.qtb)|*.qtb"
                           << "Quorvane Table (*.[qQ][tT][bB])";
    QTest::newRow("form") << "Quorvane Form Definition|*.qfd"
                          << "Quorvane Form Definition (*.[qQ][fF][dD])";
    QTest::newRow("all files") << "All|*.*"
                               << "All (*)";
    QTest::newRow("empty last pattern dropped") << "All Media|*.BMP;*.GIF;|GIF|*.GIF"
                                                << "All Media (*.[bB][mM][pP] *.[gG][iI][fF]);;GIF (*.[gG][iI][fF])";
    QTest::newRow("only an empty pattern") << "None|;|PNG|*.png"
                                           << "PNG (*.[pP][nN][gG])";
  }
  void filters() {
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(qv::QtFilter(filter), expected);
  }

  // Lines break at LF, CR LF or a lone CR; a final break ends the last line without starting a new
  // one, so "\n" gives one empty line and "" gives none.
  void fieldLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("final break adds no line") << "one\ntwo\n" << QStringList{"one", "two"};
    QTest::newRow("blank line kept") << "one\n\ntwo" << QStringList{"one", "", "two"};
    QTest::newRow("only a break") << "\n" << QStringList{""};
    QTest::newRow("CR LF and CR") << "a\r\nb\rc" << QStringList{"a", "b", "c"};
  }
  void fieldLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(qv::FieldLines(text), lines);
  }

  void shownTextAndExtensions() {
    // Breaks come out as line feeds: the run LF CR LF CR in the first case yields two, and in the
    // second case CR LF and CR give one each.
    QCOMPARE(qv::ShownText(QStringLiteral("a\n\r\n\rb")), QStringLiteral("a\n\nb"));
    QCOMPARE(qv::ShownText(QStringLiteral("a\r\nb\rc")), QStringLiteral("a\nb\nc"));
    // The extension is added only when the file name has none; a dot in a folder name such as
    // "t.d", or a leading dot as in ".hidden", does not count as one.
    QCOMPARE(qv::WithDefaultExtension(QStringLiteral("/t/sales"), QStringLiteral("qtb")),
             QStringLiteral("/t/sales.qtb"));
    QCOMPARE(qv::WithDefaultExtension(QStringLiteral("/t/sales.txt"), QStringLiteral("qtb")),
             QStringLiteral("/t/sales.txt"));
    QCOMPARE(qv::WithDefaultExtension(QStringLiteral("/t.d/.hidden"), QStringLiteral("qtb")),
             QStringLiteral("/t.d/.hidden.qtb"));
  }
};

QV_TEST_MAIN(TestWizardText)
#include "tst_wizardtext.moc"
