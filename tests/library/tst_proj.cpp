// The project window, driven through the test host with scripted answers.
#include "directories.h"
#include "fakehost.h"
#include "proj.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

// Checks the project organiser window through a fake host, with the prompter's answers queued in
// the order the window asks. A project file holds the title on its first line and then one line
// per item, indented by one TAB for each tree level, with CRLF endings. The tests compare these
// bytes to check saving, reopening and the rejection of malformed files. Each Proj fixture gives
// the window its own host and temporary folder. An int answers a message box, a QString answers a
// name input or a save dialog (an empty one cancels), and a QStringList answers an open dialog;
// when the queue runs out, the dialog counts as cancelled. The recorded kinds "input", "message"
// and "save" show which dialogs appeared.
void writeBytes(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// An unreadable or missing file reads as empty bytes.
QByteArray readBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A tree as text: one item per entry, a TAB per level ("a", "\tb", "c").
TQvProject project(const QString &title, const QStringList &lines) {
  TQvProject p;
  p.title = title;
  for (const QString &l : lines) {
    int d = 0;
    // The count of leading TABs becomes the depth, so "\t\tc" gives {2, "c"}.
    while (d < l.size() && l[d] == u'\t')
      ++d;
    p.items.append({d, l.mid(d)});
  }
  return p;
}

// Lines() starts with the title; dropping it leaves the item lines with their TAB indentation.
QStringList tree(TfProj *w) { return w->Project().Lines().mid(1); }

// Matches the path stored as UserRole data, not the text the tree displays.
QTreeWidgetItem *item(TfProj *w, const QString &text) {
  for (QTreeWidgetItem *i : w->Items())
    if (i->data(0, Qt::UserRole).toString() == text)
      return i;
  return nullptr;
}

struct Proj {
  ScriptedPrompter prompter;
  FakeHost host;
  TfProj *w;
  // The temporary folder and everything written into it are deleted when the fixture is destroyed.
  QTemporaryDir dir;
  Proj() {
    RegisterProj(host);
    w = host.main->findChild<TfProj *>();
  }
  ~Proj() {
    // Closing must not ask about a project left modified by the test.
    w->SetModified(false);
  }
  QString path(const QString &name) const { return dir.filePath(name); }
  // Opens a project file through the Open Project button.
  void open(const QString &file) {
    // The queued list is what the open dialog returns.
    prompter.answers << QStringList{file};
    w->btnOpenProj->click();
  }
  QStringList kinds() const {
    QStringList k;
    for (const Prompt &p : prompter.shown)
      k << p.kind;
    return k;
  }
};

} // namespace

class TestProj : public QObject {
  Q_OBJECT
private slots:
  void threeFileExampleWritesAndReopens() {
    Proj t;
    QVERIFY(t.host.Trigger(QStringLiteral("OpenProjectWindow1")));
    QVERIFY(t.w->isVisible());
    // Opened through OpenProjectWindow1, the window is application-modal. saveOpenAsNewProject
    // expects it non-modal instead.
    QCOMPARE(t.w->windowModality(), Qt::ApplicationModal);
    QCOMPARE(t.w->windowTitle(), QStringLiteral("Project Organiser"));
    // New asks for the title first; a brand-new project counts as modified straight away.
    t.prompter.answers << QStringLiteral("HTML Project");
    t.w->btnNewProj->click();
    QVERIFY(t.w->Modified());
    const QString first = t.path(QStringLiteral("Pages/First.htm")), image = t.path(QStringLiteral("Img.GIF")),
                  second = t.path(QStringLiteral("second.htm"));
    QDir().mkpath(t.path(QStringLiteral("Pages")));
    for (const QString &f : {first, image, second})
      writeBytes(f, "x");
    // The three paths are added in the order the dialog returns them.
    t.prompter.answers << QStringList{first, image, second};
    t.w->btnAddFile->click();
    t.w->outProj->setCurrentItem(item(t.w, image));
    t.w->Button4->click(); // ">": the image becomes the first page's child
    QCOMPARE(tree(t.w), QStringList({first, u'\t' + image, second}));
    const QString file = t.path(QStringLiteral("Site.QPR"));
    // Saving an untitled project means Yes to the question and then a path in the save dialog,
    // which is why the message is the second-to-last prompt.
    t.prompter.answers << int(QMessageBox::Yes) << file;
    t.w->btnSaveProject->click();
    QCOMPARE(t.prompter.shown[t.prompter.shown.size() - 2].text, QStringLiteral("Save changes to Untitled Project ?"));
    // Expected bytes: the title, then each path, with the child indented by one TAB and every line
    // ending in CRLF.
    QCOMPARE(readBytes(file), ("HTML Project\r\n" + first + "\r\n\t" + image + "\r\n" + second + "\r\n").toUtf8());
    QCOMPARE(t.w->tFN->text(), file);
    QVERIFY(!t.w->Modified());
    // Reopened in a fresh window: the title is not an item, the case is kept.
    Proj u;
    u.open(file);
    QCOMPARE(u.w->txtTitle->text(), QStringLiteral("HTML Project"));
    QCOMPARE(tree(u.w), QStringList({first, u'\t' + image, second}));
    QCOMPARE(u.w->FileName(), file);
    QVERIFY(!u.w->Modified());
    // A parent item comes back expanded when the project is opened.
    QVERIFY(item(u.w, first)->isExpanded());
    // Save of the named project writes there without a dialog.
    u.w->txtTitle->setText(QStringLiteral("Renamed"));
    u.prompter.answers << int(QMessageBox::Yes);
    u.w->btnSaveProject->click();
    // The question for a named project shows its path where an untitled one shows "Untitled
    // Project".
    QCOMPARE(u.prompter.lastText(), QStringLiteral("Save changes to ") + file + QStringLiteral(" ?"));
    QVERIFY(readBytes(file).startsWith("Renamed\r\n"));
    // Open File and Open All go through the host.
    u.w->outProj->setCurrentItem(item(u.w, image));
    u.w->btnOpenFile->click();
    u.w->btnOpenAll->click();
    // Open File opens only the image. Open All then opens every item in tree order: first, image,
    // second.
    QCOMPARE(u.host.opened, QStringList({image, first, image, second}));
  }

  void saveWithPrompt_data() {
    QTest::addColumn<bool>("named");
    QTest::addColumn<QVariantList>("answers");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("modifiedAfter");
    QTest::addColumn<QStringList>("prompts");
    // An "@" in a string answer is replaced by the temporary folder.
    const QVariant yes = int(QMessageBox::Yes), no = int(QMessageBox::No);
    QTest::newRow("No") << false << QVariantList{no} << int(TfProj::GoOn) << true << QStringList{"message"};
    QTest::newRow("Yes, named") << true << QVariantList{yes} << int(TfProj::GoOn) << false << QStringList{"message"};
    QTest::newRow("Yes, untitled, cancelled")
        << false << QVariantList{yes, QString()} << int(TfProj::Stop) << true << QStringList{"message", "save"};
    // "@/plain" has no extension, so the save is expected to add ".qpr".
    QTest::newRow("Yes, untitled, no extension")
        << false << QVariantList{yes, QStringLiteral("@/plain")} << int(TfProj::GoOn) << false
        << QStringList{"message", "save"};
    // "@/taken" becomes taken.qpr, which already exists, so a third prompt asks whether to replace
    // it. No stops and leaves the old bytes; Yes overwrites them.
    QTest::newRow("no extension, exists, kept")
        << false << QVariantList{yes, QStringLiteral("@/taken"), no} << int(TfProj::Stop) << true
        << QStringList{"message", "save", "message"};
    QTest::newRow("no extension, exists, replaced")
        << false << QVariantList{yes, QStringLiteral("@/taken"), yes} << int(TfProj::GoOn) << false
        << QStringList{"message", "save", "message"};
  }
  void saveWithPrompt() {
    QFETCH(bool, named);
    QFETCH(QVariantList, answers);
    QFETCH(int, result);
    QFETCH(bool, modifiedAfter);
    QFETCH(QStringList, prompts);
    Proj t;
    writeBytes(t.path(QStringLiteral("taken.qpr")), "old\r\n");
    // A file named "Untitled Project" in the current folder is never taken for the project's.
    const QString saved = QDir::currentPath();
    // The working folder is switched so that a relative "Untitled Project" would resolve to the
    // file written next.
    QDir::setCurrent(t.dir.path());
    writeBytes(t.path(QStringLiteral("Untitled Project")), "keep");
    const QString file = t.path(QStringLiteral("named.qpr"));
    if (named) {
      writeBytes(file, "T\r\n");
      t.open(file);
      // The open dialog's prompt is cleared so that kinds() covers only SaveWithPrompt.
      t.prompter.shown.clear();
    }
    t.w->SetProject(project(QStringLiteral("T"), {QStringLiteral("a.htm")}));
    t.w->SetModified(true);
    // Each answer is taken as a copy, so the "@" replacement leaves the data row untouched.
    for (QVariant a : answers) {
      if (a.typeId() == QMetaType::QString)
        a = a.toString().replace(u'@', t.dir.path());
      t.prompter.answers << a;
    }
    QCOMPARE(int(t.w->SaveWithPrompt()), result);
    // The working folder is restored before any QCOMPARE, because a failing comparison returns
    // early and would otherwise leave it changed for later tests.
    QDir::setCurrent(saved);
    QCOMPARE(t.w->Modified(), modifiedAfter);
    QCOMPARE(t.kinds(), prompts);
    QCOMPARE(readBytes(t.path(QStringLiteral("Untitled Project"))), QByteArray("keep"));
    const QString written = named ? file : t.w->FileName();
    if (!modifiedAfter) {
      // A successful save writes exactly "T\r\na.htm\r\n".
      QCOMPARE(readBytes(written), QByteArray("T\r\na.htm\r\n"));
      if (!named)
        QVERIFY(written.endsWith(QStringLiteral(".qpr")));
    } else {
      // When nothing was saved, taken.qpr keeps its old bytes and the untitled project still has
      // no file name.
      QCOMPARE(readBytes(t.path(QStringLiteral("taken.qpr"))), QByteArray("old\r\n"));
      QVERIFY(t.w->FileName().isEmpty());
    }
    // Not modified: nothing is asked.
    t.prompter.shown.clear();
    t.w->SetModified(false);
    QCOMPARE(t.w->SaveWithPrompt(), TfProj::GoOn);
    QVERIFY(t.prompter.shown.isEmpty());
  }

  void newAndOpenFollowTheSaveAnswer() {
    Proj t;
    const QString file = t.path(QStringLiteral("other.qpr"));
    writeBytes(file, "Other\r\nx.htm\r\n");
    // New: cancelling the name changes nothing; No discards the changes.
    t.w->SetProject(project(QStringLiteral("Mine"), {QStringLiteral("a.htm")}));
    t.w->SetModified(true);
    t.w->btnNewProj->click(); // no answer: cancelled
    QCOMPARE(t.w->txtTitle->text(), QStringLiteral("Mine"));
    // New asks for the name before it asks about saving: the title is "Fresh", and No then
    // discards "Mine". The new empty project is modified.
    t.prompter.answers << QStringLiteral("Fresh") << int(QMessageBox::No);
    t.w->btnNewProj->click();
    QCOMPARE(t.w->txtTitle->text(), QStringLiteral("Fresh"));
    QVERIFY(tree(t.w).isEmpty());
    QVERIFY(t.w->Modified());
    // The first prompt is the name input, so its title and text are checked there.
    QCOMPARE(t.prompter.shown[0].title, QStringLiteral("New Project"));
    QCOMPARE(t.prompter.shown[0].text, QStringLiteral("Enter a name for this Project"));
    // Open: cancelling the save dialog keeps the project and its flag.
    t.prompter.answers << int(QMessageBox::Yes) << QString();
    t.w->btnOpenProj->click();
    QCOMPARE(t.w->txtTitle->text(), QStringLiteral("Fresh"));
    QVERIFY(t.w->Modified());
    QCOMPARE(t.kinds().last(), QStringLiteral("save"));
    // No: the other project replaces it.
    t.prompter.answers << int(QMessageBox::No) << QStringList{file};
    t.w->btnOpenProj->click();
    QCOMPARE(t.w->txtTitle->text(), QStringLiteral("Other"));
    QCOMPARE(tree(t.w), QStringList({"x.htm"}));
    QVERIFY(!t.w->Modified());
  }

  void failedOpenChangesNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // The reason is a text the error message must contain. For "missing" it is empty, so only the
    // path is checked.
    QTest::newRow("missing") << "missing" << QByteArray() << "";
    QTest::newRow("folder") << "folder" << QByteArray() << "folder";
    QTest::newRow("fifo") << "fifo" << QByteArray() << "regular";
    QTest::newRow("jump") << "file" << QByteArray("T\r\na\r\n\t\tdeep\r\n") << "line 3";
    QTest::newRow("first item indented") << "file" << QByteArray("T\r\n\ta\r\n") << "line 2";
  }
  void failedOpenChangesNothing() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    Proj t;
    const QString mine = t.path(QStringLiteral("mine.qpr"));
    writeBytes(mine, "Mine\r\na.htm\r\n");
    t.open(mine);
    const QString bad = t.path(QStringLiteral("bad.qpr"));
    if (kind == QLatin1String("folder"))
      QVERIFY(QDir().mkpath(bad));
    else if (kind == QLatin1String("fifo"))
      QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
    else if (kind == QLatin1String("file"))
      writeBytes(bad, bytes);
    t.prompter.shown.clear();
    t.open(bad);
    // The two prompts are the open dialog and the error. No save question comes up because "Mine"
    // is unmodified.
    QCOMPARE(t.prompter.shown.size(), 2);
    QVERIFY2(t.prompter.lastText().contains(bad) && t.prompter.lastText().contains(reason),
             qPrintable(t.prompter.lastText()));
    // A failed open leaves the title, the tree, the file name and the flag exactly as they were.
    QCOMPARE(t.w->txtTitle->text(), QStringLiteral("Mine"));
    QCOMPARE(tree(t.w), QStringList({"a.htm"}));
    QCOMPARE(t.w->FileName(), mine);
    QVERIFY(!t.w->Modified());
  }

  void projectFileInput_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    // The TABs before the title are dropped.
    QTest::newRow("indented title") << QByteArray("\t\tT\r\na\r\n") << "T" << QStringList{"a"};
    // Empty lines and lines holding only TABs are skipped, and "\tb" becomes a child of "a".
    QTest::newRow("blank lines skipped") << QByteArray("T\n\na\n\t\n\tb\n") << "T" << QStringList{"a", "\tb"};
    QTest::newRow("windows paths") << QByteArray("T\r\nC:\\web\\a.htm\r\n") << "T" << QStringList{"C:\\web\\a.htm"};
    // The NUL is kept and the 0xFF byte is read as U+00FF.
    QTest::newRow("NUL and invalid UTF-8") << QByteArray("T\0\xff\r\na\r\n", 7) << QString::fromUtf16(u"T\0\u00ff", 3)
                                           << QStringList{"a"};
    // An empty file opens as an empty title with no items and no error.
    QTest::newRow("empty file") << QByteArray() << "" << QStringList{};
    QTest::newRow("title alone") << QByteArray("T") << "T" << QStringList{};
    // Saved, the title starts the file, where these bytes are a BOM.
    QTest::newRow("U+FEFF after the title's TABs") << QByteArray("\t\t\xEF\xBB\xBFOld site\r\na\r\n")
                                                   << QStringLiteral("\ufeffOld site") << QStringList{"a"};
    QTest::newRow("title of 40 000 characters") << QByteArray(40000, 't') + "\r\na\r\n" << QString(40000, u't')
                                                 << QStringList{"a"};
  }
  void projectFileInput() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    Proj t;
    const QString file = t.path(QStringLiteral("in.qpr"));
    writeBytes(file, bytes);
    t.open(file);
    // Only the open dialog may appear; any error would be a second prompt, and its text is printed
    // on failure.
    QVERIFY2(t.prompter.shown.size() == 1, qPrintable(t.prompter.lastText()));
    QCOMPARE(t.w->txtTitle->text(), title);
    QCOMPARE(tree(t.w), items);
    QCOMPARE(readBytes(file), bytes); // nothing written without a Save
    // Saved and opened again, the project is the same.
    t.prompter.answers << int(QMessageBox::Yes);
    t.w->btnSaveProject->click();
    t.open(file);
    // The save of a named file asks only the question, then the second open adds its dialog, for
    // three prompts in all.
    QCOMPARE(t.prompter.shown.size(), 3);
    QCOMPARE(t.w->txtTitle->text(), title);
    QCOMPARE(tree(t.w), items);
  }

  void longLinesAndRelativePaths() {
    Proj t;
    // A 10 MiB item name must survive both opening and saving.
    const QString longName = QString(10 * 1024 * 1024, u'n');
    const QString file = t.path(QStringLiteral("sub/long.qpr"));
    QDir().mkpath(t.path(QStringLiteral("sub")));
    writeBytes(file, ("T\r\npage.htm\r\n" + longName + "\r\n").toUtf8());
    t.open(file);
    QCOMPARE(t.w->Items().size(), 2);
    QCOMPARE(t.w->Project().items[1].second, longName);
    // A relative path is relative to the project's folder.
    t.w->outProj->setCurrentItem(t.w->Items()[0]);
    t.w->btnOpenFile->click();
    // "page.htm" resolves against the folder of sub/long.qpr.
    QCOMPARE(t.host.opened, QStringList({t.path(QStringLiteral("sub/page.htm"))}));
    t.prompter.answers << int(QMessageBox::Yes);
    t.w->btnSaveProject->click();
    // Expected size: "T\r\n" is 3 bytes, "page.htm\r\n" is 10, then the long name and its CRLF.
    QCOMPARE(readBytes(file).size(), qsizetype(3 + 10 + longName.size() + 2));
  }

  void emptyProjectSavesItsTitle() {
    Proj t;
    // The fresh window is unmodified, so New asks only for the name. Save then takes Yes and the
    // path.
    t.prompter.answers << QStringLiteral("Empty") << int(QMessageBox::Yes) << t.path(QStringLiteral("e.qpr"));
    t.w->btnNewProj->click();
    t.w->btnSaveProject->click();
    QCOMPARE(readBytes(t.path(QStringLiteral("e.qpr"))), QByteArray("Empty\r\n"));
  }

  void moves_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("move");
    QTest::addColumn<QStringList>("after");
    const QStringList flat{"a", "b", "c"};
    const QStringList nested{"a", "\tb", "\t\tc", "d"};
    QTest::newRow("up") << flat << "b" << "up" << QStringList{"b", "a", "c"};
    QTest::newRow("up first: no-op") << flat << "a" << "up" << flat;
    // Moving up the first child takes b to the top level ahead of its parent, and c comes along
    // one level higher.
    QTest::newRow("up first child leaves its parent") << nested << "b" << "up" << QStringList{"b", "\tc", "a", "d"};
    QTest::newRow("up below a subtree goes into it") << nested << "d" << "up"
                                                     << QStringList{"a", "\tb", "\t\td", "\t\tc"};
    // Traced result: a ends up after c, not just after b.
    QTest::newRow("down: last sibling of the item below") << flat << "a" << "down" << QStringList{"b", "c", "a"};
    // A parent moving down takes its whole subtree with it below d.
    QTest::newRow("down a parent: below its subtree") << nested << "a" << "down"
                                                      << QStringList{"d", "a", "\tb", "\t\tc"};
    QTest::newRow("down last: no-op") << flat << "c" << "down" << flat;
    QTest::newRow("down with only its subtree after: no-op")
        << QStringList{"a", "\tb"} << "a" << "down" << QStringList{"a", "\tb"};
    // Moving left, c goes to its parent's level at depth 1 and lands before b.
    QTest::newRow("left") << nested << "c" << "left" << QStringList{"a", "\tc", "\tb", "d"};
    QTest::newRow("left top-level: no-op") << nested << "a" << "left" << nested;
    QTest::newRow("right") << flat << "b" << "right" << QStringList{"a", "\tb", "c"};
    // Moving right, d becomes the last child of a, after a's whole subtree.
    QTest::newRow("right keeps the subtree") << nested << "d" << "right"
                                             << QStringList{"a", "\tb", "\t\tc", "\td"};
    // b has no earlier sibling to go under, so moving it right changes nothing.
    QTest::newRow("right first child: no-op") << nested << "b" << "right" << nested;
  }
  void moves() {
    QFETCH(QStringList, before);
    QFETCH(QString, selected);
    QFETCH(QString, move);
    QFETCH(QStringList, after);
    Proj t;
    t.w->SetProject(project(QStringLiteral("T"), before));
    t.w->SetModified(false);
    t.w->outProj->setCurrentItem(item(t.w, selected));
    QPushButton *b = move == QLatin1String("up")     ? t.w->Button1
                     : move == QLatin1String("down") ? t.w->Button2
                     : move == QLatin1String("left") ? t.w->Button3
                                                     : t.w->Button4;
    b->click();
    QCOMPARE(tree(t.w), after);
    // The flag is set only when the tree actually changed, so every no-op row leaves it clear.
    QCOMPARE(t.w->Modified(), after != before);
    // The selection follows the moved item.
    QCOMPARE(t.w->outProj->currentItem(), item(t.w, selected));
    // The popup item does the same as the button.
    QAction *a = move == QLatin1String("up")     ? t.w->MoveUp1
                 : move == QLatin1String("down") ? t.w->MoveDown1
                 : move == QLatin1String("left") ? t.w->MoveLeft1
                                                 : t.w->MoveRight1;
    // The project is reset, so the popup action starts from the same tree as the button did.
    t.w->SetProject(project(QStringLiteral("T"), before));
    t.w->outProj->setCurrentItem(item(t.w, selected));
    a->trigger();
    QCOMPARE(tree(t.w), after);
  }

  void setProjectNeverSkipsALevel() {
    Proj t;
    // Depths are clamped: the first item goes to level 0, and each item is at most one level
    // deeper than the one before it.
    t.w->SetProject(project(QStringLiteral("T"), {"\ta", "\t\t\tb", "c"}));
    QCOMPARE(tree(t.w), QStringList({"a", "\tb", "c"}));
  }

  void addFilesBeforeTheSelectedItem() {
    Proj t;
    t.w->SetProject(project(QStringLiteral("T"), {"/1", "\t/2", "\t/3", "/4"}));
    t.w->outProj->setCurrentItem(item(t.w, QStringLiteral("/3")));
    // New files go in before the selected item, at its level, in the order returned.
    t.prompter.answers << QStringList{"/x/A.htm", "/x/b.htm", "/x/C.htm"};
    t.w->btnAddFile->click();
    QCOMPARE(tree(t.w), QStringList({"/1", "\t/2", "\t/x/A.htm", "\t/x/b.htm", "\t/x/C.htm", "\t/3", "/4"}));
    QVERIFY(t.w->Modified());
    // Cancelled: nothing changes.
    t.w->SetModified(false);
    // With no answer queued the dialog counts as cancelled, so nothing is added and the flag stays
    // clear.
    t.w->btnAddFile->click();
    QVERIFY(!t.w->Modified());
  }

  void removeAsksForSubFiles() {
    Proj t;
    t.w->SetProject(project(QStringLiteral("T"), {"a", "\tb", "c"}));
    t.w->SetModified(false);
    t.w->outProj->setCurrentItem(item(t.w, QStringLiteral("a")));
    t.prompter.answers << int(QMessageBox::No);
    t.w->btnRemoveFile->click();
    // An item with children triggers this exact question; answering No leaves all three items in
    // place.
    QCOMPARE(t.prompter.lastText(), QStringLiteral("This will remove all sub files as well \n\nContinue ?"));
    QCOMPARE(tree(t.w).size(), 3);
    QVERIFY(!t.w->Modified());
    t.prompter.answers << int(QMessageBox::Yes);
    t.w->btnRemoveFile->click();
    QCOMPARE(tree(t.w), QStringList({"c"}));
    t.w->outProj->setCurrentItem(item(t.w, QStringLiteral("c")));
    // Only this question was shown, since removing a leaf asks nothing.
    t.w->btnRemoveFile->click(); // no children: no question
    QCOMPARE(t.prompter.shown.size(), 2);
    QVERIFY(tree(t.w).isEmpty());
    QVERIFY(t.w->Modified());
  }

  void failedWriteKeepsTheProject() {
    Proj t;
    QDir().mkpath(t.path(QStringLiteral("gone")));
    const QString file = t.path(QStringLiteral("gone/p.qpr"));
    writeBytes(file, "P\r\na\r\n");
    t.open(file);
    // Removing the folder after the open makes the later write fail.
    QVERIFY(QDir(t.path(QStringLiteral("gone"))).removeRecursively());
    t.w->txtTitle->setText(QStringLiteral("Q"));
    t.w->SetModified(true);
    t.prompter.answers << QStringLiteral("Next") << int(QMessageBox::Yes);
    t.w->btnNewProj->click(); // New asks for the name, then saves: the write fails
    // The failed write names the path and stops New, so the title, the tree, the flag and the file
    // name all stay.
    QVERIFY2(t.prompter.lastText().contains(file), qPrintable(t.prompter.lastText()));
    QCOMPARE(t.w->txtTitle->text(), QStringLiteral("Q"));
    QCOMPARE(tree(t.w), QStringList({"a"}));
    QVERIFY(t.w->Modified());
    QCOMPARE(t.w->FileName(), file);
  }

  void editingTheTitleMarksModified() {
    Proj t;
    t.w->show();
    QVERIFY(!t.w->Modified());
    // Typing a single character into the title field is enough to set the flag.
    QTest::keyClicks(t.w->txtTitle, QStringLiteral("x"));
    QVERIFY(t.w->Modified());
  }

  void saveOpenAsNewProject() {
    Proj t;
    // No documents.
    FakeHost empty;
    // A second host with no editor stands for having no open documents; its message is read from
    // t.prompter.
    empty.editor = nullptr;
    RegisterProj(empty);
    empty.Trigger(QStringLiteral("SaveOpenasNewProject1"));
    QCOMPARE(t.prompter.lastText(), QStringLiteral("No current document."));
    t.prompter.shown.clear();
    // A modified project is offered for saving first; Cancel in its dialog stops.
    t.w->SetProject(project(QStringLiteral("Old"), {"a"}));
    t.w->SetModified(true);
    // The answers are the name "Docs", Yes to saving "Old", and then an empty path, which cancels
    // the save and stops the command.
    t.prompter.answers << QStringLiteral("Docs") << int(QMessageBox::Yes) << QString();
    t.host.Trigger(QStringLiteral("SaveOpenasNewProject1"));
    QCOMPARE(t.w->txtTitle->text(), QStringLiteral("Old"));
    QCOMPARE(t.kinds(), QStringList({"input", "message", "save"}));
    QCOMPARE(t.prompter.shown[0].text, QStringLiteral("Enter a name for this New Project"));
    // An empty name stops.
    t.prompter.answers << QString();
    t.host.Trigger(QStringLiteral("SaveOpenasNewProject1"));
    QCOMPARE(t.w->txtTitle->text(), QStringLiteral("Old"));
    // Discarded: the open documents make the new project, saved through the dialog.
    writeBytes(t.path(QStringLiteral("Two.htm")), "2");
    t.host.OpenDocument(t.path(QStringLiteral("Two.htm")));
    t.prompter.shown.clear();
    const QString file = t.path(QStringLiteral("docs.qpr"));
    // The answers are the name, No to discard "Old", Yes to save the new untitled project, and
    // then its path.
    t.prompter.answers << QStringLiteral("Docs") << int(QMessageBox::No) << int(QMessageBox::Yes) << file;
    t.host.Trigger(QStringLiteral("SaveOpenasNewProject1"));
    QCOMPARE(t.prompter.shown[2].text, QStringLiteral("Save changes to Untitled Project ?"));
    QVERIFY(t.w->isVisible());
    // Opened by this command, the window is non-modal, unlike through OpenProjectWindow1.
    QCOMPARE(t.w->windowModality(), Qt::NonModal);
    QStringList lines{QStringLiteral("Docs")};
    // Expected file: "Docs", then the caption of each open document, each line ending in CRLF.
    for (const TQvHostDocument &d : t.host.Documents())
      lines << d.caption;
    QCOMPARE(lines[1], t.path(QStringLiteral("Two.htm")));
    QCOMPARE(readBytes(file), (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    QCOMPARE(t.w->FileName(), file);
  }

  void closingAsksAndKeepsPlacement() {
    Proj t;
    t.host.Trigger(QStringLiteral("OpenProjectWindow1"));
    t.w->SetModified(true);
    t.prompter.answers << int(QMessageBox::No);
    // Close asks about saving; No hides the window and keeps the project modified.
    t.w->btnClose->click();
    QVERIFY(!t.w->isVisible());
    QCOMPARE(t.prompter.lastText(), QStringLiteral("Save changes to Untitled Project ?"));
    QVERIFY(t.w->Modified()); // kept between showings
    // Closing writes a [Project Org] section into quoropt.ini.
    QVERIFY(readBytes(qv::configFile(QStringLiteral("quoropt.ini"))).contains("[Project Org]"));
  }
};

QV_TEST_MAIN(TestProj)
#include "tst_proj.moc"
