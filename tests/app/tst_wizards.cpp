// The wizards as the main window runs them: each command shows its window,
// and what the window produces lands in the main window's active document.
#include "bodywiz.h"
#include "formwiz.h"
#include "shellfixture.h"
#include "tablewiz.h"
#include "testmain.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>

class TestWizards : public QObject {
  Q_OBJECT
private slots:
  void init() { Shell::freshDirs(); }

  void tableWizardFromMenuAndButtons() {
    Shell s;
    Shell::quietStart(s);
    auto *w = s.w->findChild<TfTableWiz *>();
    QVERIFY(w);
    for (const char *name : {"TableWizard1", "btnTableWizard", "btnTableWizard2"}) {
      w->hide();
      s.trigger(QString::fromUtf8(name));
      QVERIFY2(w->isVisible(), name);
      // Always on top of the main window only: a tool window it owns.
      QVERIFY(w->parentWidget() == s.w.get());
      QVERIFY(w->windowFlags().testFlag(Qt::Tool));
    }
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("ab"));
    e->SetCaretPosition(1, 2);
    w->spnRows->setValue(1);
    w->spnCols->setValue(1);
    w->OKBtn->click();
    const QString table = QStringLiteral("<table border=1>\n<tr><th nowrap colspan=1>My Title</th></tr>\n<tr>\n"
                                         "<TH nowrap><br></TH>\n</tr>\n</table><p>\n");
    QCOMPARE(docText(e), QStringLiteral("a") + table + QStringLiteral("b"));
    QVERIFY(e->Modified());
    QCOMPARE(QApplication::clipboard()->text(), table);
    QVERIFY(!w->isVisible());
  }

  void formWizardThroughTheMainWindow() {
    {
      Shell s;
      Shell::quietStart(s);
      auto *w = s.w->findChild<TfFormWiz *>();
      QVERIFY(w);
      for (const char *name : {"FormsWizard1", "btnFormsWizard", "btnFormsWizard2"}) {
        w->hide();
        s.trigger(QString::fromUtf8(name));
        QVERIFY2(w->isVisible(), name);
      }
      TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("ab"));
      e->SetCaretPosition(1, 2);
      w->tAction->setText(QStringLiteral("http://example.org/cgi"));
      w->TabSet1->setCurrentIndex(TfFormWiz::tabForm);
      w->btnToDoc->click();
      QCOMPARE(docText(e), QStringLiteral("a<FORM METHOD=\"POST\" ACTION=\"http://example.org/cgi\" "
                                          "ENCTYPE=\"application/x-www-form-urlencoded\"></FORM>b"));
      QCOMPARE(s.status(), QStringLiteral("   Ready ..."));
      // A selection list is one undo step in the real document too.
      w->TabSet1->setCurrentIndex(TfFormWiz::tabSelect);
      const QString before = docText(e);
      w->btnToDoc->click();
      QVERIFY(docText(e).contains(QStringLiteral("<SELECT NAME=\"NAME\" SIZE=1 ><OPTION>Option 1</SELECT>")));
      e->Undo();
      QCOMPARE(docText(e), before);
      w->btnToClip->click();
      QCOMPARE(s.status(), QStringLiteral("   Form Element copied to Clipboard."));
      QVERIFY(w->isVisible());
      s.w->FileExit();
    }
    // The next run starts with the action typed for the last form.
    Shell second;
    QCOMPARE(second.w->findChild<TfFormWiz *>()->tAction->text(), QStringLiteral("http://example.org/cgi"));
  }

  void bodyWizardThroughTheMainWindow() {
    Shell s;
    Shell::quietStart(s);
    auto *w = s.w->findChild<TfWizBody *>();
    QVERIFY(w);
    for (const char *name : {"BodyWizard1", "BodyWizard2", "tb_BodyWizard2"}) {
      w->hide();
      s.trigger(QString::fromUtf8(name));
      QVERIFY2(w->isVisible(), name);
    }
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("<HTML>\n<BODY>\nx\n</HTML>"));
    s.prompter.answers << int(QMessageBox::Yes);
    w->OKBtn->click();
    QCOMPARE(docText(e), QStringLiteral("<HTML>\n<BODY BACKGROUND=\"\" BGCOLOR=\"#000000\" TEXT=\"#FFFFFF\" "
                                        "LINK=\"#00FFFF\" VLINK=\"#00FF00\" ALINK=\"#0000FF\" >\nx\n</HTML>"));
    QCOMPARE(s.prompts(), QStringList{QStringLiteral("Replace existing Body Definition ?")});
    QVERIFY(w->isVisible()); // the window stays open
    e->Undo();
    QCOMPARE(docText(e), QStringLiteral("<HTML>\n<BODY>\nx\n</HTML>"));
  }
};

QV_TEST_MAIN(TestWizards)
#include "tst_wizards.moc"
