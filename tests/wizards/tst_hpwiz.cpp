// The home page wizard: run modally through its bound commands, writing a
// whole page into a new document under a fixed clock.
#include "clock.h"
#include "directories.h"
#include "fakehost.h"
#include "hpwiz.h"
#include "modal.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

// Drives the home page wizard inside a FakeHost. Each test gets a fresh host and wizard from init,
// and the modal runner set in initTestCase hands every modal run to the current answer instead of
// waiting for a user.
class TestHPWiz : public QObject {
  Q_OBJECT
  FakeHost *host = nullptr;
  TfHPWiz *w = nullptr;
  std::function<void(TfHPWiz *)> answer; // what the "user" does in the modal window
  // Counts every modal run, rejected ones included, so a test can show that a command opened the
  // wizard exactly once.
  int runs = 0;

  // Runs the wizard as the menu does and returns the new document's text.
  QString create(const std::function<void(TfHPWiz *)> &fill) {
    // The wrapped answer always ends with a click on OK, so a fill that only sets fields still
    // produces a page. An empty fill leaves every field at its current value.
    answer = [fill](TfHPWiz *d) {
      if (fill)
        fill(d);
      QTest::mouseClick(d->OKBtn, Qt::LeftButton);
    };
    // The new document is found by count, not by identity: success means host->extra grew by
    // exactly one.
    const int docs = host->extra.size();
    host->Trigger(QStringLiteral("NewHomePage1"));
    // A marker string is returned instead of reading extra.last(). A failed run then never reads a
    // stale document, and the comparisons that follow fail with readable text.
    if (host->extra.size() != docs + 1)
      return QStringLiteral("<no new document>");
    return FakeHost::Text(host->extra.last());
  }

private slots:
  void initTestCase() {
    // A fixed clock and a fixed locale make the footer's "Last updated" date the same on every run
    // and machine.
    qv::setFixedNow(QDateTime(QDate(2026, 3, 7), QTime(10, 30)));
    qv::setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Stands in for the modal loop. A dialog that is not the wizard, or a run with no answer set,
    // is rejected at once. Otherwise the answer acts on the live dialog, and the result set by its
    // OK or Cancel click is returned.
    qv::setModalRunner([this](QDialog *d) {
      ++runs;
      auto *wiz = qobject_cast<TfHPWiz *>(d);
      if (!wiz || !answer)
        return int(QDialog::Rejected);
      answer(wiz);
      return d->result();
    });
  }
  void cleanupTestCase() {
    // Clears both overrides so later test cases in the same process do not inherit the fake modal
    // loop or the fixed clock.
    qv::setModalRunner({});
    qv::setFixedNow(QDateTime());
  }
  void init() {
    host = new FakeHost;
    // These header settings are written before RegisterHPWiz, and the page's mail link and footer
    // show them. fallbacksBrowseAndCase removes them to reach the fallbacks.
    host->ini.WriteString(QStringLiteral("Application Header"), QStringLiteral("EMail"), QStringLiteral("me@example.org"));
    host->ini.WriteString(QStringLiteral("Application Header"), QStringLiteral("User Name"), QStringLiteral("Pat Doe"));
    RegisterHPWiz(*host);
    // Registration must have made the wizard a child of the host's main window, or this lookup
    // fails.
    w = host->main->findChild<TfHPWiz *>();
    QVERIFY(w);
    runs = 0;
  }
  void cleanup() { delete host; }

  void defaultPageLineByLine() {
    QVERIFY(host->bound.contains(QStringLiteral("HomePageWizard1")));
    // The date is formatted with the same locale and short format as the footer. The check below
    // pins that format, so a locale change shows up there rather than in the long comparison.
    const QString date = QLocale(QLocale::English, QLocale::UnitedKingdom).toString(QDate(2026, 3, 7), QLocale::ShortFormat);
    const QStringList expected = {
        "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN//3.0\">",
        "<HTML>",
        "<HEAD>",
        "<TITLE>My Home Page</TITLE>",
        "</HEAD>",
        "",
        "<BODY BACKGROUND=\"Image Name\" BGCOLOR=\"#CCCCCC\" TEXT=\"#000099\">",
        "",
        "<h3 ALIGN=LEFT>Welcome to</h3>",
        "<IMG SRC=\"Image Name\" BORDER=1>",
        "<h1 ALIGN=LEFT>My Home Page</h1>",
        "<p>",
        "<HR SIZE=2>",
        "<h1>Introduction</h1>",
        "<!-- The text for \"Introduction\" goes here. -->",
        "<P>",
        "<HR SIZE=1>",
        "<h1>About Me</h1>",
        "<!-- The text for \"About Me\" goes here. -->",
        "<P>",
        "<HR SIZE=1>",
        "Send comments and mail to <A HREF=\"Mailto:me@example.org\">Pat Doe</a><P>",
        "<ADDRESS>",
        "<STRONG>Your Address</STRONG><BR>",
        "</ADDRESS><P>",
        "<hr><p>",
        "<I>Last updated by Pat Doe on " + date + "</I>",
        "</BODY>",
        "</HTML>",
        "",
        "", // the caret's line after the last break
    };
    QCOMPARE(date, QStringLiteral("07/03/2026"));
    const QString text = create({});
    // Only the wizard ran modally. A second run would mean the command opened another dialog.
    QCOMPARE(runs, 1);
    // Splitting on '\n' gives one more item than there are breaks. The two trailing empty items
    // therefore mean the text ends with </HTML> and then two breaks.
    QCOMPARE(text.split(u'\n'), expected);
    TQvTextFileEditor *doc = host->extra.last();
    QVERIFY(doc->Modified());
    QCOMPARE(host->editor, doc); // the new document is the active one
    // Only the first and last status messages are fixed; whatever appears between them is not
    // checked.
    QCOMPARE(host->statuses.first(), QStringLiteral("Loading Home Page Wizard ..."));
    QCOMPARE(host->statuses.last(), QStringLiteral("Ready ..."));
    QVERIFY(!w->isVisible());
  }

  void windowAndDefaults() {
    QCOMPARE(w->windowTitle(), QStringLiteral("Home Page Wizard"));
    // Every caption except the first carries an '&' mnemonic, and tabText returns it with the
    // ampersand.
    QCOMPARE(w->Notebook->count(), 6);
    const QStringList tabs = {"Welcome", "Document &Title", "Page &Image", "&Sections", "&Footer", "&Appearance"};
    for (int i = 0; i < 6; ++i)
      QCOMPARE(w->Notebook->tabText(i), tabs[i]);
    // The welcome text is checked by line count and a few sample lines, including its tab indent
    // and trailing double space, rather than in full.
    const QStringList welcome = w->mWelcome->toPlainText().split(u'\n');
    QCOMPARE(welcome.size(), 18);
    QCOMPARE(welcome.first(), QStringLiteral("Welcome to the Quorvane Home Page Wizard !"));
    QCOMPARE(welcome[7], QStringLiteral("\tA document header and title section."));
    QCOMPARE(welcome[15], QStringLiteral("the top right and 'Presto' there it is, your very own home page.  "));
    QCOMPARE(welcome.last(), QStringLiteral("Created without once using a HTML command."));
    QVERIFY(w->mWelcome->isReadOnly());
    QCOMPARE(w->spnBorder->maximum(), 50);
    // These default grid cells give the default page's TEXT and BGCOLOR values.
    QCOMPARE(w->grdColor->ForegroundIndex(), 4);
    QCOMPARE(w->grdColor->BackgroundIndex(), 7);
    QVERIFY(w->OKBtn->isDefault());
    // Cancel writes nothing.
    answer = [](TfHPWiz *d) { QTest::mouseClick(d->CancelBtn, Qt::LeftButton); };
    // The answer is set directly rather than through create, so no OK click follows. The cancelled
    // run adds no document but still counts as one modal run.
    host->Trigger(QStringLiteral("HomePageWizard1"));
    QCOMPARE(host->extra.size(), 0);
    QCOMPARE(runs, 1);
    // Help shows the wizard's page.
    QTest::mouseClick(w->HelpBtn, Qt::LeftButton);
    // Help still works after the wizard has closed, and it asks the host for one topic page.
    QCOMPARE(host->helpTopics, QStringList{"topic200.html"});
  }

  void colourGridClicks() {
    // Fixed sizes give CellRect cells of real size before any click is aimed at their centres.
    w->resize(640, 420);
    w->grdColor->resize(240, 160);
    // A left click picks the text colour and a right click picks the background colour.
    QTest::mouseClick(w->grdColor, Qt::LeftButton, {}, w->grdColor->CellRect(9).center());
    QTest::mouseClick(w->grdColor, Qt::RightButton, {}, w->grdColor->CellRect(15).center());
    QCOMPARE(w->grdColor->ForegroundIndex(), 9);
    QCOMPARE(w->grdColor->BackgroundIndex(), 15);
    // Both choices are marked in the painted grid.
    const QImage before = w->grdColor->grab().toImage();
    QTest::mouseClick(w->grdColor, Qt::LeftButton, {}, w->grdColor->CellRect(0).center());
    const QImage after = w->grdColor->grab().toImage();
    QVERIFY(before.pixel(w->grdColor->CellRect(9).center()) != after.pixel(w->grdColor->CellRect(9).center()) ||
            before.copy(w->grdColor->CellRect(9)) != after.copy(w->grdColor->CellRect(9)));
    QVERIFY(before.copy(w->grdColor->CellRect(0)) != after.copy(w->grdColor->CellRect(0)));
    // The text colour is at cell 0 and the background at cell 15, and the background image is off.
    // The body tag then drops BACKGROUND and shows just the two chosen colours.
    const QString text = create([](TfHPWiz *d) {
      d->optUseBGImage->setChecked(false);
    });
    QVERIFY(text.contains(QStringLiteral("<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\">\n")));
  }

  void variants_data() {
    // Each row gives a setup key handled in variants, substrings the page must contain and
    // substrings it must not.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("sub-title") << "sub" << QStringList{"<h2 ALIGN=LEFT>Sub</h2>"} << QStringList{};
    QTest::newRow("no sub-title") << "" << QStringList{} << QStringList{"<h2"};
    // With both colours and the background image off, the BODY tag is left bare on its own line.
    QTest::newRow("no colours, no background") << "plainbody" << QStringList{"\n<BODY>\n"} << QStringList{"BGCOLOR"};
    // With only the background image on, the tag keeps a space before its closing bracket.
    QTest::newRow("background image alone") << "bgonly" << QStringList{"<BODY BACKGROUND=\"back.gif\" >"}
                                            << QStringList{};
    // optIA is set as well, to show that the placement choice adds nothing when the image is off.
    QTest::newRow("no image, after heading") << "noimage" << QStringList{} << QStringList{"<IMG"};
    // Here the backslashes in the image path become forward slashes because optSlash2 stays at its
    // default. The keepslash row turns it off and keeps the backslashes.
    QTest::newRow("image after heading, centred")
        << "after" << QStringList{"<h1 ALIGN=CENTER>My Home Page</h1>\n<p>\n<IMG SRC=\"C:/pics/me.gif\" BORDER=0>\n"}
        << QStringList{};
    QTest::newRow("backslashes kept") << "keepslash" << QStringList{"<IMG SRC=\"C:\\pics\\me.gif\" BORDER=1>"}
                                      << QStringList{};
    // A leading empty line still makes an empty heading and comment. With optLines off, no rule
    // separates the sections.
    QTest::newRow("empty section line")
        << "emptysection" << QStringList{"<h1></h1>\n<!-- The text for \"\" goes here. -->\n<P>\n<h1>B</h1>"}
        << QStringList{"<HR"};
    // A trailing break after the last section name adds no empty section.
    QTest::newRow("final break adds no section") << "finalbreak" << QStringList{"<h1>Only</h1>"}
                                                 << QStringList{"<h1></h1>"};
    // The first address line is bold and every line ends in BR. The trailing break adds no extra
    // BR.
    QTest::newRow("address lines")
        << "address" << QStringList{"<ADDRESS>\n<STRONG>1 High St</STRONG><BR>\nTown<BR>\n</ADDRESS><P>"}
        << QStringList{"<BR>\n<BR>"};
    QTest::newRow("empty address") << "noaddress" << QStringList{"<ADDRESS>\n</ADDRESS><P>"} << QStringList{"STRONG"};
    // With all three footer parts off, the body closes right after the last section's rule.
    QTest::newRow("footer off") << "nofooter" << QStringList{"<HR SIZE=1>\n</BODY>"}
                                << QStringList{"Mailto", "ADDRESS", "Last updated"};
    // The title is written as typed, markup included, into both TITLE and the heading. Right
    // alignment also moves the "Welcome to" line.
    QTest::newRow("title twice, right") << "title" << QStringList{"<TITLE>Pat's <B>page</TITLE>",
                                                                  "<h1 ALIGN=RIGHT>Pat's <B>page</h1>",
                                                                  "<h3 ALIGN=RIGHT>Welcome to</h3>"}
                                        << QStringList{};
  }
  void variants() {
    QFETCH(QString, setup);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    // setup is captured by value because the lambda runs later, inside the modal runner that
    // create triggers.
    const QString text = create([setup](TfHPWiz *d) {
      if (setup == "sub")
        d->tSubTitle->setText(QStringLiteral("Sub"));
      if (setup == "plainbody")
        for (QCheckBox *c : {d->optBColor, d->optFColor, d->optUseBGImage})
          c->setChecked(false);
      if (setup == "bgonly") {
        d->optBColor->setChecked(false);
        d->optFColor->setChecked(false);
        d->txtImageName->setText(QStringLiteral("back.gif"));
      }
      if (setup == "noimage") {
        d->optIncImage->setChecked(false);
        d->optIA->setChecked(true);
      }
      if (setup == "after" || setup == "keepslash") {
        d->txtIM->setText(QStringLiteral("C:\\pics\\me.gif"));
        if (setup == "after") {
          d->optIA->setChecked(true);
          d->btnCentre->setChecked(true);
          d->spnBorder->setValue(0);
        } else {
          d->optSlash2->setChecked(false);
        }
      }
      if (setup == "emptysection") {
        d->mSections->setPlainText(QStringLiteral("\nB"));
        d->optLines->setChecked(false);
      }
      if (setup == "finalbreak")
        d->mSections->setPlainText(QStringLiteral("Only\n"));
      if (setup == "address")
        d->mAddress->setPlainText(QStringLiteral("1 High St\nTown\n"));
      if (setup == "noaddress")
        d->mAddress->clear();
      if (setup == "nofooter")
        for (QCheckBox *c : {d->optMail, d->optAddress, d->optUpdated})
          c->setChecked(false);
      if (setup == "title") {
        d->tTitle->setText(QStringLiteral("Pat's <B>page"));
        d->btnRight->setChecked(true);
      }
    });
    for (const QString &p : present)
      QVERIFY2(text.contains(p), qPrintable(p + QStringLiteral("\n---\n") + text));
    for (const QString &a : absent)
      QVERIFY2(!text.contains(a), qPrintable(a + QStringLiteral("\n---\n") + text));
  }

  void fallbacksBrowseAndCase() {
    // Unset mail address and user name take the program's fallbacks.
    delete host;
    // The host is deleted first and then the settings file is removed, so the next host starts
    // without the header values from init. The removal must succeed, which means that file must
    // exist at this point.
    QVERIFY(QFile::remove(qv::configFile(QStringLiteral("QUORVANE.INI"))));
    host = new FakeHost;
    RegisterHPWiz(*host);
    // The previous wizard went away with the old host, so the new one is looked up again.
    w = host->main->findChild<TfHPWiz *>();
    const QString text = create({});
    // The expected link is built from the host's own fallback values rather than literals, so it
    // holds whatever those fallbacks are.
    const QString mail = QStringLiteral("Send comments and mail to <A HREF=\"Mailto:") +
                         host->UserSetting(QStringLiteral("EMail")) + QStringLiteral("\">") +
                         host->UserSetting(QStringLiteral("User Name")) + QStringLiteral("</a><P>");
    QVERIFY2(text.contains(mail), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Last updated by webmaster on")));

    ScriptedPrompter prompter;
    // Only one answer is queued. The first Browse click takes it, and the second finds the queue
    // empty, which acts as a cancel.
    prompter.answers.enqueue(QStringList{QStringLiteral("/Pics/Me.GIF")});
    QTest::mouseClick(w->btnBrowse2, Qt::LeftButton);
    QCOMPARE(w->txtIM->text(), QStringLiteral("/Pics/Me.GIF"));
    QTest::mouseClick(w->btnBrowse, Qt::LeftButton); // cancelled: unchanged
    QCOMPARE(w->txtImageName->text(), QStringLiteral("Image Name"));
    // btnUC changes only the image path field, and btnLower changes only the background image name
    // field.
    QTest::mouseClick(w->btnUC, Qt::LeftButton);
    QCOMPARE(w->txtIM->text(), QStringLiteral("/PICS/ME.GIF"));
    QTest::mouseClick(w->btnLower, Qt::LeftButton);
    QCOMPARE(w->txtImageName->text(), QStringLiteral("image name"));
    // Both Browse clicks showed a prompt, the cancelled one included.
    QCOMPARE(prompter.shown.size(), 2);
    // The fields keep their values for the next run.
    const QString again = create({});
    QVERIFY(again.contains(QStringLiteral("<IMG SRC=\"/PICS/ME.GIF\" BORDER=1>")));
  }
};

QV_TEST_MAIN(TestHPWiz)
#include "tst_hpwiz.moc"
