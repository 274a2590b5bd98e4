// The insertion aids wired into the real main window: their commands, drags
// from the choosers onto a document, and what they leave for the next start.
#include "chooserlist.h"
#include "color.h"
#include "colorchooser.h"
#include "colorgrid.h"
#include "htmltags.h"
#include "notepad.h"
#include "options.h"
#include "shellfixture.h"
#include "symbol.h"
#include "testmain.h"
#include "tipoftheday.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The first row whose line starts with the prefix, or -1 if none does; a tab in the prefix, as in
// "<I>\t", pins the match to that whole first field.
int rowOf(TQvChooserList *list, const QString &prefix) {
  for (int i = 0; i < list->count(); ++i)
    if (TQvChooserList::LineOf(list->item(i)).startsWith(prefix))
      return i;
  return -1;
}

// Presses on a row, moves past the drag distance (the drag ends at once
// offscreen) and drops the list's drag data on the editor's viewport.
void dragRowOnto(TQvChooserList *list, int row, TQvTextFileEditor *editor, bool ownData = true) {
  // Scrolled first so the row's rectangle is on screen and the mouse events land on it.
  list->scrollToItem(list->item(row));
  const QPoint at = list->visualItemRect(list->item(row)).center();
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
  // Moves further than the drag distance so the list starts a drag; the press and release only
  // exercise that path, while the drop below is sent by hand.
  QTest::mouseMove(list->viewport(), at + QPoint(0, QApplication::startDragDistance() + 4));
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
  // Either the data the list itself makes for a drag, or plain text no chooser made; the
  // unique_ptr owns it because the events only borrow it.
  std::unique_ptr<QMimeData> mime(ownData ? list->NewDragData() : new QMimeData);
  if (!ownData)
    mime->setText(QStringLiteral("foreign"));
  const QPoint pos = editor->viewport()->rect().center();
  // The editor must accept both the enter and the drop for the list's own data and refuse both for
  // foreign data.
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
  // Each test function starts from empty settings and data folders, with the shipped template
  // installed.
  void init() { Shell::freshDirs(); }

  void dragFromTheChoosersOntoADocument() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("one two"));
    // Selects "two" (positions 5 to 8, end exclusive), so dropping the "<I>" row wraps it rather
    // than inserting at the caret.
    e->SetSelection(1, 5, 1, 8);
    s.trigger(QStringLiteral("btnTagChooser"));
    auto *tags = s.w->findChild<TfHTMLTags *>();
    QVERIFY(tags->isVisible());
    dragRowOnto(tags->lstHTML, rowOf(tags->lstHTML, QStringLiteral("<I>\t")), e);
    QCOMPARE(docText(e), QStringLiteral("one <I>two</I>"));
    // The drop also records "<I>" as the main window's last start tag.
    QCOMPARE(s.w->LastStartTag(), QStringLiteral("<I>"));

    s.trigger(QStringLiteral("Symbol1"));
    auto *sym = s.w->findChild<TfSymbol *>();
    QVERIFY(sym->isVisible());
    // The caret is moved to the start, so the symbol is inserted there and the earlier tags stay
    // unchanged.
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
    // A left click on grid cell 2 followed by OK inserts that colour's text, "#008000", into the
    // active document.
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
    // The last fixed-pitch family the font database lists, other than Liberation Mono; the test
    // fails if there is none.
    QString family;
    for (const QString &f : QFontDatabase::families())
      if (QFontDatabase::isFixedPitch(f) && f != QLatin1String("Liberation Mono"))
        family = f;
    QVERIFY(!family.isEmpty());
    auto *w = s.w->findChild<TfColor *>();
    // Only the colour dialog is driven; the prompter's queued answer stands for the font picker,
    // at 12 points.
    qv::setModalRunner([&](QDialog *d) {
      if (d != w)
        return int(QDialog::Accepted);
      s.prompter.answers << QVariant::fromValue(QFont(family, 12));
      w->cmdFont->click();
      // The right click on cell 11 gives the open documents a yellow background, but the new
      // document below still opens white on black, so only the font carries over.
      QTest::mouseClick(w->ColorGrid, Qt::RightButton, {}, w->ColorGrid->CellRect(11).center());
      w->cmdDefault->click();
      return w->result();
    });
    s.trigger(QStringLiteral("SetEditorProperties1"));
    QCOMPARE(s.status(), QStringLiteral("   Ready ..."));
    // Every open document took the font, so closing one writes no older default back.
    QCOMPARE(firstWindow->txtHTML->FixedFont().family(), family);
    QCOMPARE(firstWindow->txtHTML->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x00));
    // Closed and its deferred deletion flushed, so the window is really gone before the next
    // document is made.
    QVERIFY(firstWindow->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.trigger(QStringLiteral("FileNew1"));
    TQvTextFileEditor *fresh = s.editor();
    QCOMPARE(fresh->FixedFont().family(), family);
    QCOMPARE(fresh->FixedFont().pointSize(), 12);
    QCOMPARE(fresh->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(fresh->palette().color(QPalette::Text), QColor(Qt::black));
  }

  void optionsChangeTheNextInsertionAndTheUserName() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc();
    qv::setModalRunner([&](QDialog *d) {
      if (auto *w = qobject_cast<TfOptions *>(d)) {
        // Lower case set here makes the tag chooser insert "<center></center>" for its "<CENTER>"
        // row.
        w->optLowerCase->setChecked(true);
        w->txtUser->setText(QStringLiteral("Ann Author"));
        w->OKBtn->click();
        return w->result();
      }
      return int(QDialog::Accepted);
    });
    s.trigger(QStringLiteral("ApplicationOptions1"));
    // Pressing OK also updates the user name in the main window and in its pnlApp panel.
    QCOMPARE(s.w->CurrentUserName, QStringLiteral("Ann Author"));
    QCOMPARE(s.w->pnlApp->text(), QStringLiteral("Ann Author"));
    s.trigger(QStringLiteral("btnTagChooser"));
    auto *tags = s.w->findChild<TfHTMLTags *>();
    tags->lstHTML->setCurrentRow(rowOf(tags->lstHTML, QStringLiteral("<CENTER>")));
    tags->InsertHTML();
    QCOMPARE(docText(e), QStringLiteral("<center></center>"));
  }

  void notePadKeysActOnTheNotePad() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("document text"));
    // The document has a selection of its own ("document"), yet the keys below must leave it
    // untouched.
    e->SetSelection(1, 1, 1, 9);
    QCOMPARE(s.w->Action(QStringLiteral("DisplayNotePad1"))->shortcut(), QKeySequence(Qt::Key_F5));
    s.trigger(QStringLiteral("btnNotePad"));
    auto *w = s.w->findChild<TfNotePad *>();
    QVERIFY(w->isVisible());
    w->activateWindow();
    w->mNP->setFocus();
    // The key clicks go to the note pad only once its window is active.
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->mNP->setPlainText(QStringLiteral("note words"));
    QTextCursor c = w->mNP->textCursor();
    // Selects "words" (characters 5 to 10), which Ctrl+X cuts to the clipboard and two Ctrl+V
    // presses paste back twice.
    c.setPosition(5);
    c.setPosition(10, QTextCursor::KeepAnchor);
    w->mNP->setTextCursor(c);
    QTest::keyClick(w->mNP, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w->mNP->toPlainText(), QStringLiteral("note "));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("words"));
    QTest::keyClick(w->mNP, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w->mNP, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->mNP->toPlainText(), QStringLiteral("note wordswords"));
    QCOMPARE(docText(e), QStringLiteral("document text"));
  }

  void notesSurviveExitAndTheCloseBox_data() {
    QTest::addColumn<bool>("viaExit");
    QTest::newRow("File > Exit") << true;
    QTest::newRow("close box") << false;
  }
  void notesSurviveExitAndTheCloseBox() {
    QFETCH(bool, viaExit);
    {
      Shell s;
      Shell::quietStart(s);
      s.trigger(QStringLiteral("DisplayNotePad1"));
      auto *w = s.w->findChild<TfNotePad *>();
      w->mNP->setPlainText(QStringLiteral("remember this"));
      if (viaExit)
        s.trigger(QStringLiteral("FileExit1"));
      else
        QVERIFY(s.w->close());
    }
    Shell s;
    Shell::quietStart(s);
    s.trigger(QStringLiteral("DisplayNotePad1"));
    QCOMPARE(s.w->findChild<TfNotePad *>()->Lines(), QStringList({QStringLiteral("remember this")}));
  }

  void untickedTipsStayAwayAfterARestart() {
    QList<bool> shown;
    bool readTips = false;
    auto runner = [&](QDialog *d) -> int {
      if (auto *tips = qobject_cast<TfTipOfTheDay *>(d)) {
        shown << true;
        // True only when the tips file was read: the Next button is enabled and the title is not
        // "Oops...".
        readTips = tips->bNext->isEnabled() && tips->lTitle->text() != QLatin1String("Oops...");
        // Unticking here must keep the tips from showing at the next start.
        tips->cbShowTips->setChecked(false);
      }
      return int(QDialog::Accepted);
    };
    {
      Shell s;
      qv::setModalRunner(runner);
      // The runner is set after the constructor; show the tips as start-up does.
      s.w->DisplayTips();
      QCOMPARE(shown.size(), 1);
      QVERIFY(readTips); // the shipped tips file
    }
    shown.clear();
    Shell s2;
    QCOMPARE(s2.modalRuns, 1); // the title window only
  }

  void shippedTipsAreWellFormed() {
    // The shipped tips file: at least 30 non-empty lines, each opening with one of exactly five
    // kind characters followed by at most 255 more, each with a title from TitleFor, and at least
    // three using "%s".
    QFile f(QStringLiteral(QV_SHIPPED_DATA_DIR "/TIPS.TXT"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(lines.size() >= 30);
    QSet<QChar> kinds;
    int withBreaks = 0;
    for (const QString &l : lines) {
      QVERIFY2(l.size() - 1 <= 255, qPrintable(l));
      QVERIFY2(!TfTipOfTheDay::TitleFor(l).isEmpty(), qPrintable(l));
      kinds.insert(l.at(0));
      withBreaks += l.contains(QLatin1String("%s"));
    }
    QCOMPARE(kinds.size(), 5);
    QVERIFY(withBreaks >= 3);
  }
};

QV_TEST_MAIN(TestAids)
#include "tst_aids.moc"
