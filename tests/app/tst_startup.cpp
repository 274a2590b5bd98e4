// Start-up and shutdown of the main window: first start from empty
// settings, placement, toolbar visibility, command-line files, the startup
// directory, the Objects folder, Exit writing the settings, and errors.
#include "shellfixture.h"
#include "testmain.h"
#include "application.h"

#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>

namespace {
QString iniText() { return QString::fromUtf8(readFile(qv::configFile(QStringLiteral("QUORVANE.INI")))); }
const QString kObjectsTitle = QStringLiteral("OBJECT REPOSITORY INFORMATION");
} // namespace

class TestStartup : public QObject {
  Q_OBJECT
private:
  QTemporaryDir tmp;

private slots:
  void init() { Shell::freshDirs(); }

  void firstStartFromEmptySettings() {
    Shell s;
    QVERIFY(s.w->Started());
    QVERIFY(s.w->isMaximized());
    QVERIFY(s.w->SpeedBar->isVisible());
    QVERIFY(s.w->Tagsbar->isVisible());
    QVERIFY(s.w->FormattingBar->isVisible());
    QVERIFY(s.w->TabSet1->isVisible());
    QVERIFY(!s.w->ListToolBar->isVisible());
    QVERIFY(!s.w->TableToolBar->isVisible());
    QVERIFY(!s.w->FormToolBar->isVisible());
    QVERIFY(s.w->Action(QStringLiteral("btnEditTog"))->isChecked());
    QVERIFY(!s.w->Action(QStringLiteral("btnListTog"))->isChecked());
    QCOMPARE(s.w->DocumentWindows().size(), 1);
    QCOMPARE(s.active()->Caption(), QStringLiteral("New HTML Document 1"));
    QCOMPARE(s.w->RecentFiles, QStringList({QString(), QString(), QString(), QString()}));
    QVERIFY(!s.w->Action(QStringLiteral("MRUSeparator"))->isVisible());
    QCOMPARE(s.modalRuns, 2); // the title window and the tip of the day
    const QString objects = qv::dataDir() + QStringLiteral("/Objects");
    QVERIFY(QFileInfo(objects).isDir());
    QCOMPARE(s.prompter.shown.size(), 1);
    QCOMPARE(s.prompter.shown[0].title, kObjectsTitle);
    QVERIFY(s.prompter.shown[0].text.startsWith(
        QStringLiteral("Quorvane now allows you to save commonly used text into an Object Repository.")));
    QVERIFY(s.prompter.shown[0].text.contains(QStringLiteral("The directory \"") + objects + u'"'));
    QVERIFY(s.prompter.shown[0].text.endsWith(
        QStringLiteral("NOTE.  Use the \"Insert - Objects\" menu option to access this new feature.")));
    QCOMPARE(s.w->StatusLine->text(), QStringLiteral("   Ready ..."));
    s.w.reset();
    // The second start finds the folder and says nothing.
    Shell again;
    QVERIFY(again.prompter.shown.isEmpty());
  }

  void windowPlacement_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("maximised");
    QTest::newRow("missing") << "" << true;
    QTest::newRow("minimised at exit") << "1" << true;
    QTest::newRow("maximised at exit") << "2" << true;
    QTest::newRow("normal") << "0" << false;
    QTest::newRow("corrupt") << "zz" << true;
  }
  void windowPlacement() {
    QFETCH(QString, state);
    QFETCH(bool, maximised);
    if (!state.isEmpty())
      Shell::setting(QStringLiteral("Application Options"), QStringLiteral("MDI State"), state);
    Shell::setting(QStringLiteral("Application Options"), QStringLiteral("MDI Width"), QStringLiteral("700"));
    Shell::setting(QStringLiteral("Application Options"), QStringLiteral("MDI Height"), QStringLiteral("500"));
    Shell s;
    QCOMPARE(s.w->isMaximized(), maximised);
    if (!maximised)
      QCOMPARE(s.w->size(), QSize(700, 500));
  }

  void corruptSettingsFileStartsWithDefaults() {
    writeFile(qv::configFile(QStringLiteral("QUORVANE.INI")),
              QByteArray("\xff\xfe[Application Options\n=x\nList ToolBar\n\0\0garbage", 40));
    writeFile(qv::configFile(QStringLiteral("quoropt.ini")), "[Edit Window]\nEDIT_FONT=not a font\n");
    Shell::setting(QStringLiteral("Editor"), QStringLiteral("Tab Size"), QStringLiteral("3"));
    Shell s;
    QVERIFY(s.w->isMaximized());
    QVERIFY(!s.w->ListToolBar->isVisible());
    QCOMPARE(s.w->DocumentWindows().size(), 1);
    // The malformed font is skipped; the editor settings still apply.
    QCOMPARE(s.editor()->TabSize(), 3);
    QVERIFY(s.editor()->WordWrap());
  }

  void commandLineFilesOpenInOrder() {
    const QString a = tmp.path() + QStringLiteral("/A.htm");
    const QString b = tmp.path() + QStringLiteral("/b.HTML");
    writeFile(a, "a\n");
    writeFile(b, "b\n");
    Shell::setting(QStringLiteral("System"), QStringLiteral("Open Template"), QStringLiteral("0"));
    Shell s({a, b, a, tmp.path() + QStringLiteral("/missing.htm"), tmp.path()});
    QStringList captions;
    for (TfHTML *d : s.w->DocumentWindows())
      captions << d->Caption();
    QCOMPARE(captions, QStringList({a, b}));
    QVERIFY(s.prompts().contains(a + QStringLiteral(" is already open.")));
    QVERIFY(s.prompts().contains(QStringLiteral("Unable to find ") + tmp.path() + QStringLiteral("/missing.htm.")));
    QVERIFY(s.prompts().contains(tmp.path() + QStringLiteral(" is not a file and cannot be opened as a document.")));
    QCOMPARE(s.w->RecentFiles.mid(0, 2), QStringList({b, a}));
  }

  void startupDirectory_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("changes");
    QTest::newRow("trailing slash") << "%1/" << true;
    QTest::newRow("no slash") << "%1" << true;
    QTest::newRow("missing folder") << "%1/nope/" << false;
  }
  void startupDirectory() {
    QFETCH(QString, setting);
    QFETCH(bool, changes);
    const QString before = QDir::currentPath();
    const QString dir = QFileInfo(tmp.path()).canonicalFilePath();
    Shell::setting(QStringLiteral("Application Options"), QStringLiteral("Startup Directory"), setting.arg(dir));
    Shell s;
    QCOMPARE(QDir::currentPath(), changes ? dir : before);
    QDir::setCurrent(before);
  }

  void exitWritesSettingsAndCloseBoxDoesNot() {
    {
      Shell s;
      s.trigger(QStringLiteral("ListToolbar1"));
      QVERIFY(s.w->ListToolBar->isVisible());
      QVERIFY(s.w->Action(QStringLiteral("btnListTog"))->isChecked());
      s.trigger(QStringLiteral("btnTagTog")); // the toggle button hides the Tags bar
      QVERIFY(!s.w->Tagsbar->isVisible());
      QVERIFY(!s.w->Action(QStringLiteral("TagsToolbar1"))->isChecked());
      s.active()->txtHTML->SetModified(false);
      QVERIFY(s.w->close()); // the close box: nothing written
    }
    QVERIFY(!iniText().contains(QStringLiteral("List ToolBar")));
    const QString doc = tmp.path() + QStringLiteral("/Page.htm");
    writeFile(doc, "p\n");
    {
      Shell s;
      QVERIFY(!s.w->ListToolBar->isVisible());
      s.trigger(QStringLiteral("ListToolbar1"));
      QVERIFY(s.w->OpenDocumentWindow(doc));
      QCOMPARE(s.active()->txtHTML->InsertText(QStringLiteral("edit ")), 0);
      s.prompter.answers << int(QMessageBox::No) << int(QMessageBox::No);
      for (TfHTML *d : s.w->DocumentWindows())
        d->txtHTML->SetModified(true);
      s.trigger(QStringLiteral("FileExit1"));
      QVERIFY(!s.w->isVisible());
      QCOMPARE(s.prompter.shown.size(), 2); // both documents asked
    }
    const QString ini = iniText();
    QVERIFY(ini.contains(QStringLiteral("Programe Name=Quorvane Pro 32 HTML Editor")));
    QVERIFY(ini.contains(QStringLiteral("Version=Version 3.0.0")));
    QVERIFY(ini.contains(QStringLiteral("0=") + doc));
    QVERIFY(ini.contains(QStringLiteral("List ToolBar=1")));
    QVERIFY(ini.contains(QStringLiteral("MDI State=2")));
    QVERIFY(QFileInfo::exists(qv::configFile(QStringLiteral("quor32tb.ini"))));
    QCOMPARE(readFile(doc), QByteArray("p\n")); // answered No
    Shell s;
    QVERIFY(s.w->ListToolBar->isVisible());
    QCOMPARE(s.w->RecentFiles.first(), doc);
    QVERIFY(s.w->Action(QStringLiteral("MRU1"))->isVisible());
    QVERIFY(s.w->Action(QStringLiteral("MRUSeparator"))->isVisible());
  }

  void exitStopsWhenASaveFails() {
    Shell s;
    Shell::quietStart(s);
    s.emptyDoc(QStringLiteral("unsaved work"))->SetModified(true);
    writeFile(tmp.path() + QStringLiteral("/file"), "x");
    s.prompter.answers << int(QMessageBox::Yes) << tmp.path() + QStringLiteral("/file/x.htm");
    s.trigger(QStringLiteral("FileExit1"));
    QVERIFY(s.w->isVisible());
    QCOMPARE(docText(s.editor()), QStringLiteral("unsaved work"));
    QVERIFY(s.editor()->Modified());
  }

  void escapedErrorsReachTheStatusLine() {
    Shell s;
    Shell::quietStart(s);
    qv::reportEscapedError(QStringLiteral("boom"));
    QCOMPARE(s.w->StatusLine->text(), QStringLiteral("   An Internal Error was detected and corrected."));
    s.w->StatusMessage(QStringLiteral("Ready ..."));
    s.w->Guarded([] { throw EQvError(QStringLiteral("inside a command")); });
    QCOMPARE(s.w->StatusLine->text(), QStringLiteral("   An Internal Error was detected and corrected."));
    QVERIFY(s.prompter.shown.isEmpty());
  }

  void statusPanelsFollowTheActiveDocument() {
    Shell::setting(QStringLiteral("Application Header"), QStringLiteral("User Name"), QStringLiteral("Ann"));
    Shell s;
    Shell::quietStart(s);
    QCOMPARE(s.w->pnlApp->text(), QStringLiteral("Ann"));
    s.w->pnlPos->setText(QStringLiteral("kept"));
    s.w->ShowStatus(); // no document: nothing changes
    QCOMPARE(s.w->pnlPos->text(), QStringLiteral("kept"));
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("abc\ndé"));
    e->SetCaretPosition(2, 2);
    s.w->ShowStatus();
    QCOMPARE(s.w->pnlPos->text(), QStringLiteral("2:2"));
    QCOMPARE(s.w->pnlSize->text(), QStringLiteral("Bytes: %1").arg(e->ByteCount()));
    QCOMPARE(s.w->pnlMode->text(), QStringLiteral("Insert"));
    QCOMPARE(s.w->Timer1->interval(), 2000);
  }

  void helpOpensTheShippedPages() {
    Shell s;
    Shell::quietStart(s);
    s.trigger(QStringLiteral("HelpContents1"));
    QVERIFY(s.w->HelpWindow());
    QVERIFY(s.w->HelpWindow()->currentFile().endsWith(QStringLiteral("/help/quorvane.html")));
    s.trigger(QStringLiteral("HTMLPrimer1"));
    QVERIFY(s.w->HelpWindow()->currentFile().endsWith(QStringLiteral("/help/html.html")));
    QVERIFY(s.w->HelpFile.endsWith(QStringLiteral("/help/quorvane.html")));
    s.trigger(QStringLiteral("HelpAbout1"));
    QCOMPARE(s.modalRuns, 3); // title window, tip of the day and About box
  }
};

QV_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
