// The editor widget's operations: caret and selection calls, InsertText,
// lines, search and replace, clipboard, bookmarks, text replacement and files.
#include "editorfixture.h"
#include "testmain.h"

#include <QClipboard>
#include <QImage>
#include <QTemporaryDir>

using namespace edtest;

class TestEditorOperations : public QObject {
  Q_OBJECT
  std::unique_ptr<TQvTextFileEditor> ed;
  QList<int> errors;

private slots:
  void init() {
    TQvBase::SetDefaultController(TQvBase::SharedController());
    ed = std::make_unique<TQvTextFileEditor>();
    ed->resize(400, 200);
    ed->OnError = [this](int &code) { errors << code; };
    errors.clear();
  }
  void cleanup() { ed.reset(); }

  void caretAndSelectionCalls() {
    setMarked(*ed, "|abc\nde");
    ed->SetCaretPosition(2, 9); // column clamped to the line end
    QCOMPARE(marked(*ed), "abc\nde|");
    QVERIFY_THROWS_EXCEPTION(EInvalidLineOrPara, ed->SetCaretPosition(3, 1));
    QVERIFY_THROWS_EXCEPTION(EInvalidLineOrPara, ed->SetCaretPosition(1, 0));
    QCOMPARE(marked(*ed), "abc\nde|");
    int l1 = -7, c1 = -7, l2 = -7, c2 = -7;
    QVERIFY(!ed->GetSelection(l1, c1, l2, c2));
    QCOMPARE(l1, -7); // outputs untouched
    ed->SetSelection(1, 2, 2, 50, true);
    QCOMPARE(marked(*ed), "a^bc\nde|");
    QVERIFY(ed->GetSelection(l1, c1, l2, c2));
    QCOMPARE((QList<int>{l1, c1, l2, c2}), (QList<int>{1, 2, 2, 3}));
    ed->SetSelection(0, 0, 1, 3, false);
    QCOMPARE(marked(*ed), "|ab^c\nde");
    ed->CollapseSelection(true);
    QCOMPARE(marked(*ed), "ab|c\nde");
    ed->SetSelection(1, 1, 1, 3, true);
    ed->DeleteSelection();
    QCOMPARE(marked(*ed), "|c\nde");
    ed->Undo();
    QCOMPARE(text(*ed), "abc\nde");
  }

  void setSelectionOnEmptyTextDoesNothing() {
    setMarked(*ed, "|");
    ed->SetSelection(1, 1, 1, 1, true);
    int col;
    QCOMPARE(ed->GetCaretPosition(col), 1);
    QCOMPARE(col, 1);
  }

  void insertText_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "a|b" << "xy" << "axy|b";
    QTest::newRow("a LF LF b at column 1") << "|old" << "a\n\nb" << "a\n\nb|old";
    QTest::newRow("CR LF breaks") << "x|y" << "1\r\n2\r\n" << "x1\n2\n|y";
    QTest::newRow("lone CR mid piece stays") << "|" << "a\rb" << "a\rb|";
    QTest::newRow("trailing CR is a break") << "|z" << "a\r" << "a\n|z";
    QTest::newRow("NUL kept") << "|" << QString("a") + QChar(0) + "b" << QString("a") + QChar(0) + "b|";
    QTest::newRow("replaces selection") << "a^bc|d" << "X\nY" << "aX\nY|d";
    QTest::newRow("surrogate pair") << "|" << QString::fromUtf8("\xF0\x9D\x84\x9E!") << QString::fromUtf8("\xF0\x9D\x84\x9E!|");
  }
  void insertText() {
    QFETCH(QString, start);
    QFETCH(QString, insert);
    QFETCH(QString, expected);
    setMarked(*ed, start);
    const QString before = text(*ed);
    QCOMPARE(ed->InsertText(insert), 0);
    QCOMPARE(marked(*ed), expected);
    ed->Undo(); // one group
    QCOMPARE(text(*ed), before);
    QVERIFY(!ed->Modified());
  }

  // An insertion refused by a limit part-way leaves the text, the caret,
  // Modified and the undo history as they were; ReplaceSelection reports it
  // through OnError.
  void refusedInsertionChangesNothing_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<int>("paraLimit");
    QTest::addColumn<int>("paraLengthLimit");
    QTest::addColumn<int>("code");
    QTest::newRow("paragraph limit") << "a|" << "1\n2\n3\n4" << 2 << 100 << int(qvErrTooManyParas);
    QTest::newRow("selection replaced, then refused") << "a^bc|d" << "X\nY\nZ\nW" << 2 << 100 << int(qvErrTooManyParas);
    QTest::newRow("length limit on the last piece") << "ab|cd" << "x\nyyyyyyyyyyy" << 10 << 12 << int(qvErrParaTooLong);
  }
  void refusedInsertionChangesNothing() {
    QFETCH(QString, start);
    QFETCH(QString, insert);
    QFETCH(int, paraLimit);
    QFETCH(int, paraLengthLimit);
    QFETCH(int, code);
    setMarked(*ed, start);
    const QString original = text(*ed);
    QCOMPARE(ed->InsertText("typed "), 0); // an earlier edit the refusal must not take back
    ed->SetParaLimit(paraLimit);
    ed->SetParaLengthLimit(paraLengthLimit);
    const QString before = marked(*ed);
    const int undoCount = ed->List().UndoBuffer().UndoCount();
    QCOMPARE(ed->InsertText(insert), code);
    QCOMPARE(marked(*ed), before);
    QCOMPARE(ed->List().UndoBuffer().UndoCount(), undoCount);
    QCOMPARE(ed->List().UndoBuffer().RedoCount(), 0);
    QVERIFY(ed->Modified());
    ed->ReplaceSelection(insert);
    QCOMPARE(errors, QList<int>{code});
    QCOMPARE(marked(*ed), before);
    ed->Undo(); // the earlier edit is still one step back
    QCOMPARE(text(*ed), original);
    QVERIFY(!ed->Modified());
  }

  void readOnlyIgnoresInsertions() {
    setMarked(*ed, "a|");
    ed->SetReadOnly(true);
    const QString t = text(*ed);
    QCOMPARE(ed->InsertText("zz"), 0);
    QCOMPARE(text(*ed), t);
  }

  void lines() {
    ed->SetTabSize(4);
    setMarked(*ed, "a\tb\n|xyz");
    QCOMPARE(ed->GetLineString(1), "a   b");
    QCOMPARE(ed->GetLineLength(1), 3);
    QChar buf[4];
    QCOMPARE(ed->GetLineText(1, buf, 3), 3);
    QCOMPARE(QString(buf, 3), "a  ");
    QVERIFY_THROWS_EXCEPTION(EInvalidLineOrPara, ed->GetLineLength(3));
    QVERIFY_THROWS_EXCEPTION(EInvalidLineOrPara, ed->GetLineString(0));
    QVERIFY(ed->ColumnsInView() > 10);
  }

  void search_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("expected");
    QTest::newRow("forward from caret") << "ab|c abc abc" << "abc" << int(sfPlain) << true << "abc ^abc| abc";
    QTest::newRow("case-insensitive") << "|x ABC" << "abc" << int(sfPlain) << true << "x ^ABC|";
    QTest::newRow("match case misses") << "|x ABC" << "abc" << int(sfPlain | sfMatchCase) << false << "|x ABC";
    QTest::newRow("backward finds nearest before caret") << "abc abc ab|c" << "abc" << int(sfBackward) << true << "abc |abc^ abc";
    QTest::newRow("from end forward") << "abc\nab|c" << "abc" << int(sfFromEnd) << true << "^abc|\nabc";
    QTest::newRow("from end backward") << "|abc\nabc" << "abc" << int(sfFromEnd | sfBackward) << true << "abc\n|abc^";
    QTest::newRow("whole word") << "|abcd abc" << "abc" << int(sfWholeWord) << true << "abcd ^abc|";
    QTest::newRow("in selection") << "abc ^xabc abc| abc" << "abc" << int(sfInSelection) << true << "abc x^abc| abc abc";
    QTest::newRow("in selection misses outside") << "abc ^xab|c" << "abc" << int(sfInSelection) << false << "abc ^xab|c";
    QTest::newRow("across paragraphs") << "|ab\nc" << "bc" << 0 << false << "|ab\nc";
    QTest::newRow("long text needs whole match") << "|" + QString(300, 'a') + "b" << QString(299, 'a') + "c" << 0 << false << "|" + QString(300, 'a') + "b";
  }
  void search() {
    QFETCH(QString, start);
    QFETCH(QString, find);
    QFETCH(int, options);
    QFETCH(bool, found);
    QFETCH(QString, expected);
    setMarked(*ed, start);
    QCOMPARE(ed->Search(find, options), found);
    QCOMPARE(marked(*ed), expected);
    QVERIFY(!ed->Modified());
  }

  void emptySearchTextIsFound() {
    setMarked(*ed, "a|b");
    QVERIFY(ed->Search(QString(), sfPlain));
    QCOMPARE(ed->Replace(QString(), "x", sfReplaceAll), 0);
    QCOMPARE(marked(*ed), "a|b");
  }

  void replace_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("repl");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("expected"); // replacing all leaves the caret where it was
    QTest::newRow("all from end") << "|xax" << "x" << "yy" << int(sfFromEnd | sfReplaceAll) << 2 << "|yyayy";
    QTest::newRow("all backward") << "xax|" << "x" << "yy" << int(sfBackward | sfReplaceAll) << 2 << "yya|yy";
    QTest::newRow("all over paragraphs") << "|ab\nab ab" << "ab" << "c" << int(sfFromEnd | sfReplaceAll) << 3 << "|c\nc c";
    QTest::newRow("all no match") << "|abc" << "x" << "y" << int(sfFromEnd | sfReplaceAll) << -1 << "|abc";
    QTest::newRow("all in selection") << "x ^x x| x" << "x" << "yy" << int(sfInSelection | sfReplaceAll) << 2 << "x ^yy yy| x";
    QTest::newRow("all whole word") << "|a ab a" << "a" << "b" << int(sfFromEnd | sfReplaceAll | sfWholeWord) << 2 << "|b ab b";
    QTest::newRow("all with growing replacement") << "|aa" << "a" << "aa" << int(sfFromEnd | sfReplaceAll) << 2 << "|aaaa";
    QTest::newRow("all removed, many in a line") << "|xaxxbx\nxx" << "x" << "" << int(sfFromEnd | sfReplaceAll) << 6 << "|ab\n";
    QTest::newRow("all, matches do not overlap") << "|aaaaa" << "aa" << "b" << int(sfFromEnd | sfReplaceAll) << 2 << "|bba";
    QTest::newRow("one selects first") << "|x x" << "x" << "y" << int(sfFromEnd | sfReplaceOne) << 0 << "^x| x";
    QTest::newRow("one replaces selected match") << "^x| x" << "x" << "y" << int(sfReplaceOne) << 1 << "y ^x|";
    QTest::newRow("one with only a prefix selected") << "^" + QString(255, 'a') + "|b" << QString(255, 'a') + "b" << "z" << int(sfReplaceOne) << -1 << "^" + QString(255, 'a') + "|b";
  }
  void replace() {
    QFETCH(QString, start);
    QFETCH(QString, find);
    QFETCH(QString, repl);
    QFETCH(int, options);
    QFETCH(int, result);
    QFETCH(QString, expected);
    setMarked(*ed, start);
    const QString before = text(*ed);
    QCOMPARE(ed->Replace(find, repl, options), result);
    QCOMPARE(marked(*ed), expected);
    if (result > 0) {
      ed->Undo(); // one group
      QCOMPARE(text(*ed), before);
    }
  }

  void replaceErrorIsReportedAndReturned() {
    ed->SetParaLengthLimit(4);
    setMarked(*ed, "|xx");
    QCOMPARE(ed->Replace("x", "yyy", sfFromEnd | sfReplaceAll), int(qvErrParaTooLong));
    QCOMPARE(errors, QList<int>{qvErrParaTooLong});
  }

  void clipboard() {
    QClipboard *cb = QApplication::clipboard();
    setMarked(*ed, "a^bc\nde\nf|g");
    ed->CopyToClipboard();
    QCOMPARE(cb->text(), "bc\nde\nf");
    QVERIFY(!ed->Modified());
    int changes = 0;
    ed->OnChange = [&] { ++changes; };
    ed->CutToClipboard();
    QCOMPARE(marked(*ed), "a|g");
    QCOMPARE(changes, 1);
    ed->PasteFromClipboard();
    QCOMPARE(marked(*ed), "abc\nde\nf|g");
    QCOMPARE(changes, 2);
    // copying without a selection leaves the clipboard alone
    cb->setText("keep");
    ed->CopyToClipboard();
    QCOMPARE(cb->text(), "keep");
    // read-only: cut copies nothing away, paste inserts nothing
    ed->SetSelection(1, 1, 1, 2, true);
    ed->SetReadOnly(true);
    ed->CutToClipboard();
    ed->PasteFromClipboard();
    QCOMPARE(text(*ed), "abc\nde\nfg");
  }

  // A 10 MB paste of 200 000 lines, edits at its start, middle and end, and a
  // replace-all over it (their speed is measured in bench/, not here).
  void largePasteAndEditsAnywhere() {
    QString big;
    const QString line = QString(49, 'x') + '\n';
    big.reserve(line.size() * 200000);
    for (int i = 0; i < 200000; ++i)
      big += line;
    setMarked(*ed, "|end");
    QCOMPARE(ed->InsertText(big), 0);
    QCOMPARE(ed->ParaCount(), 200001);
    QCOMPARE(ed->List().ParaText(200001), "end");
    int col;
    QCOMPARE(ed->GetCaretPosition(col), 200001);
    // a keystroke, Backspace, Enter and Backspace again leave the text as it was
    for (int line : {1, 100000, 200001}) {
      ed->SetCaretPosition(line, 2);
      for (int i = 0; i < 20; ++i)
        run(*ed, "'a' Back NewLine Back");
      QCOMPARE(ed->ParaCount(), 200001);
      QCOMPARE(ed->List().ParaText(line), line == 200001 ? QString("end") : QString(49, 'x'));
      run(*ed, "LastPage FirstPage NextPage");
      QVERIFY(!ed->grab().isNull());
    }
    QCOMPARE(ed->Replace("xxxxx", "y", sfFromEnd | sfReplaceAll), 200000 * 9);
    QCOMPARE(ed->List().ParaText(7), QString(9, 'y') + "xxxx");
  }

  // Painting asks for exactly the lines in view, and an owner that draws a
  // line itself replaces the control's drawing of it.
  void paintingTouchesOnlyVisibleLines() {
    QStringList lines;
    for (int i = 1; i <= 5000; ++i)
      lines << QStringLiteral("line %1").arg(i);
    QCOMPARE(ed->InsertText(lines.join(QLatin1Char('\n'))), 0);
    ed->SetCaretPosition(2500, 1);
    QList<int> drawn;
    ed->OnDrawLine = [&](QPainter &, int line, const QRect &) {
      drawn << line;
      return line == ed->TopLine();
    };
    const QImage shot = ed->viewport()->grab().toImage();
    QVERIFY(!drawn.isEmpty());
    QCOMPARE(drawn.first(), ed->TopLine());
    QVERIFY(drawn.size() <= ed->RowsInView() + 1);
    QVERIFY(drawn.contains(2500));
    for (int i = 1; i < drawn.size(); ++i)
      QCOMPARE(drawn[i], drawn[i - 1] + 1);
    // the first row was left to the owner, who drew nothing: it stays blank
    const int rowHeight = shot.height() / std::max(1, ed->RowsInView());
    const QRgb blank = shot.pixel(shot.width() - 1, 1);
    bool firstRowBlank = true;
    for (int y = 0; y < rowHeight && firstRowBlank; ++y)
      for (int x = ed->LeftMargin(); x < shot.width(); ++x)
        if (shot.pixel(x, y) != blank) {
          firstRowBlank = false;
          break;
        }
    QVERIFY(firstRowBlank);
    bool laterRowDrawn = false;
    for (int y = rowHeight; y < 2 * rowHeight && !laterRowDrawn; ++y)
      for (int x = ed->LeftMargin(); x < shot.width(); ++x)
        if (shot.pixel(x, y) != blank) {
          laterRowDrawn = true;
          break;
        }
    QVERIFY(laterRowDrawn);
  }

  void bookmarks() {
    setMarked(*ed, "ab|c\ndef");
    ed->SetBookmark(2);
    ed->SetBookmark(10); // ignored
    ed->SetBookmarkAt(5, 2, 3);
    QVERIFY_THROWS_EXCEPTION(EInvalidLineOrCol, ed->SetBookmarkAt(1, 3, 1));
    QVERIFY_THROWS_EXCEPTION(EInvalidLineOrCol, ed->SetBookmarkAt(1, 1, 0));
    ed->SetBookmarkAt(11, 99, 99); // ignored before checking
    ed->GotoBookmark(5);
    QCOMPARE(marked(*ed), "abc\nde|f");
    ed->GotoBookmark(2);
    QCOMPARE(marked(*ed), "ab|c\ndef");
    ed->GotoBookmark(7); // not set
    QCOMPARE(marked(*ed), "ab|c\ndef");
    // bookmarks follow text inserted before them
    ed->SetCaretPosition(1, 1);
    QCOMPARE(ed->InsertText("new\n"), 0);
    ed->GotoBookmark(5);
    QCOMPARE(marked(*ed), "new\nabc\nde|f");
  }

  void clearTextAndFiles() {
    QTemporaryDir dir;
    const QString name = dir.filePath("page.htm");
    setMarked(*ed, "hello|\nworld");
    ed->SetWordWrap(true);
    ed->SetWrapColumn(3);
    ed->SaveToFile(name);
    QVERIFY(!ed->Modified());
    ed->ClearText();
    QCOMPARE(text(*ed), "");
    QCOMPARE(marked(*ed), "|");
    QCOMPARE(ed->TopLine(), 1);
    QVERIFY(ed->WordWrap()); // settings stay
    ed->LoadFromFile(name);
    QCOMPARE(ed->FileName(), name);
    QVERIFY(ed->IsOpen());
    QCOMPARE(text(*ed), "hello\nworld\n");
    QCOMPARE(ed->LineCount(), 5); // hel lo wor ld + empty
    QCOMPARE(marked(*ed), "|hello\nworld\n");
    run(*ed, "End 'X'");
    QCOMPARE(text(*ed), "heXllo\nworld\n"); // End stops on the last character of a wrapped line
    // editing works on the loaded list and undo is fresh
    ed->Undo();
    ed->Undo();
    QCOMPARE(text(*ed), "hello\nworld\n");
    QVERIFY_THROWS_EXCEPTION(EInOutError, ed->LoadFromFile(dir.filePath("missing")));
  }

  void sharedControllerFallback() {
    TQvBase::SetDefaultController(nullptr);
    TQvTextFileEditor lone;
    QVERIFY_THROWS_EXCEPTION(ENoControllerAssigned, lone.ResolvedController());
    QWidget window;
    auto *onWindow = new TQvTextFileEditor(&window);
    auto *ctl = new TQvController(&window);
    QCOMPARE(onWindow->ResolvedController(), ctl);
    TQvController own;
    onWindow->SetController(&own);
    QCOMPARE(onWindow->ResolvedController(), &own);
    TQvBase::SetDefaultController(TQvBase::SharedController());
    QCOMPARE(lone.ResolvedController(), TQvBase::SharedController());
  }
};

QV_TEST_MAIN(TestEditorOperations)
#include "tst_editoroperations.moc"
