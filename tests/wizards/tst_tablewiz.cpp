// The table wizard and its grid: rendering, the keys, the table file and its
// bad inputs, driven through the registered window against the test host.
#include "fakehost.h"
#include "htmlstringgrid.h"
#include "scriptedprompter.h"
#include "tablewiz.h"
#include "testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// The marker stands in for a missing or unreadable file, so a comparison with expected contents
// fails instead of matching an empty array.
QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
// The file is truncated first. A failed QVERIFY here returns only from this helper: it records the
// failure, and the calling test goes on.
void writeAll(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Each test builds its own fixture with a temporary folder. Members are built in declaration order
// and destroyed in reverse, so the host goes before the prompter.
struct Wiz {
  ScriptedPrompter prompter;
  FakeHost host;
  TfTableWiz *w = nullptr;
  tHTMLStringGrid *g = nullptr;
  QTemporaryDir dir;
  Wiz() {
    RegisterTableWiz(host);
    w = host.main->findChild<TfTableWiz *>();
    g = w->grdTable;
    host.editor->SetWordWrap(false);
  }
  QString path(const QString &name) const { return dir.filePath(name); }
  // The grid's HTML as a list of lines, the form the expected data rows use.
  QStringList html() const {
    QStringList lines;
    g->WriteHTML(lines);
    return lines;
  }
  // What the grid holds, for "unchanged" checks.
  QString snapshot() const {
    // Row and column counts, both captions, the bound file name and the default row height,
    // followed by every cell row by row, all joined with '|'.
    QStringList s{QString::number(g->RowCount()),
                  QString::number(g->ColCount()),
                  g->Caption1(),
                  g->Caption2(),
                  g->FileName(),
                  QString::number(g->DefaultRowHeight())};
    for (int r = 0; r < g->RowCount(); ++r)
      for (int c = 0; c < g->ColCount(); ++c)
        s << g->Cells(c, r);
    return s.join(u'|');
  }
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(g, Qt::Key(k), m); }
  // The cells' texts as the items hold them, row by row.
  QList<QStringList> itemTexts() const {
    // A position with no item counts as an empty string, so a missing item and an empty one
    // compare equal.
    QList<QStringList> rows;
    for (int r = 0; r < g->RowCount(); ++r) {
      QStringList row;
      for (int c = 0; c < g->ColCount(); ++c)
        row << (g->item(r, c) ? g->item(r, c)->text() : QString());
      rows << row;
    }
    return rows;
  }
  // The cells' texts as the HTML shows them ("<br>" for an empty one).
  QList<QStringList> htmlTexts() const {
    QList<QStringList> rows;
    // The back-reference makes the closing tag match the opening th or td. Case is ignored because
    // the heading row writes uppercase TH.
    static const QRegularExpression cell(QStringLiteral("^<(t[hd]) nowrap>(.*)</\\1>$"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QString &line : g->HTMLText().split(u'\n')) {
      // Only a bare "<tr>" line starts a row. Title rows begin "<tr><th" and so never equal it,
      // and the pattern needs a line starting with th or td, so title rows are skipped.
      if (line == QLatin1String("<tr>"))
        rows << QStringList();
      const QRegularExpressionMatch m = cell.match(line);
      if (m.hasMatch())
        rows.last() << (m.captured(2) == QLatin1String("<br>") ? QString() : m.captured(2));
    }
    return rows;
  }
  // The cells' texts as a saved table file holds them.
  QList<QStringList> savedTexts() {
    const QString file = path(QStringLiteral("check.qtb"));
    if (!g->SaveTableFile(file))
      return {};
    // Sized to the grid up front, so cells the file doesn't list stay empty.
    QList<QStringList> rows(g->RowCount(), QStringList(g->ColCount()));
    const QStringList lines = QString::fromUtf8(readAll(file)).split(QStringLiteral("\r\n"));
    // The first six lines are the heading: the delimiter, the counts, the default height, the two
    // captions and the placement.
    for (const QString &line : lines.mid(6)) {
      const QStringList parts = line.split(g->CellDelimiter);
      // Size lines and the empty last line are skipped. A cell line is column, row, then text; the
      // rest is joined back, so "1|1|a|b|c" puts "a|b|c" at column 1, row 1.
      if (parts.size() >= 3 && !line.startsWith(QLatin1String("Row ")) && !line.startsWith(QLatin1String("Column ")))
        rows[parts[1].toInt()][parts[0].toInt()] = parts.mid(2).join(g->CellDelimiter);
    }
    return rows;
  }
};

} // namespace

class TestTableWiz : public QObject {
  Q_OBJECT
private slots:
  void commandShowsTheWindowWithItsHint() {
    Wiz t;
    QVERIFY(t.host.Trigger(QStringLiteral("TableWizard1")));
    QVERIFY(t.w->isVisible());
    QCOMPARE(t.w->windowTitle(), QStringLiteral("Quorvane Table Wizard"));
    QVERIFY(t.w->KeepOnTop());
    QCOMPARE(t.w->pnlHint->text(),
             QStringLiteral("Set the number of Rows and Columns.  Then enter your text into the Cells.\n\nWhen ready, "
                            "click on the \"OK\" button to copy the table definition to the current document."));
    // By default the grid has two rows and two columns, column widths of 146 and 159, and a row
    // height of 16.
    QCOMPARE(t.g->RowCount(), 2);
    QCOMPARE(t.g->ColCount(), 2);
    QCOMPARE(t.g->ColWidths(0), 146);
    QCOMPARE(t.g->ColWidths(1), 159);
    QCOMPARE(t.g->DefaultRowHeight(), 16);
    t.w->HelpBtn->click();
    QCOMPARE(t.host.helpTopics, QStringList{QStringLiteral("wizards.html")});
    t.w->CancelBtn->click();
    QVERIFY(!t.w->isVisible());
  }

  void writeHTML_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<bool>("header");
    // Cells are given row by row and placed in the loop below; an empty title means its check box
    // ends up unchecked.
    QTest::addColumn<QStringList>("cells"); // row by row
    QTest::addColumn<QString>("title1");    // "" unchecked
    QTest::addColumn<QString>("title2");
    QTest::addColumn<bool>("footer");
    QTest::addColumn<int>("border");
    QTest::addColumn<QStringList>("expected");
    // Heading cells use uppercase TH, body cells lowercase td, and an empty cell holds "<br>". The
    // title row spans every column and the table ends with "</table><p>".
    QTest::newRow("worked example") << 2 << 2 << true << QStringList{"A", "B", "1", ""} << "My Title"
                                    << "" << true << 1
                                    << QStringList{"<table border=1>",
                                                   "<tr><th nowrap colspan=2>My Title</th></tr>",
                                                   "<tr>",
                                                   "<TH nowrap>A</TH>",
                                                   "<TH nowrap>B</TH>",
                                                   "</tr>",
                                                   "<tr>",
                                                   "<td nowrap>1</td>",
                                                   "<td nowrap><br></td>",
                                                   "</tr>",
                                                   "</table><p>"};
    QTest::newRow("1x1 header no titles")
        << 1 << 1 << true << QStringList{""} << ""
        << "" << true << 1 << QStringList{"<table border=1>", "<tr>", "<TH nowrap><br></TH>", "</tr>", "</table><p>"};
    // With the header off, the first row still gets uppercase TD while later rows get lowercase
    // td. Cell text is written as given, with no escaping.
    QTest::newRow("header off, verbatim text")
        << 2 << 1 << false << QStringList{"a<b>&\"", "x"} << ""
        << "" << true << 3
        << QStringList{
               "<table border=3>", "<tr>", "<TD nowrap>a<b>&\"</TD>", "</tr>", "<tr>", "<td nowrap>x</td>", "</tr>",
               "</table><p>"};
    // As a footer, the second title comes after the last row.
    QTest::newRow("title 2 as footer") << 1 << 3 << true << QStringList{"a", "b", "c"} << "T1"
                                       << "T2" << true << 1
                                       << QStringList{"<table border=1>",
                                                      "<tr><th nowrap colspan=3>T1</th></tr>",
                                                      "<tr>",
                                                      "<TH nowrap>a</TH>",
                                                      "<TH nowrap>b</TH>",
                                                      "<TH nowrap>c</TH>",
                                                      "</tr>",
                                                      "<tr><th nowrap colspan=3>T2</th></tr>",
                                                      "</table><p>"};
    // Not as a footer, the second title comes straight after the first, before any row.
    QTest::newRow("title 2 on top") << 1 << 1 << true << QStringList{"a"} << "T1"
                                    << "T2" << false << 1
                                    << QStringList{"<table border=1>",
                                                   "<tr><th nowrap colspan=1>T1</th></tr>",
                                                   "<tr><th nowrap colspan=1>T2</th></tr>",
                                                   "<tr>",
                                                   "<TH nowrap>a</TH>",
                                                   "</tr>",
                                                   "</table><p>"};
    QTest::newRow("only title 2, top") << 1 << 1 << true << QStringList{"a"} << ""
                                       << "T2" << false << 1 << QStringList{"<table border=1>",
                                                                            "<tr><th nowrap colspan=1>T2</th></tr>",
                                                                            "<tr>",
                                                                            "<TH nowrap>a</TH>",
                                                                            "</tr>",
                                                                            "</table><p>"};
  }
  void writeHTML() {
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(bool, header);
    QFETCH(QStringList, cells);
    QFETCH(QString, title1);
    QFETCH(QString, title2);
    QFETCH(bool, footer);
    QFETCH(int, border);
    QFETCH(QStringList, expected);
    Wiz t;
    t.w->spnRows->setValue(rows);
    t.w->spnCols->setValue(cols);
    t.w->spnBorder->setValue(border);
    // Clicking emits clicked as well as toggled, as a user's click does; setChecked would only
    // toggle.
    if (t.w->chkHeader->isChecked() != header)
      t.w->chkHeader->click();
    for (int i = 0; i < cells.size(); ++i)
      t.g->SetCell(i % cols, i / cols, cells[i]);
    // The titles' texts are typed in either way; the check boxes decide.
    t.w->txtTitle1->setText(title1.isEmpty() ? QStringLiteral("ignored") : title1);
    // A box is clicked only when its state disagrees with the wanted one. For example, an empty
    // title1 with the box checked gets clicked off.
    if (t.w->optUseTitle1->isChecked() == title1.isEmpty())
      t.w->optUseTitle1->click();
    t.w->txtTitle2->setText(title2.isEmpty() ? QStringLiteral("ignored") : title2);
    if (t.w->optUseTitle2->isChecked() == title2.isEmpty())
      t.w->optUseTitle2->click();
    if (t.w->opt2asfooter->isChecked() != footer)
      t.w->opt2asfooter->click();
    // The check boxes and title texts reach the grid only through SetTitles, so it must run before
    // rendering.
    t.w->SetTitles();
    QCOMPARE(t.html(), expected);
    // The border spin box sets the grid's line width as well as the table's border attribute.
    QCOMPARE(t.g->GridLineWidth(), border);
  }

  void checkedTitleWithEmptyTextGivesNoRow() {
    Wiz t;
    // The first title stays checked by default but now has no text; the second is checked with no
    // text.
    t.w->txtTitle1->clear();
    t.w->optUseTitle2->click(); // checked, empty text
    t.w->SetTitles();
    QVERIFY(!t.html().join(u'\n').contains(QStringLiteral("colspan")));
  }

  void okInsertsAtTheCaretReplacingTheSelection() {
    Wiz t;
    t.host.editor->ClearText();
    QCOMPARE(t.host.editor->InsertText(QStringLiteral("before OLD after")), 0);
    t.host.editor->SetModified(false);
    // "before " is seven characters, so columns 8 to 11 (end excluded) select just "OLD".
    t.host.editor->SetSelection(1, 8, 1, 11); // "OLD"
    t.g->SetCell(0, 0, QStringLiteral("H"));
    t.g->SetCell(1, 1, QStringLiteral("x"));
    // Typed but never confirmed or applied with SetTitles; OK still uses the text.
    t.w->txtTitle1->setText(QStringLiteral("Typed but not confirmed"));
    t.host.Trigger(QStringLiteral("TableWizard1"));
    // The clipboard is set beforehand, so the check below shows that OK replaced it with the
    // table.
    QApplication::clipboard()->setText(QStringLiteral("something else"));
    t.w->OKBtn->click();
    const QString table =
        QStringLiteral("<table border=1>\n<tr><th nowrap colspan=2>Typed but not confirmed</th></tr>\n"
                       "<tr>\n<TH nowrap>H</TH>\n<TH nowrap><br></TH>\n</tr>\n<tr>\n"
                       "<td nowrap><br></td>\n<td nowrap>x</td>\n</tr>\n</table><p>\n");
    QCOMPARE(FakeHost::Text(t.host.editor), QStringLiteral("before ") + table + QStringLiteral(" after"));
    QCOMPARE(QApplication::clipboard()->text(), table);
    // The flag was cleared above, so it is set only by the insertion.
    QVERIFY(t.host.editor->Modified());
    QVERIFY(!t.w->isVisible());
    QVERIFY(t.prompter.shown.isEmpty());
    // The grid keeps its table for the next use.
    QCOMPARE(t.g->Cells(1, 1), QStringLiteral("x"));
    // One undo takes the table back and restores the selected text.
    t.host.editor->Undo();
    QCOMPARE(FakeHost::Text(t.host.editor), QStringLiteral("before OLD after"));
  }

  void okWithoutADocumentUsesTheClipboard() {
    Wiz t;
    t.host.editor = nullptr;
    t.host.Trigger(QStringLiteral("TableWizard1"));
    t.w->OKBtn->click();
    QCOMPARE(t.prompter.lastText(),
             QStringLiteral("No current document : Table definition copied to Clipboard instead"));
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("<table border=1>\n")));
    QVERIFY(!t.w->isVisible());
  }

  // Each key goes to the grid, which has focus.
  void rowKeys() {
    Wiz t;
    t.host.Trigger(QStringLiteral("TableWizard1"));
    t.g->setFocus();
    // The heading row is never current.
    QCOMPARE(t.g->CurrentRow(), 1);
    t.key(Qt::Key_Up);
    QCOMPARE(t.g->CurrentRow(), 1);
    // Down in the last row adds a row; the spin box is not told.
    t.g->SetCell(0, 1, QStringLiteral("r1"));
    t.key(Qt::Key_Down);
    QCOMPARE(t.g->RowCount(), 3);
    QCOMPARE(t.g->CurrentRow(), 2);
    QCOMPARE(t.w->spnRows->value(), 2);
    // Insert puts an empty row at the current one, moving the rest down.
    t.g->SetCell(0, 2, QStringLiteral("r2"));
    // setCurrentCell takes the row first, unlike SetCell: this is row 1, column 0.
    t.g->setCurrentCell(1, 0);
    t.key(Qt::Key_Insert);
    QCOMPARE(t.g->RowCount(), 4);
    QCOMPARE(t.g->Cells(0, 1), QString());
    QCOMPARE(t.g->Cells(0, 2), QStringLiteral("r1"));
    QCOMPARE(t.g->Cells(0, 3), QStringLiteral("r2"));
    // Delete alone never deletes a row; Ctrl+Delete asks, Cancel keeps it.
    t.key(Qt::Key_Delete);
    QCOMPARE(t.g->RowCount(), 4);
    QVERIFY(t.prompter.shown.isEmpty());
    t.g->setCurrentCell(2, 0);
    // Answers are queued before the key; the prompter hands them out in order as each question is
    // shown.
    t.prompter.answers << int(QMessageBox::Cancel);
    t.key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(t.prompter.lastText(), QStringLiteral("Are you sure you want to delete this row?"));
    QCOMPARE(t.g->RowCount(), 4);
    t.prompter.answers << int(QMessageBox::Ok);
    t.key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(t.g->RowCount(), 3);
    QCOMPARE(t.g->Cells(0, 2), QStringLiteral("r2"));
    // With two rows Ctrl+Delete asks nothing.
    t.g->SetRowCount(2);
    t.prompter.shown.clear();
    t.g->setCurrentCell(1, 0);
    t.key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(t.g->RowCount(), 2);
    QVERIFY(t.prompter.shown.isEmpty());
    // The grid never grows past what a table file can hold.
    t.g->SetRowCount(500);
    t.g->setCurrentCell(499, 0);
    t.key(Qt::Key_Down);
    t.key(Qt::Key_Insert);
    QCOMPARE(t.g->RowCount(), 500);
  }

  void headingIsSetFromTheField() {
    Wiz t;
    // The current cell is row 1, column 1; Set Head writes to row 0 of the current column, not to
    // the current cell.
    t.g->setCurrentCell(1, 1);
    t.w->txtHead->setText(QStringLiteral("Price"));
    t.w->btnSetHead->click();
    QCOMPARE(t.g->Cells(1, 0), QStringLiteral("Price"));
    QCOMPARE(t.g->Cells(1, 1), QString());
    // Leaving the field does the same.
    t.g->setCurrentCell(1, 0);
    t.w->txtHead->setText(QStringLiteral("Item"));
    // Emitting the signal directly stands for the field losing focus.
    emit t.w->txtHead->editingFinished();
    QCOMPARE(t.g->Cells(0, 0), QStringLiteral("Item"));
    // Without a header row, nothing.
    t.w->chkHeader->click();
    t.w->txtHead->setText(QStringLiteral("No"));
    t.w->btnSetHead->click();
    QCOMPARE(t.g->Cells(0, 0), QStringLiteral("Item"));
    // The heading row is not edited in place.
    t.w->chkHeader->click();
    // An edit request on the heading row opens no editor; on a body row it does.
    t.g->edit(t.g->model()->index(0, 0));
    QVERIFY(!t.g->indexWidget(t.g->model()->index(0, 0)));
    t.g->edit(t.g->model()->index(1, 0));
    QVERIFY(t.g->indexWidget(t.g->model()->index(1, 0)));
  }

  void movingRowsAndColumnsMovesTheirData() {
    Wiz t;
    t.g->SetRowCount(3);
    t.g->SetCell(0, 1, QStringLiteral("one"));
    t.g->SetCell(0, 2, QStringLiteral("two"));
    t.g->SetRowHeight(1, 30);
    // Dragging moves logical row 1 to visual place 2. The grid moves the data and the row's height
    // instead, so the visual order reads 0, 1, 2 again.
    t.g->verticalHeader()->moveSection(1, 2); // as a drag of the row header does
    QCOMPARE(t.g->Cells(0, 1), QStringLiteral("two"));
    QCOMPARE(t.g->Cells(0, 2), QStringLiteral("one"));
    QCOMPARE(t.g->RowHeights(2), 30);
    QCOMPARE(t.g->RowHeights(1), 16);
    QCOMPARE(t.g->verticalHeader()->visualIndex(1), 1);
    t.g->SetCell(1, 1, QStringLiteral("right"));
    // The same for columns: the texts trade places and the widths 146 and 159 swap with them.
    t.g->horizontalHeader()->moveSection(1, 0);
    QCOMPARE(t.g->Cells(0, 1), QStringLiteral("right"));
    QCOMPARE(t.g->Cells(1, 1), QStringLiteral("two"));
    QCOMPARE(t.g->ColWidths(0), 159);
    QCOMPARE(t.g->ColWidths(1), 146);
  }

  void gridLinesFollowTheBorderWidth() {
    Wiz t;
    t.w->resize(760, 420);
    t.w->show();
    // Counts the pixels in x = 20 of a grab that have the palette's Mid colour, the colour the
    // grid lines are drawn in.
    auto lineRows = [&](int border) {
      t.w->spnBorder->setValue(border);
      const QImage img = t.g->viewport()->grab().toImage();
      const QRgb line = t.g->palette().color(QPalette::Mid).rgb();
      // Rows of the line pixels in a column through the first cell.
      int n = 0;
      for (int y = 0; y < img.height(); ++y)
        if (img.pixel(20, y) == line)
          ++n;
      return n;
    };
    const int thin = lineRows(1), thick = lineRows(5);
    QVERIFY2(thin > 0, "no grid line drawn");
    // A border of five should draw lines at least three times as thick as a border of one.
    QVERIFY2(thick >= 3 * thin, qPrintable(QStringLiteral("%1 vs %2").arg(thin).arg(thick)));
  }

  void dropPutsAListItemIntoTheCurrentCell() {
    Wiz t;
    QListWidget list;
    list.addItems({QStringLiteral("&copy;"), QStringLiteral("&reg;")});
    list.setCurrentRow(1);
    t.g->setCurrentCell(1, 1);
    // Only a different list widget is accepted as a drag source; the grid itself and the line edit
    // are refused.
    QVERIFY(t.g->AcceptsDragFrom(&list));
    QVERIFY(!t.g->AcceptsDragFrom(t.g));
    QVERIFY(!t.g->AcceptsDragFrom(t.w->txtHead));
    // A drop puts the list's current item text, not its first, into the grid's current cell.
    QVERIFY(t.g->DropFrom(&list));
    QCOMPARE(t.g->Cells(1, 1), QStringLiteral("&reg;"));
    QVERIFY(!t.g->DropFrom(t.g));
  }

  // Rendering and saving read a copy of the texts that the grid keeps in step
  // with its items: whatever changes the items, the two must agree.
  void htmlAndFileFollowEveryKindOfChange() {
    // The steps build on one another, so each one starts from the table the step before left
    // behind.
    Wiz t;
    t.g->SetRowCount(4);
    t.g->SetColCount(3);
    int n = 0;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c)
        t.g->SetCell(c, r, QStringLiteral("r%1c%2 \u00e9").arg(r).arg(c).repeated(++n % 3 + 1));
    const QList<std::pair<const char *, std::function<void()>>> steps = {
        {"typed into a cell", [&] { t.g->model()->setData(t.g->model()->index(1, 1), QStringLiteral("typed")); }},
        {"typed into an empty cell",
         [&] {
           // The cell is emptied first, so the model edit lands on a cell that is empty.
           t.g->SetCell(2, 2, QString());
           t.g->model()->setData(t.g->model()->index(2, 2), QStringLiteral("new item"));
         }},
        {"item text set directly", [&] { t.g->item(0, 1)->setText(QStringLiteral("direct")); }},
        {"flags only", [&] { t.g->item(0, 1)->setFlags(Qt::ItemIsEnabled); }},
        {"plain item put in", [&] { t.g->setItem(3, 0, new QTableWidgetItem(QStringLiteral("plain"))); }},
        {"item taken out", [&] { delete t.g->takeItem(1, 0); }},
        {"item deleted", [&] { delete t.g->item(2, 1); }},
        {"row inserted", [&] { t.g->InsertRow(1); }},
        {"row deleted", [&] { t.g->DeleteRow(2); }},
        {"row moved", [&] { t.g->MoveRow(1, 3); }},
        {"column moved", [&] { t.g->MoveColumn(0, 2); }},
        {"column inserted", [&] { t.g->insertColumn(1); }},
        {"cell of the new column", [&] { t.g->SetCell(1, 3, QStringLiteral("in new column")); }},
        {"column removed", [&] { t.g->removeColumn(0); }},
        {"rows added", [&] { t.g->SetRowCount(7); }},
        {"rows cut", [&] { t.g->SetRowCount(3); }},
        {"columns cut", [&] { t.g->SetColCount(2); }},
        {"sorted", [&] { t.g->sortItems(1, Qt::DescendingOrder); }},
        {"many cells", [&] {
           // 300 writes go over the six cells of two columns and three rows, so each cell is
           // written many times. Texts run from 1000 to 1299 characters, and the last write to
           // each cell wins.
           for (int i = 0; i < 300; ++i)
             t.g->SetCell(i % 2, i % 3, QString(1000 + i, QChar(u'a' + i % 26)));
         }},
        {"cleared", [&] { t.g->ClearCells(); }},
        {"refilled", [&] { t.g->SetCell(1, 2, QStringLiteral("after clearing")); }},
    };
    // Each step is applied, then the HTML and the saved file are compared with the items; the
    // step's name is the failure message.
    for (const auto &[what, step] : steps) {
      step();
      const QList<QStringList> items = t.itemTexts();
      QVERIFY2(t.htmlTexts() == items, what);
      QVERIFY2(t.savedTexts() == items, what);
    }
  }

  // The rendered text and the line list are made apart: they must agree, on
  // cells of every length around the block copies and in every script.
  void htmlTextMatchesTheLines() {
    Wiz t;
    t.g->SetRowCount(6);
    t.g->SetColCount(8);
    // The samples include an empty cell, lengths around seven, eight and nine characters, a longer
    // run, and text outside ASCII, among it a character beyond the basic plane.
    const QStringList samples = {QString(), QStringLiteral("a"), QStringLiteral("seven c"),
                                 QStringLiteral("eight ch"), QStringLiteral("nine char"), QString(17, u'q'),
                                 QStringLiteral("na\u00efve"), QStringLiteral("\u4e2d\u6587 \U0001F600 end")};
    // (r + c) % 8 moves the sample along by one in each row, so every sample appears in every
    // column.
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 8; ++c)
        t.g->SetCell(c, r, samples[(r + c) % samples.size()]);
    // The joined line list ends with a newline after the last line, as the rendered text does.
    QCOMPARE(t.g->HTMLText(), t.html().join(u'\n') + u'\n');
    QCOMPARE(t.htmlTexts(), t.itemTexts());
  }

  void tableFileRoundTrip() {
    Wiz t;
    t.g->SetRowCount(3);
    t.g->SetColCount(2);
    t.g->SetCell(0, 0, QStringLiteral("Name"));
    // Only the first two delimiters on a cell line split it, so a delimiter inside the text
    // survives.
    t.g->SetCell(1, 1, QStringLiteral("a|b|c"));
    t.g->SetCell(0, 2, QStringLiteral("line\r\nbreak\nend"));
    t.g->SetCell(1, 2, QStringLiteral("Zoë"));
    t.g->SetRowHeight(2, 40);
    t.g->SetColWidth(1, 64);
    t.g->SetCaption1(QStringLiteral("T1"));
    t.g->SetCaption2Placement(cpBottom);
    // Text set through the model, as an edit or a paste sets it, too.
    t.g->model()->setData(t.g->model()->index(1, 0), QStringLiteral("typed\nin"));
    QCOMPARE(t.g->Cells(0, 1), QStringLiteral("typed in"));
    // The cell is emptied again, so the saved file has no line for it: empty cells are not
    // written.
    t.g->SetCell(0, 1, QString());
    const QString file = t.path(QStringLiteral("sales.qtb"));
    QVERIFY(t.g->SaveTableFile(file));
    // Row lines give only heights other than 16. Column 1 at 64 gets no line, and loading a file
    // without width lines also gives 64 (see the load test). Cells follow in row order as
    // column|row|text; a CRLF pair and a lone LF each became one space, and the file ends with an
    // empty line.
    QCOMPARE(readAll(file),
             QByteArray("|\r\n3|2\r\n16\r\nT1\r\n\r\nBottom\r\nRow 2 Height: 40\r\nColumn 0 Width: 146\r\n"
                        "0|0|Name\r\n1|1|a|b|c\r\n0|2|line break end\r\n1|2|Zo\xc3\xab\r\n\r\n"));
    // Binding the name puts it into the snapshot, and SetFileName in a new fixture must give the
    // same name and grid.
    t.g->BindFileName(file);
    const QString saved = t.snapshot();
    Wiz u;
    u.g->SetFileName(file);
    QCOMPARE(u.snapshot(), saved);
    QCOMPARE(u.g->RowHeights(2), 40);
    QCOMPARE(u.g->Caption2Placement(), cpBottom);

    // Long cells (past a short copy and past the writer's buffer), text in
    // other scripts and a delimiter that is not ASCII.
    Wiz v;
    // A delimiter outside ASCII, on cells longer than short copies and than the writer's buffer.
    v.g->CellDelimiter = QChar(u'\u00a7');
    v.g->SetCell(0, 0, QString(33, u'h'));
    v.g->SetCell(1, 0, QString(300 * 1024, u'w') + QStringLiteral("\u00e9nd"));
    v.g->SetCell(0, 1, QStringLiteral("\u00a7 inside \U0001F600"));
    const QString other = v.path(QStringLiteral("other.qtb"));
    QVERIFY(v.g->SaveTableFile(other));
    // The delimiter is written in UTF-8, alone on the first line and between the counts.
    QVERIFY(readAll(other).startsWith("\xc2\xa7\r\n2\xc2\xa7" "2\r\n"));
    // A delimiter inside cell text is written as is; the loader splits only at the first two.
    QVERIFY(readAll(other).contains("0\xc2\xa7" "1\xc2\xa7\xc2\xa7 inside \xf0\x9f\x98\x80\r\n"));
    Wiz w;
    w.g->SetFileName(other);
    QCOMPARE(w.itemTexts(), v.itemTexts());

    // An empty table writes the six heading lines and the empty last line.
    Wiz e;
    e.g->ClearCells();
    const QString empty = e.path(QStringLiteral("empty.qtb"));
    QVERIFY(e.g->SaveTableFile(empty));
    // With no cells the file keeps its heading, both column widths and the empty last line.
    QCOMPARE(readAll(empty), QByteArray("|\r\n2|2\r\n16\r\nMy Title\r\n\r\nBottom\r\nColumn 0 Width: 146\r\n"
                                        "Column 1 Width: 159\r\n\r\n"));
  }

  void loadingMergesButTheLoadCommandShowsOnlyTheFile() {
    Wiz t;
    const QString file = t.path(QStringLiteral("t.qtb"));
    // The first line makes '#' the delimiter. "2#3" is rows then columns, unlike cell lines, where
    // "1#1#x#y" is column 1, row 1, text "x#y".
    writeAll(file, "#\n2#3\n20\nCap\n\nTop\n1#1#x#y\n");
    t.g->SetCell(0, 1, QStringLiteral("kept"));
    t.g->LoadTableFile(file);
    // LoadTableFile keeps cells the file doesn't name.
    QCOMPARE(t.g->Cells(0, 1), QStringLiteral("kept"));
    QCOMPARE(t.g->Cells(1, 1), QStringLiteral("x#y")); // split at line 1's delimiter
    QCOMPARE(t.g->CellDelimiter, QChar(u'#'));
    QCOMPARE(t.g->ColCount(), 3);
    QCOMPARE(t.g->Caption2Placement(), cpTop);
    // The wizard's Load Table empties the cells first and fills the spin boxes.
    t.prompter.answers << QStringList{file};
    t.w->btnLoadTable->click();
    QCOMPARE(t.g->Cells(0, 1), QString());
    QCOMPARE(t.g->Cells(1, 1), QStringLiteral("x#y"));
    QCOMPARE(t.w->spnCols->value(), 3);
    QCOMPARE(t.w->spnRows->value(), 2);
    QCOMPARE(t.g->FileName(), file);
    // The file has no width lines, so the load replaces the default 146 with 64.
    QCOMPARE(t.g->ColWidths(0), 64);
    // A missing file loads nothing.
    t.g->LoadTableFile(t.path(QStringLiteral("none.qtb")));
    QCOMPARE(t.g->Cells(1, 1), QStringLiteral("x#y"));
  }

  void lineEndsAndLongCells_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Each row holds one row and two columns with "b" at column 1, row 0, written with LF, CR or
    // CRLF endings; the last row leaves the first line empty, and '|' stays the delimiter.
    QTest::newRow("LF") << QByteArray("|\n1|2\n16\n\n\nTop\n1|0|b\n");
    QTest::newRow("CR") << QByteArray("|\r1|2\r16\r\r\rTop\r1|0|b\r");
    QTest::newRow("CRLF without final break") << QByteArray("|\r\n1|2\r\n16\r\n\r\n\r\nTop\r\n1|0|b");
    QTest::newRow("empty first line keeps the bar") << QByteArray("\n1|2\n16\n\n\nTop\n1|0|b\n");
  }
  void lineEndsAndLongCells() {
    QFETCH(QByteArray, bytes);
    Wiz t;
    const QString file = t.path(QStringLiteral("x.qtb"));
    writeAll(file, bytes);
    t.g->SetFileName(file);
    QCOMPARE(t.g->RowCount(), 1);
    QCOMPARE(t.g->Cells(1, 0), QStringLiteral("b"));
    QCOMPARE(t.g->CellDelimiter, QChar(u'|'));
  }

  // A table read from a file saves to one that loads as the same table,
  // whatever character its first line gives as the delimiter.
  void fileDelimiterSurvivesSaving_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("U+FEFF after a BOM")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\n2\xEF\xBB\xBF" "2\n16\n\n\nTop\n1\xEF\xBB\xBF" "1\xEF\xBB\xBFx\n");
    // With '5' as the delimiter, "252" reads as two rows and two columns, and "1515x" as column 1,
    // row 1, text "x".
    QTest::newRow("digit") << QByteArray("5\n252\n16\n\n\nTop\n1515x\n");
    // With a blank as the delimiter, "1 1 x y" gives the text "x y".
    QTest::newRow("blank") << QByteArray(" \n2 2\n16\n\n\nTop\n1 1 x y\n");
  }
  void fileDelimiterSurvivesSaving() {
    QFETCH(QByteArray, bytes);
    Wiz t;
    const QString in = t.path(QStringLiteral("in.qtb")), out = t.path(QStringLiteral("out.qtb"));
    writeAll(in, bytes);
    t.g->SetFileName(in);
    QVERIFY(t.g->Cells(1, 1).startsWith(u'x'));
    QVERIFY(t.g->SaveTableFile(out));
    Wiz u;
    // The saved file must load again without throwing and give the same delimiter and texts.
    QVERIFY_THROWS_NO_EXCEPTION(u.g->SetFileName(out));
    QCOMPARE(u.g->CellDelimiter, t.g->CellDelimiter);
    QCOMPARE(u.itemTexts(), t.itemTexts());
  }

  void tenMegabyteCell() {
    Wiz t;
    const QByteArray big(10 * 1024 * 1024, 'x');
    const QString file = t.path(QStringLiteral("big.qtb"));
    // One cell line carries the whole 10 MiB, followed by the empty last line.
    writeAll(file, "|\r\n1|1\r\n16\r\n\r\n\r\nTop\r\n0|0|" + big + "\r\n\r\n");
    t.g->SetFileName(file);
    QCOMPARE(t.g->Cells(0, 0).size(), big.size());
  }

  void badTableFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mentions");
    // Each row names something the message must contain: the line number where reading stopped, or
    // the bad value in quotes.
    QTest::newRow("empty") << QByteArray() << "line 1";
    QTest::newRow("cut short") << QByteArray("|\r\n2|2\r\n16\r\nT\r\n") << "line 5";
    QTest::newRow("0|0") << QByteArray("|\n0|0\n16\n\n\nTop\n") << "'0'";
    QTest::newRow("-1|5") << QByteArray("|\n-1|5\n16\n\n\nTop\n") << "'-1'";
    QTest::newRow("huge") << QByteArray("|\n100000|100000\n16\n\n\nTop\n") << "'100000'";
    QTest::newRow("letters") << QByteArray("|\nab|cd\n16\n\n\nTop\n") << "'ab' is not a valid integer value";
    QTest::newRow("no count delimiter") << QByteArray("|\n22\n16\n\n\nTop\n") << "line 2";
    QTest::newRow("bad height") << QByteArray("|\n2|2\nx\n\n\nTop\n") << "'x' is not a valid integer value";
    QTest::newRow("cell outside") << QByteArray("|\n2|2\n16\n\n\nTop\n2|0|x\n") << "line 7";
    QTest::newRow("row outside") << QByteArray("|\n2|2\n16\n\n\nTop\nRow 5 Height: 20\n") << "'5'";
    QTest::newRow("size line without Height") << QByteArray("|\n2|2\n16\n\n\nTop\nRow 1 Hight 20\n") << "line 7";
    QTest::newRow("huge width") << QByteArray("|\n2|2\n16\n\n\nTop\nColumn 1 Width: 99999\n") << "'99999'";
    QTest::newRow("cell without second bar") << QByteArray("|\n2|2\n16\n\n\nTop\n0|1\n") << "line 7";
    QTest::newRow("cell index letters") << QByteArray("|\n2|2\n16\n\n\nTop\nq|1|x\n") << "'q' is not a valid integer";
    // The literal holds NUL bytes, so its length is given: without it the array would end at the
    // first NUL.
    QTest::newRow("NUL bytes") << QByteArray("|\n2|2\n16\n\0\0\nTop\n", 16) << "not a text file";
  }
  void badTableFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mentions);
    Wiz t;
    // A cell is filled first, so the checks below would show if a failed load had emptied it.
    t.g->SetCell(0, 1, QStringLiteral("mine"));
    const QString file = t.path(QStringLiteral("bad.qtb"));
    writeAll(file, bytes);
    const QString before = t.snapshot();
    t.prompter.answers << QStringList{file};
    t.w->btnLoadTable->click();
    // The open dialog counts as one prompt and the error message as the second.
    QCOMPARE(t.prompter.shown.size(), 2); // the open dialog, then the message
    const QString msg = t.prompter.lastText();
    QVERIFY2(msg.contains(file), qPrintable(msg));
    QVERIFY2(msg.contains(mentions), qPrintable(msg));
    // A bad file changes nothing in the grid and is left as it was on disk.
    QCOMPARE(t.snapshot(), before);
    QCOMPARE(readAll(file), bytes);
    // Setting the name directly throws and keeps the name.
    QVERIFY_THROWS_EXCEPTION(ETableFileError, t.g->SetFileName(file));
    QCOMPARE(t.snapshot(), before);
  }

  void unreadableTables() {
    Wiz t;
    const QString before = t.snapshot();
    // A folder, a file without read permission, a file gone after the dialog.
    const QString folder = t.path(QStringLiteral("folder.qtb"));
    QDir().mkdir(folder);
    const QString locked = t.path(QStringLiteral("locked.qtb"));
    writeAll(locked, "|\n1|1\n16\n\n\nTop\n");
    // Only the owner's write permission is left. If the file can still be opened for reading, as
    // for root, it is left out of the cases.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    const bool root = QFile(locked).open(QIODevice::ReadOnly);
    QStringList names{folder, t.path(QStringLiteral("vanished.qtb"))};
    if (!root)
      names << locked;
    for (const QString &name : names) {
      t.prompter.shown.clear();
      t.prompter.answers << QStringList{name};
      t.w->btnLoadTable->click();
      // Each name gives the open dialog and one message naming the file, and the grid stays as it
      // was.
      QCOMPARE(t.prompter.shown.size(), 2);
      QVERIFY2(t.prompter.lastText().contains(name), qPrintable(t.prompter.lastText()));
      QCOMPARE(t.snapshot(), before);
    }
  }

  void backupIsTakenOnceAndThenKept() {
    Wiz t;
    const QString file = t.path(QStringLiteral("b.qtb"));
    // The backup name is the full file name with "BAK" appended, here b.qtbBAK.
    const QString bak = file + QStringLiteral("BAK");
    writeAll(file, "old table");
    QVERIFY(t.g->SaveTableFile(file));
    // The first save over an existing file copies its old contents to the backup.
    QCOMPARE(readAll(bak), QByteArray("old table"));
    const QByteArray first = readAll(file);
    t.g->SetCell(0, 1, QStringLiteral("new"));
    QVERIFY(t.g->SaveTableFile(file));
    QCOMPARE(readAll(bak), QByteArray("old table")); // an existing backup is kept
    QVERIFY(readAll(file) != first);
    QVERIFY(readAll(file).contains("0|1|new"));
    // Without AutoBackup no backup is made.
    const QString other = t.path(QStringLiteral("c.qtb"));
    writeAll(other, "c");
    t.g->AutoBackup = false;
    QVERIFY(t.g->SaveTableFile(other));
    // With AutoBackup off, no backup file is created.
    QVERIFY(!QFile::exists(other + QStringLiteral("BAK")));
  }

  void failedSaveChangesNothing() {
    Wiz t;
    // A folder in place of the file, and a file in place of the folder.
    const QString folder = t.path(QStringLiteral("taken.qtb"));
    QDir().mkdir(folder);
    writeAll(folder + QStringLiteral("/inside"), "x");
    const QString notAFolder = t.path(QStringLiteral("plain"));
    writeAll(notAFolder, "plain");
    // Each failed save returns false and shows a message with the name first, then the system's
    // reason.
    for (const QString &name : {folder, notAFolder + QStringLiteral("/t.qtb")}) {
      QVERIFY(!t.g->SaveTableFile(name));
      const QString head = name + QStringLiteral(" is not a valid file name.\n");
      QVERIFY2(t.prompter.lastText().startsWith(head), qPrintable(t.prompter.lastText()));
      QVERIFY(t.prompter.lastText().size() > head.size()); // the system's reason follows
      // A save that fails leaves no backup behind.
      QVERIFY(!QFile::exists(name + QStringLiteral("BAK")));
    }
    QCOMPARE(readAll(folder + QStringLiteral("/inside")), QByteArray("x"));
    QCOMPARE(readAll(notAFolder), QByteArray("plain"));

    // A read-only folder (not read-only for root).
    QTemporaryDir ro;
    const QString file = ro.filePath(QStringLiteral("r.qtb"));
    writeAll(file, "original");
    QFile::setPermissions(ro.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // If the probe can be written, the folder is writable anyway; permissions are restored so the
    // temporary folder can be removed, and the test is skipped.
    if (QFile f(ro.filePath(QStringLiteral("probe"))); f.open(QIODevice::WriteOnly)) {
      f.remove();
      QFile::setPermissions(ro.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
      QSKIP("running as root: a read-only folder is writable");
    }
    QVERIFY(!t.g->SaveTableFile(file));
    QVERIFY(t.prompter.lastText().startsWith(file + QStringLiteral(" is not a valid file name.\n")));
    QCOMPARE(readAll(file), QByteArray("original"));
    QVERIFY(!QFile::exists(file + QStringLiteral("BAK")));
    // Owner write permission is given back so the temporary folder can remove its contents.
    QFile::setPermissions(ro.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  void saveCommands() {
    Wiz t;
    // Save As cancelled writes nothing, even with a bound name.
    const QString bound = t.path(QStringLiteral("bound.qtb"));
    t.g->BindFileName(bound);
    // No answer is queued for the dialog, so Save As ends without a file.
    t.w->btnSaveTableAs->click();
    QVERIFY(!QFile::exists(bound));
    // Save As adds the extension to a bare name and binds it.
    t.prompter.answers << t.path(QStringLiteral("plain"));
    t.w->btnSaveTableAs->click();
    QVERIFY(QFile::exists(t.path(QStringLiteral("plain.qtb"))));
    QCOMPARE(t.g->FileName(), t.path(QStringLiteral("plain.qtb")));
    // Save with a bound name asks nothing.
    t.prompter.shown.clear();
    t.g->SetCell(0, 1, QStringLiteral("z"));
    t.w->btnSaveTable->click();
    QVERIFY(t.prompter.shown.isEmpty());
    QVERIFY(readAll(t.path(QStringLiteral("plain.qtb"))).contains("0|1|z"));
    // A bare name whose .qtb file exists asks before replacing it.
    Wiz u;
    writeAll(u.path(QStringLiteral("x.qtb")), "keep");
    // Two answers: the bare name for the save dialog, then No to replacing the existing x.qtb.
    u.prompter.answers << u.path(QStringLiteral("x")) << int(QMessageBox::No);
    u.w->btnSaveTable->click();
    QCOMPARE(readAll(u.path(QStringLiteral("x.qtb"))), QByteArray("keep"));
    // After the refusal, no name is bound.
    QVERIFY(u.g->FileName().isEmpty());
  }

  void autoSaveAtProgramEndOnlyWhenChanged() {
    Wiz t;
    const QString file = t.path(QStringLiteral("auto.qtb"));
    QVERIFY(t.g->SaveTableFile(file));
    t.g->BindFileName(file);
    // The file is overwritten outside the grid; that is not a change to the grid, so closing must
    // not save over it.
    writeAll(file, "untouched");
    t.w->ProgramClosing();
    QCOMPARE(readAll(file), QByteArray("untouched"));
    t.g->SetCell(1, 1, QStringLiteral("changed"));
    // After a cell edit, closing saves the table to the bound name.
    t.w->ProgramClosing();
    QVERIFY(readAll(file).contains("1|1|changed"));
  }

  void clearEmptiesCellsOnly() {
    Wiz t;
    t.g->SetCell(0, 0, QStringLiteral("h"));
    t.g->SetCell(1, 1, QStringLiteral("x"));
    t.w->spnRows->setValue(4);
    // Clear empties every cell, the heading row too, and leaves the row count, widths and caption
    // as they were.
    t.w->cmdClear->click();
    QCOMPARE(t.g->Cells(0, 0), QString());
    QCOMPARE(t.g->Cells(1, 1), QString());
    QCOMPARE(t.g->RowCount(), 4);
    QCOMPARE(t.g->ColWidths(1), 159);
    QCOMPARE(t.g->Caption1(), QStringLiteral("My Title"));
  }
};

QV_TEST_MAIN(TestTableWiz)
#include "tst_tablewiz.moc"
