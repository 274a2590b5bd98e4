// The URL grabber and the URL library window, registered through their
// Register functions and driven through the test host.
#include "directories.h"
#include "fakehost.h"
#include "scriptedprompter.h"
#include "testmain.h"
#include "urlgrab.h"
#include "urllibrary.h"
#include "urllist.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace {
void setText(TQvCustomEditor *e, const QString &text) {
  e->ClearText();
  e->SetWordWrap(false);
  QCOMPARE(e->InsertText(text), 0);
  e->SetModified(false);
}

QString libraryPath() { return qv::dataDir() + QStringLiteral("/library.fil"); }

void writeBytes(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QByteArray readBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void selectLines(TQvURLList *list, const QStringList &lines) {
  list->clearSelection();
  for (int i = 0; i < list->count(); ++i)
    if (lines.contains(list->item(i)->text()))
      list->item(i)->setSelected(true);
}

QStringList states(TfURLGrab *w) {
  QStringList s;
  for (QPushButton *b : {w->IncludeBtn, w->IncAllBtn, w->ExcludeBtn, w->ExAllBtn})
    s << (b->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
  return s;
}

const QString kA = QStringLiteral("<A HREF=\"a.htm\">A</A>");
const QString kB = QStringLiteral("<a href=\"b.htm\">b</a>");
const QString kC = QStringLiteral("<A HREF=\"c.htm\">C</A>");

struct Grabber {
  ScriptedPrompter prompter;
  FakeHost host;
  TfURLGrab *w;
  Grabber() {
    RegisterURLGrab(host);
    w = host.main->findChild<TfURLGrab *>();
  }
  void grab(const QString &text) {
    setText(host.editor, text);
    host.Trigger(QStringLiteral("GrabURLs1"));
  }
};
} // namespace

class TestURLGrab : public QObject {
  Q_OBJECT
private slots:
  void init() {
    QFile::remove(libraryPath());
    QDir(libraryPath()).removeRecursively();
    QFile::remove(qv::configFile(QStringLiteral("quoropt.ini")));
  }

  void orderIgnoresCaseThenBreaksTiesByCase_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("case ignored") << QStringList{"b", "A", "c"} << QStringList{"A", "b", "c"};
    QTest::newRow("tie by case") << QStringList{"abc", "ABC", "Abc"} << QStringList{"ABC", "Abc", "abc"};
    QTest::newRow("duplicates kept") << QStringList{"x", "X", "x"} << QStringList{"X", "x", "x"};
  }
  void orderIgnoresCaseThenBreaksTiesByCase() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, sorted);
    FakeHost host;
    TQvURLList list(host, false);
    list.SetLines(lines);
    QCOMPARE(list.Lines(), sorted);
    // Added one by one, and added in bulk to a filled list, the order is the same.
    TQvURLList one(host, false);
    for (const QString &l : lines)
      one.AddLines({l});
    QCOMPARE(one.Lines(), sorted);
    QStringList many;
    for (int i = 0; i < 10; ++i)
      many << lines;
    TQvURLList bulk(host, false);
    bulk.SetLines(lines);
    bulk.AddLines(many);
    QStringList expect = lines + many;
    std::stable_sort(expect.begin(), expect.end(), &qv::UrlLess);
    QCOMPARE(bulk.Lines(), expect);
  }

  void grabCollectsSortedAndShows() {
    Grabber g;
    QCOMPARE(g.w->windowTitle(), QStringLiteral("URL Library"));
    QCOMPARE(states(g.w), QStringList({"off", "off", "off", "off"}));
    g.grab(QStringLiteral("<P>") + kC + QStringLiteral(" and\n") + kB + QStringLiteral(" ") + kA + QStringLiteral("</P>"));
    QCOMPARE(g.w->Items(), QStringList({kA, kB, kC}));
    QVERIFY(g.w->isVisible());
    QCOMPARE(QApplication::clipboard()->text(), kA);
    QCOMPARE(g.host.editor->SelectedText(), kA);
    QVERIFY(g.host.statuses.contains(QStringLiteral("Found URL ") + kB));
    QCOMPARE(g.host.statuses.last(), QStringLiteral("Ready ..."));
    QCOMPARE(states(g.w), QStringList({"on", "on", "off", "off"}));
    // A second grab replaces the left list.
    g.grab(kC);
    QCOMPARE(g.w->Items(), QStringList({kC}));
    QVERIFY(g.prompter.shown.isEmpty());
  }

  void noLinksIsReported() {
    Grabber g;
    g.grab(QStringLiteral("<P>no links <A HREF=\"x\">never closed</P>"));
    QCOMPARE(g.prompter.shown.size(), 1);
    QCOMPARE(g.prompter.shown.first().text, QStringLiteral("No URLs found !"));
    QVERIFY(!g.w->isVisible());
    // Without a document the command does nothing.
    g.host.editor = nullptr;
    QVERIFY(g.host.Trigger(QStringLiteral("GrabURLs1")));
    QCOMPARE(g.prompter.shown.size(), 1);
  }

  void multiLineAnchorIsOneWorkingEntry() {
    Grabber g;
    g.grab(QStringLiteral("x <A HREF=\"m.htm\">two\nline</A> y"));
    QCOMPARE(g.w->Items(), QStringList({QStringLiteral("<A HREF=\"m.htm\">two line</A>")}));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("<A HREF=\"m.htm\">two\nline</A>"));
    g.w->IncAllBtnClick();
    QVERIFY(g.w->OKBtnClick());
    QCOMPARE(readBytes(libraryPath()), QByteArray("<A HREF=\"m.htm\">two line</A>\r\n"));
    g.w->show();
    QCOMPARE(g.w->dstList->Lines(), QStringList({QStringLiteral("<A HREF=\"m.htm\">two line</A>")}));
  }

  void movesAndButtonStates() {
    Grabber g;
    g.grab(kA + kB + kC);
    selectLines(g.w->srcList, {kA, kC});
    g.w->IncludeBtn->click();
    QCOMPARE(g.w->srcList->Lines(), QStringList({kB}));
    QCOMPARE(g.w->dstList->Lines(), QStringList({kA, kC}));
    QCOMPARE(states(g.w), QStringList({"on", "on", "on", "on"}));
    selectLines(g.w->dstList, {kC});
    g.w->ExcludeBtn->click();
    QCOMPARE(g.w->srcList->Lines(), QStringList({kB, kC}));
    g.w->IncAllBtn->click();
    QCOMPARE(g.w->dstList->Lines(), QStringList({kA, kB, kC}));
    QCOMPARE(states(g.w), QStringList({"off", "off", "on", "on"}));
    g.w->ExAllBtn->click();
    QCOMPARE(g.w->srcList->Lines(), QStringList({kA, kB, kC}));
    QCOMPARE(states(g.w), QStringList({"on", "on", "off", "off"}));
    // Nothing selected: ">" moves nothing.
    g.w->srcList->clearSelection();
    g.w->IncludeBtn->click();
    QCOMPARE(g.w->srcList->count(), 3);
  }

  void sameAnchorTwiceGivesTwoLines() {
    Grabber g;
    g.grab(kA);
    g.w->IncAllBtn->click();
    g.grab(kA);
    g.w->IncAllBtn->click();
    QCOMPARE(g.w->dstList->Lines(), QStringList({kA, kA}));
    g.w->OKBtn->click();
    QVERIFY(!g.w->isVisible());
    QCOMPARE(readBytes(libraryPath()), (kA + QStringLiteral("\r\n") + kA + QStringLiteral("\r\n")).toUtf8());
  }

  void saveKeepsEncodingAndCancelKeepsFile() {
    // A Windows-1252 library ("é" as one byte, LF breaks) is read, kept in its
    // encoding and written back with CR LF.
    writeBytes(libraryPath(), QByteArray("<A HREF=\"z\">caf\xe9</A>\n"));
    Grabber g;
    g.grab(kA + kB);
    QCOMPARE(g.w->dstList->Lines(), QStringList({QStringLiteral("<A HREF=\"z\">caf\u00e9</A>")}));
    selectLines(g.w->srcList, {kB});
    g.w->IncludeBtn->click();
    // Cancel: the file stays; shown again, the library is reloaded and the
    // moved line does not come back to the left.
    g.w->CancelBtn->click();
    QVERIFY(!g.w->isVisible());
    QCOMPARE(readBytes(libraryPath()), QByteArray("<A HREF=\"z\">caf\xe9</A>\n"));
    g.w->show();
    QCOMPARE(g.w->dstList->Lines(), QStringList({QStringLiteral("<A HREF=\"z\">caf\u00e9</A>")}));
    QCOMPARE(g.w->srcList->Lines(), QStringList({kA}));
    g.w->IncAllBtn->click();
    QVERIFY(g.w->OKBtnClick());
    QCOMPARE(readBytes(libraryPath()), QByteArray("<A HREF=\"a.htm\">A</A>\r\n<A HREF=\"z\">caf\xe9</A>\r\n"));
    // A character Windows-1252 lacks turns the file into UTF-8.
    g.grab(QStringLiteral("<A HREF=\"\u4e2d\">x</A>"));
    g.w->IncAllBtnClick();
    QVERIFY(g.w->OKBtnClick());
    QCOMPARE(readBytes(libraryPath()),
             QStringLiteral("<A HREF=\"a.htm\">A</A>\r\n<A HREF=\"z\">caf\u00e9</A>\r\n<A HREF=\"\u4e2d\">x</A>\r\n")
                 .toUtf8());
  }

  void libraryFileInput_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("NUL kept") << QByteArray("a\0b\r\n", 5) << QStringList{QString::fromUtf16(u"a\0b", 3)};
    QTest::newRow("invalid UTF-8") << QByteArray("\xff\xfe z\r\n") << QStringList{QStringLiteral("\u00ff\u00fe z")};
    QTest::newRow("final break adds no line") << QByteArray("b\r\na\r\n") << QStringList{"a", "b"};
    QTest::newRow("no final break") << QByteArray("b\na") << QStringList{"a", "b"};
    QTest::newRow("empty") << QByteArray() << QStringList{};
  }
  void libraryFileInput() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    writeBytes(libraryPath(), bytes);
    Grabber g;
    g.w->show();
    QCOMPARE(g.w->dstList->Lines(), lines);
    QVERIFY(g.prompter.shown.isEmpty());
  }

  void unreadableLibraryIsNamedAndNeverReplaced_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("fifo") << "fifo";
  }
  void unreadableLibraryIsNamedAndNeverReplaced() {
    QFETCH(QString, kind);
    if (kind == QLatin1String("folder"))
      QVERIFY(QDir().mkpath(libraryPath()));
    else
      QCOMPARE(::mkfifo(QFile::encodeName(libraryPath()).constData(), 0600), 0);
    Grabber g;
    g.grab(kA);
    QCOMPARE(g.prompter.shown.size(), 1);
    QVERIFY2(g.prompter.lastText().contains(libraryPath()), qPrintable(g.prompter.lastText()));
    g.w->IncAllBtnClick();
    QVERIFY(!g.w->OKBtnClick());
    QVERIFY(g.prompter.lastText().contains(QStringLiteral("could not be read")));
    QVERIFY(g.w->isVisible());
    QCOMPARE(g.w->dstList->Lines(), QStringList({kA}));
    QFileInfo info(libraryPath());
    QVERIFY(kind == QLatin1String("folder") ? info.isDir() : !info.isFile() && info.exists());
    // The library window says so too and opens empty.
    FakeHost host;
    RegisterURLLibrary(host);
    auto *lib = host.main->findChild<TfURLLibrary *>();
    lib->show();
    QVERIFY(g.prompter.lastText().contains(libraryPath()));
    QCOMPARE(lib->lstURL->count(), 0);
    ::unlink(QFile::encodeName(libraryPath()).constData());
  }

  void failedWriteKeepsTheWindowAndItsLists() {
    // A library that reads but cannot be written: a link to a file of /proc.
    if (!QFileInfo(QStringLiteral("/proc/version")).isReadable())
      QSKIP("no /proc/version");
    QVERIFY(QFile::link(QStringLiteral("/proc/version"), libraryPath()));
    Grabber g;
    g.grab(kA);
    QVERIFY(g.w->dstList->count() >= 1);
    g.w->IncAllBtnClick();
    const QStringList before = g.w->dstList->Lines();
    QVERIFY(!g.w->OKBtnClick());
    QVERIFY(g.w->isVisible());
    QCOMPARE(g.w->dstList->Lines(), before);
    QVERIFY2(g.prompter.lastText().contains(libraryPath()), qPrintable(g.prompter.lastText()));
    QFile::remove(libraryPath());
  }

  void malformedPlacementStillLoadsTheLibrary() {
    writeBytes(libraryPath(), QByteArray("<A HREF=\"x\">x</A>\r\n"));
    writeBytes(qv::configDir() + QStringLiteral("/quoropt.ini"),
               "[URL Library Mgr]\r\nFORM_PLACE=a,b,c,d,e,f,g,h,i,j\r\n[URL Lib]\r\nFORM_PLACE=1,x,,\r\n");
    Grabber g;
    g.w->show();
    QCOMPARE(g.w->dstList->count(), 1);
    RegisterURLLibrary(g.host);
    auto *lib = g.host.main->findChild<TfURLLibrary *>();
    lib->show();
    QCOMPARE(lib->lstURL->count(), 1);
    QVERIFY(g.prompter.shown.isEmpty());
    // Closing stores a good placement for each.
    lib->close();
    g.w->close();
    const QByteArray ini = readBytes(qv::configFile(QStringLiteral("quoropt.ini")));
    QVERIFY(!ini.contains("FORM_PLACE=a,b"));
    QVERIFY(ini.contains("[URL Lib]"));
  }

  void libraryDoubleClickInsertsInTagCase_data() {
    QTest::addColumn<QString>("tagCase");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("W") << "W" << "<A HREF=\"Page.htm\">Home Page</A>";
    QTest::newRow("U") << "U" << "<A HREF=\"PAGE.HTM\">HOME PAGE</A>";
    QTest::newRow("L") << "L" << "<a href=\"page.htm\">home page</a>";
  }
  void libraryDoubleClickInsertsInTagCase() {
    QFETCH(QString, tagCase);
    QFETCH(QString, inserted);
    writeBytes(libraryPath(), QByteArray("<A HREF=\"Page.htm\">Home Page</A>\r\nzz\r\n"));
    ScriptedPrompter prompter;
    FakeHost host;
    host.ini.WriteString(QStringLiteral("Tags"), QStringLiteral("Case"), tagCase);
    RegisterURLLibrary(host);
    auto *w = host.main->findChild<TfURLLibrary *>();
    QVERIFY(!w->isVisible());
    QVERIFY(host.Trigger(QStringLiteral("URLLibrary1")));
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("URL Library"));
    QVERIFY(w->KeepOnTop());
    QCOMPARE(w->lstURL->toolTip(), QStringLiteral("Double Click or Drag & Drop to Insert URL"));
    QCOMPARE(w->lstURL->Lines(), QStringList({QStringLiteral("<A HREF=\"Page.htm\">Home Page</A>"), "zz"}));
    // With "sel" selected the entry goes in before it (no end text).
    setText(host.editor, QStringLiteral("sel"));
    host.editor->SetSelection(1, 1, 1, 4);
    w->lstURL->show();
    const QPoint at = w->lstURL->visualItemRect(w->lstURL->item(0)).center();
    QTest::mousePress(w->lstURL->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(host.LastStartTag(), QStringLiteral("<A HREF=\"Page.htm\">Home Page</A>"));
    QCOMPARE(host.LastEndTag(), QString());
    QTest::mouseRelease(w->lstURL->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->lstURL->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(host.insertions.size(), 1);
    QCOMPARE(FakeHost::Text(host.editor), inserted + QStringLiteral("sel"));
    // Given again while shown, the command reads the library again.
    writeBytes(libraryPath(), QByteArray("new\r\n"));
    host.Trigger(QStringLiteral("URLLibrary1"));
    QCOMPARE(w->lstURL->Lines(), QStringList({"new"}));
  }

  void libraryFileMenuClosesAndSwitchesKeepOnTop() {
    ScriptedPrompter prompter;
    FakeHost host;
    RegisterURLLibrary(host);
    auto *w = host.main->findChild<TfURLLibrary *>();
    host.Trigger(QStringLiteral("URLLibrary1"));
    const QList<QAction *> items = w->MainMenu1->actions().first()->menu()->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->text(), QStringLiteral("&Close"));
    QCOMPARE(items[1]->text(), QStringLiteral("&Keep on Top"));
    QVERIFY(items[1]->isChecked());
    items[1]->trigger();
    QVERIFY(!w->KeepOnTop());
    QVERIFY(w->isVisible());
    items[0]->trigger();
    QVERIFY(!w->isVisible());
    // The choice is kept with the placement.
    QVERIFY(readBytes(qv::configFile(QStringLiteral("quoropt.ini"))).contains("KEEP_ON_TOP=0"));
  }
};

QV_TEST_MAIN(TestURLGrab)
#include "tst_urlgrab.moc"
