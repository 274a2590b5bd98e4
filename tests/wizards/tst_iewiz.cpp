// The browser-extensions wizard: its defaults, both tabs, the byte-reduced
// repetition count and the sound player (a fake here).
#include "fakehost.h"
#include "iewiz.h"
#include "scriptedprompter.h"
#include "sound.h"
#include "testmain.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {
// Stands in for the sound player. Each call is appended to a shared log, and with failPlay set,
// play reports an error through onError instead of starting.
struct FakePlayer : qv::SoundPlayer {
  // Points at the test's own list, so the test can read the calls without reaching the player.
  QStringList *log;
  QString file;
  bool playing = false;
  bool failPlay = false;
  explicit FakePlayer(QStringList *l) : log(l) {}
  void open(const QString &path) override { *log << "open " + path; file = path; }
  void play() override {
    *log << QStringLiteral("play");
    // A failing play reports only when an error handler is set; without one it plays as usual.
    if (failPlay && onError)
      onError(QStringLiteral("No audio output device is available."));
    else
      playing = true;
  }
  void pause() override { *log << QStringLiteral("pause"); playing = false; }
  void stop() override { *log << QStringLiteral("stop"); playing = false; }
  void rewind() override { *log << QStringLiteral("rewind"); }
  QString fileName() const override { return file; }
  bool isPlaying() const override { return playing; }
};
} // namespace

class TestIE : public QObject {
  Q_OBJECT
  FakeHost *host = nullptr;
  TfrmIE *w = nullptr;
  QStringList log;
  // The factory reads this each time it makes a player, so it must be set before a sound is
  // chosen.
  bool failPlay = false;

private slots:
  void init() {
    log.clear();
    // The factory is installed before the host is made, and each player it makes copies the
    // current failPlay.
    qv::setSoundPlayerFactory([this](QObject *) {
      auto p = std::make_unique<FakePlayer>(&log);
      p->failPlay = failPlay;
      return p;
    });
    host = new FakeHost;
    RegisterIE(*host);
    w = host->main->findChild<TfrmIE *>();
    QVERIFY(w);
    // Trigger must report success. The window then stays visible, unlike the modal home page
    // wizard.
    QVERIFY(host->Trigger(QStringLiteral("InternetExplorerExtensions1")));
    QVERIFY(w->isVisible());
  }
  void cleanup() {
    // The host is deleted first, and the factory is cleared after.
    delete host;
    qv::setSoundPlayerFactory({});
  }

  void defaults() {
    QCOMPARE(w->windowTitle(), QStringLiteral("Microsoft Internet Explorer Extensions"));
    QVERIFY(w->KeepOnTop());
    QCOMPARE(w->Notebook->count(), 2);
    QCOMPARE(w->Notebook->tabText(0), QStringLiteral("Sounds"));
    QCOMPARE(w->Notebook->tabText(1), QStringLiteral("Marquees"));
    QCOMPARE(w->HTMLWrite.Filename, QStringLiteral("quor.ctl"));
    // No checks or warnings are set, so OK inserts elements without raising.
    QVERIFY(w->HTMLWrite.Errors.isEmpty());
    QCOMPARE(w->spnSoundReps->value(), 1);
    QCOMPARE(w->spnMarqueeWidth->minimum(), 1);
    QCOMPARE(w->spnMarqueeWidth->maximum(), 100);
    QCOMPARE(w->spnMarqueeWidth->singleStep(), 5);
    QVERIFY(w->btnMScroll->isChecked() && w->btnMLeft->isChecked());
    QVERIFY(!w->Player()); // no player until a sound is chosen
    // Marquee with the defaults.
    w->Notebook->setCurrentIndex(1);
    QTest::mouseClick(w->OKBtn, Qt::LeftButton);
    // The result is identical to the writer's own "wizard defaults" example.
    QCOMPARE(FakeHost::Text(host->editor),
             QStringLiteral("<marquee behaviour=scroll direction=left height=20 width=100% scrollamount=5 "
                            "scrolldelay=1 loop=infinite>Quorvane Pro Sample Text</marquee>"));
    QVERIFY(!w->isVisible());
    // A file name is set, yet inserting writes no file to the current folder.
    QVERIFY(!QFile::exists(QStringLiteral("quor.ctl")));
  }

  void marqueeChoices() {
    w->Notebook->setCurrentIndex(1);
    w->tMarquee->clear();
    w->btnMAlternate->setChecked(true);
    w->btnMRight->setChecked(true);
    // The width value is written as a percentage: 45 gives width=45%.
    w->spnMarqueeWidth->setValue(45);
    QTest::mouseClick(w->OKBtn, Qt::LeftButton);
    // An empty marquee text still gives a complete element with nothing between the tags, and the
    // insertion's second part is empty.
    QCOMPARE(host->insertions.last().first,
             QStringLiteral("<marquee behaviour=alternate direction=right height=20 width=45% scrollamount=5 "
                            "scrolldelay=1 loop=infinite></marquee>"));
    QCOMPARE(host->insertions.last().second, QString());
  }

  void soundRepetitions_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("reps");
    QTest::addColumn<QString>("expected");
    QTest::newRow("once") << "ding.wav" << 1 << "<bgsound src=\"ding.wav\" loop=1>";
    QTest::newRow("zero") << "ding.wav" << 0 << "<bgsound src=\"ding.wav\" loop=infinite>";
    QTest::newRow("256 loops endlessly") << "ding.wav" << 256 << "<bgsound src=\"ding.wav\" loop=infinite>";
    // The count reaches the writer as a byte. 300 becomes 44 (300 minus 256), -1 becomes 255, and
    // 256 becomes 0, which loops endlessly.
    QTest::newRow("300") << "a" << 300 << "<bgsound src=\"a\" loop=44>";
    QTest::newRow("-1") << "a" << -1 << "<bgsound src=\"a\" loop=255>";
    QTest::newRow("empty path") << "" << 1 << "<bgsound src=\"\" loop=1>";
  }
  void soundRepetitions() {
    QFETCH(QString, path);
    QFETCH(int, reps);
    QFETCH(QString, expected);
    w->tSound->setText(path);
    w->spnSoundReps->setValue(reps);
    QTest::mouseClick(w->OKBtn, Qt::LeftButton);
    // Exactly one insertion is made, and it is the whole document text.
    QCOMPARE(host->insertions.size(), 1);
    QCOMPARE(host->insertions.last().first, expected);
    QCOMPARE(FakeHost::Text(host->editor), expected);
  }

  void browseCaseAndSlash() {
    QTemporaryDir dir;
    const QString sound = dir.path() + QStringLiteral("/Sounds/Ding.WAV");
    QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/Sounds")));
    QFile f(sound);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The content need not be a real sound, because the fake player only records the path.
    f.write("not really a wave");
    f.close();
    ScriptedPrompter prompter;
    // Cancel changes nothing.
    w->tSound->setText(QStringLiteral("keep"));
    // With no answer queued, the prompt counts as cancelled and the field keeps its text.
    QTest::mouseClick(w->btnBrowse, Qt::LeftButton);
    QCOMPARE(w->tSound->text(), QStringLiteral("keep"));
    QCOMPARE(prompter.shown.last().title, QStringLiteral("Open a Sound File"));
    // The chosen path keeps its case and loads the player.
    prompter.answers.enqueue(QStringList{sound});
    QTest::mouseClick(w->btnBrowse, Qt::LeftButton);
    QCOMPARE(w->tSound->text(), sound);
    QVERIFY(w->Player());
    // Choosing a file opens it once in a new player, and each later button logs one call.
    QCOMPARE(log, QStringList{"open " + sound});
    QTest::mouseClick(w->btnPlay, Qt::LeftButton);
    QTest::mouseClick(w->btnPause, Qt::LeftButton);
    QTest::mouseClick(w->btnRewind, Qt::LeftButton);
    QTest::mouseClick(w->btnStop, Qt::LeftButton);
    // mid(1) skips the open entry.
    QCOMPARE(log.mid(1), QStringList({"play", "pause", "rewind", "stop"}));

    w->tSound->setText(QStringLiteral("C:\\Media\\Ding.Wav"));
    // Slash conversion, upper case and lower case only rewrite the field and load nothing.
    QTest::mouseClick(w->btnSlash, Qt::LeftButton);
    QCOMPARE(w->tSound->text(), QStringLiteral("C:/Media/Ding.Wav"));
    QTest::mouseClick(w->btnUpper, Qt::LeftButton);
    QCOMPARE(w->tSound->text(), QStringLiteral("C:/MEDIA/DING.WAV"));
    QTest::mouseClick(w->btnLower, Qt::LeftButton);
    QCOMPARE(w->tSound->text(), QStringLiteral("c:/media/ding.wav"));
    // A path that is no file is taken as typed but loads nothing.
    prompter.answers.enqueue(QStringList{dir.path() + QStringLiteral("/gone.wav")});
    QTest::mouseClick(w->btnBrowse, Qt::LeftButton);
    QCOMPARE(w->tSound->text(), dir.path() + QStringLiteral("/gone.wav"));
    // A path with no file behind it opens nothing. The log still holds only the first open and the
    // four button calls.
    QCOMPARE(log.size(), 5);
  }

  void playerErrorsShowAndNeverBlock() {
    // Play before any file: a hint, no player made.
    QTest::mouseClick(w->btnPlay, Qt::LeftButton);
    QVERIFY(!w->lblPlayer->text().isEmpty());
    QVERIFY(!w->Player());
    failPlay = true; // the next player has no device
    QTemporaryDir dir;
    const QString sound = dir.path() + QStringLiteral("/x.wav");
    QFile f(sound);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    ScriptedPrompter prompter;
    prompter.answers.enqueue(QStringList{sound});
    QTest::mouseClick(w->btnBrowse, Qt::LeftButton);
    QTest::mouseClick(w->btnPlay, Qt::LeftButton);
    QCOMPARE(w->lblPlayer->text(), QStringLiteral("No audio output device is available."));
    // The play error goes to the label, and the only prompt shown is the file dialog.
    QCOMPARE(prompter.shown.size(), 1); // shown in the window, no message box
    QTest::mouseClick(w->OKBtn, Qt::LeftButton);
    // After the failed play, OK still inserts the sound with the default single loop.
    QCOMPARE(host->insertions.last().first, QStringLiteral("<bgsound src=\"") + sound + QStringLiteral("\" loop=1>"));
  }
};

QV_TEST_MAIN(TestIE)
#include "tst_iewiz.moc"
