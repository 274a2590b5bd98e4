// Macros, plug-ins, the image browser and the User menu in the real main
// window: the shipped files, the menu commands, and a drop from a chooser
// list onto a document.
#include "addmac.h"
#include "chooserlist.h"
#include "plugin.h"
#include "shellfixture.h"
#include "testmain.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>

namespace {

// Presses an entry of a chooser list and moves past the drag distance, as a
// drag starts. (The offscreen platform runs no drag loop, so no drop can
// arrive with the list as its source; the drop inserts the stored pair, as
// Repeat Last Tag does.)
void pressAndDrag(TQvChooserList *list, int row) {
  const QPoint from = list->visualItemRect(list->item(row)).center();
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(list->viewport(), from + QPoint(0, QApplication::startDragDistance() + 5));
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, from);
}

} // namespace

class TestContentLibraries : public QObject {
  Q_OBJECT
private slots:
  void init() { Shell::freshDirs(); }

  void shippedFilesAreInUse() {
    Shell s;
    Shell::quietStart(s);
    // The sample User menu.
    QMenu *user = s.w->Menu(QStringLiteral("User"));
    QVERIFY(user);
    QStringList captions;
    for (QAction *a : user->actions())
      captions << a->text();
    QCOMPARE(captions.size(), 5);
    QCOMPARE(captions.first(), QStringLiteral("0. &Strong\t"));
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("word"));
    e->SetSelection(1, 1, 1, 5);
    user->actions().first()->trigger();
    QCOMPARE(docText(e), QStringLiteral("<STRONG>word</STRONG>"));

    // The plug-in window finds the shipped files and shows the first, which
    // holds the built-in entries.
    QVERIFY(s.w->RunCommand(QStringLiteral("PlugIns1")));
    auto *plug = s.w->findChild<TfPlugIn *>();
    QVERIFY(plug->isVisible());
    QCOMPARE(plug->lstPFiles->count(), 3);
    QCOMPARE(plug->Entries(), qv::BuiltInPlugIns());

    // Expand Macros Now with the shipped system macros, after the macro
    // window has read them.
    s.trigger(QStringLiteral("DefineMacros1"));
    s.w->findChild<QWidget *>(QStringLiteral("fMacros"))->close();
    e = s.emptyDoc(QStringLiteral("[COPY] 2026 [hurl] [nothing]"));
    s.trigger(QStringLiteral("ExpandMacrosNow1"));
    QCOMPARE(docText(e), QStringLiteral("&copy; 2026 <A HREF=\"index.html\"></A> [nothing]"));
    QCOMPARE(s.prompts().last(), QStringLiteral("3 Macros found !"));
    QCOMPARE(s.status(), QStringLiteral("   Ready ..."));
  }

  void expandingManySpansInTheMainWindow() {
    Shell s;
    Shell::quietStart(s);
    QString text;
    for (int i = 0; i < 50000; ++i)
      text += i % 5 == 0 ? QStringLiteral("[QUOR]\n") : QStringLiteral("[other]\n");
    text += u'[' + QString(1 << 20, u'x') + u']';
    TQvTextFileEditor *e = s.emptyDoc(text);
    QElapsedTimer t;
    t.start();
    s.trigger(QStringLiteral("ExpandMacrosNow1"));
    qInfo("50 001 spans in the main window: %lld ms", t.elapsed());
    QCOMPARE(s.prompts().last(), QStringLiteral("50001 Macros found !"));
    QCOMPARE(docText(e).count(QStringLiteral("Quorvane Pro for Windows")), 10000);
    QVERIFY(s.status().size() < 300);
  }

  void windowsKeepTheirPlacementInTheirSections_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("section");
    QTest::newRow("palette") << "Macro1"
                             << "fAddMac"
                             << "Macros";
    QTest::newRow("macro window") << "DefineMacros1"
                                  << "fMacros"
                                  << "Macro Edit";
    QTest::newRow("plug-ins") << "PlugIns1"
                              << "fPlugIn"
                              << "Plug Ins";
    QTest::newRow("image browser") << "ImageWizard1"
                                   << "fImageBrowser"
                                   << "Image Browser";
  }
  void windowsKeepTheirPlacementInTheirSections() {
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(QString, section);
    Shell s;
    Shell::quietStart(s);
    s.trigger(command);
    auto *w = s.w->findChild<QWidget *>(window);
    QVERIFY(w && w->isVisible());
    w->close();
    const QByteArray ini = readFile(qv::configFile(QStringLiteral("quoropt.ini")));
    const qsizetype at = ini.indexOf("[" + section.toUtf8() + "]");
    QVERIFY2(at >= 0, ini.constData());
    const qsizetype next = ini.indexOf("\n[", at + 1);
    QVERIFY(ini.mid(at, next < 0 ? -1 : next - at).contains("FORM_PLACE="));
  }

  void commandsAreEnabledWithTheirHints() {
    Shell s;
    Shell::quietStart(s);
    for (const QString &name :
         {QStringLiteral("DefineMacros1"), QStringLiteral("Macro1"), QStringLiteral("ExpandMacrosNow1"),
          QStringLiteral("PlugIns1"), QStringLiteral("ImagePick1"), QStringLiteral("ImageWizard1"),
          QStringLiteral("btnPlugIns"), QStringLiteral("tb_Macro1"), QStringLiteral("tb_ImagePick1")}) {
      QAction *a = s.w->Action(name);
      QVERIFY2(a && a->isEnabled(), qPrintable(name));
    }
    QCOMPARE(s.w->Action(QStringLiteral("DefineMacros1"))->statusTip(), QStringLiteral("Define User Macros"));
    QCOMPARE(s.w->Action(QStringLiteral("PlugIns1"))->statusTip(), QStringLiteral("Display the Plug Ins Dialog"));
    QCOMPARE(s.w->Action(QStringLiteral("PlugIns1"))->shortcut(), QKeySequence(Qt::Key_F10));
  }

  void draggedEntriesBecomeTheLastTag() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("ab"));
    e->SetCaretPosition(1, 2);
    s.trigger(QStringLiteral("Macro1"));
    auto *palette = s.w->findChild<TfAddMac *>();
    QVERIFY(palette->isVisible());
    TQvChooserList *list = palette->lMac;
    QVERIFY(list->count() >= 3);
    const QString key = TQvChooserList::LineOf(list->item(0)).section(u'\t', 0, 0);
    pressAndDrag(list, 0);
    QCOMPARE(s.w->LastStartTag(), key);
    QCOMPARE(s.w->LastEndTag(), QString());
    s.trigger(QStringLiteral("RepeatLastTag1"));
    QCOMPARE(docText(e), QStringLiteral("a") + key + QStringLiteral("b"));

    // A plug-in entry dropped around the selection.
    e = s.emptyDoc(QStringLiteral("bg.gif"));
    e->SetSelection(1, 1, 1, 7);
    s.trigger(QStringLiteral("PlugIns1"));
    auto *plug = s.w->findChild<TfPlugIn *>();
    int row = -1;
    for (int i = 0; i < plug->lPlug->count(); ++i)
      if (TQvChooserList::LineOf(plug->lPlug->item(i)).startsWith(QStringLiteral("Background Simple\t")))
        row = i;
    QVERIFY(row >= 0);
    plug->lPlug->scrollToItem(plug->lPlug->item(row));
    pressAndDrag(plug->lPlug, row);
    s.trigger(QStringLiteral("RepeatLastTag1"));
    QCOMPARE(docText(e), QStringLiteral("<BODY BACKGROUND=\"bg.gif\">"));
  }
};

QV_TEST_MAIN(TestContentLibraries)
#include "tst_contentlibraries.moc"
