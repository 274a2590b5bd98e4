// The forms wizard: every generator into a document and onto the clipboard,
// selections, the mock form's tab jumps, the sample and .qfd loading.
#include "fakehost.h"
#include "formwiz.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>

namespace {

const QString kSample =
    QStringLiteral("<H1>My Questionnaire</H1>\n"
                   "<FORM METHOD=\"POST\" ACTION=\"http://www.example.com/cgi-bin/questionnaire\">\n"
                   "  Your Name:<BR><INPUT TYPE=TEXT NAME=\"name\" size=\"50\"><P><BR>\n"
                   "  Your Address:<BR><TEXTAREA NAME=\"addr\" cols=50 rows=5></TEXTAREA><P><BR>\n"
                   "  Your E-Mail Address:<BR><INPUT TYPE=TEXT NAME=\"email\" SIZE=\"50\"><P><BR>\n"
                   "  <INPUT VALUE=\"SUBMIT\" TYPE=SUBMIT> <INPUT VALUE=\"RESET\" TYPE=RESET>\n"
                   "</FORM><P>");

struct Wiz {
  ScriptedPrompter prompter;
  FakeHost host;
  TfFormWiz *w = nullptr;
  Wiz() {
    RegisterFormWiz(host);
    w = host.main->findChild<TfFormWiz *>();
    setDoc(QString());
  }
  void setDoc(const QString &text) {
    host.editor->ClearText();
    host.editor->SetWordWrap(false);
    if (!text.isEmpty())
      QCOMPARE(host.editor->InsertText(text), 0);
    host.editor->SetModified(false);
  }
  QString doc() const { return FakeHost::Text(host.editor); }
  // Prepares the fields for a named case.
  void setUp(const QString &c) {
    if (c == QLatin1String("get"))
      w->tMethod->setCurrentIndex(1);
    else if (c == QLatin1String("named"))
      w->tSubName->setText(QStringLiteral("go"));
    else if (c == QLatin1String("two lines"))
      w->mMultiText->setPlainText(QStringLiteral("one\ntwo\n"));
    else if (c == QLatin1String("check box centre")) {
      w->oOptCB->setChecked(true);
      w->btnCentre->setChecked(true);
      w->tOptRetVal->setText(QStringLiteral("yes"));
    } else if (c == QLatin1String("abc"))
      w->mSel->setPlainText(QStringLiteral("A\nB\nC"));
    else if (c == QLatin1String("multiple")) {
      w->mSel->setPlainText(QStringLiteral("A\n"));
      w->oSelMulti->setChecked(true);
      w->oSelLines->setValue(4);
    }
  }
};

} // namespace

class TestFormWiz : public QObject {
  Q_OBJECT
private slots:
  void defaultsAndFixedTexts() {
    Wiz t;
    QVERIFY(t.host.Trigger(QStringLiteral("FormsWizard1")));
    QVERIFY(t.w->isVisible());
    QCOMPARE(t.w->windowTitle(), QStringLiteral("Quorvane Forms Wizard"));
    QVERIFY(t.w->KeepOnTop());
    QStringList tabs;
    for (int i = 0; i < t.w->TabSet1->count(); ++i)
      tabs << t.w->TabSet1->tabText(i);
    QCOMPARE(tabs, QStringList({"Form", "Submit", "Reset", "TextLine", "MultiLine", "Option", "Select", "Predefined"}));
    QCOMPARE(t.w->tMethod->currentText(), QStringLiteral("\"POST\""));
    QCOMPARE(t.w->tAction->text(), QStringLiteral("http://"));
    QCOMPARE(t.w->mSel->toPlainText(), QStringLiteral("Option 1"));
    QCOMPARE(t.w->mSample->toPlainText(), kSample);
    t.w->HelpBtn->click();
    QCOMPARE(t.host.helpTopics, QStringList{QStringLiteral("wizards.html")});
    t.w->btnCancel->click();
    QVERIFY(!t.w->isVisible());
  }

  void generators_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("inDocument");
    QTest::addColumn<QString>("onClipboard");
    const QString form = "<FORM METHOD=\"POST\" ACTION=\"http://\" ENCTYPE=\"application/x-www-form-urlencoded\">";
    QTest::newRow("form") << 0 << "" << form + "</FORM>" << form + "\n</FORM>";
    const QString get = "<FORM METHOD=\"GET\" ACTION=\"http://\" ENCTYPE=\"application/x-www-form-urlencoded\">";
    QTest::newRow("form GET") << 0 << "get" << get + "</FORM>" << get + "\n</FORM>";
    QTest::newRow("submit") << 1 << ""
                            << "<INPUT TYPE=SUBMIT VALUE=\"SUBMIT\">"
                            << "<INPUT TYPE=SUBMIT VALUE=\"SUBMIT\">";
    QTest::newRow("submit named") << 1 << "named"
                                  << "<INPUT TYPE=SUBMIT VALUE=\"SUBMIT\" NAME=\"go\">"
                                  << "<INPUT TYPE=SUBMIT VALUE=\"SUBMIT\" NAME=\"go\">";
    QTest::newRow("reset") << 2 << ""
                           << "<INPUT TYPE=\"RESET\" VALUE=\"RESET\">"
                           << "<INPUT TYPE=\"RESET\" VALUE=\"RESET\">";
    const QString text = "<INPUT TYPE=TEXT NAME=\"NAME\" VALUE=\"\" SIZE=\"50\" MAXLENGTH=\"50\">";
    QTest::newRow("text line") << 3 << "" << text << text;
    QTest::newRow("multi line empty") << 4 << ""
                                      << "<TEXTAREA NAME=\"NAME\" ROWS=3 COLS=50></TEXTAREA>"
                                      << "<TEXTAREA NAME=\"NAME\" ROWS=3 COLS=50>\n</TEXTAREA>";
    QTest::newRow("multi line two lines") << 4 << "two lines"
                                          << "<TEXTAREA NAME=\"NAME\" ROWS=3 COLS=50>onetwo</TEXTAREA>"
                                          << "<TEXTAREA NAME=\"NAME\" ROWS=3 COLS=50>onetwo\n</TEXTAREA>";
    QTest::newRow("radio") << 5 << ""
                           << "<INPUT TYPE=\"RADIO\" NAME=\"NAME\" VALUE=\"\" ALIGN=left>"
                           << "<INPUT TYPE=\"RADIO\" NAME=\"NAME\" VALUE=\"\" ALIGN=left>";
    QTest::newRow("check box") << 5 << "check box centre"
                               << "<INPUT TYPE=\"CHECKBOX\" NAME=\"NAME\" VALUE=\"yes\" ALIGN=center>"
                               << "<INPUT TYPE=\"CHECKBOX\" NAME=\"NAME\" VALUE=\"yes\" ALIGN=center>";
    QTest::newRow("select default") << 6 << ""
                                    << "<SELECT NAME=\"NAME\" SIZE=1 ><OPTION>Option 1</SELECT>"
                                    << "<SELECT NAME=\"NAME\" SIZE=1 ><OPTION>Option 1\n</SELECT>";
    QTest::newRow("select A B C") << 6 << "abc"
                                  << "<SELECT NAME=\"NAME\" SIZE=1 ><OPTION>A<OPTION>B<OPTION>C</SELECT>"
                                  << "<SELECT NAME=\"NAME\" SIZE=1 ><OPTION>A<OPTION>B<OPTION>C\n</SELECT>";
    QTest::newRow("select multiple") << 6 << "multiple"
                                     << "<SELECT NAME=\"NAME\" SIZE=4 MULTIPLE ><OPTION>A</SELECT>"
                                     << "<SELECT NAME=\"NAME\" SIZE=4 MULTIPLE ><OPTION>A\n</SELECT>";
    QTest::newRow("predefined") << 7 << "" << kSample + "\n"
                                << "";
  }
  void generators() {
    QFETCH(int, tab);
    QFETCH(QString, setup);
    QFETCH(QString, inDocument);
    QFETCH(QString, onClipboard);
    // To Document: the text at the caret, one Undo takes all of it back.
    {
      Wiz t;
      t.setUp(setup);
      t.w->TabSet1->setCurrentIndex(tab);
      QCOMPARE(t.w->Notebook1->currentIndex(), tab);
      t.setDoc(QStringLiteral("[]"));
      t.host.editor->SetCaretPosition(1, 2);
      QApplication::clipboard()->setText(QStringLiteral("untouched"));
      t.w->btnToDoc->click();
      QCOMPARE(t.doc(), QStringLiteral("[") + inDocument + QStringLiteral("]"));
      QVERIFY(t.host.editor->Modified());
      QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("untouched"));
      if (tab != 7)
        QCOMPARE(t.host.statuses.last(), QStringLiteral("Ready ..."));
      t.host.editor->Undo();
      QCOMPARE(t.doc(), QStringLiteral("[]"));
      QVERIFY(t.w->isVisible() == false); // the command never shows or hides the window
    }
    // To Clipboard: the document is not touched.
    {
      Wiz t;
      t.setUp(setup);
      t.w->TabSet1->setCurrentIndex(tab);
      t.setDoc(QStringLiteral("[]"));
      QApplication::clipboard()->setText(QStringLiteral("untouched"));
      t.w->btnToClip->click();
      QCOMPARE(t.doc(), QStringLiteral("[]"));
      if (onClipboard.isEmpty()) {
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("untouched"));
        QVERIFY(t.host.statuses.isEmpty());
        QVERIFY(t.prompter.shown.isEmpty());
      } else {
        QCOMPARE(QApplication::clipboard()->text(), onClipboard);
        QCOMPARE(t.host.statuses.last(), QStringLiteral("Form Element copied to Clipboard."));
      }
    }
  }

  void selections_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("stay");
    QTest::addColumn<QString>("expected");
    const QString form = "<FORM METHOD=\"POST\" ACTION=\"http://\" ENCTYPE=\"application/x-www-form-urlencoded\">";
    QTest::newRow("form wraps") << 0 << "Y"
                                << "a" + form + "SEL</FORM>b";
    QTest::newRow("text area in front, stay selected") << 4 << "Y"
                                                       << "a<TEXTAREA NAME=\"NAME\" ROWS=3 COLS=50>x</TEXTAREA>SELb";
    QTest::newRow("text area in front, not selected") << 4 << "N"
                                                      << "a<TEXTAREA NAME=\"NAME\" ROWS=3 COLS=50>x</TEXTAREA>SELb";
    QTest::newRow("select in front") << 6 << "Y"
                                     << "a<SELECT NAME=\"NAME\" SIZE=1 ><OPTION>Option 1</SELECT>SELb";
  }
  void selections() {
    QFETCH(int, tab);
    QFETCH(QString, stay);
    QFETCH(QString, expected);
    Wiz t;
    t.host.ini.WriteString(QStringLiteral("Tags"), QStringLiteral("Stay Selected"), stay);
    t.w->mMultiText->setPlainText(QStringLiteral("x"));
    t.w->TabSet1->setCurrentIndex(tab);
    t.setDoc(QStringLiteral("aSELb"));
    t.host.editor->SetSelection(1, 2, 1, 5);
    t.w->btnToDoc->click();
    QCOMPARE(t.doc(), expected);
    t.host.editor->Undo();
    QCOMPARE(t.doc(), QStringLiteral("aSELb"));
  }

  void tagCaseAppliesToTheTags() {
    Wiz t;
    t.host.ini.WriteString(QStringLiteral("Tags"), QStringLiteral("Case"), QStringLiteral("L"));
    t.w->TabSet1->setCurrentIndex(TfFormWiz::tabSelect);
    t.w->btnToDoc->click();
    QCOMPARE(t.doc(), QStringLiteral("<select name=\"name\" size=1 ><OPTION>Option 1</select>"));
  }

  void withoutADocument() {
    Wiz t;
    t.host.editor = nullptr;
    for (int tab : {TfFormWiz::tabMultiLine, TfFormWiz::tabSelect, TfFormWiz::tabPredefined}) {
      t.w->TabSet1->setCurrentIndex(tab);
      t.w->btnToDoc->click();
    }
    QVERIFY(t.host.insertions.isEmpty());
    QVERIFY(t.prompter.shown.isEmpty());
    // The clipboard needs no document.
    t.w->TabSet1->setCurrentIndex(TfFormWiz::tabSelect);
    t.w->btnToClip->click();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("<SELECT NAME=\"NAME\" SIZE=1 ><OPTION>Option 1\n</SELECT>"));
  }

  void actionUrlIsStoredWhenAFormIsMade() {
    Wiz t;
    t.host.ini.WriteString(QStringLiteral("Form Defaults"), QStringLiteral("Action URL"), QStringLiteral("-"));
    t.w->tAction->setText(QStringLiteral("http://host/cgi"));
    t.w->TabSet1->setCurrentIndex(TfFormWiz::tabSubmit);
    t.w->btnToClip->click();
    QCOMPARE(t.host.ini.ReadString(QStringLiteral("Form Defaults"), QStringLiteral("Action URL"), QStringLiteral("-")),
             QStringLiteral("-"));
    t.w->TabSet1->setCurrentIndex(TfFormWiz::tabForm);
    t.w->btnToClip->click();
    QCOMPARE(t.host.ini.ReadString(QStringLiteral("Form Defaults"), QStringLiteral("Action URL"), QStringLiteral("-")),
             QStringLiteral("http://host/cgi"));
  }

  void optionBoxesExcludeEachOther() {
    Wiz t;
    QTest::mouseClick(t.w->oOptCB, Qt::LeftButton);
    QVERIFY(t.w->oOptCB->isChecked());
    QTest::mouseClick(t.w->oOptRB, Qt::LeftButton);
    QVERIFY(t.w->oOptRB->isChecked());
    QVERIFY(!t.w->oOptCB->isChecked());
    QVERIFY(t.w->OptionStart().contains(QStringLiteral("\"RADIO\"")));
    QTest::mouseClick(t.w->oOptRB, Qt::LeftButton); // neither: a radio button
    QVERIFY(t.w->OptionStart().contains(QStringLiteral("\"RADIO\"")));
  }

  void mockFormJumpsToItsTab() {
    Wiz t;
    t.w->show();
    const QList<int> expected{0, 1, 2, 3, 4, 5, 6, 6, 7};
    QCOMPARE(t.w->PanelParts.size(), expected.size());
    for (int i = expected.size() - 1; i >= 0; --i) {
      QWidget *part = t.w->PanelParts[i];
      QWidget *target = part;
      if (auto *area = qobject_cast<QAbstractScrollArea *>(part))
        target = area->viewport();
      QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
      QCOMPARE(t.w->TabSet1->currentIndex(), expected[i]);
      QCOMPARE(t.w->Notebook1->currentIndex(), expected[i]);
    }
  }

  void formDefinitionsLoad() {
    Wiz t;
    QTemporaryDir dir;
    const QString qfd = dir.filePath(QStringLiteral("guest.qfd"));
    QFile f(qfd);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<FORM>\r\n  Gäst\r\n</FORM>\r\n");
    f.close();
    t.prompter.answers << QStringList{qfd};
    t.w->btnLoadForm->click();
    QCOMPARE(t.w->mSample->toPlainText(), QStringLiteral("<FORM>\n  Gäst\n</FORM>"));
    // An unreadable file: a message naming it, the sample unchanged.
    for (const QString &bad : {dir.filePath(QStringLiteral("missing.qfd")), dir.path()}) {
      t.prompter.answers << QStringList{bad};
      t.w->btnLoadForm->click();
      QVERIFY2(t.prompter.lastText().contains(bad), qPrintable(t.prompter.lastText()));
      QCOMPARE(t.w->mSample->toPlainText(), QStringLiteral("<FORM>\n  Gäst\n</FORM>"));
    }
    // Both sample buttons bring the questionnaire back.
    t.w->BitBtn1->click();
    QCOMPARE(t.w->mSample->toPlainText(), kSample);
    t.w->mSample->clear();
    t.w->btnSampleQuest->click();
    QCOMPARE(t.w->mSample->toPlainText(), kSample);
  }
};

QV_TEST_MAIN(TestFormWiz)
#include "tst_formwiz.moc"
