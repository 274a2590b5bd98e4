// The insertion aids wired into the real main window: their commands, drags
// from the choosers onto a document, and what they leave for the next start.
#include "chooserlist.h"
#include "htmltags.h"
#include "shellfixture.h"
#include "symbol.h"
#include "testmain.h"

#include <QMimeData>

namespace {

int rowOf(TQvChooserList *list, const QString &prefix) {
  for (int i = 0; i < list->count(); ++i)
    if (TQvChooserList::LineOf(list->item(i)).startsWith(prefix))
      return i;
  return -1;
}

// Presses on a row, moves past the drag distance (the drag ends at once
// offscreen) and drops the list's drag data on the editor's viewport.
void dragRowOnto(TQvChooserList *list, int row, TQvTextFileEditor *editor, bool ownData = true) {
  list->scrollToItem(list->item(row));
  const QPoint at = list->visualItemRect(list->item(row)).center();
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseMove(list->viewport(), at + QPoint(0, QApplication::startDragDistance() + 4));
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
  std::unique_ptr<QMimeData> mime(ownData ? list->NewDragData() : new QMimeData);
  if (!ownData)
    mime->setText(QStringLiteral("foreign"));
  const QPoint pos = editor->viewport()->rect().center();
  QDragEnterEvent enter(pos, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(editor->viewport(), &enter);
  QCOMPARE(enter.isAccepted(), ownData);
  QDropEvent drop(QPointF(pos), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(editor->viewport(), &drop);
  QCOMPARE(drop.isAccepted(), ownData);
}

} // namespace

class TestAids : public QObject {
  Q_OBJECT
private slots:
  void init() { Shell::freshDirs(); }

  void dragFromTheChoosersOntoADocument() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("one two"));
    e->SetSelection(1, 5, 1, 8);
    s.trigger(QStringLiteral("btnTagChooser"));
    auto *tags = s.w->findChild<TfHTMLTags *>();
    QVERIFY(tags->isVisible());
    dragRowOnto(tags->lstHTML, rowOf(tags->lstHTML, QStringLiteral("<I>\t")), e);
    QCOMPARE(docText(e), QStringLiteral("one <I>two</I>"));
    QCOMPARE(s.w->LastStartTag(), QStringLiteral("<I>"));

    s.trigger(QStringLiteral("Symbol1"));
    auto *sym = s.w->findChild<TfSymbol *>();
    QVERIFY(sym->isVisible());
    e->SetCaretPosition(1, 1);
    dragRowOnto(sym->lSym, rowOf(sym->lSym, QStringLiteral("&copy;")), e);
    QCOMPARE(docText(e), QStringLiteral("&copy;one <I>two</I>"));
    // A drop that no chooser started is refused.
    dragRowOnto(sym->lSym, rowOf(sym->lSym, QStringLiteral("&reg;")), e, false);
    QCOMPARE(docText(e), QStringLiteral("&copy;one <I>two</I>"));
  }
};

QV_TEST_MAIN(TestAids)
#include "tst_aids.moc"
