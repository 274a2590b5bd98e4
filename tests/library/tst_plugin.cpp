// Plug-ins and the User menu, driven through the test host.
#include "chooserlist.h"
#include "directories.h"
#include "fakehost.h"
#include "plugin.h"
#include "scriptedprompter.h"
#include "testmain.h"
#include "usermenus.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace {

QString dataPath(const QString &name) { return qv::dataDir() + u'/' + name; }

// Writes into the data folder without creating it, so it relies on init() having made it.
void writeBytes(const QString &name, const QByteArray &bytes) {
  QFile f(dataPath(name));
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Clears the modified flag after inserting, so each test starts from an unmodified document;
// InsertText is expected to return 0.
void setText(TQvCustomEditor *e, const QString &text) {
  e->ClearText();
  e->SetWordWrap(false);
  QCOMPARE(e->InsertText(text), 0);
  e->SetModified(false);
}

// Selects the first occurrence of `word` (on the first line).
void selectWord(TQvCustomEditor *e, const QString &word) {
  const int at = FakeHost::Text(e).indexOf(word);
  QVERIFY(at >= 0);
  e->SetSelection(1, at + 1, 1, at + 1 + int(word.size()));
}

QStringList comboItems(const QComboBox *c) {
  QStringList items;
  for (int i = 0; i < c->count(); ++i)
    items << c->itemText(i);
  return items;
}

// Matches the description followed by its TAB, so one description never matches another that only
// starts with the same text. Returns -1 when nothing matches.
int rowOf(const TfPlugIn *w, const QString &description) {
  for (int i = 0; i < w->lPlug->count(); ++i)
    if (TQvChooserList::LineOf(w->lPlug->item(i)).startsWith(description + u'\t'))
      return i;
  return -1;
}

} // namespace

class TestPlugIn : public QObject {
  Q_OBJECT
private slots:
  // Qt Test runs init() before each test function and before each data row.
  void init() {
    QDir(qv::dataDir()).removeRecursively();
    QDir().mkpath(qv::dataDir());
  }

  void builtInsInsert_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("expected");
    // The selected word ends up inside the inserted tag rather than next to it.
    QTest::newRow("Background Simple around photo.gif") << "Background Simple"
                                                        << "see photo.gif here"
                                                        << "photo.gif"
                                                        << "see <BODY BACKGROUND=\"photo.gif\"> here";
    // An empty select column puts the caret at column 2 with no selection, so the tag lands
    // between "a" and "b".
    QTest::newRow("Blue at the caret") << "Background Color : Blue"
                                       << "ab"
                                       << ""
                                       << "a<BODY BGCOLOR=\"#0000FF\">b";
  }
  void builtInsInsert() {
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(QString, select);
    QFETCH(QString, expected);
    ScriptedPrompter prompter;
    FakeHost host;
    RegisterPlugIn(host);
    auto *w = host.main->findChild<TfPlugIn *>();
    QVERIFY(w->KeepOnTop());
    QVERIFY(host.Trigger(QStringLiteral("PlugIns1")));
    QVERIFY(w->isVisible());
    // With no .plg files, the list holds only the built-in entries and the file combo is empty.
    QCOMPARE(w->Entries(), qv::BuiltInPlugIns());
    QCOMPARE(w->lstPFiles->count(), 0);
    setText(host.editor, text);
    if (select.isEmpty())
      host.editor->SetCaretPosition(1, 2);
    else
      selectWord(host.editor, select);
    // Insert with no entry chosen does nothing.
    w->lPlug->setCurrentRow(-1);
    w->OKBtn->click();
    QVERIFY(host.insertions.isEmpty());
    // A row chosen by description, so the test does not depend on the position of the built-in
    // entries.
    w->lPlug->setCurrentRow(rowOf(w, entry));
    w->OKBtn->click();
    QCOMPARE(FakeHost::Text(host.editor), expected);
    // The same entry by double-click, and its pair stored on a press.
    setText(host.editor, QString());
    const QRect r = w->lPlug->visualItemRect(w->lPlug->item(rowOf(w, entry)));
    // One insertion was already recorded by OK. The double-click adds exactly one more, and its
    // pair equals the first.
    QTest::mouseDClick(w->lPlug->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(host.insertions.size(), 2);
    QCOMPARE(host.insertions[0], host.insertions[1]);
    // A plain press and release only stores the entry's pair in lastStart and lastEnd.
    QTest::mousePress(w->lPlug->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(w->lPlug->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(std::make_pair(host.lastStart, host.lastEnd), host.insertions[0]);
    QCOMPARE(prompter.shown.size(), 0);
  }

  void splitting_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("three fields") << "Bold\t<B>\t</B>"
                                  << "<B>"
                                  << "</B>";
    QTest::newRow("one TAB only") << "Rule\t<HR>"
                                  << ""
                                  << "<HR>";
    QTest::newRow("no TAB") << "just text"
                            << ""
                            << "just text";
    QTest::newRow("empty right") << "Br\t<BR>\t"
                                 << "<BR>"
                                 << "";
    // Only the first two TABs split the line; every later TAB stays in the right part.
    QTest::newRow("more TABs stay right") << "D\tL\tR1\tR2"
                                          << "L"
                                          << "R1\tR2";
    const QString longLeft(300, u'x');
    // A 300-character left part comes back whole.
    QTest::newRow("no cut at 255") << "Long\t" + longLeft + "\tend" << longLeft << "end";
  }
  void splitting() {
    QFETCH(QString, line);
    QFETCH(QString, left);
    QFETCH(QString, right);
    // The first field is the description and is dropped. With a single TAB the rest becomes the
    // right part and the left is empty. With no TAB the whole line is the right part.
    const auto [l, r] = qv::SplitPlugInEntry(line);
    QCOMPARE(l, left);
    QCOMPARE(r, right);
  }

  void scanOrderAndRefresh() {
    writeBytes(QStringLiteral("zeta.plg"), "Z\t<Z>\t</Z>\r\n");
    // The entries of one file are sorted without regard to case, so "B one" comes before "b two".
    writeBytes(QStringLiteral("Beta.PLG"), "b two\t<B2>\t\r\nB one\t<B1>\t\r\n");
    // Neither a name that merely contains .plg nor a folder called folder.plg is listed as a
    // plug-in file.
    writeBytes(QStringLiteral("alpha.plg.txt"), "not a plug-in\r\n");
    QDir().mkpath(dataPath(QStringLiteral("folder.plg")));
    ScriptedPrompter prompter;
    FakeHost host;
    RegisterPlugIn(host);
    auto *w = host.main->findChild<TfPlugIn *>();
    // The first by name without regard to case; its entries sorted likewise.
    QCOMPARE(comboItems(w->lstPFiles), QStringList({"Beta.PLG", "zeta.plg"}));
    QCOMPARE(w->lstPFiles->currentText(), QStringLiteral("Beta.PLG"));
    QCOMPARE(w->Entries(), QStringList({"B one\t<B1>\t", "b two\t<B2>\t"}));
    // Choosing another file shows its entries.
    w->lstPFiles->setCurrentIndex(1);
    // In Qt, setCurrentIndex does not emit textActivated, which is only sent on user interaction,
    // so the test emits it itself.
    emit w->lstPFiles->textActivated(QStringLiteral("zeta.plg"));
    QCOMPARE(w->Entries(), QStringList({"Z\t<Z>\t</Z>"}));
    // A new file is listed after Refresh List, and the first file is shown again.
    writeBytes(QStringLiteral("Aardvark.plg"), "A\t<A>\t\r\n");
    // Refresh lists the new file and shows the first file again, which is now Aardvark.plg.
    w->btnRefresh->click();
    QCOMPARE(comboItems(w->lstPFiles), QStringList({"Aardvark.plg", "Beta.PLG", "zeta.plg"}));
    QCOMPARE(w->Entries(), QStringList({"A\t<A>\t"}));
    // The menu command rescans as well.
    QFile::remove(dataPath(QStringLiteral("Aardvark.plg")));
    w->findChild<QAction *>(QStringLiteral("RescanforPlugInFiles1"))->trigger();
    QCOMPARE(comboItems(w->lstPFiles), QStringList({"Beta.PLG", "zeta.plg"}));
    // A file that vanished is named; the entries stay.
    QFile::remove(dataPath(QStringLiteral("zeta.plg")));
    w->lstPFiles->setCurrentIndex(1);
    emit w->lstPFiles->textActivated(QStringLiteral("zeta.plg"));
    // Choosing a vanished file shows one message that names its full path, and the entries from
    // Beta.PLG stay shown.
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY(prompter.lastText().contains(dataPath(QStringLiteral("zeta.plg"))));
    QCOMPARE(w->Entries(), QStringList({"B one\t<B1>\t", "b two\t<B2>\t"}));
    // With every file gone a rescan keeps what is shown.
    QFile::remove(dataPath(QStringLiteral("Beta.PLG")));
    w->btnRefresh->click();
    // A rescan that finds no files at all leaves both the combo and the entries unchanged.
    QCOMPARE(w->lstPFiles->count(), 2);
    QCOMPARE(w->Entries().size(), 2);
  }

  void badPlugInFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entries");
    // Explicit lengths keep the embedded NULs. Each row expects one entry per line and no message
    // at all.
    QTest::newRow("NUL bytes") << QByteArray("N\0\t<\0>\t\r\n", 9) << 1;
    QTest::newRow("invalid UTF-8") << QByteArray("\xFF\t\xFE\t\r\n") << 1;
    QTest::newRow("1 MB line") << ("L\t" + QByteArray(1 << 20, 'x') + "\t") << 1;
    QByteArray many;
    for (int i = 0; i < 100000; ++i)
      many += "E" + QByteArray::number(i) + "\t<E>\t</E>\r\n";
    // One hundred thousand CRLF lines must give exactly one hundred thousand entries.
    QTest::newRow("100 000 lines") << many << 100000;
  }
  void badPlugInFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, entries);
    writeBytes(QStringLiteral("bad.plg"), bytes);
    ScriptedPrompter prompter;
    FakeHost host;
    RegisterPlugIn(host);
    QCOMPARE(host.main->findChild<TfPlugIn *>()->lPlug->count(), entries);
    QCOMPARE(prompter.shown.size(), 0);
  }

  void fifoPlugInIsNamed() {
    // A FIFO named like a plug-in file is reported once by name, and the list falls back to the
    // built-in entries.
    QVERIFY(mkfifo(dataPath(QStringLiteral("pipe.plg")).toLocal8Bit().constData(), 0600) == 0);
    ScriptedPrompter prompter;
    FakeHost host;
    RegisterPlugIn(host);
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY(prompter.lastText().contains(QStringLiteral("pipe.plg")));
    QCOMPARE(host.main->findChild<TfPlugIn *>()->Entries(), qv::BuiltInPlugIns());
  }

  void userMenuItems() {
    // The third line has a single TAB, so its left part is empty and its right part is "end text".
    writeBytes(QStringLiteral("usermenu.dat"), "Strong\t<STRONG>\t</STRONG>\r\nRule\t<HR>\t\r\nOnly\tend text\r\n");
    ScriptedPrompter prompter;
    FakeHost host;
    RegisterUserMenus(host);
    QMenu *menu = host.Menu(QStringLiteral("User"));
    const QList<QAction *> items = menu->actions();
    QCOMPARE(items.size(), 3);
    // A caption is the index, ". &", the description, and the TAB that follows it in the file.
    QCOMPARE(items[0]->text(), QStringLiteral("0. &Strong\t"));
    QCOMPARE(items[1]->text(), QStringLiteral("1. &Rule\t"));
    // Object names are UMI_ followed by the item's index.
    QCOMPARE(items[0]->objectName(), QStringLiteral("UMI_0"));
    QCOMPARE(items[2]->objectName(), QStringLiteral("UMI_2"));
    QVERIFY(items[0]->isEnabled() && !items[0]->isCheckable() && items[0]->shortcut().isEmpty());

    setText(host.editor, QStringLiteral("a bold word"));
    selectWord(host.editor, QStringLiteral("bold"));
    items[0]->trigger();
    // The left part goes before the selection and the right part after it.
    QCOMPARE(FakeHost::Text(host.editor), QStringLiteral("a <STRONG>bold</STRONG> word"));
    setText(host.editor, QString());
    items[1]->trigger();
    QCOMPARE(FakeHost::Text(host.editor), QStringLiteral("<HR>"));
    items[2]->trigger();
    QCOMPARE(host.insertions.last(), std::make_pair(QString(), QStringLiteral("end text")));

    // Editing the file changes what an item inserts, not its caption.
    writeBytes(QStringLiteral("usermenu.dat"), "Strong\t<STRONG>\t</STRONG>\r\nRule\t<HR SIZE=2>\t\r\n");
    // Triggering an item reads the file again, so it inserts the new text while the caption stays
    // as it was.
    items[1]->trigger();
    QCOMPARE(host.insertions.last(), std::make_pair(QStringLiteral("<HR SIZE=2>"), QString()));
    QCOMPARE(items[1]->text(), QStringLiteral("1. &Rule\t"));
    // A click beyond the end of the file as just read inserts nothing.
    const int before = int(host.insertions.size());
    // Item 2 now points past the two-line file, so InsertUserTag throws instead of inserting.
    InsertUserTagBeyondEnd(host, items[2]);
    QCOMPARE(host.insertions.size(), before);
    // A file removed while running: nothing happens.
    QFile::remove(dataPath(QStringLiteral("usermenu.dat")));
    // Once the file is gone, triggering an item inserts nothing and shows no message.
    items[0]->trigger();
    QCOMPARE(host.insertions.size(), before);
    QCOMPARE(prompter.shown.size(), 0);
  }

  void userMenuWithoutFileOrWithBadFile() {
    {
      ScriptedPrompter prompter;
      FakeHost host;
      RegisterUserMenus(host);
      // With no usermenu.dat the menu stays empty and no message is shown.
      QVERIFY(host.Menu(QStringLiteral("User"))->actions().isEmpty());
      QCOMPARE(prompter.shown.size(), 0);
    }
    // Seventeen bytes in two lines: one with no TAB at all, and one starting with 0xFF and a NUL.
    // Each line still becomes an item. The TAB-less line gets an empty description, so its caption
    // is just "0. &".
    writeBytes(QStringLiteral("usermenu.dat"), QByteArray("no tab\r\n\xFF\0x\t<X>\r\n", 17));
    {
      FakeHost host;
      RegisterUserMenus(host);
      const QList<QAction *> items = host.Menu(QStringLiteral("User"))->actions();
      QCOMPARE(items.size(), 2);
      QCOMPARE(items[0]->text(), QStringLiteral("0. &"));
    }
    QFile::remove(dataPath(QStringLiteral("usermenu.dat")));
    // A folder named usermenu.dat leaves the menu empty and is reported once by its path.
    QDir().mkpath(dataPath(QStringLiteral("usermenu.dat")));
    {
      ScriptedPrompter prompter;
      FakeHost host;
      RegisterUserMenus(host);
      QVERIFY(host.Menu(QStringLiteral("User"))->actions().isEmpty());
      QCOMPARE(prompter.shown.size(), 1);
      QVERIFY(prompter.lastText().contains(dataPath(QStringLiteral("usermenu.dat"))));
    }
  }

private:
  // Runs the click directly so the test sees the error it raises.
  static void InsertUserTagBeyondEnd(FakeHost &host, QAction *item) {
    // Only an EQvError whose message starts with "List index out of bounds" counts. Any other
    // EQvError fails the check, and other exception types propagate.
    bool raised = false;
    try {
      InsertUserTag(host, item);
    } catch (const EQvError &e) {
      raised = e.message().startsWith(QStringLiteral("List index out of bounds"));
    }
    QVERIFY(raised);
  }
};

QV_TEST_MAIN(TestPlugIn)
#include "tst_plugin.moc"
