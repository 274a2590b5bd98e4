// The content libraries in the real main window: templates numbered with
// File > New, the project window on F2, objects inserted into a document,
// and URL library entries dropped onto a document.
#include "objlib.h"
#include "proj.h"
#include "shellfixture.h"
#include "template.h"
#include "testmain.h"
#include "urlgrab.h"
#include "urllibrary.h"
#include "urllist.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>

class TestLibraries : public QObject {
  Q_OBJECT
private:
  QTemporaryDir tmp;
  QString file(const QString &name) const { return tmp.path() + u'/' + name; }

private slots:
  void init() { Shell::freshDirs(); }

  void templatesContinueTheNumbering() {
    Shell s;
    Shell::quietStart(s);
    // The dialog is answered by choosing the Coloured page and OK.
    qv::setModalRunner([](QDialog *d) {
      if (auto *t = qobject_cast<TfTemplate *>(d)) {
        t->TabSet->setCurrentIndex(TfTemplate::Coloured);
        t->OKBtn->click();
      }
      return d->result();
    });
    s.w->FileNew(); // 1 came with start-up
    s.trigger(QStringLiteral("NewfromTemplate1"));
    QCOMPARE(s.active()->Caption(), QStringLiteral("New HTML Document 3"));
    s.trigger(QStringLiteral("btnNewTemplate"));
    QCOMPARE(s.active()->Caption(), QStringLiteral("New HTML Document 4"));
    QCOMPARE(docText(s.editor()), TfTemplate::BuiltIn(TfTemplate::Coloured).join(u'\n') + u'\n');
    QVERIFY(!s.editor()->Modified());
    QVERIFY(s.active()->IsUnsaved());
    QCOMPARE(s.w->TabSet1->tabText(s.w->TabSet1->currentIndex()), QStringLiteral("New HTML Document 4"));
    QCOMPARE(s.w->Action(QStringLiteral("NewfromTemplate1"))->statusTip(), QStringLiteral("New from a Template"));
  }

  void projectWindowOnF2AndFromOpenDocuments() {
    const QString page = file(QStringLiteral("Site/Index.HTM"));
    writeFile(page, "<P>x</P>\n");
    Shell s;
    Shell::quietStart(s);
    QVERIFY(s.w->OpenDocument(page));
    QCOMPARE(s.w->Action(QStringLiteral("OpenProjectWindow1"))->shortcut(), QKeySequence(Qt::Key_F2));
    s.trigger(QStringLiteral("OpenProjectWindow1"));
    auto *proj = s.w->findChild<TfProj *>();
    QVERIFY(proj->isVisible());
    QCOMPARE(proj->windowModality(), Qt::ApplicationModal);
    proj->SetModified(false);
    proj->close();
    // The open documents become a new project, saved where the user says.
    s.prompter.answers << QStringLiteral("Mine") << int(QMessageBox::Yes) << file(QStringLiteral("mine"));
    s.trigger(QStringLiteral("SaveOpenasNewProject1"));
    QCOMPARE(readFile(file(QStringLiteral("mine.qpr"))), ("Mine\r\n" + page + "\r\n").toUtf8());
    QVERIFY(proj->isVisible());
    // Reopened from the project, the page opens with its case kept.
    s.active()->Discard();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    proj->outProj->setCurrentItem(proj->Items().first());
    proj->btnOpenFile->click();
    QVERIFY(s.active());
    QCOMPARE(s.active()->Caption(), page);
    proj->close();
  }

  void objectsGoInAtTheCaret_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("three lines") << QByteArray("one\r\n  two\r\nthree\r\n") << "abone\n  two\nthree\ncd";
    QTest::newRow("empty") << QByteArray() << "abcd";
  }
  void objectsGoInAtTheCaret() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    writeFile(TfObjLib::ObjectsDir() + QStringLiteral("/Parts/obj.htm"), bytes);
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("abcd"));
    e->SetCaretPosition(1, 3);
    s.trigger(QStringLiteral("Object1"));
    auto *w = s.w->findChild<TfObjLib *>();
    QVERIFY(w->isVisible());
    w->DirList1->setCurrentItem(w->DirList1->findItems(QStringLiteral("Parts"), Qt::MatchRecursive).first());
    QVERIFY(w->ShowFile(QStringLiteral("obj.htm")));
    w->OKBtn->click();
    QCOMPARE(docText(e), text);
    QVERIFY(e->Modified());
    QVERIFY(!w->isVisible());
  }

  void grabbedLinksAreDroppedFromTheLibrary() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("<A HREF=\"b.htm\">B</A> <a href=\"a.htm\">a</a>"));
    s.trigger(QStringLiteral("btnGrabURLs"));
    auto *grab = s.w->findChild<TfURLGrab *>();
    QVERIFY(grab->isVisible());
    grab->IncAllBtn->click();
    grab->OKBtn->click();
    QVERIFY(!grab->isVisible());
    s.trigger(QStringLiteral("PickfromLibrary1"));
    auto *lib = s.w->findChild<TfURLLibrary *>();
    QVERIFY(lib->isVisible());
    QCOMPARE(lib->lstURL->Lines(),
             QStringList({QStringLiteral("<a href=\"a.htm\">a</a>"), QStringLiteral("<A HREF=\"b.htm\">B</A>")}));
    // A press on the second entry makes it the main window's last tag, which
    // a drop inserts (the list is a source the document accepts); a double-click
    // inserts it at the caret. (The offscreen platform runs no real drag, so
    // the drop event itself cannot be produced here.)
    e->ClearText();
    e->SetModified(false);
    QListWidget *list = lib->lstURL;
    const QPoint at = list->visualItemRect(list->item(1)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(s.w->LastStartTag(), QStringLiteral("<A HREF=\"b.htm\">B</A>"));
    QCOMPARE(s.w->LastEndTag(), QString());
    QVERIFY(TfHTML::IsListBoxSource(list));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(docText(e), QStringLiteral("<A HREF=\"b.htm\">B</A>"));
    QVERIFY(e->Modified());
  }
};

QV_TEST_MAIN(TestLibraries)
#include "tst_libraries.moc"
