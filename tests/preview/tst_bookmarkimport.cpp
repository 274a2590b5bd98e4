// Tools > Import URLs from Netscape, driven through the test host: where
// "netscape.ini" and the bookmark file are looked for, what ends in the
// "Bookmark File" window, and that links come from the bookmark file only.
#include "directories.h"
#include "fakehost.h"
#include "modal.h"
#include "netscapeerror.h"
#include "progress.h"
#include "scriptedprompter.h"
#include "testmain.h"
#include "urlgrab.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Refuses a file that is already open, as the main window does, and can
// fail a load.
class ImportHost : public FakeHost {
public:
  bool failLoad = false;
  TQvTextFileEditor *OpenDocument(const QString &path) override {
    for (const TQvHostDocument &d : Documents())
      if (!d.path.isEmpty() && qv::SamePath(d.path, path)) {
        opened << path;
        qv::prompter().info(main.get(), QStringLiteral("Information"), path + QStringLiteral(" is already open."));
        return nullptr;
      }
    if (failLoad) {
      opened << path;
      qv::prompter().error(main.get(), QStringLiteral("Open Document"), QStringLiteral("Unable to read ") + path);
      return nullptr;
    }
    return FakeHost::OpenDocument(path);
  }
};

void writeAll(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

const QByteArray kBookmarks =
    "<DL><DT><A HREF=\"http://a.example/\">A</A>\n<DT><A HREF=\"http://b.example/\">B</A></DL>\n";

struct Fixture {
  ImportHost host;
  TfProgress *progress;
  TfNetscapeError *error;
  TfURLGrab *grab;
  QStringList errorText; // the memo each time the error window was shown
  int meterAtError = -1;
  bool progressShownAtError = false;
  Fixture() {
    // Each case starts with an empty settings folder.
    const QDir config(qv::configDir());
    for (const QString &name : config.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
      QFileInfo(config.filePath(name)).isDir() ? QDir(config.filePath(name)).removeRecursively()
                                               : QFile::remove(config.filePath(name));
    RegisterURLGrab(host);
    RegisterNetscapeError(host);
    RegisterProgress(host);
    progress = host.main->findChild<TfProgress *>();
    error = host.main->findChild<TfNetscapeError *>();
    grab = host.main->findChild<TfURLGrab *>();
    qv::setModalRunner([this](QDialog *d) {
      if (d == error) {
        d->show(); // fills the memo
        errorText << error->Memo1->toPlainText();
        meterAtError = progress->gS->value();
        progressShownAtError = progress->isVisible();
        d->hide();
      }
      return int(QDialog::Accepted);
    });
  }
  ~Fixture() { qv::setModalRunner({}); }
  void import() { QVERIFY(host.Trigger(QStringLiteral("ImportURLsfromNetscape1"))); }
  void checkEnded() {
    QVERIFY(!progress->isVisible());
    QCOMPARE(host.statuses.first(), QStringLiteral("Searching for Netscape ..."));
    QCOMPARE(host.statuses.last(), QStringLiteral("Ready ..."));
  }
};

} // namespace

class TestBookmarkImport : public QObject {
  Q_OBJECT
private slots:
  void errorWindowSaysWhy() {
    TfNetscapeError w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Bookmark File"));
    QVERIFY(!(w.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
    w.show();
    QVERIFY(w.Memo1->isReadOnly());
    const QStringList lines = w.Memo1->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 13);
    QCOMPARE(lines.mid(0, 12),
             QStringList({"Quorvane was unable to find the Netscape Bookmark File.", "", "Some possible reasons are :",
                          "", "The Netscape Configuration File (netscape.ini) was not in your Windows ", "directory.",
                          "", "The Location of the Bookmark File that was reported by the ",
                          "config file was incorrect", "", "You can still load the Bookmark File manually then select ",
                          "the Grab URLs option to complete the task."}));
    QVERIFY(lines.last().contains(qv::configDir()));
    w.OKBtn->click();
    QVERIFY(!w.isVisible());
  }

  void noBookmarkFile_data() {
    QTest::addColumn<QByteArray>("ini"); // empty: no netscape.ini
    QTest::addColumn<QString>("entry");  // what the entry names, made by the test
    QTest::addColumn<int>("meter");
    const QByteArray key = "[Bookmark List]\nFile TTTLocation=";
    QTest::newRow("no netscape.ini") << QByteArray() << "" << 1;
    QTest::newRow("no section") << QByteArray("[Other]\nFile TTTLocation=bookmark.htm\n") << "" << 5;
    QTest::newRow("no key") << QByteArray("[Bookmark List]\nFile Location=bookmark.htm\n") << "" << 5;
    QTest::newRow("file missing") << key + "missing.htm\n"
                                  << "" << 5;
    QTest::newRow("empty value") << key + "\n"
                                 << "" << 5;
    QTest::newRow("value of 5,000 characters") << key + QByteArray(5000, 'x') + "\n"
                                               << "" << 5;
    QTest::newRow("a folder") << key + "bookmarks\n"
                              << "folder" << 5;
    QTest::newRow("a FIFO") << key + "bookmarks\n"
                            << "fifo" << 5;
    QTest::newRow("binary netscape.ini") << QByteArray("\0\x01\xFF\xFE[Bookmark\0List]\n\x80\x81", 14) << "" << 5;
  }
  void noBookmarkFile() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, entry);
    QFETCH(int, meter);
    ScriptedPrompter prompter;
    Fixture f;
    if (!ini.isEmpty())
      writeAll(qv::configDir() + QStringLiteral("/netscape.ini"), ini);
    const QString named = qv::configDir() + QStringLiteral("/bookmarks");
    if (entry == QLatin1String("folder"))
      QVERIFY(QDir().mkpath(named));
    if (entry == QLatin1String("fifo"))
      QCOMPARE(mkfifo(QFile::encodeName(named).constData(), 0600), 0);
    f.import();
    QCOMPARE(f.errorText.size(), 1);
    QVERIFY(f.errorText.first().startsWith(QStringLiteral("Quorvane was unable to find the Netscape Bookmark File.")));
    QCOMPARE(f.meterAtError, meter);
    QVERIFY(f.progressShownAtError);
    QVERIFY(f.host.opened.isEmpty());
    QVERIFY(!f.host.commands.contains(QStringLiteral("GrabURLs1")));
    QVERIFY(prompter.shown.isEmpty());
    f.checkEnded();
  }

  void bookmarksAreGrabbed_data() {
    QTest::addColumn<QString>("iniName");
    QTest::addColumn<QString>("value"); // %C: the settings folder, %H: home
    QTest::addColumn<QString>("file");
    QTest::newRow("relative to the settings folder") << "netscape.ini"
                                                     << "bookmark.htm"
                                                     << "%C/bookmark.htm";
    QTest::newRow("name case ignored") << "NetScape.INI"
                                       << "sub/../bookmark.htm"
                                       << "%C/bookmark.htm";
    QTest::newRow("absolute") << "netscape.ini"
                              << "%H/bm/book.htm"
                              << "%H/bm/book.htm";
    QTest::newRow("home") << "netscape.ini"
                          << "~/bm/book.htm"
                          << "%H/bm/book.htm";
  }
  void bookmarksAreGrabbed() {
    QFETCH(QString, iniName);
    QFETCH(QString, value);
    QFETCH(QString, file);
    ScriptedPrompter prompter;
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    Fixture f;
    auto expand = [&](QString s) {
      return s.replace(QStringLiteral("%C"), qv::configDir()).replace(QStringLiteral("%H"), home.path());
    };
    file = expand(file);
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    writeAll(file, kBookmarks);
    writeAll(qv::configDir() + u'/' + iniName, "[Bookmark List]\nFile TTTLocation=" + expand(value).toUtf8() + "\n");
    f.import();
    qputenv("HOME", oldHome);
    QVERIFY(f.errorText.isEmpty());
    QCOMPARE(f.host.opened, QStringList{file});
    QCOMPARE(f.progress->gS->value(), 8);
    QCOMPARE(f.grab->Items(), QStringList({QStringLiteral("<A HREF=\"http://a.example/\">A</A>"),
                                           QStringLiteral("<A HREF=\"http://b.example/\">B</A>")}));
    QVERIFY(f.host.statuses.contains(QStringLiteral("Reading bookmark.htm ...")));
    f.checkEnded();
  }

  void alreadyOpenBookmarkFileIsActivated() {
    ScriptedPrompter prompter;
    Fixture f;
    const QString file = qv::configDir() + QStringLiteral("/bookmark.htm");
    writeAll(file, kBookmarks);
    writeAll(qv::configDir() + QStringLiteral("/netscape.ini"), "[Bookmark List]\nFile TTTLocation=bookmark.htm\n");
    TQvTextFileEditor *other = f.host.editor;
    other->InsertText(QStringLiteral("<A HREF=\"other.htm\">not a bookmark</A>"));
    TQvTextFileEditor *bookmarks = f.host.OpenDocument(file);
    QVERIFY(bookmarks);
    f.host.editor = other; // another document is active
    f.host.activePath = QStringLiteral("/elsewhere/other.htm");
    f.import();
    QCOMPARE(prompter.lastText(), file + QStringLiteral(" is already open."));
    QCOMPARE(f.host.ActiveEditor(), bookmarks);
    QCOMPARE(f.grab->Items().size(), 2);
    QVERIFY(f.errorText.isEmpty());
    f.checkEnded();
  }

  void failedLoadCollectsNothing() {
    ScriptedPrompter prompter;
    Fixture f;
    writeAll(qv::configDir() + QStringLiteral("/bookmark.htm"), kBookmarks);
    writeAll(qv::configDir() + QStringLiteral("/netscape.ini"), "[Bookmark List]\nFile TTTLocation=bookmark.htm\n");
    f.host.editor->InsertText(QStringLiteral("<A HREF=\"other.htm\">not a bookmark</A>"));
    f.host.failLoad = true;
    f.import();
    QCOMPARE(prompter.shown.size(), 1); // the load message, nothing else
    QVERIFY(prompter.lastText().startsWith(QStringLiteral("Unable to read ")));
    QVERIFY(!f.host.commands.contains(QStringLiteral("GrabURLs1")));
    QVERIFY(f.grab->Items().isEmpty());
    QVERIFY(f.errorText.isEmpty());
    f.checkEnded();
  }
};

QV_TEST_MAIN(TestBookmarkImport)
#include "tst_bookmarkimport.moc"
