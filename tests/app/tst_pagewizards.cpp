// The Java, URL, home page, browser-extensions and image map wizards,
// driven through the main window's menu items and toolbar buttons.
#include "csim.h"
#include "hpwiz.h"
#include "iewiz.h"
#include "javawiz.h"
#include "shellfixture.h"
#include "testmain.h"
#include "urlwizard.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

class TestPageWizards : public QObject {
  Q_OBJECT
private slots:
  void init() { Shell::freshDirs(); }

  void everyWindowIsAToolWindowOfTheMainWindow() {
    Shell s;
    Shell::quietStart(s);
    for (const char *name : {"NewHomePage1", "HomePageWizard1", "btnHomePage", "JavaWizard1", "JavaWizard2",
                             "tb_JavaWizard2", "URLWizard1", "URLWizard2", "tb_URLWizard2",
                             "InternetExplorerExtensions1", "ClientSideImageMapWizard1"})
      QVERIFY2(s.w->Action(QString::fromUtf8(name)) && s.w->Action(QString::fromUtf8(name))->isEnabled(), name);
    for (QWidget *w : QList<QWidget *>{s.w->findChild<TfrmJavaWiz *>(), s.w->findChild<TfrmURLWizard *>(),
                                       s.w->findChild<TfrmIE *>()}) {
      QVERIFY(w);
      QCOMPARE(w->parentWidget(), s.w.get());
      QVERIFY(w->windowFlags() & Qt::Tool);
    }
    QCOMPARE(s.w->findChild<TfCSIM *>()->parentWidget(), s.w.get());
    QCOMPARE(s.w->findChild<TfHPWiz *>()->parentWidget(), s.w.get());
  }

  void javaAndExtensionsFromTheirButtons() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("x"));
    e->SetSelection(1, 1, 1, 2);
    s.trigger(QStringLiteral("tb_JavaWizard2"));
    auto *java = s.w->findChild<TfrmJavaWiz *>();
    QVERIFY(java->isVisible());
    QTest::mouseClick(java->OKBtn, Qt::LeftButton);
    QCOMPARE(docText(e), QStringLiteral("<APPLET CODE=AppletFile WIDTH=100 HEIGHT=100 ALIGN=Left "
                                        "CODEBASE=CodeBaseURL NAME=AppletInstanceName ALT=AlternateText >x</APPLET>"));
    e->ClearText();
    s.trigger(QStringLiteral("InternetExplorerExtensions1"));
    auto *ie = s.w->findChild<TfrmIE *>();
    QVERIFY(ie->isVisible());
    ie->Notebook->setCurrentIndex(1);
    QTest::mouseClick(ie->OKBtn, Qt::LeftButton);
    QCOMPARE(docText(e), QStringLiteral("<marquee behaviour=scroll direction=left height=20 width=100% "
                                        "scrollamount=5 scrolldelay=1 loop=infinite>Quorvane Pro Sample Text</marquee>"));
  }

  void urlListsSurviveAndADeletedFileFallsBack() {
    {
      Shell s;
      Shell::quietStart(s);
      TQvTextFileEditor *e = s.emptyDoc();
      s.trigger(QStringLiteral("tb_URLWizard2"));
      auto *url = s.w->findChild<TfrmURLWizard *>();
      QVERIFY(url->isVisible());
      url->cmbURL->setEditText(QStringLiteral("Index.htm"));
      url->cmbDesc->setEditText(QStringLiteral("Start"));
      QTest::mouseClick(url->OKBtn, Qt::LeftButton);
      QCOMPARE(docText(e), QStringLiteral("<A HREF=\"Index.htm\">Start</A>"));
    }
    QVERIFY(QFile::remove(TfrmURLWizard::DescFileName()));
    Shell s; // the next start
    auto *url = s.w->findChild<TfrmURLWizard *>();
    const QStringList urls = TfrmURLWizard::Items(url->cmbURL);
    QVERIFY(urls.contains(QStringLiteral("Index.htm")) && urls.contains(QStringLiteral("index.htm")));
    QCOMPARE(TfrmURLWizard::Items(url->cmbDesc), QStringList{QStringLiteral("Send Mail to Me")});
  }

  void homePageGoesIntoANewNumberedDocument() {
    Shell s;
    Shell::quietStart(s);
    s.w->FileNew();
    const int before = s.w->NewDocumentCount;
    int runs = 0;
    qv::setModalRunner([&](QDialog *d) {
      if (auto *hp = qobject_cast<TfHPWiz *>(d)) {
        ++runs;
        hp->tTitle->setText(QStringLiteral("Pat's Page"));
        QTest::mouseClick(hp->OKBtn, Qt::LeftButton);
      }
      return d->result();
    });
    s.trigger(QStringLiteral("btnHomePage"));
    QCOMPARE(runs, 1);
    QCOMPARE(s.w->NewDocumentCount, before + 1);
    const QString caption = QStringLiteral("New HTML Document ") + QString::number(before + 1);
    QCOMPARE(s.active()->Caption(), caption);
    bool tabbed = false;
    for (int i = 0; i < s.w->TabSet1->count(); ++i)
      tabbed |= s.w->TabSet1->tabText(i) == caption;
    QVERIFY(tabbed);
    const QStringList lines = docText(s.editor()).split(u'\n');
    QCOMPARE(lines.at(3), QStringLiteral("<TITLE>Pat's Page</TITLE>"));
    // Unset settings: the shell's own fallbacks for the mail-to-me line.
    const QString mail = QStringLiteral("Send comments and mail to <A HREF=\"Mailto:") +
                         s.w->UserSetting(QStringLiteral("EMail")) + QStringLiteral("\">") +
                         s.w->UserSetting(QStringLiteral("User Name")) + QStringLiteral("</a><P>");
    QVERIFY(lines.contains(mail));
    QVERIFY(s.editor()->Modified());
    QCOMPARE(s.status(), QStringLiteral("   Ready ..."));
  }

  void imageMapCopiedIntoADocument() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc();
    s.trigger(QStringLiteral("ClientSideImageMapWizard1"));
    auto *map = s.w->findChild<TfCSIM *>();
    QVERIFY(map->isVisible());
    QTest::mouseClick(map->btnSaveHTMLClip, Qt::LeftButton);
    QCOMPARE(s.prompter.shown.size(), 1);
    const QString html = QApplication::clipboard()->text();
    QVERIFY(html.endsWith(QStringLiteral("<AREA SHAPE=DEFAULT NOHREF>\n</MAP>")));
    s.w->activateWindow();
    s.trigger(QStringLiteral("EditPaste1"));
    QCOMPARE(docText(e), html);
  }
};

QV_TEST_MAIN(TestPageWizards)
#include "tst_pagewizards.moc"
