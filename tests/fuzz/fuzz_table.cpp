// Table files of the table wizard: a file the reader accepts, shown in the
// grid as the Load Table command does, holds what the file says (the last
// line naming a cell or size wins); saved and loaded into a fresh grid it is
// the same table: delimiter, counts, default height, titles, placement,
// every row height, column width and cell text.
#include "fuzzapp.h"
#include "htmlstringgrid.h"
#include "scriptedprompter.h"

namespace {

struct Shown {
  QChar delimiter;
  int defaultHeight;
  QString caption1, caption2;
  TCaption2Placement placement;
  QList<int> heights, widths;
  QStringList cells; // row by row
  bool operator==(const Shown &) const = default;
};

Shown shown(const tHTMLStringGrid &g) {
  Shown s{g.CellDelimiter, g.DefaultRowHeight(), g.Caption1(), g.Caption2(), g.Caption2Placement(), {}, {}, {}};
  for (int r = 0; r < g.RowCount(); ++r)
    s.heights << g.RowHeights(r);
  for (int c = 0; c < g.ColCount(); ++c)
    s.widths << g.ColWidths(c);
  for (int r = 0; r < g.RowCount(); ++r)
    for (int c = 0; c < g.ColCount(); ++c)
      s.cells << g.Cells(c, r);
  return s;
}

// What the file says, from the parsed lines alone.
Shown expected(const tHTMLStringGrid::TableData &t) {
  Shown s{t.delimiter, t.defaultHeight, t.caption1, t.caption2, t.placement, {}, {}, {}};
  s.heights = QList<int>(t.rows, t.defaultHeight);
  s.widths = QList<int>(t.cols, tHTMLStringGrid::kDefaultColWidth);
  s.cells = QStringList(qsizetype(t.rows) * t.cols);
  for (const auto &[row, h] : t.heights)
    s.heights[row] = h;
  for (const auto &[col, w] : t.widths)
    s.widths[col] = w;
  for (const auto &c : t.cells)
    s.cells[qsizetype(c.row) * t.cols + c.col] = c.text;
  return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::app();
  static ScriptedPrompter &prompter = *new ScriptedPrompter; // a failed save reports, never waits
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const QString in = fuzz::writeScratch(QStringLiteral("in.qtb"), bytes);
  const QString out = fuzz::scratchDir() + QStringLiteral("/out.qtb");

  tHTMLStringGrid::TableData t;
  try {
    t = tHTMLStringGrid::ParseTableFile(in);
  } catch (const ETableFileError &) {
    return 0; // refused with a message naming the file: fine
  }
  tHTMLStringGrid grid;
  grid.ApplyTable(t, true);
  const Shown first = shown(grid);
  FUZZ_CHECK(first == expected(t));

  grid.AutoBackup = false;
  FUZZ_CHECK(grid.SaveTableFile(out) && prompter.shown.isEmpty());
  tHTMLStringGrid::TableData back;
  try {
    back = tHTMLStringGrid::ParseTableFile(out);
  } catch (const ETableFileError &e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    FUZZ_CHECK(!"the saved table loads");
  }
  tHTMLStringGrid again;
  again.ApplyTable(back, true);
  FUZZ_CHECK(shown(again) == first);
  return 0;
}
