// The Dictionary Setup dialog: its lists and buttons, the switches, the
// messages, and saving through Options > Config Spell Check.
#include "dictsetup.h"
#include "directories.h"
#include "fakehost.h"
#include "modal.h"
#include "scriptedprompter.h"
#include "spellcheck.h"
#include "spellengine.h"
#include "spellfixture.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace spellfixture;

namespace {
// Encodes each row as its path plus "+" when ticked or "-" when not. One comparison then checks
// both the order and the tick states.
QStringList paths(QListWidget *l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i)
    out << l->item(i)->data(Qt::UserRole).toString() + (l->item(i)->checkState() == Qt::Checked ? "+" : "-");
  return out;
}
} // namespace

class TestDictSetup : public QObject {
  Q_OBJECT
private slots:
  // One dialog is used throughout, and each step starts from the lists the step before left.
  // Prompter answers are queued before the click that asks for them.
  void listsButtonsAndResult() {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.dct")), b = dir.filePath(QStringLiteral("b.dct"));
    QVERIFY(writeFile(a, handBuilt()));
    QVERIFY(writeFile(b, handBuilt()));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("bad.dct")), "junk"));
    TConfiguration c;
    c.Mains << TDictEntry{a, true, QStringLiteral("Fixture")};
    c.Users << TDictEntry{dir.filePath(QStringLiteral("u.udt")), true, {}};
    c.UserIndex = 0;
    c.Options = TSpellOptions{true, false, true, false, true, false};
    ScriptedPrompter prompter;
    int helps = 0;
    // There is no engine, so the reset buttons have no lists to act on. The lambda counts Help
    // clicks.
    TDictSetupDialog d(nullptr, c, dir.path(), nullptr, [&helps] { ++helps; });
    QCOMPARE(d.windowTitle(), QStringLiteral("Dictionary Setup"));
    QCOMPARE(d.Pages->tabText(0), QStringLiteral("&Dictionaries"));
    QCOMPARE(d.Pages->tabText(1), QStringLiteral("&Options"));
    // Before any edit, the result equals the configuration passed in.
    QCOMPARE(d.Result(), c);
    QVERIFY(!d.Changed());
    QCOMPARE(d.chkPrimaryOnly->text(), QStringLiteral("From &Primary Dictionary Only"));
    QVERIFY(!d.chkPrimaryOnly->isChecked());
    QVERIFY(!d.btnResetIgnoreAll->isEnabled()); // no check run

    // Main Add: a good file is entered with its name, a damaged one refused by name.
    prompter.answers << QStringList{b, dir.filePath(QStringLiteral("bad.dct"))};
    // One prompt answers with two files. b.dct is entered ticked, under the name read from its
    // header. bad.dct is refused with a message naming it.
    d.btnMainAdd->click();
    QCOMPARE(paths(d.lstMain), (QStringList{a + "+", b + "+"}));
    QCOMPARE(d.Result().Mains[1].Name, QStringLiteral("Fixture"));
    QVERIFY(prompter.lastText().contains(dir.filePath(QStringLiteral("bad.dct"))));
    // The current row follows the moved entry: Up then Down restores the order. Remove therefore
    // takes out b.dct, which is still current.
    d.lstMain->setCurrentRow(1);
    d.btnMainUp->click();
    QCOMPARE(paths(d.lstMain), (QStringList{b + "+", a + "+"}));
    d.btnMainDown->click();
    QCOMPARE(paths(d.lstMain), (QStringList{a + "+", b + "+"}));
    d.btnMainRemove->click();
    QCOMPARE(paths(d.lstMain), QStringList{a + "+"});

    // User New and Add; "Add Words To" follows the list.
    prompter.answers << dir.filePath(QStringLiteral("mine"));
    // The extension ".udt" is added to the name typed.
    d.btnUserNew->click();
    QCOMPARE(d.Result().Users.value(1).Path, dir.filePath(QStringLiteral("mine.udt")));
    QCOMPARE(d.cboAddTo->count(), 3); // "(none)" and two
    QCOMPARE(d.Result().UserIndex, 0);
    d.lstUser->setCurrentRow(0);
    // The receiving dictionary, u.udt, moves from row 0 to row 1, and UserIndex moves with it.
    d.btnUserDown->click();
    QCOMPARE(d.Result().UserIndex, 1); // still the same dictionary
    d.lstUser->setCurrentRow(0);
    // Row 0 now holds mine.udt. Removing it leaves u.udt alone at index 0.
    d.btnUserRemove->click();
    QCOMPARE(d.Result().Users.size(), 1);
    QCOMPARE(d.Result().UserIndex, 0);

    // A missing main dictionary cannot be ticked.
    QFile::remove(a);
    // The file was deleted, so the re-tick is refused with a message and the box stays unticked.
    d.lstMain->item(0)->setCheckState(Qt::Unchecked);
    d.lstMain->item(0)->setCheckState(Qt::Checked);
    QCOMPARE(prompter.lastText(), QStringLiteral("This dictionary file:\n") + a +
                                      QStringLiteral("\ncould not be located.\nThis dictionary file needs to be\n"
                                                     "moved to the specified directory,\nor this entry should be removed."));
    QCOMPARE(d.lstMain->item(0)->checkState(), Qt::Unchecked);

    d.btnHelp->click();
    QCOMPARE(helps, 1);

    // Leaving with changes asks first; No stays.
    d.show();
    // The count proves that exactly one question was asked. Answering No keeps the dialog open,
    // and the next Cancel with Yes closes it as rejected.
    const int before = int(prompter.shown.size());
    prompter.answers << int(QMessageBox::No);
    d.btnCancel->click();
    QCOMPARE(prompter.shown.size(), before + 1);
    QCOMPARE(prompter.lastText(), QStringLiteral("Exit without saving configuration?"));
    QVERIFY(d.isVisible());
    prompter.answers << int(QMessageBox::Yes);
    d.btnCancel->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
  }

  // Each reset button empties only its own list in the engine. Neither counts as a configuration
  // change.
  void resetsEmptyTheListsOfTheRun() {
    TSpellEngine e;
    e.AddIgnoreAll(QStringLiteral("a"));
    e.AddChangeAll(QStringLiteral("b"), QStringLiteral("c"));
    TDictSetupDialog d(nullptr, TConfiguration{}, QString(), &e, {});
    d.Pages->setCurrentIndex(1);
    d.btnResetIgnoreAll->click();
    QVERIFY(!e.IgnoredAll(QStringLiteral("a")));
    QVERIFY(!e.ChangeAllList().isEmpty());
    d.btnResetChangeAll->click();
    QVERIFY(e.ChangeAllList().isEmpty());
    QVERIFY(!d.Changed()); // the lists are not configuration
  }

  // Deleting spell.dat forces first use. The modal runner receives the dialog in place of a user:
  // it ticks Numbers and clicks OK. The saved file is then read back.
  void configCommandSavesSpellDat() {
    ScriptedPrompter prompter;
    FakeHost host;
    RegisterSpellCheck(host);
    QFile::remove(qv::dataDir() + QStringLiteral("/spell.dat"));
    qv::setModalRunner([](QDialog *dlg) {
      auto *d = qobject_cast<TDictSetupDialog *>(dlg);
      if (!d)
        return int(QDialog::Rejected);
      // First use: "default.udt" is entered and receives words.
      if (d->cboAddTo->currentText() != qv::dataDir() + QStringLiteral("/default.udt"))
        return int(QDialog::Rejected);
      d->Pages->setCurrentIndex(1);
      d->chkNumbers->setChecked(true);
      d->btnOK->click();
      return d->result();
    });
    QVERIFY(host.Trigger(QStringLiteral("ConfigSpellCheck1")));
    // An empty runner restores normal modal handling for later tests.
    qv::setModalRunner({});
    const TConfiguration c = TConfiguration::Load(qv::dataDir() + QStringLiteral("/spell.dat"), qv::dataDir());
    QVERIFY(c.Options.Numbers);
    QCOMPARE(c.UserIndex, 0);
    // First use must complete without showing any message.
    QVERIFY(prompter.shown.isEmpty());
  }
};

QV_TEST_MAIN(TestDictSetup)
#include "tst_dictsetup.moc"
