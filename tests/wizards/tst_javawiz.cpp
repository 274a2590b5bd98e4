// The Java applet wizard, driven through its bound command and its buttons.
#include "fakehost.h"
#include "javawiz.h"
#include "testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

class TestJavaWiz : public QObject {
  Q_OBJECT
  FakeHost *host = nullptr;
  // The wizard is looked up under the main window rather than created here, so the test never
  // deletes it; each init points it at the new host's window.
  TfrmJavaWiz *w = nullptr;

private slots:
  // Qt Test runs init before every test function, so each test starts from a new host whose wizard
  // has just been opened through its bound command.
  void init() {
    host = new FakeHost;
    RegisterJavaWiz(*host);
    w = host->main->findChild<TfrmJavaWiz *>();
    QVERIFY(w);
    QVERIFY(host->Trigger(QStringLiteral("JavaWizard1")));
    QVERIFY(w->isVisible());
  }
  // Qt Test runs cleanup after every test function; the new host from the next init replaces this
  // one.
  void cleanup() { delete host; }

  void windowAndFields() {
    QCOMPARE(w->windowTitle(), QStringLiteral("Quorvane Java Wizard"));
    QVERIFY(w->KeepOnTop());
    QVERIFY(w->windowFlags() & Qt::Tool); // a tool window of the main window
    QCOMPARE(w->parentWidget(), host->main.get());
    // All four spin boxes share the same range, 0 up to the largest int, and the same step of ten.
    for (QSpinBox *s : {w->tWidth, w->tHeight, w->tVSpace, w->tHSpace}) {
      QCOMPARE(s->minimum(), 0);
      QCOMPARE(s->maximum(), 2147483647);
      QCOMPARE(s->singleStep(), 10);
    }
    QCOMPARE(w->tAlign->count(), 9);
    QCOMPARE(w->tAlign->itemText(5), QStringLiteral("AbsMiddle"));
    QVERIFY(!w->imgLogo->pixmap().isNull());
    // The spinner adds ten per step.
    w->tWidth->stepUp();
    // The default width is 100, as the expected tags in the data rows show, so one step gives 110.
    QCOMPARE(w->tWidth->value(), 110);
    // At the top of the range a further step stays at the maximum rather than wrapping.
    w->tWidth->setValue(2147483647);
    w->tWidth->stepUp();
    QCOMPARE(w->tWidth->value(), 2147483647);
  }

  // Each row sets the text fields, the two spacings and the alignment index; width and height stay
  // at their default of 100. Index 0 gives Left, 2 Top, 5 AbsMiddle and 8 AbsBottom.
  void toDocument_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("vspace");
    QTest::addColumn<int>("hspace");
    QTest::addColumn<QString>("cbase");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<int>("align");
    QTest::addColumn<QString>("expected");
    // Attributes come in a fixed order: CODE, WIDTH, HEIGHT and ALIGN always, then VSPACE, HSPACE,
    // CODEBASE, NAME and ALT only when non-zero or non-empty; the tag closes with " >".
    QTest::newRow("defaults") << "AppletFile" << 0 << 0 << "CodeBaseURL" << "AppletInstanceName"
                              << "AlternateText" << 0
                              << "<APPLET CODE=AppletFile WIDTH=100 HEIGHT=100 ALIGN=Left CODEBASE=CodeBaseURL "
                                 "NAME=AppletInstanceName ALT=AlternateText >";
    QTest::newRow("optional empty") << "AppletFile" << 0 << 0 << "" << "" << "" << 0
                                    << "<APPLET CODE=AppletFile WIDTH=100 HEIGHT=100 ALIGN=Left >";
    // Values are written without quotes, even when they hold a space.
    QTest::newRow("spaces and blanks") << "Clock.class" << 10 << 20 << "" << "" << "Two words" << 8
                                       << "<APPLET CODE=Clock.class WIDTH=100 HEIGHT=100 ALIGN=AbsBottom VSPACE=10 "
                                          "HSPACE=20 ALT=Two words >";
    // CODE is required, so an empty one is still written as a bare "CODE=".
    QTest::newRow("empty code") << "" << 0 << 5 << "" << "n" << "" << 2
                                << "<APPLET CODE= WIDTH=100 HEIGHT=100 ALIGN=Top HSPACE=5 NAME=n >";
  }
  void toDocument() {
    QFETCH(QString, code);
    QFETCH(int, vspace);
    QFETCH(int, hspace);
    QFETCH(QString, cbase);
    QFETCH(QString, name);
    QFETCH(QString, alt);
    QFETCH(int, align);
    QFETCH(QString, expected);
    w->tCode->setText(code);
    w->tVSpace->setValue(vspace);
    w->tHSpace->setValue(hspace);
    w->tCBase->setText(cbase);
    w->tName->setText(name);
    w->tAlt->setText(alt);
    w->tAlign->setCurrentIndex(align);
    QTest::mouseClick(w->OKBtn, Qt::LeftButton);
    // One OK gives one insertion: the opening tag and the closing tag as a pair.
    QCOMPARE(host->insertions.size(), 1);
    QCOMPARE(host->insertions.first().first, expected);
    QCOMPARE(host->insertions.first().second, QStringLiteral("</APPLET>"));
    QVERIFY(!w->isVisible());
    // The editor starts empty, so its text is exactly the two tags joined.
    QCOMPARE(FakeHost::Text(host->editor), expected + QStringLiteral("</APPLET>"));
  }

  void wrapsTheSelectionAndCancels() {
    QCOMPARE(host->editor->InsertText(QStringLiteral("applet here")), 0);
    // The selection covers all eleven characters of the first line, so the tags are put around
    // that text rather than replacing it.
    host->editor->SetSelection(1, 1, 1, 12);
    // The optional fields are emptied so only the required attributes remain; the code field keeps
    // its default AppletFile.
    w->tCBase->clear();
    w->tName->clear();
    w->tAlt->clear();
    // A value typed but not yet committed counts.
    w->tHeight->findChild<QLineEdit *>()->setText(QStringLiteral("250"));
    QTest::mouseClick(w->OKBtn, Qt::LeftButton);
    QCOMPARE(FakeHost::Text(host->editor),
             QStringLiteral("<APPLET CODE=AppletFile WIDTH=100 HEIGHT=250 ALIGN=Left >applet here</APPLET>"));
    // Cancel closes without inserting; fields keep their values for next time.
    host->Trigger(QStringLiteral("JavaWizard1"));
    QTest::mouseClick(w->CancelBtn, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(host->insertions.size(), 1);
    // The count is still one, and the height typed earlier is still there when the window reopens.
    QCOMPARE(w->tHeight->value(), 250);
    // With no document the window still closes.
    host->editor = nullptr;
    host->Trigger(QStringLiteral("JavaWizard1"));
    QTest::mouseClick(w->OKBtn, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(host->insertions.size(), 1);
  }
};

QV_TEST_MAIN(TestJavaWiz)
#include "tst_javawiz.moc"
