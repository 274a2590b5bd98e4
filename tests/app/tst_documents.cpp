// Document windows: new, open, save, close with every answer of the save
// prompt, recent files, tabs, find/replace/Goto, tag stripping, links and
// text-file insertion.
#include "shellfixture.h"
#include "testmain.h"
#include "searchdialogs.h"
#include "urlgrab.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <QClipboard>
#include <QTabBar>
#include <QTemporaryDir>

class TestDocuments : public QObject {
  Q_OBJECT
private:
  // This directory is created once for the test object, so every test and every data row shares
  // it; tests that reuse a name must clear what an earlier row left there.
  QTemporaryDir tmp;
  // Builds an absolute path inside the temporary directory; relative parts such as "Web/Index.HTM"
  // or "sub/q.htm" keep their letter case and their subfolders.
  QString file(const QString &name) const { return tmp.path() + u'/' + name; }
  // Collects the tab captions in tab order, so a test can compare the whole tab bar with one
  // QStringList.
  static QStringList tabs(TmdiMain *w) {
    QStringList t;
    for (int i = 0; i < w->TabSet1->count(); ++i)
      t << w->TabSet1->tabText(i);
    return t;
  }

private slots:
  // Runs before every test function and before every data row, giving each Shell fresh settings
  // directories.
  void init() { Shell::freshDirs(); }

  // Start-up already used number 1, so the two FileNew calls give numbers 2 and 3, and the second
  // one is the active window.
  void newDocumentsCountOnAndUseTheTemplate() {
    Shell s;
    Shell::quietStart(s);
    s.w->FileNew();
    s.w->FileNew();
    QCOMPARE(s.active()->Caption(), QStringLiteral("New HTML Document 3")); // 1 came with start-up
    QVERIFY(docText(s.editor()).contains(QStringLiteral("<BODY>")));
    QVERIFY(!s.editor()->Modified());
    for (TfHTML *d : s.w->DocumentWindows())
      QVERIFY(d->close());
    // Closing every window does not reset the counter: the next new document is number 4, and it
    // is the only tab.
    s.w->FileNew();
    QCOMPARE(s.active()->Caption(), QStringLiteral("New HTML Document 4"));
    QCOMPARE(tabs(s.w.get()), QStringList{QStringLiteral("New HTML Document 4")});
  }

  void missingTemplateGivesEmptyDocumentAndMessage() {
    // The false argument makes start-up report the template as missing, yet a window still opens,
    // holding an empty document.
    Shell::freshDirs(false);
    Shell s;
    QVERIFY(s.prompts().contains(QStringLiteral(
        "Quorvane was unable to find the default template (standard.tpl)  in the Quorvane Directory.  You will "
        "need to create a new version.")));
    QVERIFY(s.active());
    QCOMPARE(docText(s.editor()), QString());
  }

  void openKeepsCaseAndSaveWritesThere() {
    // Mixed case in both the folder and the file name lets the test check that the caption, tab,
    // recent list and saved file all keep the spelling that was opened.
    const QString path = file(QStringLiteral("Web/Index.HTM"));
    writeFile(path, "<P>Hello</P>\n");
    Shell s;
    Shell::quietStart(s);
    TfHTML *doc = s.w->OpenDocumentWindow(path);
    QVERIFY(doc);
    QCOMPARE(doc->Caption(), path);
    QCOMPARE(tabs(s.w.get()), QStringList{path});
    QCOMPARE(s.w->RecentFiles.first(), path);
    QVERIFY(s.w->Action(QStringLiteral("MRU1"))->text().endsWith(path));
    // The caret goes to paragraph 1, column 1, so the inserted "X" lands before the existing text;
    // the test treats a return value of 0 from InsertText as success.
    doc->txtHTML->SetCaretPosition(1, 1);
    QCOMPARE(doc->txtHTML->InsertText(QStringLiteral("X")), 0);
    s.trigger(QStringLiteral("FileSave1"));
    QCOMPARE(readFile(path), QByteArray("X<P>Hello</P>\n"));
    // On a case-sensitive file system a lower-cased path would be a different file, and the save
    // must not create one.
    QVERIFY(!QFileInfo::exists(file(QStringLiteral("web/index.htm"))));
    QVERIFY(!doc->txtHTML->Modified());
    // Another spelling of the same file is already open.
    s.prompter.shown.clear();
    // The "Web/../Web" spelling resolves to the same file, so the open is refused: the message
    // quotes the path as it was typed, and no second window appears.
    QVERIFY(!s.w->OpenDocumentWindow(tmp.path() + QStringLiteral("/Web/../Web/Index.HTM")));
    QCOMPARE(s.prompter.lastText(), tmp.path() + QStringLiteral("/Web/../Web/Index.HTM is already open."));
    QCOMPARE(s.w->DocumentWindows().size(), 1);
  }

  void badFilesGetAMessageAndNoWindow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Each message holds %1, which the test fills with the full path of the file it tried to open.
    QTest::newRow("missing") << "nothere.htm" << "Unable to find %1.";
    QTest::newRow("directory") << "adir" << "%1 is not a file and cannot be opened as a document.";
    QTest::newRow("binary") << "image.bin" << "%1 looks like a binary file, not text.\n\nOpen it anyway?";
  }
  void badFilesGetAMessageAndNoWindow() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    QDir().mkpath(file(QStringLiteral("adir")));
    // The directory and the binary file are both created for every row, but only the one named by
    // the row is opened; the explicit length of 10 keeps the embedded zero bytes that a plain
    // char* constructor would cut off.
    writeFile(file(QStringLiteral("image.bin")), QByteArray("GIF89a\0\0\x01\x02", 10));
    Shell s;
    Shell::quietStart(s);
    QVERIFY(!s.w->OpenDocumentWindow(file(name)));
    QCOMPARE(s.prompter.lastText(), message.arg(file(name)));
    QVERIFY(s.w->DocumentWindows().isEmpty());
  }

  void recentFileOrder() {
    Shell s;
    Shell::quietStart(s);
    QStringList names;
    // Five files are opened in order a to e; the recent list keeps four, newest first, so "a"
    // drops out.
    for (const char *n : {"a", "b", "c", "d", "e"}) {
      names << file(QString::fromLatin1(n) + QStringLiteral(".htm"));
      writeFile(names.last(), "x\n");
      QVERIFY(s.w->OpenDocumentWindow(names.last()));
    }
    QCOMPARE(s.w->RecentFiles, QStringList({names[4], names[3], names[2], names[1]}));
    // Reopening "b" after closing it moves it to the front instead of adding a duplicate, and the
    // other entries shift down by one place.
    s.w->FindDocument(names[1])->close();
    QVERIFY(s.w->OpenDocumentWindow(names[1]));
    QCOMPARE(s.w->RecentFiles, QStringList({names[1], names[4], names[3], names[2]}));
    for (int i = 1; i <= 4; ++i)
      QVERIFY(s.w->Action(QStringLiteral("MRU%1").arg(i))->isVisible());
    // Opening a file that is already open fails and leaves the order of the list alone.
    QVERIFY(!s.w->OpenDocumentWindow(names[3])); // still open: nothing changes
    QCOMPARE(s.w->RecentFiles, QStringList({names[1], names[4], names[3], names[2]}));
    // A click on a recent item opens that file.
    s.w->FindDocument(names[2])->close();
    // MRU4 is the fourth entry, which at this point is names[2], the file "c" that was just
    // closed.
    s.trigger(QStringLiteral("MRU4"));
    QVERIFY(s.w->FindDocument(names[2]));
  }

  void closeQuery_data() {
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveName"); // answer of the save dialog, "-" when none is shown
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    QTest::newRow("no") << false << int(QMessageBox::No) << "-" << true << false;
    QTest::newRow("cancel") << false << int(QMessageBox::Cancel) << "-" << false << false;
    QTest::newRow("yes") << false << int(QMessageBox::Yes) << "-" << true << true;
    QTest::newRow("new, yes, named") << true << int(QMessageBox::Yes) << "saved" << true << true;
    QTest::newRow("new, yes, dialog cancelled") << true << int(QMessageBox::Yes) << "" << false << false;
    // This row opens an existing file just as the "yes" row does, but the test turns its folder
    // into a plain file before closing, so the write fails.
    QTest::newRow("yes, save fails") << false << int(QMessageBox::Yes) << "-" << false << false;
  }
  void closeQuery() {
    QFETCH(bool, unsaved);
    QFETCH(int, answer);
    QFETCH(QString, saveName);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    // Only the row whose tag contains "fails" sets this flag; the data table has no column for it.
    const bool failing = QString::fromLatin1(QTest::currentDataTag()).contains(QStringLiteral("fails"));
    const QString path = file(QStringLiteral("sub/q.htm"));
    // Clears what an earlier row left behind: the failing row leaves "sub" as a plain file, other
    // rows leave it as a folder, and a saved.htm left by the "named" row would hide a failed save.
    QFile::remove(file(QStringLiteral("sub")));
    QDir(file(QStringLiteral("sub"))).removeRecursively();
    const QString saved = file(QStringLiteral("saved.htm"));
    QFile::remove(saved);
    writeFile(path, "old\n");
    Shell s;
    Shell::quietStart(s);
    TfHTML *doc = nullptr;
    if (unsaved) {
      s.emptyDoc();
      doc = s.active();
    } else {
      doc = s.w->OpenDocumentWindow(path);
    }
    QVERIFY(doc);
    const QString caption = doc->Caption();
    // This edit marks the document modified, so closing it prompts; the checks below expect the
    // text to start with "new ".
    QCOMPARE(doc->txtHTML->InsertText(QStringLiteral("new ")), 0);
    if (failing) {
      // The folder turns into a plain file: no save can succeed there.
      QVERIFY(QDir(file(QStringLiteral("sub"))).removeRecursively());
      writeFile(file(QStringLiteral("sub")), "not a folder");
    }
    s.prompter.shown.clear();
    // Queued answers are used in order: first the answer to the save prompt, then, for rows with a
    // save name, the file dialog's result, where an empty QString cancels that dialog.
    s.prompter.answers << answer;
    if (saveName != QStringLiteral("-"))
      s.prompter.answers << (saveName.isEmpty() ? QString() : saved);
    QPointer<TfHTML> p(doc);
    s.trigger(QStringLiteral("FileClose1"));
    // Closed windows are deleted through posted DeferredDelete events, and only after these are
    // flushed does the QPointer turn null for a window that closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(s.prompter.shown.first().text, QStringLiteral("Save changes to : ") + caption);
    QCOMPARE(p.isNull(), closes);
    // A closed document must lose its tab as well, and a document that stays open keeps its tab.
    QCOMPARE(tabs(s.w.get()).contains(caption), !closes);
    if (!closes)
      QVERIFY(docText(p->txtHTML).startsWith(QStringLiteral("new ")));
    const QString target = unsaved ? saved : path;
    if (written)
      QVERIFY(readFile(target).startsWith("new "));
    else if (!unsaved && !failing)
      QCOMPARE(readFile(path), QByteArray("old\n"));
    if (failing) {
      QVERIFY(s.prompter.lastText().startsWith(QStringLiteral("Unable to save ") + path));
      QVERIFY(p->txtHTML->Modified());
      QCOMPARE(p->Caption(), caption);
    }
  }

  void closeAllStopsAtCancelAndExitAsks() {
    Shell s;
    Shell::quietStart(s);
    // Only "one" and "three" are modified, so only those two prompt, which is why exactly two
    // answers are queued.
    s.emptyDoc(QStringLiteral("one"))->SetModified(true);
    s.emptyDoc(QStringLiteral("two"));
    s.emptyDoc(QStringLiteral("three"))->SetModified(true);
    s.prompter.answers << int(QMessageBox::No) << int(QMessageBox::Cancel);
    s.trigger(QStringLiteral("CloseAll1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Last to first: "three" discarded, "two" closed unasked, "one" cancelled.
    QCOMPARE(s.w->DocumentWindows().size(), 1);
    QCOMPARE(docText(s.editor()), QStringLiteral("one"));
    QCOMPARE(s.prompter.shown.size(), 2);
    // Closing the main window asks again; Cancel keeps everything open.
    s.prompter.answers << int(QMessageBox::Cancel);
    // close() returns false when the close query is cancelled, and the main window stays visible
    // with its document and its tab.
    QVERIFY(!s.w->close());
    QVERIFY(s.w->isVisible());
    QCOMPARE(s.w->DocumentWindows().size(), 1);
    QCOMPARE(tabs(s.w.get()).size(), 1);
  }

  void saveNewDocumentAndSaveAsOntoAnOpenFileIsRefused() {
    const QString other = file(QStringLiteral("Other.htm"));
    writeFile(other, "other\n");
    Shell s;
    Shell::quietStart(s);
    QVERIFY(s.w->OpenDocumentWindow(other));
    s.emptyDoc(QStringLiteral("mine"));
    TfHTML *mine = s.active();
    // This queued answer is the name given to the Save As dialog: the path of a file that is
    // already open in another window.
    s.prompter.answers << other;
    s.trigger(QStringLiteral("FileSaveAs1"));
    QCOMPARE(s.prompter.lastText(), other + QStringLiteral(" is already open."));
    QCOMPARE(readFile(other), QByteArray("other\n"));
    // After the refused Save As, "mine" is still unsaved and the other file is untouched.
    QVERIFY(mine->IsUnsaved());
    const QString target = file(QStringLiteral("Mine.HTML"));
    s.prompter.answers << target;
    // Save on a document that was never saved goes through the file dialog and takes the next
    // queued name; the file is then written with a trailing newline, and the caption, recent list
    // and tab all show the new name.
    s.trigger(QStringLiteral("FileSave1"));
    QCOMPARE(mine->Caption(), target);
    QCOMPARE(readFile(target), QByteArray("mine\n"));
    QCOMPARE(s.w->RecentFiles.first(), target);
    // The tabs stay in opening order: the other file first, then the newly named document.
    QCOMPARE(tabs(s.w.get()), QStringList({other, target}));
  }

  void everySaveUnderANewNameRefusesAnOpenFile_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<int>>("answers"); // before the save dialog
    QTest::newRow("Save As") << "FileSaveAs1" << QList<int>();
    QTest::newRow("Save of a new document") << "FileSave1" << QList<int>();
    // The close query asks first whether to save; answering Yes leads to the same file dialog that
    // the other two rows open directly.
    QTest::newRow("close query") << "FileClose1" << QList<int>({int(QMessageBox::Yes)});
  }
  void everySaveUnderANewNameRefusesAnOpenFile() {
    QFETCH(QString, action);
    QFETCH(QList<int>, answers);
    const QString other = file(QStringLiteral("x.htm"));
    writeFile(other, "theirs\n");
    Shell s;
    Shell::quietStart(s);
    TfHTML *theirs = s.w->OpenDocumentWindow(other);
    QVERIFY(theirs);
    // "theirs" is edited but not saved, so the file on disk still reading "theirs\n" afterwards
    // shows that the refused save wrote nothing to it.
    theirs->txtHTML->SetCaretPosition(1, 1);
    QCOMPARE(theirs->txtHTML->InsertText(QStringLiteral("edited ")), 0);
    s.emptyDoc(QStringLiteral("mine"))->SetModified(true);
    QPointer<TfHTML> mine(s.active());
    for (int a : answers)
      s.prompter.answers << a;
    // Every row offers x.htm, the file open in "theirs", and every row must refuse it with the
    // same message.
    s.prompter.answers << other;
    s.trigger(action);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(s.prompter.lastText(), other + QStringLiteral(" is already open."));
    QCOMPARE(readFile(other), QByteArray("theirs\n"));
    // For the close row, the refused save also stops the close, so the document still exists
    // afterwards.
    QVERIFY(mine);
    QVERIFY(mine->IsUnsaved());
    QVERIFY(mine->txtHTML->Modified());
    QCOMPARE(docText(mine->txtHTML), QStringLiteral("mine"));
    // The other window's unsaved edit stays in memory, unchanged.
    QCOMPARE(docText(theirs->txtHTML), QStringLiteral("edited theirs\n"));
  }

  void failedSaveKeepsCaptionAndModified() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("text"));
    e->SetModified(true);
    // These folders do not exist, so the write fails; the document must stay unsaved and modified,
    // and the message must start with the path.
    const QString bad = file(QStringLiteral("no/such/dir/x.htm"));
    s.prompter.answers << bad;
    s.trigger(QStringLiteral("FileSave1"));
    QVERIFY(s.active()->IsUnsaved());
    QVERIFY(e->Modified());
    QVERIFY(s.prompter.lastText().startsWith(QStringLiteral("Unable to save ") + bad));
  }

  void gotoSearches_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("message");
    // An empty selected text means nothing is selected, and an empty message means no prompt was
    // shown.
    QTest::newRow("head") << "HeadSection1" << "<head>" << "";
    QTest::newRow("title") << "TitleDeclaration1" << "<TITLE>" << "";
    QTest::newRow("url") << "NextURL1" << "<A HREF=\"a.htm\">A</A>" << "";
    QTest::newRow("table") << "NextTable1" << "<TABLE border=1><TR><TD>x</TD></TR></TABLE>" << "";
    // The sample text has no BODY, FORM or applet, so these three rows get only a message.
    QTest::newRow("no body") << "BodyDeclaration1" << "" << "No BODY Section Found !";
    QTest::newRow("no form") << "NextForm1" << "" << "End of Document Reached : No Forms Found !";
    QTest::newRow("no applet") << "NextJavaApplet1" << "" << "End of Document Reached : No Java Applets Found !";
  }
  void gotoSearches() {
    QFETCH(QString, item);
    QFETCH(QString, selected);
    QFETCH(QString, message);
    Shell s;
    Shell::quietStart(s);
    // The head and title searches select only the opening tag, while the link and table searches
    // select the whole element up to its closing tag, as the rows show.
    TQvTextFileEditor *e = s.emptyDoc(
        QStringLiteral("<head>\n<TITLE>T</TITLE>\n<A HREF=\"a.htm\">A</A>\n<TABLE border=1><TR><TD>x</TD></TR></TABLE>"));
    // Each search starts from the beginning of the document, so it finds the first match in the
    // text.
    e->SetCaretPosition(1, 1);
    s.trigger(item);
    QCOMPARE(e->SelectedText(), selected);
    QCOMPARE(s.prompter.shown.isEmpty() ? QString() : s.prompter.lastText(), message);
  }

  void gotoWithoutDocumentShowsItsMessage() {
    Shell s;
    Shell::quietStart(s);
    // With no document open, the image search shows the same end-of-document message it gives when
    // no image is found.
    s.trigger(QStringLiteral("NextImage1"));
    QCOMPARE(s.prompter.lastText(), QStringLiteral("End of Document Reached : No Images Found !"));
  }

  void nextImageAfterTheLastOne() {
    Shell s;
    Shell::quietStart(s);
    // The two tags differ in letter case, and both are found, so the image search ignores case.
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("<IMG SRC=\"a\"> <img src=\"b\"> end"));
    e->SetCaretPosition(1, 1);
    s.trigger(QStringLiteral("NextImage1"));
    QCOMPARE(e->SelectedText(), QStringLiteral("<IMG SRC=\"a\">"));
    s.trigger(QStringLiteral("NextImage1"));
    QCOMPARE(e->SelectedText(), QStringLiteral("<img src=\"b\">"));
    // A third press, past the last image, shows the end message instead of wrapping around to the
    // first image.
    s.trigger(QStringLiteral("NextImage1"));
    QCOMPARE(s.prompter.lastText(), QStringLiteral("End of Document Reached : No Images Found !"));
  }

  void findAndFindAgain() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("Cat cat CAT"));
    e->SetCaretPosition(1, 1);
    // Find Again stays disabled until a search has run.
    QVERIFY(!s.w->Action(QStringLiteral("FindAgain1"))->isEnabled());
    s.trigger(QStringLiteral("Find1"));
    s.w->FindDialog1->FindText->setText(QStringLiteral("cat"));
    // By default the search ignores case, so "cat" selects "Cat" first; the dialog hides after a
    // successful find.
    s.w->FindDialog1->btnFind->click();
    QVERIFY(!s.w->FindDialog1->isVisible());
    QCOMPARE(e->SelectedText(), QStringLiteral("Cat"));
    QVERIFY(s.w->Action(QStringLiteral("FindAgain1"))->isEnabled());
    // The two presses move to "cat" and then to "CAT".
    s.trigger(QStringLiteral("FindAgain1"));
    s.trigger(QStringLiteral("FindAgain1"));
    QCOMPARE(e->SelectedText(), QStringLiteral("CAT"));
    // A press past the last match shows the not-found prompt and disables Find Again once more.
    s.trigger(QStringLiteral("FindAgain1"));
    QCOMPARE(s.prompter.lastText(), QStringLiteral("Search string not found !"));
    QVERIFY(!s.w->Action(QStringLiteral("FindAgain1"))->isEnabled());
  }

  void replaceCounts_data() {
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("presses");
    // Every "a" becomes "b", and the status line reports the count of 3.
    QTest::newRow("all") << true << false << false << "aaa" << "bbb" << "   3 : occurences were replaced." << 1;
    // Replace selects the first match, the next press replaces it.
    QTest::newRow("one, selects") << false << false << false << "aaa" << "aaa" << "   Ready ..." << 1;
    QTest::newRow("one, replaces") << false << false << false << "aaa" << "baa"
                                   << "   1 : occurences were replaced." << 2;
    // With Match case set, the "A" is skipped, giving 2 replacements.
    QTest::newRow("match case") << true << true << false << "aAa" << "bAb" << "   2 : occurences were replaced."
                                << 1;
    // With Whole word set, only the two lone "a" words are replaced and "aa" is left alone.
    QTest::newRow("whole word") << true << false << true << "a aa a" << "b aa b"
                                << "   2 : occurences were replaced." << 1;
    // When nothing matches, both the text and the status line stay as they were.
    QTest::newRow("none") << true << false << false << "xyz" << "xyz" << "   Ready ..." << 1;
  }
  void replaceCounts() {
    QFETCH(bool, all);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QString, status);
    QFETCH(int, presses);
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(text);
    s.trigger(QStringLiteral("Replace1"));
    TReplaceDialog *d = s.w->ReplaceDialog1;
    d->FindText->setText(QStringLiteral("a"));
    d->ReplaceText->setText(QStringLiteral("b"));
    d->cbMatchCase->setChecked(matchCase);
    d->cbWholeWord->setChecked(wholeWord);
    for (int i = 0; i < presses; ++i)
      (all ? d->btnReplaceAll : d->btnReplace)->click();
    QCOMPARE(docText(e), expected);
    QCOMPARE(s.status(), status);
  }

  void convertHtmlToText() {
    Shell s;
    Shell::quietStart(s);
    // The input holds a tag, an entity, a link whose attribute spans a line break, and a "<" that
    // has no closing ">".
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("<B>bold</B> &amp; x\n<A HREF=\"a\nb\">y</A> 1 < 2"));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    s.trigger(QStringLiteral("ConvertHTMLtoText1"));
    // Tags are removed even across the line break, "&amp;" stays as written, and "1 < 2" survives
    // because no ">" follows it.
    QCOMPARE(docText(e), QStringLiteral("bold &amp; x\ny 1 < 2"));
    // The clipboard's earlier text is replaced; after the run it holds "</A>", the last tag that
    // was removed.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("</A>"));
  }

  void grabUrls() {
    Shell s;
    Shell::quietStart(s);
    s.emptyDoc(QStringLiteral("<A HREF=\"one.htm\">One</A> text <a href=\"two\">Two</a>"));
    s.trigger(QStringLiteral("GrabURLs1"));
    // The grab dialog lists every link element, in either letter case, in document order.
    QCOMPARE(s.w->findChild<TfURLGrab *>()->Items(),
             QStringList({QStringLiteral("<A HREF=\"one.htm\">One</A>"), QStringLiteral("<a href=\"two\">Two</a>")}));
    QVERIFY(s.w->findChild<TfURLGrab *>()->isVisible());
    // The clipboard holds the last link that was found.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("<a href=\"two\">Two</a>"));
    s.emptyDoc(QStringLiteral("no links"));
    s.trigger(QStringLiteral("GrabURLs1"));
    QCOMPARE(s.prompter.lastText(), QStringLiteral("No URLs found !"));
    // Running it on a document without links empties the list left by the earlier run and shows a
    // prompt.
    QVERIFY(s.w->findChild<TfURLGrab *>()->Items().isEmpty());
  }

  void bookmarkImportActivatesTheOpenBookmarkFile() {
    const QString bookmarks = qv::configDir() + QStringLiteral("/bookmark.htm");
    writeFile(bookmarks, "<DT><A HREF=\"http://a.example/\">A</A>\n");
    // The ini file's Bookmark List entry names the bookmark file relative to the config directory.
    writeFile(qv::configDir() + QStringLiteral("/netscape.ini"), "[Bookmark List]\nFile TTTLocation=bookmark.htm\n");
    Shell s;
    Shell::quietStart(s);
    TfHTML *open = s.w->OpenDocumentWindow(bookmarks);
    QVERIFY(open);
    s.emptyDoc(QStringLiteral("<A HREF=\"other.htm\">Other</A>"));
    // A different document is made active first, so the test can see the import switch back.
    QVERIFY(s.active() != open);
    // This count is taken before the import and must not change afterwards.
    const int modalRuns = s.modalRuns;
    s.trigger(QStringLiteral("ImportURLsfromNetscape1"));
    // Because the bookmark file is already open, the import reports this, activates that window
    // and grabs the links from it.
    QVERIFY(s.prompts().contains(bookmarks + QStringLiteral(" is already open.")));
    QCOMPARE(s.active(), open);
    QCOMPARE(s.w->findChild<TfURLGrab *>()->Items(), QStringList{QStringLiteral("<A HREF=\"http://a.example/\">A</A>")});
    QCOMPARE(s.modalRuns, modalRuns); // no "Bookmark File" window
    QCOMPARE(s.status(), QStringLiteral("   Ready ..."));
    // Activating a path that is not open fails.
    QVERIFY(!s.w->ActivateDocument(qv::configDir() + QStringLiteral("/none.htm")));
  }

  void insertTextFileSplitsTheLine() {
    const QString lines = file(QStringLiteral("lines.txt"));
    // The file uses CRLF line ends, but the inserted text holds only "\n", one per line.
    writeFile(lines, "one\r\ntwo\r\nthree\r\n");
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("abcd"));
    // Column 3 of "abcd" splits the line into "ab" and "cd", and the file's text goes in between.
    e->SetCaretPosition(1, 3);
    s.prompter.answers << QStringList{lines};
    s.trigger(QStringLiteral("InsertFile1"));
    QCOMPARE(docText(e), QStringLiteral("abone\ntwo\nthree\ncd"));
    // The caret ends after the inserted text, at paragraph 4, column 1, just before "cd".
    QCOMPARE(caretPara(e), qMakePair(4, 1));
    QVERIFY(e->Modified());
  }

  void clearAsksFirst() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("keep"));
    // Answering No keeps the text; answering Yes on the second try empties the document and marks
    // it modified.
    s.prompter.answers << int(QMessageBox::No);
    s.trigger(QStringLiteral("Clear1"));
    QCOMPARE(docText(e), QStringLiteral("keep"));
    QCOMPARE(s.prompter.lastText(),
             QStringLiteral("This action will remove all data from the document.\n\nAre You Sure ?"));
    s.prompter.answers << int(QMessageBox::Yes);
    s.trigger(QStringLiteral("Clear1"));
    QCOMPARE(docText(e), QString());
    QVERIFY(e->Modified());
  }

  void tabsFollowActivation() {
    Shell s;
    Shell::quietStart(s);
    s.w->FileNew();
    TfHTML *first = s.active();
    s.w->FileNew();
    // The current tab follows the newest document, which is the active one.
    QCOMPARE(s.w->TabSet1->tabText(s.w->TabSet1->currentIndex()), s.active()->Caption());
    // Activating a subwindow directly also moves the current tab.
    s.w->mdiArea->setActiveSubWindow(first);
    QCOMPARE(s.w->TabSet1->tabText(s.w->TabSet1->currentIndex()), first->Caption());
    // Clicking a tab brings its document to the front.
    const QPoint p = s.w->TabSet1->tabRect(1).center();
    QTest::mouseClick(s.w->TabSet1, Qt::LeftButton, {}, p);
    QCOMPARE(s.active()->Caption(), s.w->TabSet1->tabText(1));
  }

  void standardColorHex() {
    // Indices 0 to 15 give colours, while 16 and -1 fall outside that range and give an empty
    // string.
    QCOMPARE(TmdiMain::StandardColorHex(0), QStringLiteral("#000000"));
    QCOMPARE(TmdiMain::StandardColorHex(9), QStringLiteral("#FF3333"));
    QCOMPARE(TmdiMain::StandardColorHex(15), QStringLiteral("#FFFFFF"));
    QCOMPARE(TmdiMain::StandardColorHex(16), QString());
    QCOMPARE(TmdiMain::StandardColorHex(-1), QString());
  }

  void printLinesOfASelection() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("abcdef\n\tgh\nijkl"));
    QCOMPARE(TmdiMain::PrintLines(e, false), QStringList({"abcdef", "        gh", "ijkl"}));
    e->SetSelection(1, 3, 3, 3, true);
    QCOMPARE(TmdiMain::PrintLines(e, true), QStringList({"  cdef", "        gh", "ij"}));
  }
};

QV_TEST_MAIN(TestDocuments)
#include "tst_documents.moc"
