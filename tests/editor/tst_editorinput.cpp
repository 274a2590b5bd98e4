// Keyboard, input method and mouse input reaching the editor widget through
// the key tables of its controller.
#include "editorfixture.h"
#include "testmain.h"

#include <QInputMethodEvent>

using namespace edtest;

class TestEditorInput : public QObject {
  Q_OBJECT
  std::unique_ptr<QWidget> window;
  TQvTextFileEditor *ed = nullptr;
  TQvController *ctl = nullptr;

private slots:
  void init() {
    TQvBase::SetDefaultController(nullptr);
    window = std::make_unique<QWidget>();
    ctl = new TQvController(window.get());
    ed = new TQvTextFileEditor(window.get());
    ed->resize(400, 200);
    ed->SetWantTab(true);
    window->show();
    ed->setFocus();
  }
  void cleanup() { window.reset(); }

  void keys_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typing") << "a|" << QKeySequence() << "bc" << "abc|";
    QTest::newRow("backspace") << "abc|" << QKeySequence(Qt::Key_Backspace) << "" << "ab|";
    QTest::newRow("shift+left selects") << "abc|" << QKeySequence(Qt::SHIFT | Qt::Key_Left) << "" << "ab|c^";
    QTest::newRow("ctrl+shift+end") << "a|b\nc" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_End) << "" << "a^b\nc|";
    QTest::newRow("enter splits") << "ab|c" << QKeySequence(Qt::Key_Return) << "" << "ab\n|c";
    QTest::newRow("tab") << "a|" << QKeySequence(Qt::Key_Tab) << "" << "a\t|";
    QTest::newRow("delete") << "|ab" << QKeySequence(Qt::Key_Delete) << "" << "|b";
    QTest::newRow("ctrl+z undoes typing") << "|" << QKeySequence(Qt::CTRL | Qt::Key_Z) << "xy" << "|";
    QTest::newRow("ctrl+right") << "|ab cd" << QKeySequence(Qt::CTRL | Qt::Key_Right) << "" << "ab |cd";
  }
  void keys() {
    QFETCH(QString, start);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    setMarked(*ed, start);
    QTest::keyClicks(ed, typed);
    for (int i = 0; i < keys.count(); ++i)
      QTest::keyClick(ed, keys[i].key(), keys[i].keyboardModifiers());
    QCOMPARE(marked(*ed), expected);
  }

  void enterWithoutWantEnterDoesNothing() {
    ed->SetWantEnter(false);
    setMarked(*ed, "a|b");
    QTest::keyClick(ed, Qt::Key_Return);
    QCOMPARE(marked(*ed), "a|b");
    QTest::keyClick(ed, Qt::Key_Return, Qt::ControlModifier); // ccNewLine in the table
    QCOMPARE(marked(*ed), "a\n|b");
  }

  void bookmarkKeys() {
    setMarked(*ed, "ab|c\ndef");
    QTest::keyClick(ed, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(ed, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(marked(*ed), "abc\ndef|");
    QTest::keyClick(ed, Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(marked(*ed), "ab|c\ndef");
  }

  void wordStarSequences() {
    TQvCommandProcessor *p = ctl->EntryCommands();
    p->FindTable("Default")->SetActive(false);
    p->FindTable("WordStar")->SetActive(true);
    setMarked(*ed, "ab|cd\nxy");
    QTest::keyClick(ed, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(ed, Qt::Key_S); // Ctrl+Q S: start of line; the S is not typed
    QCOMPARE(marked(*ed), "|abcd\nxy");
    QTest::keyClick(ed, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(ed, Qt::Key_Shift); // a modifier keeps the sequence pending
    QTest::keyClick(ed, Qt::Key_5);
    QTest::keyClick(ed, Qt::Key_X, Qt::ControlModifier); // down
    QCOMPARE(marked(*ed), "abcd\n|xy");
    QTest::keyClick(ed, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(ed, Qt::Key_5, Qt::ControlModifier);
    QCOMPARE(marked(*ed), "|abcd\nxy");
    // an unknown second key does nothing and types nothing
    QTest::keyClick(ed, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(ed, Qt::Key_S, Qt::ShiftModifier);
    QCOMPARE(marked(*ed), "|abcd\nxy");
    QVERIFY(!ed->Modified());
    // Ctrl+Y deletes the line
    QTest::keyClick(ed, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(marked(*ed), "|xy");
  }

  void userCommands() {
    ctl->EntryCommands()->AddCommand("Default", TQvCommandEntry{quint8(vkF1 + 4), 0, 0, 0, 300});
    QList<int> got;
    ed->OnUserCommand = [&](int c) { got << c; };
    QTest::keyClick(ed, Qt::Key_F5);
    QCOMPARE(got, QList<int>{300});
    QVERIFY(ed->ExecuteCommand(ccUserFirst + 1));
    QVERIFY(!ed->ExecuteCommand(ccInc));
    QCOMPARE(got.size(), 2);
  }

  void inputMethodCommit() {
    setMarked(*ed, "a|");
    QInputMethodEvent ev;
    ev.setCommitString(QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80"));
    QApplication::sendEvent(ed, &ev);
    QCOMPARE(marked(*ed), QString::fromUtf8("a\xC3\xA9\xF0\x9F\x98\x80|"));
    QTest::keyClick(ed, Qt::Key_Backspace);
    QCOMPARE(marked(*ed), QString::fromUtf8("a\xC3\xA9|")); // the whole astral character goes
  }

  void noControllerRaises() {
    QWidget bare;
    auto *lone = new TQvTextFileEditor(&bare);
    QVERIFY_THROWS_EXCEPTION(ENoControllerAssigned, lone->ResolvedController());
  }

  void mouse() {
    setMarked(*ed, "|hello world\nsecond line\nthird");
    QWidget *vp = ed->viewport();
    const QFontMetrics fm(ed->FixedFont());
    const int cw = fm.horizontalAdvance('M'), lh = fm.height(), x0 = ed->LeftMargin();
    auto at = [&](int col, int line) { return QPoint(x0 + (col - 1) * cw + 1, (line - 1) * lh + lh / 2); };
    QTest::mouseClick(vp, Qt::LeftButton, {}, at(3, 2));
    QCOMPARE(marked(*ed), "hello world\nse|cond line\nthird");
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, at(2, 1));
    QCOMPARE(marked(*ed), "h|ello world\nse^cond line\nthird");
    // beyond the line end the caret stays at the end
    QTest::mouseClick(vp, Qt::LeftButton, {}, at(40, 3));
    QCOMPARE(marked(*ed), "hello world\nsecond line\nthird|");
    // drag selects
    QTest::mousePress(vp, Qt::LeftButton, {}, at(1, 1));
    QMouseEvent move(QEvent::MouseMove, at(6, 1), vp->mapToGlobal(at(6, 1)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at(6, 1));
    QCOMPARE(marked(*ed), "^hello| world\nsecond line\nthird");
    // double-click: the word and the blanks after it
    QTest::mouseDClick(vp, Qt::LeftButton, {}, at(3, 1));
    QCOMPARE(marked(*ed), "^hello |world\nsecond line\nthird");
    // gutter click selects the line, gutter double-click the paragraph
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(2, lh + lh / 2));
    QCOMPARE(marked(*ed), "hello world\n^second line\n|third");
    ed->SetWordWrap(true);
    ed->SetWrapColumn(6); // "hello " / "world"
    QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(2, lh / 2));
    QCOMPARE(marked(*ed), "^hello world\n|second line\nthird");
  }

  void emptyTextIgnoresClicks() {
    setMarked(*ed, "|");
    QTest::mouseClick(ed->viewport(), Qt::LeftButton, {}, QPoint(100, 50));
    QCOMPARE(marked(*ed), "|");
    ed->clearFocus();
    QTest::mouseClick(ed->viewport(), Qt::LeftButton, {}, QPoint(100, 50));
    QCOMPARE(window->focusWidget(), ed); // the click still takes the focus
  }
};

QV_TEST_MAIN(TestEditorInput)
#include "tst_editorinput.moc"
