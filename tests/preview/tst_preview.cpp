// The web preview with the real browser engine, driven through the test
// host as the main window drives it. One engine serves every case, so the
// cases are grouped: each load costs a round trip to the page's process.
#include "directories.h"
#include "fakehost.h"
#include "fontform.h"
#include "modal.h"
#include "preview.h"
#include "previewtestmain.h"
#include "scriptedprompter.h"
#include "textfile.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr int kTimeout = 60000;

// Processes of the browser engine started by this test program.
int engineProcesses() {
  int n = 0;
  const QString me = QString::number(getpid());
  for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
      continue;
    const QString line = QString::fromLocal8Bit(stat.readAll());
    const int close = line.lastIndexOf(u')');
    const QString comm = line.mid(line.indexOf(u'(') + 1, close - line.indexOf(u'(') - 1);
    const QStringList rest = line.mid(close + 2).split(u' ');
    if (rest.size() > 1 && rest[1] == me && comm.startsWith(QLatin1String("QtWebEngine")))
      ++n;
  }
  return n;
}

void setText(TQvCustomEditor *e, const QString &text, bool modified) {
  e->ClearText();
  e->SetWordWrap(false);
  QCOMPARE(e->InsertText(text), 0);
  e->SetModified(modified);
}

QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeAll(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

// Runs a script in the page and waits for its result.
QVariant js(TfPreview *w, const QString &script) {
  QVariant result;
  bool done = false;
  w->Viewer->page()->runJavaScript(script, [&](const QVariant &v) {
    result = v;
    done = true;
  });
  [&] { QTRY_VERIFY_WITH_TIMEOUT(done, kTimeout); }();
  return result;
}

// Runs an action of the window and waits until the page it loads is shown.
template <typename F> bool waitShown(TfPreview *w, F &&action) {
  QSignalSpy spy(w, &TfPreview::pageShown);
  action();
  return spy.wait(kTimeout) || spy.count() > 0;
}

// A prompter that also records the folder each open dialog starts in.
class FolderPrompter : public ScriptedPrompter {
public:
  QStringList dirs;
  QStringList openFiles(QWidget *p, const QString &title, const QString &dir, const QString &filter,
                        bool multiple) override {
    dirs << dir;
    return ScriptedPrompter::openFiles(p, title, dir, filter, multiple);
  }
};

struct Fixture {
  FakeHost host;
  TfPreview *w;
  QTemporaryDir dir;
  Fixture() {
    RegisterPreview(host);
    w = host.main->findChild<TfPreview *>();
  }
  ~Fixture() { qv::setModalRunner({}); }
  bool preview() {
    return waitShown(w, [this] { host.Trigger(QStringLiteral("WebPreview1")); });
  }
  QString file(const QString &name) const { return dir.filePath(name); }
};

} // namespace

class TestPreview : public QObject {
  Q_OBJECT
private slots:
  // Runs first: nothing of the engine exists before the first preview.
  void previewOfASavedDocument() {
    ScriptedPrompter prompter;
    Fixture f;
    QVERIFY(f.host.bound.contains(QStringLiteral("WebPreview1")));
    QVERIFY(!f.w->isVisible());

    // No document: the message, "Ready ..." and nothing else.
    TQvTextFileEditor *doc = f.host.editor;
    f.host.editor = nullptr;
    QVERIFY(f.host.Trigger(QStringLiteral("WebPreview1")));
    QCOMPARE(prompter.lastText(), QStringLiteral("No current document."));
    QCOMPARE(f.host.statuses, QStringList{QStringLiteral("Ready ...")});
    QVERIFY(!f.w->isVisible());
    QVERIFY(!f.w->Viewer);
    QCOMPARE(engineProcesses(), 0);

    f.host.editor = doc;
    f.host.activePath = f.file(QStringLiteral("a.htm"));
    QImage(7, 5, QImage::Format_RGB32).save(f.file(QStringLiteral("pic.png")));
    // "temp.BAK" may be the backup of the user's "temp.htm": it stays as it is.
    writeAll(f.file(QStringLiteral("temp.BAK")), "backup of temp.htm\r\n");
    const QString page = QStringLiteral("<HTML><HEAD><TITLE>Caf\u00e9 page</TITLE></HEAD>\n"
                                        "<BODY><P id=\"p\">Saved text</P><IMG SRC=\"pic.png\"></BODY></HTML>");
    setText(doc, page, true);
    QVERIFY(f.preview());
    QVERIFY(f.w->isVisible());
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Quorvane Preview : Caf\u00e9 page"));
    QVERIFY(doc->Modified());
    QCOMPARE(readAll(f.file(QStringLiteral("temp.quo"))), (page + u'\n').toUtf8());
    QCOMPARE(readAll(f.file(QStringLiteral("temp.BAK"))), QByteArray("backup of temp.htm\r\n"));
    // No stray temporaries beside them.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({QStringLiteral("pic.png"), QStringLiteral("temp.BAK"), QStringLiteral("temp.quo")}));
    QCOMPARE(f.host.statuses.mid(1),
             QStringList({QStringLiteral("Previewing ") + f.file(QStringLiteral("a.htm")) + QStringLiteral(" ..."),
                          QStringLiteral("Ready ...")}));
    // The relative image came from the document's folder.
    QTRY_COMPARE_WITH_TIMEOUT(js(f.w, QStringLiteral("document.images[0].naturalWidth")).toInt(), 7, kTimeout);
    // Text in the view cannot be selected.
    QCOMPARE(js(f.w, QStringLiteral("getComputedStyle(document.body).userSelect")).toString(), QStringLiteral("none"));
    QVERIFY(engineProcesses() > 0);
    QVERIFY(QWebEngineProfile::defaultProfile()->isOffTheRecord());

    // Unsaved edits show, and an unmodified document stays unmodified.
    doc->SetCaretPosition(2, 7);
    QCOMPARE(doc->InsertText(QStringLiteral("<H1 id=\"h\">Typed</H1>")), 0);
    doc->SetModified(false);
    QVERIFY(f.preview());
    QVERIFY(!doc->Modified());
    QCOMPARE(js(f.w, QStringLiteral("document.getElementById('h').textContent")).toString(), QStringLiteral("Typed"));
    QCOMPARE(doc->FileName(), QString());
    QVERIFY(!doc->MakeBackup());
  }

  void untitledDocumentAndPageWithoutTitle() {
    Fixture f;
    f.host.activePath.clear(); // "New HTML Document 1"
    setText(f.host.editor, QStringLiteral("plain text & <B>no</B> head"), false);
    QVERIFY(f.preview());
    QCOMPARE(readAll(qv::dataDir() + QStringLiteral("/temp.quo")), QByteArray("plain text & <B>no</B> head\n"));
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Quorvane Preview : "));
    QCOMPARE(f.host.statuses.first(), QStringLiteral("Previewing New HTML Document 1 ..."));
    // Shown as HTML, not as the markup itself.
    QCOMPARE(js(f.w, QStringLiteral("document.body.innerText")).toString(), QStringLiteral("plain text & no head"));
  }

  void largePageAndEncodings() {
    Fixture f;
    f.host.activePath = f.file(QStringLiteral("big.htm"));
    // About 3 MB, far past what the view takes as a string.
    QString big = QStringLiteral("<TITLE>Gro\u00dfe Seite \u00e9</TITLE>\n");
    const QString row = QStringLiteral("<P>line of text in a big page, line of text in a big page.</P>");
    while (big.size() < 3'000'000)
      big += row + u'\n';
    big += QStringLiteral("<P id=\"end\">end</P>");
    setText(f.host.editor, big, true);
    QVERIFY(f.preview());
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Quorvane Preview : Gro\u00dfe Seite \u00e9"));
    QCOMPARE(js(f.w, QStringLiteral("document.getElementById('end').textContent")).toString(), QStringLiteral("end"));

    // A Windows-1252 document: the preview file keeps its bytes, the page
    // shows its letters.
    const QByteArray cp1252("<TITLE>D\xE9j\xE0 vu</TITLE>\r\n<P id=\"p\">na\xEFve \x80</P>\r\n");
    const QString source = f.file(QStringLiteral("latin.htm"));
    writeAll(source, cp1252);
    f.host.editor->LoadFromFile(source);
    f.host.activePath = source;
    QVERIFY(f.preview());
    QCOMPARE(readAll(f.file(QStringLiteral("temp.quo"))), cp1252);
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Quorvane Preview : D\u00e9j\u00e0 vu"));
    QCOMPARE(f.host.editor->List().Format().encoding, qv::TextFormat::Windows1252);
    QCOMPARE(f.host.editor->FileName(), source);
    QCOMPARE(js(f.w, QStringLiteral("document.getElementById('p').textContent")).toString(),
             QStringLiteral("na\u00efve \u20ac"));

    // A character Windows-1252 cannot hold: no preview file, but the page shows.
    f.host.editor->SetCaretPosition(2, 11);
    QCOMPARE(f.host.editor->InsertText(QStringLiteral("\u0109")), 0);
    QVERIFY(f.preview());
    QCOMPARE(readAll(f.file(QStringLiteral("temp.quo"))), cp1252);
    QVERIFY2(f.host.statuses.last().contains(f.file(QStringLiteral("temp.quo"))) &&
                 f.host.statuses.last().contains(QStringLiteral("U+0109")),
             qPrintable(f.host.statuses.last()));
    QVERIFY(js(f.w, QStringLiteral("document.getElementById('p').textContent")).toString().contains(u'\u0109'));
  }

  void previewFileThatCannotBeWritten_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("link") << "link";
    QTest::newRow("folder") << "folder";
    QTest::newRow("read-only folder") << "readonly";
  }
  void previewFileThatCannotBeWritten() {
    QFETCH(QString, kind);
    Fixture f;
    const QString folder = f.file(QStringLiteral("site"));
    QVERIFY(QDir().mkpath(folder));
    const QString temp = folder + QStringLiteral("/temp.quo");
    const QString target = f.file(QStringLiteral("elsewhere.txt"));
    if (kind == QLatin1String("link")) {
      writeAll(target, "not to be overwritten");
      QVERIFY(QFile::link(target, temp));
    } else if (kind == QLatin1String("folder")) {
      QVERIFY(QDir().mkpath(temp));
    } else {
      if (geteuid() == 0)
        QSKIP("root writes into read-only folders");
      QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    f.host.activePath = folder + QStringLiteral("/page.htm");
    setText(f.host.editor, QStringLiteral("<TITLE>Shown anyway</TITLE>"), true);
    QVERIFY(f.preview());
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Quorvane Preview : Shown anyway"));
    QVERIFY(f.host.editor->Modified());
    QVERIFY2(f.host.statuses.last().contains(temp), qPrintable(f.host.statuses.last()));
    if (kind == QLatin1String("link"))
      QCOMPARE(readAll(target), QByteArray("not to be overwritten"));
    if (kind == QLatin1String("folder"))
      QVERIFY(QFileInfo(temp).isDir());
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  void findMovesThroughMatches() {
    ScriptedPrompter prompter;
    Fixture f;
    setText(f.host.editor, QStringLiteral("<P>Alpha beta alpha gamma ALPHA</P>"), false);
    QVERIFY(f.preview());
    QSignalSpy done(f.w, &TfPreview::findDone);
    auto find = [&](const QString &text, bool matchCase) {
      f.w->Find1->trigger();
      QVERIFY(f.w->FindDialog1->isVisible());
      f.w->FindDialog1->FindText->setText(text);
      f.w->FindDialog1->cbMatchCase->setChecked(matchCase);
      const int before = done.count();
      f.w->FindDialog1->btnFind->click();
      QTRY_VERIFY_WITH_TIMEOUT(done.count() > before, kTimeout);
    };
    find(QStringLiteral("alpha"), false);
    QCOMPARE(done.last().at(0).toInt(), 3);
    QCOMPARE(done.last().at(1).toInt(), 1);
    find(QStringLiteral("alpha"), false);
    QCOMPARE(done.last().at(1).toInt(), 2);
    find(QStringLiteral("alpha"), true);
    QCOMPARE(done.last().at(0).toInt(), 1);
    QVERIFY(prompter.shown.isEmpty());
    find(QStringLiteral("ALPHA BETA"), true);
    QCOMPARE(done.last().at(0).toInt(), 0);
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.lastText(), QStringLiteral("Unable to find \"ALPHA BETA\""));
  }

  void imagesAndDefaults() {
    ScriptedPrompter prompter;
    Fixture f;
    f.host.activePath = f.file(QStringLiteral("img.htm"));
    QImage(9, 4, QImage::Format_RGB32).save(f.file(QStringLiteral("pic.png")));
    setText(f.host.editor, QStringLiteral("<BODY><IMG SRC=\"pic.png\"><A HREF=\"x.htm\">link</A></BODY>"), false);
    QVERIFY(f.preview());
    QTRY_COMPARE_WITH_TIMEOUT(js(f.w, QStringLiteral("document.images[0].naturalWidth")).toInt(), 9, kTimeout);
    QVERIFY(f.w->ShowImages1->isChecked());
    QVERIFY(waitShown(f.w, [&] { f.w->ShowImages1->trigger(); }));
    QVERIFY(!f.w->ShowImages1->isChecked());
    QCOMPARE(js(f.w, QStringLiteral("document.images[0].naturalWidth")).toInt(), 0);
    QVERIFY(waitShown(f.w, [&] { f.w->ShowImages1->trigger(); }));
    QTRY_COMPARE_WITH_TIMEOUT(js(f.w, QStringLiteral("document.images[0].naturalWidth")).toInt(), 9, kTimeout);

    // The font form starts with the view's values; OK applies and reloads.
    QString startName;
    qv::setModalRunner([&](QDialog *d) {
      auto *form = qobject_cast<TFontForm *>(d);
      if (!form)
        return int(QDialog::Rejected);
      startName = form->FontName();
      form->SetFontColor(QColor(255, 0, 0));
      form->SetLinkColor(QColor(0, 128, 0));
      form->SetBackColor(QColor(255, 255, 0));
      form->seFontSize->setValue(24);
      return int(QDialog::Accepted);
    });
    QVERIFY(waitShown(f.w, [&] { f.w->DefaultFont1->trigger(); }));
    QCOMPARE(startName, QStringLiteral("Times New Roman"));
    QCOMPARE(f.w->Defaults().FontSize, 24);
    QCOMPARE(js(f.w, QStringLiteral("getComputedStyle(document.body).color")).toString(),
             QStringLiteral("rgb(255, 0, 0)"));
    QCOMPARE(js(f.w, QStringLiteral("getComputedStyle(document.links[0]).color")).toString(),
             QStringLiteral("rgb(0, 128, 0)"));
    QCOMPARE(js(f.w, QStringLiteral("getComputedStyle(document.body).fontSize")).toString(), QStringLiteral("32px"));
    QCOMPARE(f.w->Viewer->page()->backgroundColor(), QColor(255, 255, 0));

    // The page's own BODY attributes and style sheet win over the defaults.
    setText(f.host.editor,
            QStringLiteral("<STYLE>A { color: rgb(1, 2, 3) }</STYLE><BODY TEXT=\"#0000FF\" BGCOLOR=\"#00FF00\">"
                           "<A HREF=\"x.htm\">link</A></BODY>"),
            false);
    QVERIFY(f.preview());
    QCOMPARE(js(f.w, QStringLiteral("getComputedStyle(document.body).color")).toString(),
             QStringLiteral("rgb(0, 0, 255)"));
    QCOMPARE(js(f.w, QStringLiteral("getComputedStyle(document.links[0]).color")).toString(),
             QStringLiteral("rgb(1, 2, 3)"));
    QCOMPARE(js(f.w, QStringLiteral("getComputedStyle(document.body).backgroundColor")).toString(),
             QStringLiteral("rgb(0, 255, 0)"));
  }

  void openShowsAnyFileAsHtml() {
    FolderPrompter prompter;
    Fixture f;
    const QString page = f.file(QStringLiteral("notes.txt"));
    writeAll(page, "<TITLE>Opened</TITLE><P id=\"p\"><B>bold</B> \xE9t\xE9</P>");
    f.w->show();
    f.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.w));
    QVERIFY(!f.w->Reload->isEnabled());
    // F3 reaches File > Open (Edit > Find would share it).
    prompter.answers.enqueue(QStringList{page});
    QVERIFY(waitShown(f.w, [&] { QTest::keyClick(f.w, Qt::Key_F3); }));
    QCOMPARE(prompter.dirs, QStringList{qv::dataDir()});
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Opened"));
    QVERIFY(f.w->Reload->isEnabled());
    QVERIFY(f.w->Print1->isEnabled());
    QCOMPARE(js(f.w, QStringLiteral("document.getElementById('p').textContent")).toString(),
             QStringLiteral("bold \u00e9t\u00e9"));

    // Reload reads the file again.
    writeAll(page, "<TITLE>Changed</TITLE>");
    QVERIFY(waitShown(f.w, [&] { f.w->Reload->click(); }));
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Changed"));

    // The next Open starts in the current file's folder; Cancel changes nothing.
    f.w->Open1->trigger();
    QCOMPARE(prompter.dirs.last(), f.dir.path());
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Changed"));

    // "&About" is the program's About box; "&Close" hides the window.
    f.w->About1->trigger();
    QCOMPARE(f.host.commands, QStringList{QStringLiteral("HelpAbout1")});
    f.w->btnClose->click();
    QVERIFY(!f.w->isVisible());
  }

  void pageThatNeverEndsLeavesTheProgramResponsive() {
    Fixture f;
    f.w->SetHoldPaintLimit(100);
    setText(f.host.editor, QStringLiteral("<TITLE>busy</TITLE><SCRIPT>for (;;) {}</SCRIPT>"), false);
    f.host.Trigger(QStringLiteral("WebPreview1"));
    QCOMPARE(f.host.statuses.last(), QStringLiteral("Ready ..."));
    // The event loop goes on while the page's process spins.
    bool ticked = false;
    QTimer::singleShot(50, [&] { ticked = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ticked, kTimeout);
    // Its document is never parsed, yet the page is not kept out of view.
    QTRY_VERIFY_WITH_TIMEOUT(f.w->Viewer->page()->isVisible(), kTimeout);
    // The next preview still shows.
    setText(f.host.editor, QStringLiteral("<TITLE>calm</TITLE>"), false);
    QVERIFY(f.preview());
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Quorvane Preview : calm"));
    QVERIFY(f.w->Viewer->page()->isVisible());
  }

  // A page is parsed out of view and shown once its document is complete,
  // even while parts of it are still loading (an image that is a pipe nobody
  // writes to).
  void pageIsShownWhenItsDocumentIsParsed() {
    Fixture f;
    f.w->SetHoldPaintLimit(24 * 3600 * 1000); // only the parsed document shows it
    QVERIFY(f.preview());
    QVERIFY(f.w->Viewer->page()->isVisible());
    QCOMPARE(js(f.w, QStringLiteral("document.visibilityState")).toString(), QStringLiteral("visible"));

    const QString pipe = f.file(QStringLiteral("never.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    setText(f.host.editor,
            QStringLiteral("<TITLE>parts</TITLE><P id=\"p\">text</P><IMG SRC=\"%1\">")
                .arg(QUrl::fromLocalFile(pipe).toString()),
            false);
    QSignalSpy shown(f.w, &TfPreview::pageShown);
    f.host.Trigger(QStringLiteral("WebPreview1"));
    QVERIFY(!f.w->Viewer->page()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(f.w->Viewer->page()->isVisible(), kTimeout);
    QCOMPARE(js(f.w, QStringLiteral("document.getElementById('p').textContent")).toString(), QStringLiteral("text"));
    QCOMPARE(js(f.w, QStringLiteral("document.readyState")).toString(), QStringLiteral("interactive"));
    QVERIFY(shown.isEmpty());
    // The pipe ends: the image fails and the load is over.
    QFile writer(pipe);
    QVERIFY(writer.open(QIODevice::WriteOnly));
    writer.close();
    QVERIFY(shown.wait(kTimeout) || !shown.isEmpty());
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Quorvane Preview : parts"));
  }

  void printing_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("pages");
    QTest::newRow("pages 2 to 4") << 2 << 4 << 3;
    QTest::newRow("range past the end") << 12 << 9999 << 2;
    QTest::newRow("all pages") << 0 << 0 << 13;
  }
  void printing() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, pages);
    Fixture f;
    QString body;
    for (int i = 1; i <= 13; ++i)
      body += QStringLiteral("<DIV style=\"page-break-after: always\">Page %1</DIV>\n").arg(i);
    body.chop(1);
    setText(f.host.editor, body, false);
    QVERIFY(f.preview());
    const QString out = f.file(QStringLiteral("out.pdf"));
    qv::setModalRunner([&](QDialog *d) {
      auto *dialog = qobject_cast<QPrintDialog *>(d);
      if (!dialog)
        return int(QDialog::Rejected);
      QPrinter *printer = dialog->printer();
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(out);
      if (from > 0) {
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(from, to);
      }
      return int(QDialog::Accepted);
    });
    QSignalSpy done(f.w, &TfPreview::printDone);
    f.w->Print1->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(done.count() == 1, kTimeout);
    QVERIFY(done.first().first().toBool());
    QPdfDocument pdf;
    QCOMPARE(pdf.load(out), QPdfDocument::Error::None);
    QCOMPARE(pdf.pageCount(), pages);
  }

  void scriptsAskThroughThePrompter() {
    ScriptedPrompter prompter;
    Fixture f;
    setText(f.host.editor,
            QStringLiteral("<SCRIPT>alert('hello');"
                           "document.title = (window.open('x.htm') ? 'opened' : 'blocked') +"
                           " (confirm('sure?') ? ' yes' : ' no');</SCRIPT>"),
            false);
    prompter.answers.enqueue(int(QMessageBox::Ok));     // the alert
    prompter.answers.enqueue(int(QMessageBox::Cancel)); // the confirmation
    QVERIFY(f.preview());
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Quorvane Preview : blocked no"));
    QCOMPARE(prompter.shown.size(), 2);
    QCOMPARE(prompter.shown.at(0).text, QStringLiteral("hello"));
    QCOMPARE(prompter.shown.at(1).text, QStringLiteral("sure?"));
  }
};

QV_PREVIEW_TEST_MAIN(TestPreview)
#include "tst_preview.moc"
