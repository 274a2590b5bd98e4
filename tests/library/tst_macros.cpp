// Macros: the definitions window, the palette and Expand Macros Now, driven
// through the test host as the main window drives them.
#include "addmac.h"
#include "chooserlist.h"
#include "directories.h"
#include "fakehost.h"
#include "macros.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <sys/stat.h>

namespace {

// Every macro file lives in qv::dataDir(), which init() empties before each test.
QString dataPath(const QString &name) { return qv::dataDir() + u'/' + name; }

void writeBytes(const QString &name, const QByteArray &bytes) {
  QFile f(dataPath(name));
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// A missing or unopenable file reads as "<missing>", so it cannot be confused with an empty one.
QByteArray readBytes(const QString &name) {
  QFile f(dataPath(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void setText(TQvCustomEditor *e, const QString &text) {
  e->ClearText();
  e->SetWordWrap(false);
  QCOMPARE(e->InsertText(text), 0);
  e->SetModified(false);
}

// Removes the data directory with everything in it and recreates it empty, so no user.mcr or
// system.mcr carries over between tests.
void clearData() {
  QDir d(qv::dataDir());
  d.removeRecursively();
  QDir().mkpath(qv::dataDir());
}

// Uses LineOf to read each row back as its file line: key, TAB and expansion.
QStringList itemLines(const QListWidget *list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i)
    lines << TQvChooserList::LineOf(list->item(i));
  return lines;
}

// Holds what most tests need: the prompter, the host with both macro windows registered, and the
// palette and definitions window found by type among the main window's children.
struct Macros {
  ScriptedPrompter prompter;
  FakeHost host;
  TfAddMac *palette;
  TfMacros *window;
  Macros() {
    RegisterAddMac(host);
    RegisterMacros(host);
    palette = host.main->findChild<TfAddMac *>();
    window = host.main->findChild<TfMacros *>();
  }
};

} // namespace

class TestMacros : public QObject {
  Q_OBJECT
private slots:
  // Runs before each test function, so every test starts with no macro files.
  void init() { clearData(); }

  // Each row gives user.mcr bytes, the document, the expected document, the message shown, and the
  // clipboard afterwards, which holds the text of the last span found; an unknown name stays as
  // written, so [NOSUCH] lands there, and the count in the message includes spans with no matching
  // entry.
  void expansion_data() {
    QTest::addColumn<QByteArray>("userFile"); // "-" for none
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("a macro and a word that is none, no user.mcr") << QByteArray("-") << "Go [HURL] or [NOSUCH] now"
                                                                  << "Go <A HREF=\"index.html\"></A> or [NOSUCH] now"
                                                                  << "2 Macros found !"
                                                                  << "[NOSUCH]";
    // Names match whatever their case.
    QTest::newRow("lower case name") << QByteArray("-") << "[hurl]"
                                     << "<A HREF=\"index.html\"></A>"
                                     << "1 Macros found !"
                                     << "<A HREF=\"index.html\"></A>";
    // [QUOR] has a built-in entry, yet the user file's entry is used.
    QTest::newRow("user entry wins over system entry") << QByteArray("[QUOR]\tMine\r\n") << "x[QUOR]y"
                                                       << "xMiney"
                                                       << "1 Macros found !"
                                                       << "Mine";
    // [A] and [a] are the same key, so the file's second line is ignored and both spans become
    // "one".
    QTest::newRow("first of two equal keys wins") << QByteArray("[A]\tone\r\n[a]\ttwo\r\n") << "[A][a]"
                                                  << "oneone"
                                                  << "2 Macros found !"
                                                  << "one";
    // An expansion is pasted once and not scanned again, so the [HURL] it contains survives while
    // the document's own [HURL] is replaced.
    QTest::newRow("expansion with a macro name stays as pasted")
        << QByteArray("[NEST]\tsee [HURL]\r\n") << "[NEST] [HURL]"
        << "see [HURL] <A HREF=\"index.html\"></A>"
        << "2 Macros found !"
        << "<A HREF=\"index.html\"></A>";
    // With no span the clipboard stays empty, as cleared before the run.
    QTest::newRow("no bracket") << QByteArray("-") << "plain text"
                                << "plain text"
                                << "No Macros found !"
                                << "";
    // A [ with no ] after it is not a span and is not counted.
    QTest::newRow("a [ without ]") << QByteArray("-") << "[QUOR] and [open"
                                   << "Quorvane Pro for Windows and [open"
                                   << "1 Macros found !"
                                   << "Quorvane Pro for Windows";
    QTest::newRow("span across lines never matches") << QByteArray("-") << "a [HU\nRL] b [QUOR]\n[HURL"
                                                     << "a [HU\nRL] b Quorvane Pro for Windows\n[HURL"
                                                     << "2 Macros found !"
                                                     << "Quorvane Pro for Windows";
    // A span runs from the first [ to the next ], so "[a [HURL]" is one unknown name and the inner
    // [HURL] is left alone.
    QTest::newRow("bracket inside a span") << QByteArray("-") << "[a [HURL]"
                                           << "[a [HURL]"
                                           << "1 Macros found !"
                                           << "[a [HURL]";
    // Case folding works beyond ASCII, [é] matching [É], and the four-byte character survives
    // intact both in the document and as the expansion.
    QTest::newRow("wide characters around") << QByteArray("[É]\t\xF0\x9F\x98\x80\r\n") << "\xF0\x9F\x98\x80[é]z[É]"
                                            << "😀😀z😀"
                                            << "2 Macros found !"
                                            << "😀";
    // The line with no TAB still defines its name: the expected text shows [X] expanding to
    // nothing, leaving only the "ok" of [Y].
    QTest::newRow("entry without TAB or ]") << QByteArray("[X]\r\nnothing\r\n[Y]\tok\r\n") << "[X][Y]"
                                            << "ok"
                                            << "2 Macros found !"
                                            << "ok";
  }
  void expansion() {
    QFETCH(QByteArray, userFile);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    QFETCH(QString, clipboard);
    if (userFile != "-")
      writeBytes(QStringLiteral("user.mcr"), userFile);
    Macros m;
    // Clearing first means an empty clipboard afterwards shows that no span was found.
    QApplication::clipboard()->clear();
    setText(m.host.editor, text);
    QVERIFY(m.host.Trigger(QStringLiteral("ExpandMacrosNow1")));
    QCOMPARE(FakeHost::Text(m.host.editor), expected);
    QCOMPARE(m.prompter.shown.size(), 1);
    QCOMPARE(m.prompter.lastText(), message);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QCOMPARE(m.host.statuses.first(), QStringLiteral("Searching for Macros ..."));
    QCOMPARE(m.host.statuses.last(), QStringLiteral("Ready ..."));
    // The status just before "Ready ..." names the last macro with the clipboard text.
    if (!clipboard.isEmpty())
      QCOMPARE(m.host.statuses.at(m.host.statuses.size() - 2), QStringLiteral("Macro ") + clipboard);
    // The document counts as modified only when its text changed.
    QCOMPARE(m.host.editor->Modified(), expected != text);
    // The whole run is one undo step.
    if (expected != text) {
      m.host.editor->Undo();
      QCOMPARE(FakeHost::Text(m.host.editor), text);
    }
    // No override cursor may be left behind once the run ends, whatever it found.
    QVERIFY(!QGuiApplication::overrideCursor());
  }

  void caretEndsAfterTheLastSpan() {
    Macros m;
    setText(m.host.editor, QStringLiteral("[QUOR] and [HURL] end\nnext"));
    // Bookmarks after an expansion move with the text; one inside a replaced name goes to its start.
    m.host.editor->SetBookmarkAt(1, 1, 19);
    // SetBookmarkAt takes the bookmark number, then line and column: number 1 sits on the "e" of
    // "end" at column 19, after both names; number 2 at column 3 inside [QUOR]; number 3 on the
    // second line, which no expansion touches.
    m.host.editor->SetBookmarkAt(2, 1, 3);
    m.host.editor->SetBookmarkAt(3, 2, 2);
    m.host.Trigger(QStringLiteral("ExpandMacrosNow1"));
    const TParaList &l = m.host.editor->List();
    // pos is 1-based, so mid(pos - 1) starts at the bookmark's own character.
    QCOMPARE(FakeHost::Text(m.host.editor).mid(l.Bookmark(1).pos - 1), QStringLiteral("end\nnext"));
    QCOMPARE(l.Bookmark(2).pos, 1);
    QCOMPARE(l.Bookmark(3).pos, 2);
    QCOMPARE(l.Bookmark(3).para, 2);
    int col = 0;
    const int line = m.host.editor->GetCaretPosition(col);
    QCOMPARE(line, 1);
    QCOMPARE(FakeHost::Text(m.host.editor).left(col - 1),
             QStringLiteral("Quorvane Pro for Windows and <A HREF=\"index.html\"></A>"));
  }

  void systemFileIsReadWhenTheWindowOpens() {
    // system.mcr is written before the host is built, yet the first expansion below still uses the
    // built-in [HURL] and knows no [SYS].
    writeBytes(QStringLiteral("system.mcr"), "[HURL]\tfrom the file\r\n[SYS]\tsystem\r\n");
    Macros m;
    setText(m.host.editor, QStringLiteral("[HURL][SYS]"));
    m.host.Trigger(QStringLiteral("ExpandMacrosNow1"));
    QCOMPARE(FakeHost::Text(m.host.editor), QStringLiteral("<A HREF=\"index.html\"></A>[SYS]"));
    m.host.Trigger(QStringLiteral("DefineMacros1"));
    QVERIFY(m.window->isVisible());
    QVERIFY(m.window->isModal());
    // Opening the definitions window loads system.mcr, its lines read without their CRLF; after
    // closing, expansions use those entries.
    QCOMPARE(m.window->SystemMacros(), QStringList({"[HURL]\tfrom the file", "[SYS]\tsystem"}));
    m.window->cmdClose->click();
    QVERIFY(!m.window->isVisible());
    setText(m.host.editor, QStringLiteral("[HURL][SYS]"));
    m.host.Trigger(QStringLiteral("ExpandMacrosNow1"));
    QCOMPARE(FakeHost::Text(m.host.editor), QStringLiteral("from the filesystem"));
  }

  void unreadableUserFileExpandsNothing() {
    // A directory at the path of user.mcr makes the file unreadable; the run then expands nothing,
    // not even built-in names, and shows one message naming the path.
    QDir().mkpath(dataPath(QStringLiteral("user.mcr")));
    Macros m;
    setText(m.host.editor, QStringLiteral("[HURL]"));
    m.host.Trigger(QStringLiteral("ExpandMacrosNow1"));
    QCOMPARE(FakeHost::Text(m.host.editor), QStringLiteral("[HURL]"));
    QCOMPARE(m.prompter.shown.size(), 1);
    QVERIFY2(m.prompter.lastText().contains(dataPath(QStringLiteral("user.mcr"))), qPrintable(m.prompter.lastText()));
    QVERIFY(!QGuiApplication::overrideCursor());
    // Without a document nothing happens.
    m.host.editor = nullptr;
    m.host.Trigger(QStringLiteral("ExpandMacrosNow1"));
    // Still only the one message from before.
    QCOMPARE(m.prompter.shown.size(), 1);
  }

  void manySpansAndLongLines() {
    Macros m;
    QString text;
    // One line of 100000 spans with every tenth [QUOR]: 10000 are replaced and 90000 unknown [x]
    // stay, yet the message counts all 100000.
    for (int i = 0; i < 100000; ++i)
      text += (i % 10 == 0) ? QStringLiteral("[QUOR]") : QStringLiteral("[x]");
    setText(m.host.editor, text);
    m.host.Trigger(QStringLiteral("ExpandMacrosNow1"));
    QCOMPARE(m.prompter.lastText(), QStringLiteral("100000 Macros found !"));
    const QString out = FakeHost::Text(m.host.editor);
    QCOMPARE(out.count(QStringLiteral("Quorvane Pro for Windows")), 10000);
    QCOMPARE(out.count(QStringLiteral("[x]")), 90000);
  }

  void windowAddRemoveSaveCancel() {
    Macros m;
    m.host.Trigger(QStringLiteral("DefineMacros1"));
    // No user.mcr yet: the sample entry stays.
    QCOMPARE(m.window->UserMacros().size(), 1);
    QVERIFY(m.window->UserMacros().first().startsWith(QStringLiteral("[ORG]\t")));
    // The name field upper-cases what is typed.
    QTest::keyClicks(m.window->txtMacro, QStringLiteral("sig"));
    QCOMPARE(m.window->txtMacro->text(), QStringLiteral("SIG"));
    QTest::keyClicks(m.window->txtExpandTo, QStringLiteral("Signed, the Webmaster"));
    m.window->cmdAdd->click();
    // Remove with nothing selected does nothing; then remove the sample.
    m.window->lstUserMacros->clearSelection();
    m.window->lstUserMacros->setCurrentRow(-1);
    m.window->cmdRemove->click();
    QCOMPARE(m.window->UserMacros().size(), 2);
    // Row 0 is the sample, since the new entry was added after it.
    m.window->lstUserMacros->setCurrentRow(0);
    m.window->cmdRemove->click();
    QCOMPARE(m.window->UserMacros(), QStringList({"[SIG]\tSigned, the Webmaster"}));
    // Coming back to the window from another does not reload the lists.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(m.window, &activate);
    QCOMPARE(m.window->UserMacros().size(), 1);
    // OK writes the list to user.mcr, each line ending in CRLF, and hides the window.
    m.window->cmdOK->click();
    QVERIFY(!m.window->isVisible());
    QCOMPARE(readBytes(QStringLiteral("user.mcr")), QByteArray("[SIG]\tSigned, the Webmaster\r\n"));

    // Cancel writes nothing; the next opening reads the file again.
    m.host.Trigger(QStringLiteral("DefineMacros1"));
    m.window->txtMacro->setText(QStringLiteral("TMP"));
    m.window->cmdAdd->click();
    QCOMPARE(m.window->UserMacros().size(), 2);
    // cmdClose discards the added TMP entry without writing.
    m.window->cmdClose->click();
    QCOMPARE(readBytes(QStringLiteral("user.mcr")), QByteArray("[SIG]\tSigned, the Webmaster\r\n"));
    m.host.Trigger(QStringLiteral("DefineMacros1"));
    QCOMPARE(m.window->UserMacros(), QStringList({"[SIG]\tSigned, the Webmaster"}));

    // The saved macro expands.
    setText(m.host.editor, QStringLiteral("[sig]"));
    m.host.Trigger(QStringLiteral("ExpandMacrosNow1"));
    QCOMPARE(FakeHost::Text(m.host.editor), QStringLiteral("Signed, the Webmaster"));
  }

  void fieldsKeepTheFileOneLineAnEntry() {
    Macros m;
    m.host.Trigger(QStringLiteral("DefineMacros1"));
    // The name field drops ] as typed, refuses a paste holding a TAB outright, turns a line break
    // into a space, and stops at 12 characters.
    QLineEdit *name = m.window->txtMacro;
    QTest::keyClicks(name, QStringLiteral("a]b"));
    QCOMPARE(name->text(), QStringLiteral("AB"));
    name->insert(QStringLiteral("C\tD"));
    QCOMPARE(name->text(), QStringLiteral("AB"));
    name->insert(QStringLiteral("x\ny"));
    QCOMPARE(name->text(), QStringLiteral("ABX Y"));
    QTest::keyClicks(name, QStringLiteral("abcdefghijkl"));
    QCOMPARE(name->text().size(), 12);
    // In the expansion field CRLF and a lone CR each become one space.
    m.window->txtExpandTo->insert(QStringLiteral("one\r\ntwo\rthree"));
    QCOMPARE(m.window->txtExpandTo->text(), QStringLiteral("one two three"));
  }

  void savingKeepsTheFilesEncodingAndBreaks() {
    // A Windows-1252 file with LF breaks is written back in the same form.
    writeBytes(QStringLiteral("user.mcr"), "[CAFE]\tcaf\xE9\n");
    Macros m;
    m.host.Trigger(QStringLiteral("DefineMacros1"));
    // \xE9 is é in Windows-1252 and reads back as U+00E9.
    QCOMPARE(m.window->UserMacros(), QStringList({QStringLiteral("[CAFE]\tcaf\u00e9")}));
    m.window->txtMacro->setText(QStringLiteral("NAIVE"));
    m.window->txtExpandTo->setText(QStringLiteral("na\u00efve"));
    m.window->cmdAdd->click();
    m.window->cmdOK->click();
    QVERIFY(!m.window->isVisible());
    // The new entry is written with the same encoding and LF break as the file that was read.
    QCOMPARE(readBytes(QStringLiteral("user.mcr")), QByteArray("[CAFE]\tcaf\xE9\n[NAIVE]\tna\xEFve\n"));
    // A character that encoding cannot hold is refused with the file named.
    m.host.Trigger(QStringLiteral("DefineMacros1"));
    m.window->txtMacro->setText(QStringLiteral("SMILE"));
    m.window->txtExpandTo->setText(QStringLiteral("\U0001F600"));
    m.window->cmdAdd->click();
    m.window->cmdOK->click();
    // The failed OK leaves the window open and user.mcr unchanged.
    QVERIFY(m.window->isVisible());
    QVERIFY(m.prompter.lastText().contains(dataPath(QStringLiteral("user.mcr"))));
    QCOMPARE(readBytes(QStringLiteral("user.mcr")), QByteArray("[CAFE]\tcaf\xE9\n[NAIVE]\tna\xEFve\n"));
  }

  void failedSaveKeepsTheWindowOpen() {
    Macros m;
    m.host.Trigger(QStringLiteral("DefineMacros1"));
    m.window->txtMacro->setText(QStringLiteral("K"));
    m.window->cmdAdd->click();
    // A directory created at the path after the Add makes the save fail; the window stays open
    // with both entries, the sample and K, and one message names the file.
    QDir().mkpath(dataPath(QStringLiteral("user.mcr")));
    m.window->cmdOK->click();
    QVERIFY(m.window->isVisible());
    QCOMPARE(m.window->UserMacros().size(), 2);
    QCOMPARE(m.prompter.shown.size(), 1);
    QVERIFY(m.prompter.lastText().contains(dataPath(QStringLiteral("user.mcr"))));
  }

  void badMacroFilesLoadOrAreNamed_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lines");
    // The explicit length of 12 keeps the NUL bytes in the data.
    QTest::newRow("NUL bytes") << QByteArray("[N\0UL]\tx\0y\r\n", 12) << 1;
    QTest::newRow("invalid UTF-8") << QByteArray("[\xE9]\t\xFF\xFE\r\n[B]\tb\r\n") << 2;
    QTest::newRow("no TABs") << QByteArray("one\r\ntwo\r\nthree") << 3;
    QTest::newRow("1 MB line") << ("[LONG]\t" + QByteArray(1 << 20, 'x')) << 1;
    QByteArray many;
    for (int i = 0; i < 100000; ++i)
      many += "[M" + QByteArray::number(i) + "]\tm\n";
    // The same bytes go to both files; every line must load and no message may appear.
    QTest::newRow("100 000 lines") << many << 100000;
  }
  void badMacroFilesLoadOrAreNamed() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, lines);
    writeBytes(QStringLiteral("user.mcr"), bytes);
    writeBytes(QStringLiteral("system.mcr"), bytes);
    Macros m;
    m.host.Trigger(QStringLiteral("Macro1"));
    // The palette opens before the definitions window has read system.mcr, so it lists the user
    // lines plus the built-in entries, three as the palette test's five rows for two user lines
    // show.
    QCOMPARE(m.palette->lMac->count(), lines + 3);
    m.host.Trigger(QStringLiteral("DefineMacros1"));
    QCOMPARE(m.window->UserMacros().size(), lines);
    QCOMPARE(m.window->SystemMacros().size(), lines);
    QCOMPARE(m.prompter.shown.size(), 0);
  }

  void fifoIsNamedWithoutHanging() {
    // Opening a FIFO for reading blocks until a writer opens it; the palette must instead report
    // it once, naming the path.
    QVERIFY(mkfifo(dataPath(QStringLiteral("user.mcr")).toLocal8Bit().constData(), 0600) == 0);
    Macros m;
    m.host.Trigger(QStringLiteral("Macro1"));
    QCOMPARE(m.prompter.shown.size(), 1);
    QVERIFY(m.prompter.lastText().contains(dataPath(QStringLiteral("user.mcr"))));
    // The same failure is not reported again on every activation.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(m.palette, &activate);
    QCOMPARE(m.prompter.shown.size(), 1);
    m.host.Trigger(QStringLiteral("DefineMacros1"));
    // Opening the definitions window reports it again and falls back to the sample [ORG] entry.
    QCOMPARE(m.prompter.shown.size(), 2);
    QVERIFY(m.window->UserMacros().first().startsWith(QStringLiteral("[ORG]")));
  }

  void paletteListsAndInserts() {
    writeBytes(QStringLiteral("user.mcr"), "[ME]\tMe myself\r\n");
    Macros m;
    // Keep on Top is on by default.
    QVERIFY(m.palette->KeepOnTop());
    m.host.Trigger(QStringLiteral("Macro1"));
    QVERIFY(m.palette->isVisible());
    TQvChooserList *list = m.palette->lMac;
    // The palette lists user.mcr entries first, then the built-in system macros.
    QStringList expected{QStringLiteral("[ME]\tMe myself")};
    expected += qv::BuiltInSystemMacros();
    QCOMPARE(itemLines(list), expected);

    // Double-click inserts the key alone.
    setText(m.host.editor, QStringLiteral("ab"));
    m.host.editor->SetCaretPosition(1, 2);
    // Row 2 is the second built-in entry, key [CREDIT]; the caret at column 2 lies between a and
    // b, so the key lands there and the recorded insertion has an empty second part.
    const QRect r = list->visualItemRect(list->item(2));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(m.host.insertions.size(), 1);
    QCOMPARE(m.host.insertions.first(), std::make_pair(QStringLiteral("[CREDIT]"), QString()));
    QCOMPARE(FakeHost::Text(m.host.editor), QStringLiteral("a[CREDIT]b"));

    // Pressing an entry makes it the last tag, for a drop on a document.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    // Only the key goes into the start tag; the end tag stays empty.
    QCOMPARE(m.host.lastStart, QStringLiteral("[ME]"));
    QCOMPARE(m.host.lastEnd, QString());

    // Activation rebuilds from the file, keeping the current entry.
    list->setCurrentRow(3);
    // The new file adds [YOU] at row 1, giving two user plus three built-in rows, and row 3 stays
    // current.
    writeBytes(QStringLiteral("user.mcr"), "[ME]\tMe\r\n[YOU]\tYou\r\n");
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(m.palette, &activate);
    QCOMPARE(list->count(), 5);
    QCOMPARE(list->currentRow(), 3);
    QCOMPARE(TQvChooserList::LineOf(list->item(1)), QStringLiteral("[YOU]\tYou"));

    // ... and the scroll position.
    QByteArray many;
    for (int i = 0; i < 200; ++i)
      many += "[M" + QByteArray::number(i) + "]\tm\r\n";
    writeBytes(QStringLiteral("user.mcr"), many);
    // This activation loads the 200 entries; the next one checks that row and scroll survive the
    // rebuild.
    QApplication::sendEvent(m.palette, &activate);
    list->setCurrentRow(120);
    list->verticalScrollBar()->setValue(100);
    QApplication::sendEvent(m.palette, &activate);
    QCOMPARE(list->currentRow(), 120);
    QCOMPARE(list->verticalScrollBar()->value(), 100);

    // A removed user.mcr leaves the system macros.
    QFile::remove(dataPath(QStringLiteral("user.mcr")));
    QApplication::sendEvent(m.palette, &activate);
    QCOMPARE(itemLines(list), qv::BuiltInSystemMacros());
    // A missing user.mcr is not an error and shows no message.
    QCOMPARE(m.prompter.shown.size(), 0);

    // Keep on Top toggles from the File menu.
    m.palette->KeepOnTopAction()->trigger();
    // The action toggles the setting off and the palette stays visible.
    QVERIFY(!m.palette->KeepOnTop());
    QVERIFY(m.palette->isVisible());
  }
};

QV_TEST_MAIN(TestMacros)
#include "tst_macros.moc"
