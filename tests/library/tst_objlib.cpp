// The object library window through the test host.
#include "directories.h"
#include "fakehost.h"
#include "objlib.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {
// Checks the object library window through a fake host. Each test builds an Objects fixture,
// writes files under TfObjLib::ObjectsDir(), triggers the "Object1" command, and then drives the
// window's folder tree, file list, preview and OK button. Inserted files show up in
// host.insertedFiles, and every message box is recorded in the prompter's shown list. The helper
// below creates any missing parent folders, so a test can write straight into nested subfolders
// such as Sub/Deeper.
void writeBytes(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Returns the list captions in row order, so a comparison also checks the order the window lists
// files in.
QStringList files(TfObjLib *w) {
  QStringList out;
  for (int i = 0; i < w->FileListBox1->count(); ++i)
    out << w->FileListBox1->item(i)->text();
  return out;
}

// Paragraphs are numbered from 1, so the loop runs up to and including ParaCount().
QStringList paras(TQvCustomEditor *e) {
  QStringList out;
  for (int p = 1; p <= e->ParaCount(); ++p)
    out << e->List().ParaText(p);
  return out;
}

// Searches the whole folder tree for an exact name and returns null when there is none.
QTreeWidgetItem *folder(TfObjLib *w, const QString &name) {
  const auto found = w->DirList1->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

// Members are built in declaration order, so the prompter exists before the host and the
// registration, and it is destroyed after them.
struct Objects {
  ScriptedPrompter prompter;
  FakeHost host;
  TfObjLib *w;
  Objects() {
    // Emptying the folder first means each test sees only the files it writes;
    // missingObjectsFolderListsNothing depends on the folder being absent.
    QDir(TfObjLib::ObjectsDir()).removeRecursively();
    RegisterObjLib(host);
    w = host.main->findChild<TfObjLib *>();
  }
};
} // namespace

class TestObjLib : public QObject {
  Q_OBJECT
private slots:
  void browsesFoldersAndInserts() {
    Objects t;
    const QString root = TfObjLib::ObjectsDir();
    writeBytes(root + QStringLiteral("/b.htm"), "<B>\r\n");
    // The leading spaces, the TAB, the trailing spaces and the CRLF endings all survive in the
    // preview. The blank line plus the final line end give two empty paragraphs.
    writeBytes(root + QStringLiteral("/A.txt"), "  three\r\nline\tobject  \r\n\r\n");
    writeBytes(root + QStringLiteral("/Sub/Deeper/deep.htm"), "deep\n");
    QVERIFY(t.host.Trigger(QStringLiteral("Object1")));
    QVERIFY(t.w->isVisible());
    QCOMPARE(t.w->windowTitle(), QStringLiteral("Object Library"));
    QVERIFY(t.w->KeepOnTop());
    QCOMPARE(t.w->Directory(), root);
    // Row 0 is A.txt, which is the file the click below previews.
    QCOMPARE(files(t.w), QStringList({"A.txt", "b.htm"}));
    // A click previews the file exactly.
    emit t.w->FileListBox1->itemClicked(t.w->FileListBox1->item(0));
    QCOMPARE(paras(t.w->QvTextFileViewer1), QStringList({"  three", "line\tobject  ", "", ""}));
    QVERIFY(t.w->QvTextFileViewer1->ReadOnly());
    QCOMPARE(t.w->QvTextFileViewer1->FixedFont().pointSize(), 8);
    t.w->OKBtn->click();
    // OK inserts the full path of the previewed file, then hides the window.
    QCOMPARE(t.host.insertedFiles, QStringList({root + QStringLiteral("/A.txt")}));
    QVERIFY(!t.w->isVisible());
    // Subfolders are browsed like the top; the command starts at the top again.
    t.host.Trigger(QStringLiteral("Object1"));
    // Choosing a nested folder lists only that folder's files and leaves no file selected.
    t.w->DirList1->setCurrentItem(folder(t.w, QStringLiteral("Deeper")));
    QCOMPARE(files(t.w), QStringList({"deep.htm"}));
    QVERIFY(t.w->SelectedFile().isEmpty());
    // ShowFile takes a name relative to the folder currently chosen.
    QVERIFY(t.w->ShowFile(QStringLiteral("deep.htm")));
    t.w->OKBtn->click();
    QCOMPARE(t.host.insertedFiles.last(), root + QStringLiteral("/Sub/Deeper/deep.htm"));
    t.host.Trigger(QStringLiteral("Object1"));
    QCOMPARE(t.w->Directory(), root);
    // No step in this test may raise a message.
    QVERIFY(t.prompter.shown.isEmpty());
  }

  void insertWithoutFileOrDocumentChangesNothing() {
    Objects t;
    writeBytes(TfObjLib::ObjectsDir() + QStringLiteral("/x.htm"), "x\n");
    t.host.Trigger(QStringLiteral("Object1"));
    // OK still hides the window even when it inserts nothing.
    t.w->OKBtn->click(); // no file chosen
    QVERIFY(t.host.insertedFiles.isEmpty());
    QVERIFY(!t.w->isVisible());
    t.host.Trigger(QStringLiteral("Object1"));
    QVERIFY(t.w->ShowFile(QStringLiteral("x.htm")));
    // A null editor stands for having no open document.
    t.host.editor = nullptr; // no document
    t.w->OKBtn->click();
    QVERIFY(t.host.insertedFiles.isEmpty());
    QVERIFY(!t.w->isVisible());
  }

  void missingObjectsFolderListsNothing() {
    Objects t;
    t.host.Trigger(QStringLiteral("Object1"));
    QVERIFY(t.w->isVisible());
    QCOMPARE(t.w->FileListBox1->count(), 0);
    // Even without the folder, the tree keeps one top-level item and no error is reported.
    QCOMPARE(t.w->DirList1->topLevelItemCount(), 1);
    QVERIFY(t.prompter.shown.isEmpty());
  }

  void badObjectsAreNamed_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("gone") << "gone";
  }
  void badObjectsAreNamed() {
    QFETCH(QString, kind);
    Objects t;
    const QString path = TfObjLib::ObjectsDir() + QStringLiteral("/odd.htm");
    writeBytes(path, "odd\n");
    t.host.Trigger(QStringLiteral("Object1"));
    // The file is listed when the window opens, then removed. ShowFile then meets either a
    // vanished entry or, in the "fifo" row, a named pipe at the same path.
    QFile::remove(path);
    if (kind == QLatin1String("fifo"))
      QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // A failed preview names the full path, leaves no file selected, and so OK inserts nothing.
    QVERIFY(!t.w->ShowFile(QStringLiteral("odd.htm")));
    QVERIFY2(t.prompter.lastText().contains(path), qPrintable(t.prompter.lastText()));
    QVERIFY(t.w->SelectedFile().isEmpty());
    t.w->OKBtn->click();
    QVERIFY(t.host.insertedFiles.isEmpty());
    QFile::remove(path);
  }

  void oddBytesPreview() {
    Objects t;
    // The seven bytes are given with an explicit length so that the NUL is kept. It survives
    // inside the paragraph, the 0xFF byte previews as U+00FF, and the final LF leaves an empty
    // last paragraph.
    writeBytes(TfObjLib::ObjectsDir() + QStringLiteral("/odd.txt"), QByteArray("a\0b\r\n\xff\n", 7));
    t.host.Trigger(QStringLiteral("Object1"));
    QVERIFY(t.w->ShowFile(QStringLiteral("odd.txt")));
    QCOMPARE(paras(t.w->QvTextFileViewer1), QStringList({QString::fromUtf16(u"a\0b", 3), "\u00ff", ""}));
  }
};

QV_TEST_MAIN(TestObjLib)
#include "tst_objlib.moc"
