// The wizards as the main window runs them: each command shows its window,
// and what the window produces lands in the main window's active document.
#include "shellfixture.h"
#include "tablewiz.h"
#include "testmain.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSpinBox>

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
      QVERIFY(w->parentWidget() == s.w.get());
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
};

QV_TEST_MAIN(TestWizards)
#include "tst_wizards.moc"
