// Files changed by other programs while they are open: reload, ask, refuse
// to overwrite silently, and notice a file that went away.
#include "shellfixture.h"
#include "testmain.h"

#include <QTemporaryDir>

namespace {

// Another program rewrites the file: new bytes and a later time.
void otherProgramWrites(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
  f.close();
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
}

} // namespace

class TestDiskChanges : public QObject {
  Q_OBJECT
  QTemporaryDir tmp;
  QString file(const QString &name) const { return tmp.path() + u'/' + name; }

private slots:
  void init() { Shell::freshDirs(); }

  void unmodifiedDocumentReloadsInPlace() {
    const QString path = file(QStringLiteral("page.htm"));
    writeFile(path, "one\ntwo\nthree\nfour\n");
    Shell s;
    Shell::quietStart(s);
    TfHTML *doc = s.w->OpenDocumentWindow(path);
    QVERIFY(doc);
    doc->txtHTML->SetWordWrap(false);
    doc->txtHTML->SetCaretPosition(3, 2);
    // Looking again without a change does nothing.
    doc->CheckDisk();
    QCOMPARE(docText(doc->txtHTML), QStringLiteral("one\ntwo\nthree\nfour\n"));
    otherProgramWrites(path, "ONE\nTWO\nTHREE\nFOUR\nFIVE\n");
    doc->CheckDisk();
    QTRY_COMPARE(docText(doc->txtHTML), QStringLiteral("ONE\nTWO\nTHREE\nFOUR\nFIVE\n"));
    QVERIFY(!doc->txtHTML->Modified());
    int col = 0;
    QCOMPARE(doc->txtHTML->GetCaretPosition(col), 3);
    QVERIFY(s.status().contains(QStringLiteral("has been reloaded")));
    QVERIFY(s.prompter.shown.isEmpty());
    // Once reloaded, the new state is the known one.
    doc->CheckDisk();
    QTest::qWait(0);
    QVERIFY(!doc->txtHTML->Modified());
  }

  void modifiedDocumentAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("reload") << int(QMessageBox::Yes);
    QTest::newRow("keep") << int(QMessageBox::No);
  }
  void modifiedDocumentAsks() {
    QFETCH(int, answer);
    const QString path = file(QStringLiteral("asked.htm"));
    writeFile(path, "mine\n");
    Shell s;
    Shell::quietStart(s);
    TfHTML *doc = s.w->OpenDocumentWindow(path);
    QVERIFY(doc);
    doc->txtHTML->SetCaretPosition(1, 1);
    QCOMPARE(doc->txtHTML->InsertText(QStringLiteral("edited ")), 0);
    otherProgramWrites(path, "theirs\n");
    s.prompter.answers << answer;
    doc->CheckDisk();
    QTRY_COMPARE(s.prompter.shown.size(), 1);
    QVERIFY(s.prompter.shown.first().text.startsWith(path + QStringLiteral(" has been changed by another program.")));
    if (answer == QMessageBox::Yes) {
      QCOMPARE(docText(doc->txtHTML), QStringLiteral("theirs\n"));
      QVERIFY(!doc->txtHTML->Modified());
      return;
    }
    QCOMPARE(docText(doc->txtHTML), QStringLiteral("edited mine\n"));
    QVERIFY(doc->txtHTML->Modified());
    // Kept: asked once, and the next save writes without asking again.
    doc->CheckDisk();
    QTest::qWait(0);
    QCOMPARE(s.prompter.shown.size(), 1);
    s.trigger(QStringLiteral("FileSave1"));
    QCOMPARE(s.prompter.shown.size(), 1);
    QCOMPARE(readFile(path), QByteArray("edited mine\n"));
  }

  void saveOverAChangedFileAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("no") << int(QMessageBox::No);
    QTest::newRow("yes") << int(QMessageBox::Yes);
  }
  void saveOverAChangedFileAsks() {
    QFETCH(int, answer);
    const QString path = file(QStringLiteral("saved.htm"));
    writeFile(path, "mine\n");
    Shell s;
    Shell::quietStart(s);
    TfHTML *doc = s.w->OpenDocumentWindow(path);
    QVERIFY(doc);
    QCOMPARE(doc->txtHTML->InsertText(QStringLiteral("x")), 0);
    otherProgramWrites(path, "theirs\n");
    s.prompter.answers << answer;
    s.trigger(QStringLiteral("FileSave1"));
    QCOMPARE(s.prompter.shown.size(), 1);
    QCOMPARE(s.prompter.lastText(),
             path + QStringLiteral(" has been changed by another program since you opened it. Overwrite it?"));
    if (answer == QMessageBox::No) {
      QCOMPARE(readFile(path), QByteArray("theirs\n"));
      QCOMPARE(docText(doc->txtHTML), QStringLiteral("xmine\n"));
      QVERIFY(doc->txtHTML->Modified());
    } else {
      QCOMPARE(readFile(path), QByteArray("xmine\n"));
      QVERIFY(!doc->txtHTML->Modified());
    }
  }

  void removedFileKeepsTheTextModified() {
    const QString path = file(QStringLiteral("gone.htm"));
    writeFile(path, "keep me\n");
    Shell s;
    Shell::quietStart(s);
    TfHTML *doc = s.w->OpenDocumentWindow(path);
    QVERIFY(doc);
    QVERIFY(QFile::remove(path));
    doc->CheckDisk();
    QVERIFY(s.status().contains(QStringLiteral("has been deleted or moved by another program.")));
    QVERIFY(doc->txtHTML->Modified());
    QCOMPARE(docText(doc->txtHTML), QStringLiteral("keep me\n"));
    QVERIFY(s.prompter.shown.isEmpty());
    // Save writes the file again, without asking.
    s.trigger(QStringLiteral("FileSave1"));
    QVERIFY(s.prompter.shown.isEmpty());
    QCOMPARE(readFile(path), QByteArray("keep me\n"));
  }

  void fileReplacedByAFolderIsNeverWrittenOver() {
    const QString path = file(QStringLiteral("dir.htm"));
    writeFile(path, "text\n");
    Shell s;
    Shell::quietStart(s);
    TfHTML *doc = s.w->OpenDocumentWindow(path);
    QVERIFY(doc);
    QCOMPARE(doc->txtHTML->InsertText(QStringLiteral("more ")), 0);
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    s.trigger(QStringLiteral("FileSave1"));
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(!s.prompter.shown.isEmpty());
    QVERIFY(doc->txtHTML->Modified());
    QCOMPARE(docText(doc->txtHTML), QStringLiteral("more text\n"));
  }
};

QV_TEST_MAIN(TestDiskChanges)
#include "tst_diskchanges.moc"
