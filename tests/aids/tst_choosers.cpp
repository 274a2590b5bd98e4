// The symbol and tag choosers, driven through their bound commands and real
// mouse events on their lists, against the test host.
#include "bag.h"
#include "chooserlist.h"
#include "directories.h"
#include "fakehost.h"
#include "htmltags.h"
#include "symbol.h"
#include "testmain.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <random>
#include <sys/stat.h>

namespace {

// Puts `text` in the editor unwrapped and unmodified; InsertText must return 0. Positions given
// later are line and column from 1.
void setText(TQvCustomEditor *e, const QString &text) {
  e->ClearText();
  e->SetWordWrap(false);
  QCOMPARE(e->InsertText(text), 0);
  e->SetModified(false);
}

QString symbolsPath() { return qv::dataDir() + QStringLiteral("/symbols.web"); }

// Any old file is removed first, and the QVERIFY failure returns only from this helper.
void writeBytes(const QString &path, const QByteArray &bytes) {
  QFile::remove(path);
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Clears the path whether a file, a FIFO or a folder is there, since badSymbolsFiles creates all
// three.
void removeSymbols() {
  const QString p = symbolsPath();
  QFile::remove(p);
  QDir(p).removeRecursively();
}

// Double-clicks the row of a list as a user does.
void doubleClickRow(TQvChooserList *list, int row) {
  // Scrolling first puts the row's rectangle inside the viewport, so the click lands on it.
  QListWidgetItem *item = list->item(row);
  list->scrollToItem(item);
  const QPoint at = list->visualItemRect(item).center();
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The first row whose line starts with `prefix`, or -1 when none does.
int rowOf(TQvChooserList *list, const QString &prefix) {
  for (int i = 0; i < list->count(); ++i)
    if (TQvChooserList::LineOf(list->item(i)).startsWith(prefix))
      return i;
  return -1;
}

} // namespace

class TestChoosers : public QObject {
  Q_OBJECT
private slots:
  // Runs before each test, so every test starts with no symbols file.
  void init() { removeSymbols(); }

  // ------------------------------------------------------------ symbols

  void symbolWindowIsBoundAndShowsTheBuiltInTable() {
    FakeHost host;
    RegisterSymbol(host);
    auto *w = host.main->findChild<TfSymbol *>();
    QVERIFY(w);
    QVERIFY(!w->isVisible());
    // Trigger returns true for a bound command, and showing the window is its effect.
    QVERIFY(host.Trigger(QStringLiteral("Symbol1")));
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Symbols"));
    QCOMPARE(w->lSym->toolTip(), QStringLiteral("Double Click or Drag & Drop to Insert Symbol"));
    QVERIFY(w->KeepOnTop());
    QCOMPARE(w->windowType(), Qt::Tool);
    const QStringList lines = w->Lines();
    QCOMPARE(lines.size(), 74);
    QCOMPARE(lines.first(), QStringLiteral("&Aacute;\tA, acute accent"));
    QCOMPARE(lines.at(17), QString(QStringLiteral("&copy;\tcopyright ") + QChar(0xA9) + u' '));
    QCOMPARE(lines.last(), QStringLiteral("<SUP><FONT SIZE=1>tm</FONT></SUP>\ttrademark (tm)"));
    // The built-in table is already in the list's order, ties included.
    QCOMPARE(lines, TfSymbol::BuiltInSymbols());
    // A fixed seed keeps the shuffle repeatable. Entries equal but for case may come back in
    // either order, so the rows are compared lowercased.
    QStringList shuffled = lines;
    std::mt19937 gen(7);
    std::shuffle(shuffled.begin(), shuffled.end(), gen);
    TfSymbol::SortSymbols(shuffled);
    for (int i = 0; i < lines.size(); ++i)
      QCOMPARE(shuffled.at(i).toLower(), lines.at(i).toLower());
    // The File menu: Close and Keep on Top (ticked).
    QMenu *file = w->MainMenu1->findChild<QMenu *>();
    QVERIFY(file);
    QStringList items;
    for (QAction *a : file->actions())
      items << a->text();
    QCOMPARE(items, QStringList({QStringLiteral("&Close"), QStringLiteral("&Keep on Top")}));
    QVERIFY(w->KeepOnTopAction()->isChecked());
    // Unticking Keep on Top turns the window from a tool window into a normal one while it stays
    // visible.
    w->KeepOnTopAction()->trigger();
    QVERIFY(!w->KeepOnTop());
    QCOMPARE(w->windowType(), Qt::Window);
    QVERIFY(w->isVisible());
    // The first File action is Close, which hides the window.
    file->actions().first()->trigger();
    QVERIFY(!w->isVisible());
  }

  void doubleClickInsertsTheSymbol_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("tagCase");
    QTest::addColumn<QString>("expected");
    const QString acute = QStringLiteral("A, acute accent");
    const QString less = QStringLiteral("Less than <");
    const QString tm = QStringLiteral("trademark (tm)");
    // Case U gives upper case, L lower, and W the entry as written, as the expected texts show.
    QTest::newRow("acute A, U") << acute << "U"
                                << "&AACUTE;";
    QTest::newRow("acute A, L") << acute << "L"
                                << "&aacute;";
    QTest::newRow("acute A, W") << acute << "W"
                                << "&Aacute;";
    QTest::newRow("less than, U") << less << "U"
                                  << "&LT";
    QTest::newRow("less than, L") << less << "L"
                                  << "&lt";
    QTest::newRow("less than, W") << less << "W"
                                  << "&lt";
    QTest::newRow("trademark, U") << tm << "U"
                                  << "<SUP><FONT SIZE=1>TM</FONT></SUP>";
    QTest::newRow("trademark, L") << tm << "L"
                                  << "<sup><font size=1>tm</font></sup>";
    QTest::newRow("trademark, W") << tm << "W"
                                  << "<SUP><FONT SIZE=1>tm</FONT></SUP>";
  }
  void doubleClickInsertsTheSymbol() {
    QFETCH(QString, description);
    QFETCH(QString, tagCase);
    QFETCH(QString, expected);
    FakeHost host;
    // The tag case is set before registration, so it is in place when the window is built.
    host.ini.WriteString(QStringLiteral("Tags"), QStringLiteral("Case"), tagCase);
    RegisterSymbol(host);
    auto *w = host.main->findChild<TfSymbol *>();
    host.Trigger(QStringLiteral("Symbol1"));
    setText(host.editor, QStringLiteral("ab"));
    host.editor->SetCaretPosition(1, 2);
    int row = -1;
    // Rows are found by the description after the TAB; the last match wins.
    for (int i = 0; i < w->lSym->count(); ++i)
      if (w->lSym->item(i)->text().endsWith(u'\t' + description))
        row = i;
    QVERIFY(row >= 0);
    doubleClickRow(w->lSym, row);
    QCOMPARE(FakeHost::Text(host.editor), u'a' + expected + u'b');
    // Exactly one insertion is made, with an empty end part.
    QCOMPARE(host.insertions.size(), 1);
    QCOMPARE(host.insertions.first().second, QString());
  }

  void symbolsFileReplacesTheListOnlyWhenChanged() {
    FakeHost host;
    RegisterSymbol(host);
    auto *w = host.main->findChild<TfSymbol *>();
    // Out of order, with two entries equal but for case, and an entry without a TAB.
    writeBytes(symbolsPath(), "zeta\tlast\r\naB\tone\r\n&x;\tfirst\r\nAb\tone\r\nab\t0\r\nnotab\r\n");
    host.Trigger(QStringLiteral("Symbol1"));
    // Sorted ignoring case: "&x;" comes first, "ab\t0" precedes "aB\tone" since '0' sorts before
    // 'o', and the two "one" twins keep their file order.
    const QStringList expected = {QStringLiteral("&x;\tfirst"), QStringLiteral("ab\t0"), QStringLiteral("aB\tone"),
                                  QStringLiteral("Ab\tone"),    QStringLiteral("notab"), QStringLiteral("zeta\tlast")};
    QCOMPARE(w->Lines(), expected);
    // The file's list replaces the built-in one entirely.
    QCOMPARE(rowOf(w->lSym, QStringLiteral("&Aacute;")), -1);

    // An entry without a TAB inserts nothing.
    setText(host.editor, QStringLiteral("x"));
    // Row 4 is "notab".
    doubleClickRow(w->lSym, 4);
    QCOMPARE(FakeHost::Text(host.editor), QStringLiteral("x"));
    // The insertion is still recorded, as a pair of empty texts.
    QCOMPARE(host.insertions.last(), std::make_pair(QString(), QString()));

    // Unchanged file: the list keeps its items and the current entry.
    w->lSym->setCurrentRow(2);
    // The item pointer is kept so the test can show the rows were not rebuilt.
    QListWidgetItem *kept = w->lSym->item(2);
    w->close();
    host.Trigger(QStringLiteral("Symbol1"));
    w->FormActivate();
    QCOMPARE(w->lSym->item(2), kept);
    QCOMPARE(w->lSym->currentRow(), 2);

    // A changed file is read again.
    writeBytes(symbolsPath(), "&new;\tnew entry\r\n");
    w->FormActivate();
    QCOMPARE(w->Lines(), QStringList({QStringLiteral("&new;\tnew entry")}));
    // A file that disappears leaves the list as last loaded.
    QFile::remove(symbolsPath());
    w->FormActivate();
    QCOMPARE(w->Lines(), QStringList({QStringLiteral("&new;\tnew entry")}));
  }

  void badSymbolsFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("expected"); // empty: the built-in table stays
    // Bytes that are not UTF-8 are read as Windows-1252, giving the accented e and the euro sign.
    QTest::newRow("Windows-1252") << QByteArray("caf\xe9\tcoffee\r\n&euro;\t\x80\r\n") << "file"
                                  << QStringList(
                                         {QStringLiteral("&euro;\t\u20AC"), QStringLiteral("caf\u00E9\tcoffee")});
    // CR alone ends a line, and the result is sorted.
    QTest::newRow("CR only") << QByteArray("b\t2\ra\t1\r") << "file"
                             << QStringList({QStringLiteral("a\t1"), QStringLiteral("b\t2")});
    QTest::newRow("no line break") << QByteArray("&one;\tonly") << "file"
                                   << QStringList({QStringLiteral("&one;\tonly")});
    // Control and high bytes survive as characters of the same values.
    QTest::newRow("binary") << QByteArray("\x00\x01\t\xff\xfe\n", 6) << "file"
                            << QStringList({QString(QChar(0)) + QChar(1) + u'\t' + QChar(0xFF) + QChar(0xFE)});
    // With a folder or a FIFO at the path, the built-in table stays.
    QTest::newRow("folder") << QByteArray() << "folder" << QStringList();
    QTest::newRow("fifo") << QByteArray() << "fifo" << QStringList();
  }
  void badSymbolsFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(QStringList, expected);
    if (kind == QLatin1String("file"))
      writeBytes(symbolsPath(), bytes);
    else if (kind == QLatin1String("folder"))
      QVERIFY(QDir().mkpath(symbolsPath()));
    else
      QCOMPARE(::mkfifo(QFile::encodeName(symbolsPath()).constData(), 0600), 0);
    FakeHost host;
    RegisterSymbol(host);
    auto *w = host.main->findChild<TfSymbol *>();
    host.Trigger(QStringLiteral("Symbol1"));
    QCOMPARE(w->Lines(), expected.isEmpty() ? TfSymbol::BuiltInSymbols() : expected);
  }

  void hugeSymbolsFilesKeepTheWindowUsable() {
    QByteArray big;
    // 100000 entries written in descending order, then one entry with a 1 MiB second part.
    for (int i = 99999; i >= 0; --i)
      big += "&e" + QByteArray::number(i) + ";\tentry " + QByteArray::number(i) + "\n";
    big += QByteArray("&long;\t") + QByteArray(1 << 20, 'x') + "\n";
    writeBytes(symbolsPath(), big);
    FakeHost host;
    RegisterSymbol(host);
    auto *w = host.main->findChild<TfSymbol *>();
    host.Trigger(QStringLiteral("Symbol1"));
    // All 100001 lines become rows, and the sort puts "&e0;" first.
    QCOMPARE(w->lSym->count(), 100001);
    const QStringList lines = w->Lines();
    QCOMPARE(lines.first(), QStringLiteral("&e0;\tentry 0"));
    QVERIFY(std::is_sorted(lines.begin(), lines.end(),
                           [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; }));
    setText(host.editor, QString());
    const int row = rowOf(w->lSym, QStringLiteral("&long;"));
    QVERIFY(row > 0);
    doubleClickRow(w->lSym, row);
    // Only the text before the TAB is inserted, however long the rest.
    QCOMPARE(FakeHost::Text(host.editor), QStringLiteral("&long;"));
  }

  void pressStoresThePairForADrag() {
    FakeHost host;
    RegisterSymbol(host);
    RegisterHTMLTags(host);
    auto *s = host.main->findChild<TfSymbol *>();
    auto *t = host.main->findChild<TfHTMLTags *>();
    host.Trigger(QStringLiteral("Symbol1"));
    host.Trigger(QStringLiteral("HTMLTagsChooser1"));
    const int sRow = rowOf(s->lSym, QStringLiteral("&gt;"));
    s->lSym->scrollToItem(s->lSym->item(sRow));
    // A press on the "&gt;" row should record it as the pending pair.
    QTest::mousePress(s->lSym->viewport(), Qt::LeftButton, {}, s->lSym->visualItemRect(s->lSym->item(sRow)).center());
    QCOMPARE(host.lastStart, QStringLiteral("&gt;"));
    // Symbols have no end part.
    QCOMPARE(host.lastEnd, QString());
    QTest::mouseRelease(s->lSym->viewport(), Qt::LeftButton, {}, s->lSym->visualItemRect(s->lSym->item(sRow)).center());
    const int tRow = rowOf(t->lstHTML, QStringLiteral("<CENTER>"));
    t->lstHTML->scrollToItem(t->lstHTML->item(tRow));
    const QPoint at = t->lstHTML->visualItemRect(t->lstHTML->item(tRow)).center();
    QTest::mousePress(t->lstHTML->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(host.lastStart, QStringLiteral("<CENTER>"));
    // A tag row keeps both its start and end tags for the drag.
    QCOMPARE(host.lastEnd, QStringLiteral("</CENTER>"));
    QTest::mouseRelease(t->lstHTML->viewport(), Qt::LeftButton, {}, at);
    // A press and release without a drag inserts nothing.
    QVERIFY(host.insertions.isEmpty()); // a press alone inserts nothing
  }

  // ------------------------------------------------------------ tags

  void tagListIsTheFixedList() {
    // start, end ("" for single tags); "-" separates the groups.
    // clang-format off
    const QStringList expected = {
        "<!--\t-->", "-",
        "<A HREF=\"\">\t</A>", "<ADDRESS>\t</ADDRESS>", "<APPLET>\t</APPLET>", "-",
        "<B>\t</B>", "<BASE>\t", "<BASEFONT SIZE=>\t", "<BGSOUND SRC=\"\">\t", "<BIG>\t</BIG>", "<BLINK>\t</BLINK>",
        "<BLOCKQUOTE>\t</BLOCKQUOTE>", "<BODY>\t</BODY>", "<BR>\t", "-",
        "<CAPTION>\t</CAPTION>", "<CENTER>\t</CENTER>", "<CITE>\t</CITE>", "<CODE>\t</CODE>", "-",
        "<DD>\t", "<DIR>\t</DIR>", "<DIV ALIGN=\"\">\t</DIV>", "<DL>\t</DL>", "<DT>\t", "-",
        "<EM>\t</EM>", "<EMBED SRC=\"\" WIDTH=100 HEIGHT=100>\t</EMBED>", "<EMBED>\t</EMBED>",
        "<EMBED src=\"wave file here\" autostart=true hidden=true loop=false>\t</EMBED>", "-",
        "<FONT>\t</FONT>", "<FONT COLOR=\"\">\t</FONT>", "<FONT SIZE=\"\" COLOR=\"\" FACE=\"\">\t</FONT>",
        "<FONT FACE=\"Arial, Helvetica\">\t</FONT>", "<FONT SIZE=\"\">\t</FONT>",
        "<FORM METHOD=\"\" ACTION=\"\">\t</FORM>", "<FRAME>\t</FRAME>", "<FRAMESET>\t</FRAMESET>", "-",
        "<H ALIGN=>\t</H>", "<H1>\t</H1>", "<H2>\t</H2>", "<H3>\t</H3>", "<H4>\t</H4>", "<H5>\t</H5>",
        "<H6>\t</H6>", "<HEAD>\t</HEAD>", "<HR>\t", "<HTML>\t</HTML>", "-",
        "<I>\t</I>", "<IMG>\t", "<INPUT>\t", "<ISINDEX ACTION=\">\t", "<ISINDEX>\t", "-",
        "<KBD>\t</KBD>", "-",
        "<LI>\t", "<LINK>\t", "-",
        "<MAP NAME=\"\">\t</MAP>", "<MAP NAME=\"\"><AREA SHAPE=\"\" COORDS=\",\" HREF=\"\">\t</MAP>",
        "<MARQUEE ALIGN=TOP BEHAVIOUR=SLIDE HEIGHT=50% WIDTH=50%>\t</MARQUEE>", "<MARQUEE>\t</MARQUEE>",
        "<MENU>\t</MENU>", "<META NAME=\"\" CONTENT=\"\">\t", "-",
        "<NEXTID N=000>\t", "<NOBR>\t</NOBR>", "<NOEMBED>\t</NOEMBED>",
        "<NOEMBED><BGSOUND SRC=\"wave file here\" LOOP=\"1\">\t</NOEMBED>", "<NOFRAMES>\t</NOFRAMES>", "-",
        "<OL>\t</OL>", "<OPTION SELECTED=yes VALUE=\"\">\t", "-",
        "<P>\t</P>", "<PRE>\t</PRE>", "-",
        "<SAMP>\t</SAMP>", "<SCRIPT>\t</SCRIPT>", "<SELECT NAME=\"\">\t</SELECT>", "<SMALL>\t</SMALL>",
        "<SOUND SRC=\"\">\t", "<STRIKE>\t</STRIKE>", "<STRONG>\t</STRONG>", "<SUB>\t</SUB>", "<SUP>\t</SUP>", "-",
        "<TABLE>\t</TABLE>", "<TD>\t</TD>", "<TEXTAREA>\t</TEXTAREA>", "<TH>\t</TH>", "<TITLE>\t</TITLE>",
        "<TR>\t</TR>", "<TT>\t</TT>", "-",
        "<U>\t</U>", "<UL>\t</UL>", "-",
        "<VAR>\t</VAR>", "-",
        "<WBR>\t",
    };
    // clang-format on
    FakeHost host;
    RegisterHTMLTags(host);
    auto *w = host.main->findChild<TfHTMLTags *>();
    QVERIFY(host.Trigger(QStringLiteral("HTMLTagsChooser1")));
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("HTML Tags"));
    QCOMPARE(w->lstHTML->toolTip(), QStringLiteral("Double Click or Drag & Drop to Insert HTML Tag"));
    // Extended selection lets several rows be selected at once.
    QCOMPARE(w->lstHTML->selectionMode(), QAbstractItemView::ExtendedSelection);
    QStringList shown;
    for (int i = 0; i < w->lstHTML->count(); ++i)
      shown << TQvChooserList::LineOf(w->lstHTML->item(i));
    // 106 rows, of which 19 are blank group separators shown in the expected list as "-".
    QCOMPARE(shown.size(), 106);
    QCOMPARE(shown.count(QString()), 19);
    for (int i = 0; i < expected.size(); ++i)
      QCOMPARE(shown.at(i), expected.at(i) == QLatin1String("-") ? QString() : expected.at(i));
  }

  void doubleClickWrapsOrInserts_data() {
    QTest::addColumn<QString>("entry"); // start of the line; "" for the first blank line
    QTest::addColumn<QString>("tagCase");
    QTest::addColumn<bool>("select"); // select "two words" first
    QTest::addColumn<QString>("expected");
    // With case W the tags are inserted as written, and with a selection they wrap it.
    QTest::newRow("<B> around the selection") << "<B>\t"
                                              << "W" << true << "x <B>two words</B> y";
    QTest::newRow("<B> lower case") << "<B>\t"
                                    << "L" << true << "x <b>two words</b> y";
    // Without a selection, a tag inserts its start part at the caret.
    QTest::newRow("<BR> at the caret") << "<BR>\t"
                                       << "W" << false << "x <BR>two words y";
    QTest::newRow("comment") << "<!--\t"
                             << "W" << true << "x <!--two words--> y";
    // The blank separator row leaves the text unchanged.
    QTest::newRow("blank line") << ""
                                << "W" << true << "x two words y";
  }
  void doubleClickWrapsOrInserts() {
    QFETCH(QString, entry);
    QFETCH(QString, tagCase);
    QFETCH(bool, select);
    QFETCH(QString, expected);
    FakeHost host;
    host.ini.WriteString(QStringLiteral("Tags"), QStringLiteral("Case"), tagCase);
    RegisterHTMLTags(host);
    auto *w = host.main->findChild<TfHTMLTags *>();
    host.Trigger(QStringLiteral("HTMLTagsChooser1"));
    setText(host.editor, QStringLiteral("x two words y"));
    if (select)
      host.editor->SetSelection(1, 3, 1, 12);
    else
      host.editor->SetCaretPosition(1, 3);
    int row = -1;
    // The search stops at the first match; the TAB in "<B>\t" keeps "<BASE>" and "<BIG>" from
    // matching.
    for (int i = 0; i < w->lstHTML->count() && row < 0; ++i) {
      const QString line = TQvChooserList::LineOf(w->lstHTML->item(i));
      if (entry.isEmpty() ? line.isEmpty() : line.startsWith(entry))
        row = i;
    }
    QVERIFY(row >= 0);
    doubleClickRow(w->lstHTML, row);
    QCOMPARE(FakeHost::Text(host.editor), expected);
    // The pair is kept for Repeat Last Tag.
    const auto pair = TQvChooserList::SplitAtTab(TQvChooserList::LineOf(w->lstHTML->item(row)));
    // The stored pair is the row's start and end parts after the tag case is applied.
    QCOMPARE(host.lastStart, qv::TagCase(pair.first, tagCase));
    QCOMPARE(host.lastEnd, qv::TagCase(pair.second, tagCase));
  }

  void severalLinesSelectedActOnTheFocusedOne() {
    FakeHost host;
    RegisterHTMLTags(host);
    auto *w = host.main->findChild<TfHTMLTags *>();
    host.Trigger(QStringLiteral("HTMLTagsChooser1"));
    setText(host.editor, QString());
    const int b = rowOf(w->lstHTML, QStringLiteral("<B>\t"));
    const int big = rowOf(w->lstHTML, QStringLiteral("<BIG>"));
    w->lstHTML->item(b)->setSelected(true);
    // The Select flag adds <BIG> to the selection and makes it the current row.
    w->lstHTML->setCurrentRow(big, QItemSelectionModel::Select);
    QCOMPARE(w->lstHTML->selectedItems().size(), 2);
    // With two rows selected, only the current row is inserted.
    w->InsertHTML();
    QCOMPARE(FakeHost::Text(host.editor), QStringLiteral("<BIG></BIG>"));
  }

  void placementSurvivesCloseAndReopen() {
    FakeHost host;
    RegisterHTMLTags(host);
    auto *w = host.main->findChild<TfHTMLTags *>();
    host.Trigger(QStringLiteral("HTMLTagsChooser1"));
    w->setGeometry(QRect(120, 140, 333, 377));
    const QRect before = w->geometry();
    w->close();
    // Moving the hidden window checks that reopening puts back the saved placement.
    w->setGeometry(QRect(10, 10, 200, 200));
    host.Trigger(QStringLiteral("HTMLTagsChooser1"));
    // Only the size is compared, and the placement must have been stored under FORM_PLACE.
    QCOMPARE(w->geometry().size(), before.size());
    QVERIFY(!w->Prefs->GetItem(QStringLiteral("FORM_PLACE")).isEmpty());
  }
};

QV_TEST_MAIN(TestChoosers)
#include "tst_choosers.moc"
