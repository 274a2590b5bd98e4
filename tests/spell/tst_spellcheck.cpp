// The check run driven through the modal runner, as a user drives the
// dialog: changes, Change All, Undo Last, Ignore All, Add, Auto-Correct,
// Cancel, configuration problems, TABs and wrapped lines, markup.
#include "dictsetup.h"
#include "directories.h"
#include "fakehost.h"
#include "inifile.h"
#include "modal.h"
#include "scriptedprompter.h"
#include "spellcheck.h"
#include "spellfixture.h"
#include "testmain.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace spellfixture;

namespace {

using Button = QPushButton *TSpellCheckDialog::*;
// One scripted press of a dialog button, optionally after typing into WordEdit. The button is a
// pointer to a member, so a script can name it before any dialog exists; the runner resolves it
// with sd->*button at each stop.
struct Action {
  Button button;
  QString edit; // typed into WordEdit first unless null
};
Action act(Button b) { return {b, QString()}; }
// A null edit becomes an empty, non-null string. act(b, QString()) therefore clears WordEdit
// before the press, while act(b) leaves WordEdit as the dialog filled it.
Action act(Button b, const QString &edit) { return {b, edit.isNull() ? QStringLiteral("") : edit}; }

// These are the only words of the small test dictionary. Any other word in a test text, such as
// "teh", "dgo" or "zorp", makes the dialog stop.
const QStringList kWords = QStringLiteral("this is a test the and again cat x dog").split(u' ');

// Sets up a fresh configuration with one small main dictionary and an empty user dictionary, then
// loads the text into the fake editor. It installs a modal runner that plays the actions against
// each spell-check dialog. The shown, suggestions and captions fields record what the dialog
// displayed, so a test compares them after the run.
struct Run {
  FakeHost host;
  ScriptedPrompter prompter;
  TSpellCheck *spell = nullptr;
  QStringList shown;       // the words the dialog stopped on
  QStringList suggestions; // of the first stop
  QList<Action> actions;
  // Called at each stop after the background pass and before the next action, so a test can
  // inspect the dialog or edit the document while the run waits.
  std::function<void(TSpellCheckDialog *)> beforeEach;
  QStringList captions;   // before and after the background pass, at each stop
  // When false, FinishBackground completes the pass at once. When true, the event loop is pumped
  // up to 100000 times while the pass is still running.
  bool viaEvents = false; // let the background pass run on its timer

  // Deletes user.udt and spell.dat first, so no additions or options from an earlier test are
  // read. Tests that need another setup overwrite these files after construction and before go().
  explicit Run(const QString &text, const TSpellOptions &options = {}, const QStringList &words = kWords) {
    const QString dir = qv::dataDir();
    QFile::remove(dir + QStringLiteral("/user.udt"));
    QFile::remove(dir + QStringLiteral("/spell.dat"));
    QVERIFY(writeFile(dir + QStringLiteral("/small.dct"), smallEnglish(words)));
    TConfiguration c;
    c.Mains << TDictEntry{dir + QStringLiteral("/small.dct"), true, QStringLiteral("Small")};
    c.Users << TDictEntry{dir + QStringLiteral("/user.udt"), true, {}};
    c.UserIndex = 0;
    c.Options = options;
    c.Save(dir + QStringLiteral("/spell.dat"));
    RegisterSpellCheck(host);
    spell = host.main->findChild<TSpellCheck *>();
    host.editor->ClearText();
    QCOMPARE(host.editor->InsertText(text), 0);
    // Stands in for the modal loop. Any dialog that is not a spell-check dialog is rejected. For a
    // spell-check dialog it loops while the check is running: it records the word, takes the
    // caption before and after the background pass, then clicks the scripted button. The guard
    // caps the loop at 100 stops, so a run that never ends cannot hang the test.
    qv::setModalRunner([this](QDialog *d) {
      auto *sd = qobject_cast<TSpellCheckDialog *>(d);
      if (!sd)
        return int(QDialog::Rejected);
      int guard = 0;
      while (spell->Running() && guard++ < 100) {
        shown << sd->NotFound->text();
        // The word shown is the one selected in the document.
        if (host.editor->SelectedText() != sd->NotFound->text())
          shown.last() += QStringLiteral("(selected: ") + host.editor->SelectedText() + u')';
        captions << sd->windowTitle();
        if (viaEvents) {
          for (int n = 0; spell->BackgroundRunning() && n < 100000; ++n)
            QCoreApplication::processEvents();
        } else {
          spell->FinishBackground();
        }
        captions << sd->windowTitle();
        if (shown.size() == 1)
          suggestions = sd->Suggestions();
        if (beforeEach)
          beforeEach(sd);
        // Once the script is used up, Cancel is pressed, which ends the run.
        const Action a = actions.isEmpty() ? act(&TSpellCheckDialog::btnCancel) : actions.takeFirst();
        if (!a.edit.isNull())
          sd->WordEdit->setText(a.edit);
        QPushButton *b = sd->*(a.button);
        // A disabled button would ignore the click. It is recorded as "[disabled text]" in shown
        // and Cancel is pressed instead, so a wrong script shows up in the comparison.
        if (!b->isEnabled()) {
          shown << QStringLiteral("[disabled ") + b->text() + u']';
          b = sd->btnCancel;
        }
        b->click();
      }
      return sd->result();
    });
  }
  ~Run() { qv::setModalRunner({}); }

  // Check returns false when the run was cancelled, as undoLastTakesBackTextAndList expects.
  bool go() { return spell->Check(host.editor); }
  QString text() const { return FakeHost::Text(host.editor); }
  // A cancelled run shows no completion message, so finding it in the prompter's record means the
  // run reached the end of the text.
  bool completed() const {
    for (const Prompt &p : prompter.shown)
      if (p.text == QLatin1String("Spell Check Complete"))
        return true;
    return false;
  }
};

using D = TSpellCheckDialog;

} // namespace

class TestSpellCheck : public QObject {
  Q_OBJECT
private slots:
  void boundCommandsAndAFirstRun() {
    Run r(QStringLiteral("Thsi is a tset <B>teh</B>\nteh and teh again"));
    QVERIFY(r.host.bound.contains(QStringLiteral("CheckSpelling1")));
    QVERIFY(r.host.bound.contains(QStringLiteral("ConfigSpellCheck1")));
    // Change All on the first "teh" also replaces the two later ones, including the one inside
    // <B>, so the dialog stops only three times.
    r.actions = {act(&D::btnChange, QStringLiteral("This")), act(&D::btnChange, QStringLiteral("test")),
                 act(&D::btnChangeAll, QStringLiteral("the"))};
    QVERIFY(r.host.Trigger(QStringLiteral("CheckSpelling1")));
    QCOMPARE(r.shown, (QStringList{QStringLiteral("Thsi"), QStringLiteral("tset"), QStringLiteral("teh")}));
    QCOMPARE(r.text(), QStringLiteral("This is a test <B>the</B>\nthe and the again"));
    QVERIFY(r.completed());
    // "Thsi" was offered "This" (the lower-case edits, in W's letter case).
    QVERIFY2(r.suggestions.contains(QStringLiteral("This")), qPrintable(r.suggestions.join(u',')));
    // Each change is one step of the editor's undo.
    r.host.editor->Undo();
    QCOMPARE(r.text(), QStringLiteral("This is a test <B>the</B>\nthe and teh again"));
    // Together with the Undo above, these make five undo steps in all: two single changes plus one
    // for each of the three words Change All replaced.
    for (int i = 0; i < 4; ++i)
      r.host.editor->Undo();
    QCOMPARE(r.text(), QStringLiteral("Thsi is a tset <B>teh</B>\nteh and teh again"));
  }

  // The shipped dictionary at first use: the sentence of the manual check.
  void firstUseWithTheEnglishDictionary() {
    Run r(QStringLiteral("Thsi is a tset <B>teh</B>"));
    const QString dir = qv::dataDir();
    // The Run's own dictionary and configuration are removed and the built English dictionary is
    // copied in. With no spell.dat left, the suggestions must come from english.dct.
    QFile::remove(dir + QStringLiteral("/spell.dat"));
    QFile::remove(dir + QStringLiteral("/small.dct"));
    QVERIFY(QFile::copy(builtEnglish(), dir + QStringLiteral("/english.dct")));
    QStringList offered;
    // Lets the pass run on its timer, so the caption taken before it still carries "(Working...)".
    r.viaEvents = true;
    r.beforeEach = [&](D *d) { offered << d->Suggestions().join(u','); };
    r.actions = {act(&D::btnChange, QStringLiteral("This")), act(&D::btnChange, QStringLiteral("test")),
                 act(&D::btnChange, QStringLiteral("the"))};
    QVERIFY(r.go());
    QFile::remove(dir + QStringLiteral("/english.dct"));
    QCOMPARE(r.shown, (QStringList{QStringLiteral("Thsi"), QStringLiteral("tset"), QStringLiteral("teh")}));
    QCOMPARE(r.text(), QStringLiteral("This is a test <B>the</B>"));
    QCOMPARE(offered.size(), 3);
    QVERIFY2(offered[0].split(u',').contains(QStringLiteral("This")), qPrintable(offered[0]));
    QVERIFY2(offered[1].split(u',').contains(QStringLiteral("test")), qPrintable(offered[1]));
    QVERIFY2(offered[2].split(u',').contains(QStringLiteral("the")), qPrintable(offered[2]));
    for (const QString &o : offered)
      QVERIFY(o.split(u',').size() <= TSpellEngine::MaxSuggestions);
    // The caption tells while more suggestions are being found.
    QCOMPARE(r.captions.value(0), QStringLiteral("Spell Check  (Working...)"));
    QCOMPARE(r.captions.value(1), QStringLiteral("Spell Check"));
  }

  void undoLastTakesBackTextAndList() {
    Run r(QStringLiteral("teh cat teh dgo"));
    // Trace: Change All turns both "teh" into "the" before the stop at "dgo". Undo Last restores
    // only the first word and drops the rule, so the run goes back to it. Ignore then moves on to
    // "dgo", and Cancel keeps the second replacement.
    r.actions = {act(&D::btnChangeAll, QStringLiteral("the")), act(&D::btnUndoLast), act(&D::btnIgnore),
                 act(&D::btnCancel)};
    QVERIFY(!r.go());
    QCOMPARE(r.shown, (QStringList{QStringLiteral("teh"), QStringLiteral("dgo"), QStringLiteral("teh"), QStringLiteral("dgo")}));
    QCOMPARE(r.text(), QStringLiteral("teh cat the dgo"));
    QVERIFY(!r.completed()); // cancelled: no message
    QVERIFY(!r.spell->Running());
  }

  void undoLastKeepsTextThatChangedSince() {
    Run r(QStringLiteral("teh cat dgo"));
    r.actions = {act(&D::btnChangeAll, QStringLiteral("the")), act(&D::btnUndoLast), act(&D::btnCancel)};
    r.beforeEach = [&r](D *) {
      if (r.shown.size() == 2) { // the replacement was edited meanwhile
        QVERIFY(r.host.editor->List().InsertChars(1, 2, QStringLiteral("X")) == 0);
      }
    };
    r.go();
    QCOMPARE(r.text(), QStringLiteral("tXhe cat dgo"));
    // The list change is taken back all the same; the run checks from the word's place.
    QCOMPARE(r.shown.value(2), QStringLiteral("tXhe"));
  }

  void ignoreAllAndAdd() {
    {
      Run r(QStringLiteral("zorp foo zorp quux"));
      // Ignore All skips the second "zorp" for this run only. Add writes "foo" under [Added] in
      // the user file. Ignore passes "quux".
      r.actions = {act(&D::btnIgnoreAll), act(&D::btnAdd), act(&D::btnIgnore)};
      QVERIFY(r.go());
      QCOMPARE(r.shown, (QStringList{QStringLiteral("zorp"), QStringLiteral("foo"), QStringLiteral("quux")}));
      const qv::IniFile udt(qv::dataDir() + QStringLiteral("/user.udt"));
      QCOMPARE(udt.value(QStringLiteral("Added"), QStringLiteral("IGN_ListCount")), QStringLiteral("1"));
      QCOMPARE(udt.value(QStringLiteral("Added"), QStringLiteral("IGN_0")), QStringLiteral("foo"));
      // A later run of the same program: the Ignore All list is gone, the added word stays.
      r.host.editor->ClearText();
      QCOMPARE(r.host.editor->InsertText(QStringLiteral("foo zorp")), 0);
      r.shown.clear();
      r.go();
      QCOMPARE(r.shown, QStringList{QStringLiteral("zorp")});
    }
    // And in a new program run, read from the file.
    Run r2(QStringLiteral("foo"));
    // The r2 constructor deleted user.udt, so the file is written by hand with the same entry.
    // This shows the added word is read from the file.
    QFile::remove(qv::dataDir() + QStringLiteral("/user.udt"));
    QVERIFY(writeFile(qv::dataDir() + QStringLiteral("/user.udt"), "[Added]\nIGN_ListCount=1\nIGN_0=foo\n"));
    QVERIFY(r2.go());
    QVERIFY(r2.shown.isEmpty());
  }

  void autoCorrectAndEnabling() {
    // Auto-Correct replaces "hte" and stores the pair in the user file as "hte@@@the", so the
    // second "hte" is changed without a stop.
    Run r(QStringLiteral("hte x hte"));
    r.beforeEach = [&r](D *d) {
      if (r.shown.size() != 1)
        return;
      // The first suggestion is put into WordEdit, selected.
      QVERIFY(d->SuggestBox->count() > 0);
      QCOMPARE(d->WordEdit->text(), d->SuggestBox->item(0)->text());
      QCOMPARE(d->WordEdit->selectedText(), d->WordEdit->text());
      // Change needs a replacement that differs; Auto-Correct one that is not empty.
      d->WordEdit->setText(d->NotFound->text());
      QVERIFY(!d->btnChange->isEnabled());
      QVERIFY(!d->btnChangeAll->isEnabled());
      d->WordEdit->clear();
      QVERIFY(d->btnChange->isEnabled());
      QVERIFY(!d->btnAutoCorrect->isEnabled());
      QVERIFY(d->btnAdd->isEnabled());
      QVERIFY(!d->btnSuggest->isEnabled()); // suggestions come automatically
      QVERIFY(!d->btnUndoLast->isEnabled());
      QVERIFY(!d->btnStart->isEnabled());
    };
    r.actions = {act(&D::btnAutoCorrect, QStringLiteral("the"))};
    QVERIFY(r.go());
    QCOMPARE(r.shown, QStringList{QStringLiteral("hte")});
    QCOMPARE(r.text(), QStringLiteral("the x the"));
    QCOMPARE(qv::IniFile(qv::dataDir() + QStringLiteral("/user.udt")).value(QStringLiteral("Auto Correct"), QStringLiteral("AC_0")),
             QStringLiteral("hte@@@the"));
  }

  void suggestOnDemand() {
    TSpellOptions o;
    // With AutoSuggest off, Suggest is enabled and works on the typed text rather than the word.
    // "thsi" gives "this" but not the "test" found for "tset".
    o.AutoSuggest = false;
    Run r(QStringLiteral("tset"), o);
    QStringList first, onDemand;
    r.beforeEach = [&](D *d) {
      if (r.shown.size() != 1)
        return;
      QVERIFY(d->btnSuggest->isEnabled());
      first = d->Suggestions(); // only what the background pass found
      d->WordEdit->setText(QStringLiteral("thsi"));
      d->btnSuggest->click(); // for the typed text
      onDemand = d->Suggestions();
      QCOMPARE(d->NotFound->text(), QStringLiteral("tset")); // still on the word
    };
    r.actions = {act(&D::btnIgnore)};
    QVERIFY(r.go());
    QVERIFY(first.contains(QStringLiteral("test")));
    QVERIFY(onDemand.contains(QStringLiteral("this")));
    QVERIFY(!onDemand.contains(QStringLiteral("test")));
  }

  void replacementsAreRecheckedButNotReplacedAgain() {
    TSpellOptions o;
    // Repeated is off, so "teh teh" is not reported as a repeated word. The words the replacement
    // brought in stop the run as unknown words, yet Change All does not replace them again. The
    // text ends with exactly two doubled pairs.
    o.Repeated = false;
    Run r(QStringLiteral("teh x teh"), o);
    r.actions = {act(&D::btnChangeAll, QStringLiteral("teh teh")), act(&D::btnIgnore), act(&D::btnIgnore)};
    QVERIFY(r.go());
    QCOMPARE(r.shown, (QStringList{QStringLiteral("teh"), QStringLiteral("teh"), QStringLiteral("teh")}));
    QCOMPARE(r.text(), QStringLiteral("teh teh x teh teh"));
  }

  void repeatedWordIsDeletedWithItsBlanks() {
    // The second "the" stops as a repeat with WordEdit empty. Change with an empty replacement
    // deletes the word together with the two blanks before it, leaving "the cat".
    Run r(QStringLiteral("the  the cat"));
    r.beforeEach = [](D *d) {
      QVERIFY(d->WordEdit->text().isEmpty());
      QVERIFY(d->btnChange->isEnabled());
    };
    r.actions = {act(&D::btnChange)};
    QVERIFY(r.go());
    QCOMPARE(r.shown, QStringList{QStringLiteral("the")});
    QCOMPARE(r.text(), QStringLiteral("the cat"));
  }

  void tabsAndWrappedLinesChangeTheRightCharacters() {
    // Tabs and a wrap column of 8 make display columns differ from character positions. Each
    // replacement must still land on its own word: "tehtehtehteh" becomes X and the last "teh"
    // becomes Y.
    Run r(QStringLiteral("\tteh\tdgo\na tehtehtehteh cat teh"));
    r.host.editor->SetWordWrap(true);
    r.host.editor->SetWrapColumn(8);
    r.actions = {act(&D::btnChange, QStringLiteral("the")), act(&D::btnChange, QStringLiteral("dog")),
                 act(&D::btnChange, QStringLiteral("X")), act(&D::btnChange, QStringLiteral("Y"))};
    QVERIFY2(r.go(), qPrintable(r.shown.join(u',') + u'/' + r.text()));
    QCOMPARE(r.shown, (QStringList{QStringLiteral("teh"), QStringLiteral("dgo"), QStringLiteral("tehtehtehteh"),
                                   QStringLiteral("teh")}));
    QCOMPARE(r.text(), QStringLiteral("\tthe\tdog\na X cat Y"));
  }

  void tagsAreNeverOffered() {
    TSpellOptions o;
    // With Upcase off, upper-case words are checked too, so "HTML" after the entity stops. Nothing
    // inside tags, attribute values, the comment or the script stops the run.
    o.Upcase = false;
    Run r(QStringLiteral("<td align=left><font face=\"arial\">teh</font></td>\n<!-- qqq --><script>zzz</script>"
                         "&nbsp;HTML"), o);
    r.actions = {act(&D::btnChangeAll, QStringLiteral("the")), act(&D::btnIgnore)};
    QVERIFY(r.go());
    QCOMPARE(r.shown, (QStringList{QStringLiteral("teh"), QStringLiteral("HTML")}));
  }

  void noMainDictionaryAndMissingFiles() {
    {
      Run r(QStringLiteral("teh"));
      TConfiguration c = TConfiguration::Load(qv::dataDir() + QStringLiteral("/spell.dat"), qv::dataDir());
      // With the only main dictionary inactive, the run asks whether to edit the configuration.
      // Answering No still lets go() return true, with no stops and the completion message.
      c.Mains[0].Active = false;
      c.Save(qv::dataDir() + QStringLiteral("/spell.dat"));
      r.prompter.answers << int(QMessageBox::No);
      QVERIFY(r.go());
      QCOMPARE(r.prompter.shown.first().text,
               QStringLiteral("A main dictionary has yet to be\nset for this configuration.\n\nEdit configuration?"));
      QVERIFY(r.shown.isEmpty());
      QVERIFY(r.completed());
    }
    {
      Run r(QStringLiteral("teh"));
      const QString gone = qv::dataDir() + QStringLiteral("/small.dct");
      TConfiguration c = TConfiguration::Load(qv::dataDir() + QStringLiteral("/spell.dat"), qv::dataDir());
      QFile::remove(gone);
      c.Mains << TDictEntry{qv::dataDir() + QStringLiteral("/other.dct"), true, {}};
      // The old main file is deleted and a second main file of 400 'x' bytes is added. That gives
      // three messages: the missing file, the refused file and the completion message.
      QVERIFY(writeFile(qv::dataDir() + QStringLiteral("/other.dct"), QByteArray(400, 'x'))); // damaged
      c.Save(qv::dataDir() + QStringLiteral("/spell.dat"));
      // The missing file is named and left out, the damaged one refused by name;
      // the run goes on without them.
      QVERIFY(r.go());
      QCOMPARE(r.prompter.shown.size(), 3);
      QCOMPARE(r.prompter.shown[0].text, QStringLiteral("Unable to find dictionary file:\n") + gone);
      QVERIFY(r.prompter.shown[1].text.contains(qv::dataDir() + QStringLiteral("/other.dct")));
      QVERIFY(r.completed());
    }
  }

  void helpOptionsAndStart() {
    TSpellOptions o;
    o.Upcase = false;
    Run r(QStringLiteral("NASA dgo"), o);
    // Replaces the Run's looping runner, so this dialog is driven once by hand. The setup dialog
    // opened by Options is answered by ticking Upcase and pressing OK, which is saved to
    // spell.dat.
    qv::setModalRunner([&r](QDialog *d) {
      if (auto *setup = qobject_cast<TDictSetupDialog *>(d)) {
        setup->chkUpcase->setChecked(true);
        setup->btnOK->click();
        return setup->result();
      }
      auto *sd = qobject_cast<D *>(d);
      r.shown << sd->NotFound->text();
      sd->btnHelp->click();
      r.shown << QStringLiteral("ignore %1").arg(sd->btnIgnore->isEnabled()); // Help stays on the word
      sd->btnOptions->click();
      r.shown << QStringLiteral("start %1").arg(sd->btnStart->isEnabled());
      // Start is enabled only after the options change. It rechecks with Upcase on, so the dialog
      // moves to "dgo" with Start disabled again.
      sd->btnStart->click(); // "NASA" is now accepted
      r.shown << QStringLiteral("start %1").arg(sd->btnStart->isEnabled());
      r.shown << sd->NotFound->text();
      sd->btnCancel->click();
      return sd->result();
    });
    r.go();
    QCOMPARE(r.shown.join(u','), QStringLiteral("NASA,ignore 1,start 1,start 0,dgo"));
    QCOMPARE(r.host.helpTopics, QStringList{QStringLiteral("spellchk.html")});
    QVERIFY(TConfiguration::Load(qv::dataDir() + QStringLiteral("/spell.dat"), qv::dataDir()).Options.Upcase);
  }
};

QV_TEST_MAIN(TestSpellCheck)
#include "tst_spellcheck.moc"
