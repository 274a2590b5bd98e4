// Editing commands of the editor widget, table-driven: start text with caret
// "|" and anchor "^", options, a command script, the expected text, and the
// number of Undo steps that must bring the start text back.
#include "editorfixture.h"
#include "testmain.h"

using namespace edtest;

class TestEditorCommands : public QObject {
  Q_OBJECT
  std::unique_ptr<TQvTextFileEditor> ed;
  int changes = 0;
  QList<int> errors;

private slots:
  void init() {
    TQvBase::SetDefaultController(TQvBase::SharedController());
    ed = std::make_unique<TQvTextFileEditor>();
    ed->resize(400, 200);
    ed->OnChange = [this] { ++changes; };
    ed->OnError = [this](int &code) { errors << code; };
    changes = 0;
    errors.clear();
  }
  void cleanup() { ed.reset(); }

  void commands_data() {
    QTest::addColumn<QString>("opts");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("undos"); // -1: text unchanged, no undo check

    // moves
    QTest::newRow("left") << "" << "ab|c" << "Left" << "a|bc" << -1;
    QTest::newRow("left wraps to previous line") << "" << "ab\n|c" << "Left" << "ab|\nc" << -1;
    QTest::newRow("left without WrapAtLeft stays") << "nowal" << "ab\n|c" << "Left" << "ab\n|c" << -1;
    QTest::newRow("left on line 1 col 1") << "" << "|ab" << "Left" << "|ab" << -1;
    QTest::newRow("right at end goes to next line") << "" << "ab|\nc" << "Right" << "ab\n|c" << -1;
    QTest::newRow("right at end of text") << "" << "ab|" << "Right" << "ab|" << -1;
    QTest::newRow("right past end") << "spe" << "ab|\nc" << "Right Right" << "ab__|\nc" << -1;
    QTest::newRow("home end") << "" << "a|bc\nd" << "End" << "abc|\nd" << -1;
    QTest::newRow("home") << "" << "abc|" << "Home" << "|abc" << -1;
    QTest::newRow("down keeps column") << "" << "ab|c\nxy\nlong line" << "Down" << "abc\nxy|\nlong line" << -1;
    QTest::newRow("down keeps display column over tabs") << "ts=4" << "abcd|e\n\tx" << "Down" << "abcde\n\t|x" << -1;
    QTest::newRow("up on first line") << "" << "a|b" << "Up" << "a|b" << -1;
    QTest::newRow("first page") << "" << "ab\ncd|" << "FirstPage" << "|ab\ncd" << -1;
    QTest::newRow("last page") << "" << "|ab\ncd" << "LastPage" << "ab\ncd|" << -1;
    QTest::newRow("word right") << "" << "|foo, bar" << "WordRight" << "foo, |bar" << -1;
    QTest::newRow("word right at end of para") << "" << "foo|\nbar" << "WordRight" << "foo\n|bar" << -1;
    QTest::newRow("word left") << "" << "foo, bar|" << "WordLeft" << "foo, |bar" << -1;
    QTest::newRow("word left over delimiters") << "" << "foo, |bar" << "WordLeft" << "|foo, bar" << -1;
    QTest::newRow("word left at para start") << "" << "foo\n|bar" << "WordLeft" << "foo|\nbar" << -1;
    QTest::newRow("wrapped end stops on last char") << "wrap=4" << "|abc defg" << "End" << "abc| defg" << -1;
    QTest::newRow("wrapped down") << "wrap=4" << "a|bc defg" << "Down" << "abc d|efg" << -1;
    // extending
    QTest::newRow("extend right") << "" << "|abc" << "ExtendRight ExtendRight" << "^ab|c" << -1;
    QTest::newRow("extend then move drops") << "" << "|abc" << "ExtendRight Right" << "ab|c" << -1;
    QTest::newRow("extend word left") << "" << "ab cd|" << "ExtWordLeft" << "ab |cd^" << -1;
    QTest::newRow("extend to last page") << "" << "a|b\ncd" << "ExtLastPage" << "a^b\ncd|" << -1;
    QTest::newRow("extend home") << "" << "ab|c" << "ExtendHome" << "|ab^c" << -1;
    QTest::newRow("extend down") << "" << "a|b\ncd" << "ExtendDown" << "a^b\nc|d" << -1;

    // typing
    QTest::newRow("type") << "" << "a|b" << "'xyz'" << "axyz|b" << 1;
    QTest::newRow("type overwrite") << "ovr" << "a|bcd" << "'xy'" << "axy|d" << 1;
    QTest::newRow("type overwrite at end inserts") << "ovr" << "ab|" << "'xy'" << "abxy|" << 1;
    QTest::newRow("type over selection in overwrite mode inserts") << "ovr" << "a^bc|d" << "'x'" << "ax|d" << 1;
    QTest::newRow("type U+FEFF overwrite at paragraph start")
        << "ovr" << "|abc" << QStringLiteral("'\uFEFFx'") << QStringLiteral("\uFEFFx|c") << 1;
    QTest::newRow("type replaces selection") << "" << "a^bc|d" << "'xy'" << "axy|d" << 1;
    QTest::newRow("type past end fills spaces") << "spe" << "ab|" << "Right Right 'x'" << "ab  x|" << 1;
    QTest::newRow("type astral char") << "" << "a|b" << QString::fromUtf8("'\xF0\x9F\x98\x80'") << QString::fromUtf8("a\xF0\x9F\x98\x80|b") << 1;
    QTest::newRow("type read-only") << "ro" << "a|b" << "'x'" << "a|b" << -1;

    // deleting
    QTest::newRow("del") << "" << "a|bc" << "Del" << "a|c" << 1;
    QTest::newRow("del joins") << "" << "ab|\ncd" << "Del" << "ab|cd" << 1;
    QTest::newRow("del joins past end") << "spe" << "ab|\ncd" << "Right Right Del" << "ab  |cd" << 1;
    QTest::newRow("del at end of text") << "" << "ab|" << "Del" << "ab|" << -1;
    QTest::newRow("del selection across paras") << "" << "a^b\ncd\ne|f" << "Del" << "a|f" << 1;
    QTest::newRow("del read-only") << "ro" << "a|bc" << "Del" << "a|bc" << -1;
    QTest::newRow("back") << "" << "ab|c" << "Back" << "a|c" << 1;
    QTest::newRow("three backs one undo") << "" << "abcd|" << "Back Back Back" << "a|" << 1;
    QTest::newRow("back joins") << "" << "ab\n|cd" << "Back" << "ab|cd" << 1;
    QTest::newRow("back joins without WrapAtLeft") << "nowal" << "ab\n|cd" << "Back" << "ab|cd" << 1;
    QTest::newRow("back at start of text") << "" << "|ab" << "Back" << "|ab" << -1;
    QTest::newRow("back past end only moves") << "spe" << "ab|\ncd" << "Right Right Back" << "ab_|\ncd" << -1;
    QTest::newRow("back read-only moves left") << "ro" << "ab|c" << "Back" << "a|bc" << -1;
    QTest::newRow("back selection") << "" << "a^bc|d" << "Back" << "a|d" << 1;
    QTest::newRow("del bol") << "" << "abc|d" << "DelBol" << "|d" << 1;
    QTest::newRow("del eol") << "" << "a|bcd\nx" << "DelEol" << "a|\nx" << 1;
    QTest::newRow("del eol at end") << "" << "abcd|\nx" << "DelEol" << "abcd|\nx" << -1;
    QTest::newRow("del line") << "" << "ab\nc|d\nef" << "DelLine" << "ab\n|ef" << 1;
    QTest::newRow("del last line") << "" << "ab\nc|d" << "DelLine" << "ab\n|" << 1;
    QTest::newRow("del word") << "" << "a|bc  def" << "DelWord" << "a|def" << 1;
    QTest::newRow("del word on delimiter") << "" << "ab|,cd" << "DelWord" << "ab|cd" << 1;
    QTest::newRow("del word at para end joins") << "" << "ab|\ncd" << "DelWord" << "ab|cd" << 1;

    // new line
    QTest::newRow("new line") << "" << "ab|cd" << "NewLine" << "ab\n|cd" << 1;
    QTest::newRow("new line trims blanks before caret") << "" << "ab  |cd" << "NewLine" << "ab\n|cd" << 1;
    QTest::newRow("new line at col 1") << "" << "|ab" << "NewLine" << "\n|ab" << 1;
    QTest::newRow("auto indent tabs") << "ai ts=4" << "    x|" << "NewLine" << "    x\n\t|" << 1;
    QTest::newRow("auto indent spaces") << "ai ts=4 tab=1" << "  \tx|y" << "NewLine" << "  \tx\n    |y" << 1;
    QTest::newRow("auto indent counts before caret only") << "ai" << "  |  x" << "NewLine" << "\n  |  x" << 1;
    QTest::newRow("new line overwrite moves") << "ovr" << "a|b\ncd" << "NewLine" << "ab\n|cd" << -1;
    QTest::newRow("new line overwrite last line") << "ovr" << "ab\nc|d" << "NewLine" << "ab\ncd|" << -1;
    QTest::newRow("new line replaces selection") << "" << "a^bc|d" << "NewLine" << "a\n|d" << 2;

    // tab
    QTest::newRow("tab char") << "" << "a|b" << "Tab" << "a\t|b" << 1;
    QTest::newRow("tab spaces") << "tab=1 ts=4" << "a|b" << "Tab" << "a   |b" << 1;
    QTest::newRow("tab spaces overwrite") << "tab=1 ts=4 ovr" << "a|bcdef" << "Tab" << "a   |ef" << 1;
    QTest::newRow("smart tab") << "tab=2 ts=8" << "ab   cd\nxy|" << "Tab" << "ab   cd\nxy   |" << 1;
    QTest::newRow("smart tab below empty line uses line below") << "tab=2 ts=8" << "\n|\nab  cd" << "Tab" << "\n    |\nab  cd" << 1;
    QTest::newRow("smart tab falls back to tab stop") << "tab=2 ts=4" << "ab\nxyz|" << "Tab" << "ab\nxyz |" << 1;
    QTest::newRow("smart tab longer than 255 columns") << "tab=2"
        << QString(300, QLatin1Char('a')) + " b\n|" << "Tab" << QString(300, QLatin1Char('a')) + " b\n" + QString(301, QLatin1Char(' ')) + "|" << 1;
    QTest::newRow("tab replaces selection") << "" << "^ab|c" << "Tab" << "\t|c" << 1;

    // marker commands set and go to bookmarks
    QTest::newRow("bookmarks") << "" << "ab|c\ndef" << "SetMarker3 LastPage GotoMarker3" << "ab|c\ndef" << -1;
    // insert mode toggle
    QTest::newRow("ins toggles") << "" << "a|bc" << "Ins 'x'" << "ax|c" << 1;
  }

  void commands() {
    QFETCH(QString, opts);
    QFETCH(QString, start);
    QFETCH(QString, script);
    QFETCH(QString, expected);
    QFETCH(int, undos);
    applyOptions(*ed, opts);
    setMarked(*ed, start);
    QCOMPARE(marked(*ed), start);
    const QString before = text(*ed);
    run(*ed, script);
    QCOMPARE(marked(*ed), expected);
    QVERIFY(errors.isEmpty());
    if (undos < 0) {
      QCOMPARE(ed->Modified(), false);
      return;
    }
    QVERIFY(ed->Modified());
    ed->SetReadOnly(false);
    for (int i = 0; i < undos; ++i) {
      QVERIFY(text(*ed) != before);
      ed->Undo();
    }
    QCOMPARE(text(*ed), before);
    QCOMPARE(ed->Modified(), false);
    ed->Redo();
    QCOMPARE(text(*ed) == before, false);
  }

  // OnChange fires after the changing commands, also when nothing changed.
  void onChange_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("count");
    QTest::newRow("back at start still fires") << "FirstPage Back" << 1;
    QTest::newRow("moves do not fire") << "Left Right Up Down End Home" << 0;
    QTest::newRow("typing fires per char") << "'ab'" << 2;
    QTest::newRow("new line") << "NewLine" << 1;
    QTest::newRow("undo redo") << "'a' Undo Redo" << 3;
  }
  void onChange() {
    QFETCH(QString, script);
    QFETCH(int, count);
    setMarked(*ed, "ab|");
    run(*ed, script);
    QCOMPARE(changes, count);
  }

  void limitsReportErrors() {
    ed->SetParaLengthLimit(5);
    setMarked(*ed, "abcd|\nef");
    run(*ed, "'x'");
    QCOMPARE(errors, QList<int>());
    run(*ed, "'y'");
    QCOMPARE(errors, QList<int>{qvErrParaTooLong});
    QCOMPARE(marked(*ed), "abcdx|\nef");
    run(*ed, "Del");
    QCOMPARE(errors.last(), int(qvErrJoinTooLong));
    QCOMPARE(text(*ed), "abcdx\nef");
    // without OnError the error is raised
    ed->OnError = nullptr;
    bool raised = false;
    try {
      run(*ed, "'z'");
    } catch (const EEditorError &e) {
      raised = e.code() == qvErrParaTooLong;
    }
    QVERIFY(raised);
  }

  void undoBeepsAndRedoDroppedByTyping() {
    setMarked(*ed, "|");
    run(*ed, "'ab'");
    ed->Undo();
    QCOMPARE(text(*ed), "");
    run(*ed, "'c'");
    ed->Redo(); // nothing to redo: beeps, changes nothing
    QCOMPARE(text(*ed), "c");
    ed->SetUndoBufferSize(0);
    run(*ed, "'d'");
    ed->Undo();
    QCOMPARE(text(*ed), "cd");
  }

  void readOnlyUndoDoesNothing() {
    setMarked(*ed, "a|");
    run(*ed, "'b'");
    ed->SetReadOnly(true);
    ed->Undo();
    QCOMPARE(text(*ed), "ab");
  }

  void pageMovesKeepRow() {
    QStringList lines;
    for (int i = 1; i <= 100; ++i)
      lines << QString::number(i);
    setMarked(*ed, "|" + lines.join('\n'));
    const int rows = ed->RowsInView();
    QVERIFY(rows > 2);
    run(*ed, "Down Down");
    run(*ed, "NextPage");
    int col;
    QCOMPARE(ed->GetCaretPosition(col), 3 + rows - 1);
    QCOMPARE(ed->TopLine(), rows);
    run(*ed, "PrevPage");
    QCOMPARE(ed->GetCaretPosition(col), 3);
    QCOMPARE(ed->TopLine(), 1);
    run(*ed, "BotOfPage");
    QCOMPARE(ed->GetCaretPosition(col), rows);
    run(*ed, "TopOfPage");
    QCOMPARE(ed->GetCaretPosition(col), 1);
    // scrolling moves the view, not the caret
    QList<int> tops;
    ed->OnTopLineChanged = [&](int t) { tops << t; };
    run(*ed, "ScrollDown ScrollDown ScrollUp");
    QCOMPARE(tops, (QList<int>{2, 3, 2}));
    QCOMPARE(ed->GetCaretPosition(col), 1);
    // caret out of view: TopOfPage scrolls it to the top row
    run(*ed, "ScrollDown ScrollDown");
    run(*ed, "TopOfPage");
    QCOMPARE(ed->TopLine(), 1);
    run(*ed, "LastPage");
    QCOMPARE(ed->GetCaretPosition(col), 100);
    QCOMPARE(ed->TopLine(), 100 - rows + 1);
  }
};

QV_TEST_MAIN(TestEditorCommands)
#include "tst_editorcommands.moc"
