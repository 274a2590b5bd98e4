// The desk: files dropped from a file manager open as documents, and
// document windows open at a useful size.
#include "shellfixture.h"
#include "testmain.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Sends a file manager's drag and drop of `files` to `target` at `pos`.
bool dropFiles(QWidget *target, const QStringList &files) {
  QMimeData mime;
  QList<QUrl> urls;
  for (const QString &f : files)
    urls << QUrl::fromLocalFile(f);
  mime.setUrls(urls);
  const QPoint pos = target->rect().center();
  QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  if (!enter.isAccepted())
    return false;
  QDropEvent drop(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

} // namespace

class TestDesk : public QObject {
  Q_OBJECT
  QTemporaryDir tmp;

private slots:
  void init() { Shell::freshDirs(); }

  void droppedFilesOpen_data() {
    QTest::addColumn<bool>("onDocument");
    QTest::newRow("on the main window") << false;
    QTest::newRow("on a document") << true;
  }
  void droppedFilesOpen() {
    QFETCH(bool, onDocument);
    const QString a = tmp.path() + QStringLiteral("/Dropped One.htm"), b = tmp.path() + QStringLiteral("/two.txt");
    writeFile(a, "one\n");
    writeFile(b, "two\n");
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("here"));
    QWidget *target = onDocument ? e->viewport() : static_cast<QWidget *>(s.w.get());
    QVERIFY(dropFiles(target, {a, b}));
    QVERIFY(s.w->FindDocument(a));
    QVERIFY(s.w->FindDocument(b));
    QCOMPARE(docText(s.w->FindDocument(b)->txtHTML), QStringLiteral("two\n"));
    // The text of the document dropped on is untouched.
    QCOMPARE(docText(e), QStringLiteral("here"));
    // Text (no files) is not taken.
    QMimeData text;
    text.setText(QStringLiteral("<B>"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s.w.get(), &enter);
    QVERIFY(!enter.isAccepted());
  }

  void documentWindowsOpenAtAUsefulSize() {
    Shell s;
    Shell::quietStart(s);
    s.w->FileNew();
    TfHTML *first = s.active();
    QVERIFY(first->isMaximized());
    // Opened while the active one is maximised: maximised too.
    s.w->FileNew();
    QVERIFY(s.active() != first);
    QVERIFY(s.active()->isMaximized());
    // Not maximised: three quarters of the workspace, cascading.
    s.active()->showNormal();
    first->showNormal();
    s.w->FileNew();
    TfHTML *third = s.active();
    QVERIFY(!third->isMaximized());
    const QSize area = s.w->mdiArea->viewport()->size();
    QVERIFY(qAbs(third->width() - area.width() * 3 / 4) <= 2);
    QVERIFY(qAbs(third->height() - area.height() * 3 / 4) <= 2);
  }
};

QV_TEST_MAIN(TestDesk)
#include "tst_desk.moc"
