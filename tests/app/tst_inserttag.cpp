// InsertTag and StatusMessage: wrapping a selection, caret placement, letter
// case, Stay Selected, Repeat Last Tag and the status panels.
#include "shellfixture.h"
#include "testmain.h"

class TestInsertTag : public QObject {
  Q_OBJECT
private slots:
  // Each row gets fresh settings, because Stay Selected and Case are written just before the Shell
  // is created.
  void init() { Shell::freshDirs(); }

  void workedExamples_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selFrom"); // position in the paragraph, 0: caret only
    QTest::addColumn<int>("selTo");   // caret position when selFrom is 0
    QTest::addColumn<QString>("stay");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caretPos");
    QTest::addColumn<QString>("selected");
    // With the caret at column 3 of "abcd", the tags go between "ab" and "cd", and the caret lands
    // after "<B>", at 3 + 3 = 6.
    QTest::newRow("caret between") << "abcd" << 0 << 3 << "Y" << "<B>" << "</B>" << "ab<B></B>cd" << 6 << "";
    // Columns 2 to 4 select "bc"; with Stay Selected on, it stays selected and the caret sits at
    // its end, at column 7.
    QTest::newRow("selection stays") << "abcd" << 2 << 4 << "Y" << "<B>" << "</B>" << "a<B>bc</B>d" << 7 << "bc";
    // With Stay Selected off, the caret lands right after "<B>", at column 5, and nothing is
    // selected.
    QTest::newRow("selection dropped") << "abcd" << 2 << 4 << "N" << "<B>" << "</B>" << "a<B>bc</B>d" << 5 << "";
    // Without an end text, the caret goes after the start text: 3 + 4 = 7.
    QTest::newRow("no end text") << "ab" << 0 << 3 << "Y" << "<HR>" << "" << "ab<HR>" << 7 << "";
    QTest::newRow("selection, no end") << "x" << 1 << 2 << "Y" << "<BR>" << "" << "<BR>x" << 6 << "x";
    // An empty start text leaves the caret just before the end text, at column 2.
    QTest::newRow("empty start") << "ab" << 0 << 2 << "Y" << "" << "</P>" << "a</P>b" << 2 << "";
  }
  void workedExamples() {
    QFETCH(QString, text);
    QFETCH(int, selFrom);
    QFETCH(int, selTo);
    QFETCH(QString, stay);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, expected);
    QFETCH(int, caretPos);
    QFETCH(QString, selected);
    // Written before the Shell is created, so its start-up sees the value.
    Shell::setting(QStringLiteral("Tags"), QStringLiteral("Stay Selected"), stay);
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(text);
    if (selFrom)
      e->SetSelection(1, selFrom, 1, selTo, true);
    else
      e->SetCaretPosition(1, selTo);
    s.w->InsertTag(start, end);
    QCOMPARE(docText(e), expected);
    QCOMPARE(caretPara(e), qMakePair(1, caretPos));
    QCOMPARE(e->SelectedText(), selected);
    QCOMPARE(s.w->pnlTag->text(), start + QStringLiteral(" : ") + end);
    QCOMPARE(s.w->pnlTag->textFormat(), Qt::PlainText); // "<B>" shows as text, not as markup
    QCOMPARE(s.status(), QStringLiteral("   Ready ..."));
    // Undo removes both texts in one step, yet the document stays marked modified.
    e->Undo(); // the pair goes back in one step
    QCOMPARE(docText(e), text);
    QVERIFY(e->Modified());
    QCOMPARE(s.w->LastStartTag(), start);
    QCOMPARE(s.w->LastEndTag(), end);
  }

  void selectionOverTwoLines() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("ab\ncd"));
    // The selection spans the line break, from paragraph 1, column 2 to paragraph 2, column 2; the
    // caret ends at the end of the selection, in paragraph 2.
    e->SetSelection(1, 2, 2, 2, true);
    s.w->InsertTag(QStringLiteral("<I>"), QStringLiteral("</I>"));
    QCOMPARE(docText(e), QStringLiteral("a<I>b\nc</I>d"));
    QCOMPARE(e->SelectedText(), QStringLiteral("b\nc"));
    QCOMPARE(caretPara(e), qMakePair(2, 2));
  }

  void letterCase_data() {
    QTest::addColumn<QString>("caseSetting");
    QTest::addColumn<QString>("expected");
    QTest::newRow("U") << "U" << "<A HREF=\"YOUR LINK HERE\">DESCRIPTION_HERE</A>";
    QTest::newRow("L") << "L" << "<a href=\"your link here\">description_here</a>";
    QTest::newRow("W") << "W" << "<A HREF=\"your link here\">description_here</A>";
    // Only the upper-case letters U and L convert; "u" and "W" leave the texts as given.
    QTest::newRow("lower-case u acts not") << "u" << "<A HREF=\"your link here\">description_here</A>";
  }
  void letterCase() {
    QFETCH(QString, caseSetting);
    QFETCH(QString, expected);
    Shell::setting(QStringLiteral("Tags"), QStringLiteral("Case"), caseSetting);
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc();
    s.w->InsertTag(QStringLiteral("<A HREF=\"your link here"), QStringLiteral("\">description_here</A>"));
    QCOMPARE(docText(e), expected);
    // Repeat Last Tag inserts the converted pair again.
    e->SetCaretPosition(1, e->GetLineLength(1) + 1);
    s.trigger(QStringLiteral("RepeatLastTag1"));
    QCOMPARE(docText(e), expected + expected);
  }

  void caseConversionLeavesNonAsciiLetters() {
    Shell::setting(QStringLiteral("Tags"), QStringLiteral("Case"), QStringLiteral("U"));
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc();
    // Upper case applies only to ASCII letters, so "é" stays as it is.
    s.w->InsertTag(QStringLiteral("<p title=\"é\">"), QString());
    QCOMPARE(docText(e), QStringLiteral("<P TITLE=\"é\">"));
  }

  void noDocumentChangesOnlyTheStatusLine() {
    Shell s;
    Shell::quietStart(s);
    // Sets a known last tag and panel text, so the test can see that neither of them changes.
    s.w->SetLastTag(QStringLiteral("<X>"), QString());
    s.w->pnlTag->setText(QStringLiteral("old"));
    s.w->InsertTag(QStringLiteral("<B>"), QStringLiteral("</B>"));
    QCOMPARE(s.status(), QStringLiteral("   Adding Command ..."));
    QCOMPARE(s.w->LastStartTag(), QStringLiteral("<X>"));
    QCOMPARE(s.w->pnlTag->text(), QStringLiteral("old"));
  }

  void repeatBeforeAnyTagMarksModifiedOnly() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("abc"));
    e->SetSelection(1, 1, 1, 3, true);
    // No tag has been inserted yet, so both last texts are empty: the text and the selection stay,
    // but the document is marked modified and the panel shows only the separator.
    s.trigger(QStringLiteral("RepeatLastTag1"));
    QCOMPARE(docText(e), QStringLiteral("abc"));
    QCOMPARE(e->SelectedText(), QStringLiteral("ab"));
    QVERIFY(e->Modified());
    QCOMPARE(s.w->pnlTag->text(), QStringLiteral(" : "));
  }

  void longTextsGoInWhole() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc();
    const QString start = QStringLiteral("<P>") + QString(2000, u'x');
    const QString end = QString(1500, u'y') + QStringLiteral("</P>");
    s.w->InsertTag(start, end);
    QCOMPARE(docText(e), start + end);
    // The start text is 3 + 2000 = 2003 characters long, so the caret lands at 2004, between the
    // two texts.
    QCOMPARE(caretPara(e), qMakePair(1, int(start.size()) + 1));
  }

  void wrappedEndTextKeepsCaretBetween() {
    // With word wrap on a narrow column, the end text starts a new display
    // line; the caret must still land between the two texts.
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("aaaa bbbb"));
    e->SetWordWrap(true);
    e->SetWrapColumn(10);
    // Column 10 is just past the end of the nine-character text.
    e->SetCaretPosition(1, 10);
    s.w->InsertTag(QStringLiteral("<B>"), QStringLiteral(" cccccccc</B>"));
    QCOMPARE(docText(e), QStringLiteral("aaaa bbbb<B> cccccccc</B>"));
    // The caret lands after "<B>", at 10 + 3 = 13, even though the end text wraps onto another
    // display line.
    QCOMPARE(caretPara(e), qMakePair(1, 13));
    QCOMPARE(s.status(), QStringLiteral("   Ready ..."));
  }

  void wrappedSelectionStaysSelected() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("one two three four"));
    e->SetWordWrap(true);
    e->SetWrapColumn(8);
    int l1, c1, l2, c2;
    // SetSelection takes display-line coordinates, so paragraph columns 5 and 14 are converted
    // first under the 8-column wrap.
    e->List().ParaToLine(1, 5, l1, c1);
    e->List().ParaToLine(1, 14, l2, c2);
    e->SetSelection(l1, c1, l2, c2, true);
    QCOMPARE(e->SelectedText(), QStringLiteral("two three"));
    s.w->InsertTag(QStringLiteral("<EM>"), QStringLiteral("</EM>"));
    QCOMPARE(docText(e), QStringLiteral("one <EM>two three</EM> four"));
    // The wrapped selection stays selected after the tags go around it.
    QCOMPARE(e->SelectedText(), QStringLiteral("two three"));
  }
};

QV_TEST_MAIN(TestInsertTag)
#include "tst_inserttag.moc"
