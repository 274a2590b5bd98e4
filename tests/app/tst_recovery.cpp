// Copies of unsaved work: written when due, removed when the work is saved or
// let go, offered and restored after a run that did not end normally.
#include "clock.h"
#include "recovery.h"
#include "shellfixture.h"
#include "testmain.h"

#include <QTemporaryDir>

namespace {

QStringList copies() {
  return QDir(TRecovery::Folder()).entryList({QStringLiteral("*.qvr")}, QDir::Files, QDir::Name);
}

QByteArray onlyCopy() {
  const QStringList names = copies();
  if (names.size() != 1)
    return QByteArray("copies: ") + QByteArray::number(names.size());
  return readFile(TRecovery::Folder() + u'/' + names.first());
}

// The text part of the only copy (after its header).
QByteArray onlyText() {
  const QByteArray c = onlyCopy();
  return c.mid(c.indexOf("\n\n") + 2);
}

const QDateTime kStart(QDate(2026, 12, 12), QTime(10, 0));

} // namespace

class TestRecovery : public QObject {
  Q_OBJECT
  QTemporaryDir tmp;

private slots:
  void init() {
    Shell::freshDirs();
    qv::setFixedNow(kStart);
  }
  void cleanup() { qv::setFixedNow(QDateTime()); }

  void copyIsWrittenWhenDueAndOnlyForModifiedText() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("first"));
    s.w->RecoveryTick();
    QVERIFY(copies().isEmpty()); // unmodified
    e->SetCaretPosition(1, 1);
    QCOMPARE(e->InsertText(QStringLiteral("A ")), 0);
    s.w->RecoveryTick();
    QCOMPARE(onlyText().trimmed(), QByteArray("A first"));
    QVERIFY(onlyCopy().contains("caption=New%20HTML%20Document"));
    // Another edit within the interval waits; after it, the copy follows.
    QCOMPARE(e->InsertText(QStringLiteral("B ")), 0);
    qv::setFixedNow(kStart.addSecs(10));
    s.w->RecoveryTick();
    QCOMPARE(onlyText().trimmed(), QByteArray("A first"));
    qv::setFixedNow(kStart.addSecs(31));
    s.w->RecoveryTick();
    QCOMPARE(onlyText().trimmed(), QByteArray("A B first"));
  }

  void copyGoesWhenTheWorkIsSavedOrLetGo_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("saved") << "save";
    QTest::newRow("closed without saving") << "close";
    QTest::newRow("undone to the saved text") << "undo";
  }
  void copyGoesWhenTheWorkIsSavedOrLetGo() {
    QFETCH(QString, how);
    const QString path = tmp.path() + QStringLiteral("/work.htm");
    writeFile(path, "saved text\n");
    Shell s;
    Shell::quietStart(s);
    TfHTML *doc = s.w->OpenDocumentWindow(path);
    QVERIFY(doc);
    QCOMPARE(doc->txtHTML->InsertText(QStringLiteral("new ")), 0);
    s.w->RecoveryTick();
    QCOMPARE(copies().size(), 1);
    QVERIFY(onlyCopy().contains("path=" + QUrl::toPercentEncoding(path)));
    if (how == QLatin1String("save")) {
      s.trigger(QStringLiteral("FileSave1"));
    } else if (how == QLatin1String("close")) {
      s.prompter.answers << int(QMessageBox::No);
      s.trigger(QStringLiteral("FileClose1"));
    } else {
      doc->txtHTML->Undo();
      QVERIFY(!doc->txtHTML->Modified());
      s.w->RecoveryTick();
    }
    QVERIFY(copies().isEmpty());
  }

  void crashLeavesCopiesThatTheNextStartRestores() {
    const QString path = tmp.path() + QStringLiteral("/Crashed Page.htm");
    writeFile(path, "line one\r\nline two\r\n");
    {
      Shell s;
      Shell::quietStart(s);
      TfHTML *doc = s.w->OpenDocumentWindow(path);
      QVERIFY(doc);
      QCOMPARE(doc->txtHTML->InsertText(QStringLiteral("unsaved ")), 0);
      s.emptyDoc(QStringLiteral("never saved"))->SetModified(true);
      s.w->RecoveryTick();
      QCOMPARE(copies().size(), 2);
      // The main window goes without File > Exit: a crash, as far as it knows.
    }
    QCOMPARE(copies().size(), 2);
    QCOMPARE(readFile(path), QByteArray("line one\r\nline two\r\n"));
    const QStringList before = copies();
    Shell::setting(QStringLiteral("System"), QStringLiteral("Open Template"), QStringLiteral("0"));
    Shell s({}, {int(QMessageBox::Yes)});
    QVERIFY(!s.prompter.shown.isEmpty());
    QVERIFY(s.prompter.shown.first().text.startsWith(QStringLiteral("Quorvane did not close normally.")));
    QVERIFY(s.prompter.shown.first().text.contains(path));
    TfHTML *restored = s.w->FindDocument(path);
    QVERIFY(restored);
    QCOMPARE(docText(restored->txtHTML), QStringLiteral("unsaved line one\nline two\n"));
    QVERIFY(restored->txtHTML->Modified());
    QCOMPARE(s.w->DocumentWindows().size(), 2);
    // The old copies are gone; the restored work has copies of this run.
    for (const QString &old : before)
      QVERIFY(!copies().contains(old));
    QCOMPARE(copies().size(), 2);
    // Saving writes it where it belongs, in its own line breaks.
    s.w->mdiArea->setActiveSubWindow(restored);
    s.trigger(QStringLiteral("FileSave1"));
    QCOMPARE(readFile(path), QByteArray("unsaved line one\r\nline two\r\n"));
  }

  void normalEndLeavesNoCopy() {
    {
      Shell s;
      Shell::quietStart(s);
      s.emptyDoc(QStringLiteral("work"))->SetModified(true);
      s.w->RecoveryTick();
      QCOMPARE(copies().size(), 1);
      s.prompter.answers << int(QMessageBox::No);
      s.trigger(QStringLiteral("FileExit1"));
    }
    QVERIFY(copies().isEmpty());
  }

  void unreadableCopiesAreReportedAndKept() {
    QDir().mkpath(TRecovery::Folder());
    writeFile(TRecovery::Folder() + QStringLiteral("/garbage.qvr"), QByteArray("\x00\x01 not a copy", 14));
    writeFile(TRecovery::Folder() + QStringLiteral("/cut.qvr"), TRecovery::Header(QStringLiteral("1-2"), QString(), QStringLiteral("x")).chopped(1));
    Shell s;
    QVERIFY(!s.prompter.shown.isEmpty());
    QVERIFY(s.prompter.shown.first().text.contains(QStringLiteral("garbage.qvr")));
    QVERIFY(s.prompter.shown.first().text.contains(QStringLiteral("cut.qvr")));
    QCOMPARE(copies(), QStringList({QStringLiteral("cut.qvr"), QStringLiteral("garbage.qvr")}));
  }
};

QV_TEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
