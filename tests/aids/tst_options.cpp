// The application options against the test host: what each control shows
// from its setting, what Save writes, and the edge cases of the stored values.
#include "directories.h"
#include "fakehost.h"
#include "modal.h"
#include "options.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Section that holds the user fields (name, home page, e-mail, organisation); the tests both seed
// it and read it back under this one name.
const QString kHeader = QStringLiteral("Application Header");

// The settings file inside the configuration folder; resetIni clears it and the write-failure test
// replaces it with a link.
QString iniPath() { return qv::configDir() + QStringLiteral("/QUORVANE.INI"); }

// Clears the path whether a file, a link or a folder stands there, so each test function starts
// with no stored settings at all.
void resetIni() {
  QFile::remove(iniPath());
  QDir(iniPath()).removeRecursively();
}

// Opens the dialog through its command; `inside` runs while it is open and
// returns the dialog's result.
int runOptions(FakeHost &host, const std::function<void(TfOptions *)> &inside) {
  int result = -1;
  // The runner takes the place of the modal loop: the dialog is handed to it and its return value
  // stands for the dialog's result.
  qv::setModalRunner([&](QDialog *d) {
    auto *w = qobject_cast<TfOptions *>(d);
    // Any other modal window is rejected without running `inside`, so only the options dialog is
    // driven.
    if (!w)
      return int(QDialog::Rejected);
    inside(w);
    // Read after `inside`, so the OK or Cancel click made there decides the result; a Save that
    // failed leaves it 0.
    result = w->result();
    return result;
  });
  // Opening goes through the host's command, as the menu does, not through a direct call on the
  // dialog.
  host.Trigger(QStringLiteral("ApplicationOptions1"));
  // Cleared again so a later modal window in the same test is not answered by this test's runner.
  qv::setModalRunner({});
  return result;
}

// "<unset>" is returned for an absent key, which tells "never written" apart from "written empty".
QString stored(FakeHost &host, const QString &section, const QString &key) {
  return host.ini.ReadString(section, key, QStringLiteral("<unset>"));
}

} // namespace

class TestOptions : public QObject {
  Q_OBJECT
private slots:
  // Runs before every test function (and before each data row), so stored values never carry over
  // between cases.
  void init() { resetIni(); }

  void controlsShowTheirSettings() {
    FakeHost host;
    RegisterOptions(host);
    // The dialog already exists once RegisterOptions has run, before its command is triggered, as
    // a child of the main window.
    auto w0 = host.main->findChild<TfOptions *>();
    QCOMPARE(w0->windowTitle(), QStringLiteral("Quorvane Application Options"));
    QCOMPARE(w0->tabApp->count(), 3);
    QCOMPARE(w0->tabApp->tabText(0), QStringLiteral("&Editing"));
    QCOMPARE(w0->tabApp->tabText(1), QStringLiteral("&User Defaults"));
    QCOMPARE(w0->tabApp->tabText(2), QStringLiteral("&System Settings"));
    // Each value differs from the default that emptyOrMalformedSettingsShowTheDefaults expects
    // (Smart Tabs on, Word Wrap off, tab size 4 rather than 8, and so on), so every control's
    // state proves its key was read.
    auto &ini = host.ini;
    ini.WriteString("Editor", "Smart Tabs", "1");
    ini.WriteString("Editor", "Word Wrap", "0");
    ini.WriteString("System", "Open Template", "0");
    ini.WriteString("System", "Create Backup", "0");
    ini.WriteString("Start Options", "Tips", "0");
    ini.WriteString("Editor", "Tab Size", "4");
    ini.WriteString("Application Options", "Startup Directory", "/Srv/Web Pages/");
    ini.WriteString(kHeader, "User Name", "Ann Author");
    ini.WriteString(kHeader, "Home Page", "http://example.org/");
    ini.WriteString(kHeader, "EMail", "Ann@Example.org");
    ini.WriteString(kHeader, "Organisation", "Pages Ltd");
    ini.WriteString("Tags", "Case", "U");
    ini.WriteString("Tags", "Stay Selected", "Y");
    runOptions(host, [&](TfOptions *w) {
      // The loading message is shown only while the dialog is open; once it closes the status
      // returns to "Ready ...".
      QCOMPARE(host.statuses.last(), QStringLiteral("Loading Application Options ..."));
      QVERIFY(w->optST->isChecked());
      QVERIFY(!w->optWW->isChecked());
      QVERIFY(!w->chkTPL->isChecked());
      QVERIFY(!w->chkBKUP->isChecked());
      QVERIFY(!w->chkTips->isChecked());
      QCOMPARE(w->nTabs->value(), 4);
      QCOMPARE(w->txtStartup->text(), QStringLiteral("/Srv/Web Pages/"));
      QCOMPARE(w->txtUser->text(), QStringLiteral("Ann Author"));
      QCOMPARE(w->txtHP->text(), QStringLiteral("http://example.org/"));
      QCOMPARE(w->txtEMail->text(), QStringLiteral("Ann@Example.org"));
      QCOMPARE(w->txtOrg->text(), QStringLiteral("Pages Ltd"));
      QVERIFY(w->optUpperCase->isChecked());
      QVERIFY(w->optLeaveSel->isChecked());
      w->CancelBtn->click();
    });
    QCOMPARE(host.statuses.last(), QStringLiteral("Ready ..."));
    // Cancel wrote nothing back.
    QCOMPARE(stored(host, "Application Options", "Startup Directory"), QStringLiteral("/Srv/Web Pages/"));
  }

  void emptyOrMalformedSettingsShowTheDefaults_data() {
    // Two cases: no keys at all, and every key holding a value no control can parse; both must
    // land on the same defaults.
    QTest::addColumn<QString>("value"); // written to every key; "" writes nothing
    QTest::newRow("missing") << "";
    QTest::newRow("malformed") << "maybe?";
  }
  void emptyOrMalformedSettingsShowTheDefaults() {
    QFETCH(QString, value);
    FakeHost host;
    RegisterOptions(host);
    // The "missing" row skips the writes entirely, so the defaults there come from absent keys.
    if (!value.isEmpty()) {
      for (const char *key : {"Smart Tabs", "Word Wrap", "Tab Size"})
        host.ini.WriteString("Editor", key, value);
      for (const char *key : {"Open Template", "Create Backup"})
        host.ini.WriteString("System", key, value);
      host.ini.WriteString("Start Options", "Tips", value);
      host.ini.WriteString("Tags", "Case", value);
      host.ini.WriteString("Tags", "Stay Selected", value);
    }
    // Defaults: Smart Tabs off, Word Wrap, template, backup and tips on, tab size 8, the data
    // folder as the startup folder, and the optPagora and optStaySel choices.
    runOptions(host, [&](TfOptions *w) {
      QVERIFY(!w->optST->isChecked());
      QVERIFY(w->optWW->isChecked());
      QVERIFY(w->chkTPL->isChecked());
      QVERIFY(w->chkBKUP->isChecked());
      QVERIFY(w->chkTips->isChecked());
      QCOMPARE(w->nTabs->value(), 8);
      QCOMPARE(w->txtStartup->text(), qv::dataDir());
      // The user fields fall back to the program's own defaults.
      QCOMPARE(w->txtUser->text(), host.UserSetting(QStringLiteral("User Name")));
      QCOMPARE(w->txtHP->text(), host.UserSetting(QStringLiteral("Home Page")));
      // Guards against the comparison above passing only because both sides are empty.
      QVERIFY(!w->txtUser->text().isEmpty());
      QVERIFY(w->optPagora->isChecked());
      QVERIFY(w->optStaySel->isChecked());
      w->CancelBtn->click();
    });
  }

  void everyControlRoundTripsToItsKey() {
    FakeHost host;
    RegisterOptions(host);
    // A real folder is used because a startup folder that does not exist is saved as the data
    // folder instead; it is removed when the test ends.
    QTemporaryDir dir;
    // Counted before Save so the check after it shows the host was told the settings changed.
    const int settingsBefore = host.settingsChanged;
    const int result = runOptions(host, [&](TfOptions *w) {
      w->optST->setChecked(true);
      w->optWW->setChecked(false);
      w->nTabs->setValue(12);
      w->txtUser->setText(QStringLiteral("Bo"));
      w->txtEMail->setText(QStringLiteral("Bo@Example.net"));
      w->txtHP->setText(QStringLiteral("http://bo.example.net/"));
      w->txtOrg->setText(QStringLiteral("Bo & Co"));
      // The trailing "/" is added on purpose; Save strips it, as the two checks on the startup
      // folder below show.
      w->txtStartup->setText(dir.path() + u'/');
      w->chkTPL->setChecked(false);
      w->chkBKUP->setChecked(false);
      w->optLowerCase->setChecked(true);
      w->optLeaveSel->setChecked(true);
      w->OKBtn->click();
      QCOMPARE(w->txtStartup->text(), dir.path()); // the trailing "/" is gone from the field too
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(stored(host, "Editor", "Smart Tabs"), QStringLiteral("1"));
    QCOMPARE(stored(host, "Editor", "Word Wrap"), QStringLiteral("0"));
    QCOMPARE(stored(host, "Editor", "Tab Size"), QStringLiteral("12"));
    QCOMPARE(stored(host, kHeader, "User Name"), QStringLiteral("Bo"));
    QCOMPARE(stored(host, kHeader, "Email"), QStringLiteral("Bo@Example.net"));
    QCOMPARE(stored(host, kHeader, "Home Page"), QStringLiteral("http://bo.example.net/"));
    QCOMPARE(stored(host, kHeader, "Organisation"), QStringLiteral("Bo & Co"));
    QCOMPARE(stored(host, "Application Options", "Startup Directory"), dir.path());
    QCOMPARE(stored(host, "System", "Open Template"), QStringLiteral("0"));
    QCOMPARE(stored(host, "System", "Create Backup"), QStringLiteral("0"));
    QCOMPARE(stored(host, "Tags", "Case"), QStringLiteral("L"));
    // optLeaveSel saves as "Y"; the second round shows optStaySel saving as "N".
    QCOMPARE(stored(host, "Tags", "Stay Selected"), QStringLiteral("Y"));
    // Save notifies the host, so other parts of the program can reread the settings.
    QVERIFY(host.settingsChanged > settingsBefore);
    // Opening again shows what was saved; the e-mail comes back although
    // it is read as "EMail" and written as "Email".
    runOptions(host, [&](TfOptions *w) {
      QVERIFY(w->optST->isChecked());
      QVERIFY(!w->optWW->isChecked());
      QCOMPARE(w->nTabs->value(), 12);
      QCOMPARE(w->txtEMail->text(), QStringLiteral("Bo@Example.net"));
      QCOMPARE(w->txtOrg->text(), QStringLiteral("Bo & Co"));
      QCOMPARE(w->txtStartup->text(), dir.path());
      QVERIFY(w->optLowerCase->isChecked());
      QVERIFY(w->optLeaveSel->isChecked());
      QVERIFY(!w->chkTPL->isChecked());
      // The other choices save as their letters.
      w->optUpperCase->setChecked(true);
      w->optStaySel->setChecked(true);
      w->OKBtn->click();
    });
    QCOMPARE(stored(host, "Tags", "Case"), QStringLiteral("U"));
    QCOMPARE(stored(host, "Tags", "Stay Selected"), QStringLiteral("N"));
  }

  // Each row stores a Case and a Stay Selected value, then presses OK untouched, so what gets
  // saved shows how the stored value was read. The rows show that Case goes by an upper-case
  // leading letter ("Lower" saves L, while "l" and "upper" fall back to W), and only an exact "Y"
  // keeps Stay Selected as Y ("y", "Yes" and "" save N).
  void storedCaseAndSelection_data() {
    QTest::addColumn<QString>("tagCase");
    QTest::addColumn<QString>("staySelected");
    QTest::addColumn<QString>("savedCase");
    QTest::addColumn<QString>("savedStay");
    QTest::newRow("L") << "L"
                       << "Y"
                       << "L"
                       << "Y";
    QTest::newRow("Lower") << "Lower"
                           << "N"
                           << "L"
                           << "N";
    QTest::newRow("lower-case l") << "l"
                                  << "y"
                                  << "W"
                                  << "N";
    QTest::newRow("U") << "U"
                       << "Yes"
                       << "U"
                       << "N";
    QTest::newRow("upper") << "upper"
                           << ""
                           << "W"
                           << "N";
    QTest::newRow("W") << "W"
                       << "Y"
                       << "W"
                       << "Y";
  }
  void storedCaseAndSelection() {
    QFETCH(QString, tagCase);
    QFETCH(QString, staySelected);
    QFETCH(QString, savedCase);
    QFETCH(QString, savedStay);
    FakeHost host;
    RegisterOptions(host);
    host.ini.WriteString("Tags", "Case", tagCase);
    host.ini.WriteString("Tags", "Stay Selected", staySelected);
    // No control is touched, so the saved values are exactly the choices the dialog made when it
    // loaded.
    runOptions(host, [](TfOptions *w) { w->OKBtn->click(); });
    QCOMPARE(stored(host, "Tags", "Case"), savedCase);
    QCOMPARE(stored(host, "Tags", "Stay Selected"), savedStay);
  }

  // The spin box allows 1 to 99: 0 and -5 show as 1, 150 as 99, and 99 stays as it is.
  void tabSizeIsClamped_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("shown");
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("-5") << "-5" << 1;
    QTest::newRow("150") << "150" << 99;
    QTest::newRow("99") << "99" << 99;
  }
  void tabSizeIsClamped() {
    QFETCH(QString, value);
    QFETCH(int, shown);
    FakeHost host;
    RegisterOptions(host);
    host.ini.WriteString("Editor", "Tab Size", value);
    runOptions(host, [&](TfOptions *w) {
      QCOMPARE(w->nTabs->value(), shown);
      w->OKBtn->click();
    });
    // The clamped value is what gets written back, not the stored one; for example "150" is saved
    // as "99".
    QCOMPARE(stored(host, "Editor", "Tab Size"), QString::number(shown));
  }

  // Rows: a trailing slash is dropped, but a lone "/" is kept; "~" expands to HOME and a relative
  // name resolves against the current folder (both set to the temporary folder below); a missing
  // path, an empty field or a file saves the data folder instead.
  void startupDirectory_data() {
    QTest::addColumn<QString>("typed"); // "@" stands for an existing folder, "~" for $HOME
    QTest::addColumn<QString>("saved");
    QTest::newRow("trailing slash") << "@/Sub Dir/"
                                    << "@/Sub Dir";
    QTest::newRow("kept case") << "@/Sub Dir"
                               << "@/Sub Dir";
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("home") << "~/Sub Dir/"
                          << "@/Sub Dir";
    QTest::newRow("relative") << "Sub Dir"
                              << "@/Sub Dir";
    QTest::newRow("missing") << "@/nowhere"
                             << "<data>";
    QTest::newRow("empty") << ""
                           << "<data>";
    QTest::newRow("a file") << "@/file.htm"
                            << "<data>";
  }
  void startupDirectory() {
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QTemporaryDir base;
    // "Sub Dir" must exist, or every row that expects it would fall back to the data folder.
    QVERIFY(QDir(base.path()).mkpath(QStringLiteral("Sub Dir")));
    // A plain file, so the "a file" row checks that an existing path which is not a folder is
    // refused.
    QFile file(base.path() + QStringLiteral("/file.htm"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // HOME and the current folder both point at the temporary folder, so "~" and relative entries
    // resolve to known paths.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", base.path().toUtf8());
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(base.path());
    // The placeholders are replaced only after the temporary folder exists, since its path is
    // known only then.
    typed.replace(u'@', base.path());
    saved.replace(u'@', base.path());
    saved.replace(QStringLiteral("<data>"), qv::dataDir());
    FakeHost host;
    RegisterOptions(host);
    runOptions(host, [&](TfOptions *w) {
      w->txtStartup->setText(typed);
      w->OKBtn->click();
    });
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // HOME and the current folder changed for later tests.
    qputenv("HOME", oldHome);
    QDir::setCurrent(oldCwd);
    QCOMPARE(stored(host, "Application Options", "Startup Directory"), saved);
  }

  // The tips box is written as soon as it is clicked, before OK or Cancel; Cancel keeps that value
  // but drops the other edits, and the second run shows that unticking works the same way in
  // reverse.
  void tipsBoxIsWrittenAtOnce() {
    FakeHost host;
    RegisterOptions(host);
    const int result = runOptions(host, [&](TfOptions *w) {
      QVERIFY(w->chkTips->isChecked());
      w->chkTips->click();
      QCOMPARE(stored(host, "Start Options", "Tips"), QStringLiteral("0"));
      w->txtUser->setText(QStringLiteral("not saved"));
      w->CancelBtn->click();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(stored(host, "Start Options", "Tips"), QStringLiteral("0"));
    // The user name typed before Cancel was never written.
    QCOMPARE(stored(host, kHeader, "User Name"), QStringLiteral("<unset>"));
    runOptions(host, [&](TfOptions *w) {
      QVERIFY(!w->chkTips->isChecked());
      w->chkTips->click();
      w->CancelBtn->click();
    });
    QCOMPARE(stored(host, "Start Options", "Tips"), QStringLiteral("1"));
  }

  void failedWriteKeepsTheDialogOpen() {
    // Records the message boxes the dialog raises instead of showing them.
    ScriptedPrompter prompter;
    FakeHost host;
    RegisterOptions(host);
    // A settings file that can be read but not replaced.
    QVERIFY(QFile::link(QStringLiteral("/proc/version"), iniPath()));
    const int result = runOptions(host, [&](TfOptions *w) {
      w->txtUser->setText(QStringLiteral("Kept Entry"));
      // Writing over the link fails, so OK raises one message box titled like the dialog that
      // names the settings file; the dialog stays open (result 0) with the typed entry kept.
      w->OKBtn->click();
      QCOMPARE(prompter.shown.size(), 1);
      QCOMPARE(prompter.shown[0].title, QStringLiteral("Quorvane Application Options"));
      QVERIFY2(prompter.lastText().startsWith(QStringLiteral("Unable to write to")), qPrintable(prompter.lastText()));
      QVERIFY(prompter.lastText().contains(QStringLiteral("QUORVANE.INI"), Qt::CaseInsensitive));
      QCOMPARE(w->result(), 0); // not closed
      QCOMPARE(w->txtUser->text(), QStringLiteral("Kept Entry"));
      w->CancelBtn->click();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    // Removes the link so it does not outlive this test function.
    resetIni();
  }

  // The Help button asks the host for exactly one topic, "quorvane.html".
  void helpShowsTheProgramsHelp() {
    FakeHost host;
    RegisterOptions(host);
    runOptions(host, [&](TfOptions *w) {
      w->HelpBtn->click();
      w->CancelBtn->click();
    });
    QCOMPARE(host.helpTopics, QStringList({QStringLiteral("quorvane.html")}));
  }
};

QV_TEST_MAIN(TestOptions)
#include "tst_options.moc"
