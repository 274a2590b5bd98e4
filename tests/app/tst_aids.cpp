// The insertion aids wired into the real main window: their commands, drags
// from the choosers onto a document, and what they leave for the next start.
#include "chooserlist.h"
#include "color.h"
#include "colorchooser.h"
#include "colorgrid.h"
#include "htmltags.h"
#include "shellfixture.h"
#include "symbol.h"
#include "testmain.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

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

  void colorChooserInsertsThroughF7AndItsButton() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc();
    QCOMPARE(s.w->Action(QStringLiteral("ColorChooser1"))->shortcut(), QKeySequence(Qt::Key_F7));
    s.trigger(QStringLiteral("btnColorChooser"));
    auto *w = s.w->findChild<TfColorChooser *>();
    QVERIFY(w->isVisible());
    QTest::mouseClick(w->ColorGrid, Qt::LeftButton, {}, w->ColorGrid->CellRect(2).center());
    w->OKBtn->click();
    QCOMPARE(docText(e), QStringLiteral("#008000"));
  }

  void defaultFontReachesNewDocuments() {
    Shell s;
    Shell::quietStart(s);
    s.emptyDoc(QStringLiteral("first"));
    TfHTML *firstWindow = s.active();
    s.emptyDoc(QStringLiteral("second"));
    QString family;
    for (const QString &f : QFontDatabase::families())
      if (QFontDatabase::isFixedPitch(f) && f != QLatin1String("Liberation Mono"))
        family = f;
    QVERIFY(!family.isEmpty());
    auto *w = s.w->findChild<TfColor *>();
    qv::setModalRunner([&](QDialog *d) {
      if (d != w)
        return int(QDialog::Accepted);
      s.prompter.answers << QVariant::fromValue(QFont(family, 12));
      w->cmdFont->click();
      QTest::mouseClick(w->ColorGrid, Qt::RightButton, {}, w->ColorGrid->CellRect(11).center());
      w->cmdDefault->click();
      return w->result();
    });
    s.trigger(QStringLiteral("SetEditorProperties1"));
    QCOMPARE(s.status(), QStringLiteral("   Ready ..."));
    // Every open document took the font, so closing one writes no older default back.
    QCOMPARE(firstWindow->txtHTML->FixedFont().family(), family);
    QCOMPARE(firstWindow->txtHTML->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x00));
    QVERIFY(firstWindow->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.trigger(QStringLiteral("FileNew1"));
    TQvTextFileEditor *fresh = s.editor();
    QCOMPARE(fresh->FixedFont().family(), family);
    QCOMPARE(fresh->FixedFont().pointSize(), 12);
    QCOMPARE(fresh->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(fresh->palette().color(QPalette::Text), QColor(Qt::black));
  }
};

QV_TEST_MAIN(TestAids)
#include "tst_aids.moc"
