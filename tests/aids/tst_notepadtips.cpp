// The notepad and the tip of the day against the test host.
#include "directories.h"
#include "fakehost.h"
#include "modal.h"
#include "notepad.h"
#include "scriptedprompter.h"
#include "testmain.h"
#include "tipoftheday.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace {

void removeAny(const QString &path) {
  QFile::remove(path);
  QDir(path).removeRecursively();
}

void writeBytes(const QString &path, const QByteArray &bytes) {
  removeAny(path);
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QByteArray readBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString notesPath() { return qv::dataDir() + QStringLiteral("/notes.txt"); }
QString tipsPath() { return qv::dataDir() + QStringLiteral("/TIPS.TXT"); }

QStringList actionTexts(const QMenu *m) {
  QStringList out;
  for (QAction *a : m->actions())
    out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

TfNotePad *openNotePad(FakeHost &host) {
  RegisterNotePad(host);
  auto *w = host.main->findChild<TfNotePad *>();
  host.Trigger(QStringLiteral("DisplayNotePad1"));
  return w;
}

} // namespace

class TestNotePadTips : public QObject {
  Q_OBJECT
private slots:
  void init() {
    removeAny(notesPath());
    removeAny(tipsPath());
    QFile::remove(qv::configFile(QStringLiteral("quoropt.ini")));
    QFile::remove(qv::configFile(QStringLiteral("QUORVANE.INI")));
    TfTipOfTheDay::SetRandomSource({});
    qv::setModalRunner({});
  }

  // ------------------------------------------------------------ notepad

  void notePadStartsWithItsDefaultTextAndMenus() {
    FakeHost host;
    TfNotePad *w = openNotePad(host);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Quorvane NotePad"));
    QVERIFY(w->KeepOnTop());
    const QStringList expected = {"Welcome to the Quorvane NotePad.",
                                  "",
                                  "Hints:",
                                  "",
                                  "Click the right mouse button to perform Clipboard functions.",
                                  "",
                                  "Your Notepad contents will be automatically saved between ",
                                  "sessions."};
    QCOMPARE(w->Lines(), expected);
    QList<QMenu *> menus;
    for (QAction *a : w->MainMenu1->actions())
      menus << a->menu();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[0]->title(), QStringLiteral("&File"));
    QCOMPARE(actionTexts(menus[0]), QStringList({"&Close", "&Keep on Top"}));
    QCOMPARE(menus[1]->title(), QStringLiteral("&Edit"));
    QCOMPARE(actionTexts(menus[1]), QStringList({"Cu&t", "&Copy", "&Paste"}));
    QCOMPARE(menus[1]->actions()[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    QCOMPARE(menus[1]->actions()[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    QCOMPARE(menus[1]->actions()[2]->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
    QCOMPARE(actionTexts(w->PopupMenu1), QStringList({"&Undo", "-", "&Copy", "Cu&t", "&Paste"}));
    // The context menu acts on the text.
    w->mNP->selectAll();
    w->PopupMenu1->actions()[3]->trigger(); // Cut
    QCOMPARE(w->mNP->toPlainText(), QString());
    w->PopupMenu1->actions()[0]->trigger(); // Undo
    QCOMPARE(w->Lines(), expected);
    // Closing with no notes file creates it.
    w->close();
    QCOMPARE(readBytes(notesPath()), expected.join(u'\n').toUtf8() + '\n');
  }

  void notesSurviveReopenAndRestart() {
    {
      FakeHost host;
      TfNotePad *w = openNotePad(host);
      w->mNP->clear();
      QTest::keyClicks(w->mNP, QStringLiteral("buy milk"));
      QTest::keyClick(w->mNP, Qt::Key_Return);
      w->mNP->insertPlainText(QStringLiteral("caf\u00E9 \u20AC"));
      w->close();
      w->mNP->setPlainText(QStringLiteral("scribbled while hidden"));
      host.Trigger(QStringLiteral("DisplayNotePad1"));
      QCOMPARE(w->Lines(), QStringList({"buy milk", "caf\u00E9 \u20AC"}));
      // The program ends with the notepad open: the notes are written.
      w->mNP->appendPlainText(QStringLiteral("last line"));
      w->ProgramClosing();
      QVERIFY(!w->isVisible());
    }
    FakeHost host;
    TfNotePad *w = openNotePad(host);
    QCOMPARE(w->Lines(), QStringList({"buy milk", "caf\u00E9 \u20AC", "last line"}));
  }

  void notesFilesAsFound_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("Windows-1252, CR LF") << QByteArray("caf\xe9\r\n\x80 5\r\n")
                                         << QStringList({"caf\u00E9", "\u20AC 5"});
    QTest::newRow("CR only") << QByteArray("one\rtwo\r") << QStringList({"one", "two"});
    QTest::newRow("no line break") << QByteArray("just this") << QStringList({"just this"});
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbfna\xc3\xafve\n") << QStringList({"na\u00EFve"});
    QTest::newRow("empty") << QByteArray() << QStringList({""});
  }
  void notesFilesAsFound() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    writeBytes(notesPath(), bytes);
    FakeHost host;
    TfNotePad *w = openNotePad(host);
    QCOMPARE(w->Lines(), lines);
    // Closing unedited writes the file back as it was (a final break added).
    w->close();
    QByteArray expected = bytes;
    if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
      expected += '\n';
    if (bytes.isEmpty())
      expected = "\n";
    QCOMPARE(readBytes(notesPath()), expected);
  }

  void bigAndBinaryNotesLoad() {
    QByteArray bytes("top\n");
    bytes += QByteArray(1 << 20, 'm') + "\n";
    bytes += QByteArray("nul\0byte\x01\n", 10);
    writeBytes(notesPath(), bytes);
    FakeHost host;
    TfNotePad *w = openNotePad(host);
    const QStringList lines = w->Lines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1].size(), 1 << 20);
    QCOMPARE(lines[2], QStringLiteral("nul") + QChar(0) + QStringLiteral("byte") + QChar(1));
    w->close();
    QCOMPARE(readBytes(notesPath()).size(), bytes.size());
  }

  void unreadableNotesAreNeverOverwritten_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("fifo") << "fifo";
  }
  void unreadableNotesAreNeverOverwritten() {
    QFETCH(QString, kind);
    ScriptedPrompter prompter;
    if (kind == QLatin1String("folder"))
      QVERIFY(QDir().mkpath(notesPath()));
    else
      QCOMPARE(::mkfifo(QFile::encodeName(notesPath()).constData(), 0600), 0);
    FakeHost host;
    TfNotePad *w = openNotePad(host);
    QCOMPARE(w->Lines(), TfNotePad::DefaultText());
    w->mNP->setPlainText(QStringLiteral("typed"));
    w->close();
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY(prompter.lastText().contains(notesPath()));
    const QFileInfo info(notesPath());
    QVERIFY(kind == QLatin1String("folder") ? info.isDir() : !info.isFile() && info.exists());
    QCOMPARE(w->mNP->toPlainText(), QStringLiteral("typed"));
  }

  void malformedPlacementStillLoadsTheNotes() {
    QFile ini(qv::configDir() + QStringLiteral("/quoropt.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[NotePad]\r\nFORM_PLACE=not,a,placement\r\n");
    ini.close();
    writeBytes(notesPath(), "kept\n");
    FakeHost host;
    TfNotePad *w = openNotePad(host);
    QCOMPARE(w->Lines(), QStringList({"kept"}));
  }

  void failedWriteNamesTheFileAndKeepsTheText() {
    // A link to a file that can be read but whose folder cannot be written.
    QVERIFY(QFile::link(QStringLiteral("/proc/version"), notesPath()));
    ScriptedPrompter prompter;
    FakeHost host;
    TfNotePad *w = openNotePad(host);
    QVERIFY(w->mNP->toPlainText().startsWith(QStringLiteral("Linux")));
    w->mNP->setPlainText(QStringLiteral("my notes"));
    w->close();
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Quorvane NotePad"));
    QVERIFY2(prompter.lastText().contains(notesPath()), qPrintable(prompter.lastText()));
    QCOMPARE(w->mNP->toPlainText(), QStringLiteral("my notes"));
  }

  // ------------------------------------------------------------ tips

  void titlesAndTexts_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("joke") << "!a joke"
                          << "Today's joke..."
                          << "a joke";
    QTest::newRow("message") << "#a message"
                             << "Today's message..."
                             << "a message";
    QTest::newRow("quote") << "'a quote"
                           << "Today's quote..."
                           << "a quote";
    QTest::newRow("did you know") << "?a fact"
                                  << "Did you know..."
                                  << "a fact";
    QTest::newRow("tip") << "^a tip"
                         << "Today's tip..."
                         << "a tip";
    QTest::newRow("other kind") << "xplain"
                                << ""
                                << "plain";
    QTest::newRow("empty line") << ""
                                << ""
                                << "";
    QTest::newRow("line breaks") << "^one%stwo%sthree"
                                 << "Today's tip..."
                                 << "one\ntwo\nthree";
    QTest::newRow("seven breaks") << "^%s%s%s%s%s%s%s."
                                  << "Today's tip..."
                                  << "\n\n\n\n\n\n\n.";
    QTest::newRow("percent signs") << "?100%% sure, 5% more, %d %"
                                   << "Did you know..."
                                   << "100% sure, 5% more, %d %";
    QTest::newRow("escaped s") << "?%%s"
                               << "Did you know..."
                               << "%s";
    QTest::newRow("cut at 255") << "^" + QString(254, u'a') + "%sb"
                                << "Today's tip..." << QString(254, u'a') + "%";
  }
  void titlesAndTexts() {
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(QString, text);
    writeBytes(tipsPath(), entry.toUtf8() + "\r\n");
    TfTipOfTheDay::SetRandomSource([](int) { return 0; });
    TfTipOfTheDay w;
    QCOMPARE(w.lTitle->text(), title);
    QCOMPARE(w.lTip->text(), text);
  }

  void steppingWrapsAround() {
    writeBytes(tipsPath(), "^zero\n?one\n!two\n");
    int askedCount = -1;
    TfTipOfTheDay::SetRandomSource([&](int count) {
      askedCount = count;
      return 2;
    });
    TfTipOfTheDay w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Tip of the day"));
    QCOMPARE(askedCount, 3);
    // Starts at the random index and steps forward once: 2 + 1 wraps to 0.
    QCOMPARE(w.Index(), 0);
    QCOMPARE(w.lTip->text(), QStringLiteral("zero"));
    w.bPrevious->click();
    QCOMPARE(w.lTip->text(), QStringLiteral("two"));
    QCOMPARE(w.lTitle->text(), QStringLiteral("Today's joke..."));
    w.bNext->click();
    w.bNext->click();
    QCOMPARE(w.lTip->text(), QStringLiteral("one"));
    QCOMPARE(w.lTitle->text(), QStringLiteral("Did you know..."));
  }

  void oneTipShowsAgainEitherWay() {
    writeBytes(tipsPath(), "?the only tip");
    TfTipOfTheDay w;
    QCOMPARE(w.lTip->text(), QStringLiteral("the only tip"));
    w.bNext->click();
    QCOMPARE(w.lTip->text(), QStringLiteral("the only tip"));
    w.bPrevious->click();
    QCOMPARE(w.lTip->text(), QStringLiteral("the only tip"));
    QCOMPARE(w.lTitle->text(), QStringLiteral("Did you know..."));
  }

  void missingOrOddTipsFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("oops");
    QTest::newRow("missing") << "none" << QByteArray() << true;
    QTest::newRow("empty file") << "file" << QByteArray() << true;
    QTest::newRow("folder") << "folder" << QByteArray() << true;
    QTest::newRow("fifo") << "fifo" << QByteArray() << true;
    QTest::newRow("blank lines") << "file" << QByteArray("\r\n\r\n\r\n") << false;
    QTest::newRow("Windows-1252") << "file" << QByteArray("^caf\xe9") << false;
  }
  void missingOrOddTipsFiles() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, oops);
    if (kind == QLatin1String("file"))
      writeBytes(tipsPath(), bytes);
    else if (kind == QLatin1String("folder"))
      QVERIFY(QDir().mkpath(tipsPath()));
    else if (kind == QLatin1String("fifo"))
      QCOMPARE(::mkfifo(QFile::encodeName(tipsPath()).constData(), 0600), 0);
    TfTipOfTheDay w;
    QCOMPARE(w.bNext->isEnabled(), !oops);
    QCOMPARE(w.bPrevious->isEnabled(), !oops);
    if (oops) {
      QCOMPARE(w.lTitle->text(), QStringLiteral("Oops..."));
      QVERIFY(w.lTip->text().startsWith(QStringLiteral("Sorry, no tips are available.")));
    } else if (bytes.startsWith('^')) {
      QCOMPARE(w.lTip->text(), QStringLiteral("caf\u00E9"));
    } else {
      QCOMPARE(w.lTitle->text(), QString());
      QCOMPARE(w.lTip->text(), QString());
      w.bNext->click();
      QCOMPARE(w.lTip->text(), QString());
    }
  }

  void displayTipsRecordsTheBox_data() {
    QTest::addColumn<bool>("untick");
    QTest::newRow("left ticked") << false;
    QTest::newRow("unticked") << true;
  }
  void displayTipsRecordsTheBox() {
    QFETCH(bool, untick);
    writeBytes(tipsPath(), "^a tip\n");
    FakeHost host;
    RegisterTipOfTheDay(host);
    bool wasTicked = false;
    qv::setModalRunner([&](QDialog *d) {
      auto *tips = qobject_cast<TfTipOfTheDay *>(d);
      if (!tips)
        return int(QDialog::Rejected);
      wasTicked = tips->cbShowTips->isChecked();
      if (untick)
        tips->cbShowTips->click();
      tips->bClose->click();
      return tips->result();
    });
    QVERIFY(host.Trigger(QStringLiteral("TipOfTheDay1")));
    QVERIFY(wasTicked);
    QCOMPARE(host.ini.ReadString(QStringLiteral("Start Options"), QStringLiteral("Tips"), QStringLiteral("unset")),
             untick ? QStringLiteral("0") : QStringLiteral("unset"));
    QVERIFY(!host.main->findChild<TfTipOfTheDay *>()); // freed after it closed
  }
};

QV_TEST_MAIN(TestNotePadTips)
#include "tst_notepadtips.moc"
