/*
 * Edits a table of single-line text cells in a QTableWidget and turns it into an HTML table or a
 * delimited table file. Next to the widget's items it keeps a TCellTexts store of every cell's
 * text, updated from the model's signals and rebuilt whenever rows or columns move as a block; the
 * HTML and the file are both written from this store. render walks the table once for two sinks, a
 * list of lines in WriteHTML and one pre-sized string in HTMLText. SaveTableFile streams through a
 * fixed buffer to the save file, and ParseTableFile reads the same format back into TableData,
 * which ApplyTable then puts on the grid. When the header is on, row 0 is drawn as a heading and
 * can never be current or edited; dragging a header section moves the data itself.
 */
#include "htmlstringgrid.h"

#include "prompter.h"
#include "savefile.h"
#include "textcodec.h"

#include <charconv>
#include <QAbstractItemView>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStringDecoder>
#include <QStyledItemDelegate>

#include <cstring>
#include <memory>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Draws the heading row in the heading style while the header is on.
class HeadingDelegate : public QStyledItemDelegate {
public:
  // The grid is the delegate's parent, so the delegate goes with it.
  explicit HeadingDelegate(tHTMLStringGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // The heading look is checked for each painted cell, so switching the header on or off only
    // needs a repaint; clearing the selected state keeps the heading from ever looking selected.
    if (m_grid->HeaderOn() && index.row() == 0) {
      option->font.setBold(true);
      option->backgroundBrush = option->palette.button();
      option->state &= ~QStyle::State_Selected;
    }
  }

private:
  tHTMLStringGrid *m_grid;
};

// Text without breaks comes back as it is. A CRLF pair is replaced first, so "a\r\nb" becomes "a
// b" with one blank, not two.
QString withoutBreaks(const QString &text) {
  if (!text.contains(u'\n') && !text.contains(u'\r'))
    return text;
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  t.replace(u'\r', u' ');
  t.replace(u'\n', u' ');
  return t;
}

// Bytes that no text file holds: C0 controls other than TAB, LF and CR.
bool looksBinary(const QByteArray &bytes) {
  // A NUL, ESC or any other C0 control except TAB, LF and CR marks the bytes as binary; bytes at
  // 0x80 and above pass, so multi-byte UTF-8 text is not rejected.
  const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
  for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
    if (p[i] < 0x20 && p[i] != '\t' && p[i] != '\n' && p[i] != '\r')
      return true;
  return false;
}

// A cell that keeps its text as a string beside the item's role data, so the
// grid's text store and Cells() read it without a variant per cell.
class CellItem : public QTableWidgetItem {
public:
  // A type of its own lets textOf recognise these items and read m_text directly; any other item
  // falls back to text().
  static constexpr int kType = QTableWidgetItem::UserType + 1;
  CellItem() : QTableWidgetItem(kType) {}
  explicit CellItem(const QString &text) : QTableWidgetItem(kType) { setData(Qt::DisplayRole, text); }
  // The copy carries m_text along with the role data.
  QTableWidgetItem *clone() const override { return new CellItem(*this); }
  // Display and edit text both go through the same break removal, so m_text and the role data
  // always hold the same string.
  void setData(int role, const QVariant &value) override {
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
      // However the text arrives (typed, pasted, dropped), a line break
      // becomes a blank, so every cell survives the table file.
      m_text = withoutBreaks(value.toString());
      QTableWidgetItem::setData(role, m_text);
      return;
    }
    QTableWidgetItem::setData(role, value);
  }
  QString m_text;
};

// The text of a cell's item.
inline QString textOf(const QTableWidgetItem *it) {
  // A cell without an item reads as empty, the same as an item with empty text.
  if (!it)
    return QString();
  if (it->type() == CellItem::kType)
    return static_cast<const CellItem *>(it)->m_text;
  return it->text();
}

} // namespace

// Starts at 2 by 2, so there is a heading row and one body row.
tHTMLStringGrid::tHTMLStringGrid(QWidget *parent) : QTableWidget(2, 2, parent) {
  // Items the view creates for itself, for example when an empty cell is edited, are made from
  // this prototype and so are CellItems too.
  setItemPrototype(new CellItem);
  setItemDelegate(new HeadingDelegate(this));
  setShowGrid(false); // drawn in paintEvent at the grid line width
  setSelectionMode(QAbstractItemView::SingleSelection);
  // AnyKeyPressed starts editing as soon as a key is typed on the current cell.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(true);
  setAcceptDrops(true);
  // Drops only: the grid is never a drag source, and what a drop writes is decided in dropEvent.
  setDragDropMode(QAbstractItemView::DropOnly);
  setWordWrap(false);
  for (QHeaderView *h : {horizontalHeader(), verticalHeader()}) {
    // A minimum section size of 1 matches the lower bound of 1 that the size setters clamp to.
    h->setMinimumSectionSize(1);
    // Movable sections let the user drag rows and columns by their headers; onSectionMoved turns
    // each such drag into a move of the data.
    h->setSectionsMovable(true);
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setHighlightSections(false);
  }
  horizontalHeader()->setDefaultSectionSize(kDefaultColWidth);
  verticalHeader()->setDefaultSectionSize(16);
  for (int r = 0; r < rowCount(); ++r)
    setRowHeight(r, 16);
  for (int c = 0; c < columnCount(); ++c)
    setColumnWidth(c, kDefaultColWidth);

  // Cell edits and row or column resizes all count as changes to the table.
  connect(this, &QTableWidget::itemChanged, this, [this] { touched(); });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { touched(); });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this] { touched(); });
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this,
          [this](int l, int o, int n) { onSectionMoved(Qt::Horizontal, l, o, n); });
  connect(verticalHeader(), &QHeaderView::sectionMoved, this,
          [this](int l, int o, int n) { onSectionMoved(Qt::Vertical, l, o, n); });
  // However the current cell moves, it is pushed off the heading row when the header is on.
  connect(this, &QTableWidget::currentCellChanged, this, [this] { keepCurrentOffHeading(); });

  // The store is filled once before the model's signals are connected; from then on inserts and
  // removals are applied to it one block at a time.
  rebuildStore();
  const QAbstractItemModel *m = model();
  connect(m, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex &a, const QModelIndex &b) { storeRange(a, b); });
  connect(m, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex &, int first, int last) { m_texts.InsertRows(first, last - first + 1); });
  connect(m, &QAbstractItemModel::columnsInserted, this,
          [this](const QModelIndex &, int first, int last) { m_texts.InsertCols(first, last - first + 1); });
  connect(m, &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex &, int first, int last) { m_texts.RemoveRows(first, last - first + 1); });
  connect(m, &QAbstractItemModel::columnsRemoved, this,
          [this](const QModelIndex &, int first, int last) { m_texts.RemoveCols(first, last - first + 1); });
  // Anything that moves many cells at once (a reset, a sort) is read again.
  connect(m, &QAbstractItemModel::modelReset, this, [this] { rebuildStore(); });
  connect(m, &QAbstractItemModel::layoutChanged, this, [this] { rebuildStore(); });
  connect(m, &QAbstractItemModel::rowsMoved, this, [this] { rebuildStore(); });
  connect(m, &QAbstractItemModel::columnsMoved, this, [this] { rebuildStore(); });

  // Row 1 is the first row that is never a heading. The setup above has already fired change
  // signals, so the flag is cleared last.
  setCurrentCell(1, 0);
  m_changed = false;
}

tHTMLStringGrid::~tHTMLStringGrid() {
  // The items go after this object's members: no store updates from then on.
  disconnect(model(), nullptr, this, nullptr);
}

// --- the text store -----------------------------------------------------------

void tHTMLStringGrid::rebuildStore() const {
  // Only cells that have an item are written into the freshly reset store.
  const int R = rowCount(), C = columnCount();
  m_texts.Reset(R, C);
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < C; ++c)
      if (const QTableWidgetItem *it = item(r, c))
        m_texts.Set(r, c, textOf(it));
}

const TCellTexts &tHTMLStringGrid::texts() const {
  // Every change the model reports is applied as it happens; this only
  // catches one that escaped the store.
  if (m_texts.Rows() != rowCount() || m_texts.Cols() != columnCount())
    rebuildStore();
  return m_texts;
}

// A size mismatch means the store has missed an insert or a removal, so it is rebuilt as a whole.
// Otherwise the range is clamped to the grid: a notice for (0,0) to (2,5) on a 3 by 4 grid stores
// columns 0 to 3 only.
void tHTMLStringGrid::storeRange(const QModelIndex &topLeft, const QModelIndex &bottomRight) {
  if (!topLeft.isValid() || !bottomRight.isValid())
    return;
  if (m_texts.Rows() != rowCount() || m_texts.Cols() != columnCount()) {
    rebuildStore();
    return;
  }
  const int r1 = qMin(bottomRight.row(), rowCount() - 1), c1 = qMin(bottomRight.column(), columnCount() - 1);
  for (int r = qMax(0, topLeft.row()); r <= r1; ++r)
    for (int c = qMax(0, topLeft.column()); c <= c1; ++c)
      m_texts.Set(r, c, textOf(item(r, c)));
}

// The heading row may not be current: the cursor goes to row 1 in the same column, or, when the
// table has only the heading row, no cell is current.
void tHTMLStringGrid::keepCurrentOffHeading() {
  if (!m_headerOn || currentRow() != 0)
    return;
  if (rowCount() > 1)
    setCurrentCell(1, qMax(0, currentColumn()));
  else
    setCurrentIndex(QModelIndex());
}

// No work when the state does not change; the repaint lets the delegate draw row 0 in its new
// style.
void tHTMLStringGrid::SetHeaderOn(bool on) {
  if (on == m_headerOn)
    return;
  m_headerOn = on;
  keepCurrentOffHeading();
  viewport()->update();
}

// An existing file is parsed before anything changes, so a parse error leaves the old name and
// table in place. A name with no file behind it is only remembered, so a later save can create it.
void tHTMLStringGrid::SetFileName(const QString &name) {
  if (!name.isEmpty() && QFileInfo::exists(name)) {
    const TableData t = ParseTableFile(name);
    m_fileName = name;
    ApplyTable(t, false);
  } else {
    m_fileName = name;
  }
}

// Captions are kept without breaks because the table file holds each on one line.
void tHTMLStringGrid::SetCaption1(const QString &s) {
  const QString v = withoutBreaks(s);
  if (v != m_caption1) {
    m_caption1 = v;
    touched();
  }
}

void tHTMLStringGrid::SetCaption2(const QString &s) {
  const QString v = withoutBreaks(s);
  if (v != m_caption2) {
    m_caption2 = v;
    touched();
  }
}

void tHTMLStringGrid::SetCaption2Placement(TCaption2Placement p) {
  if (p != m_placement) {
    m_placement = p;
    touched();
  }
}

// Clamped to 1 through kMaxCount: SetRowCount(0) leaves one row, and a count above kMaxCount stops
// at kMaxCount.
void tHTMLStringGrid::SetRowCount(int n) {
  n = qBound(1, n, kMaxCount);
  if (n == rowCount())
    return;
  setRowCount(n);
  touched();
  keepCurrentOffHeading();
}

void tHTMLStringGrid::SetColCount(int n) {
  n = qBound(1, n, kMaxCount);
  if (n == columnCount())
    return;
  setColumnCount(n);
  touched();
}

int tHTMLStringGrid::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }

// Every existing row is set to the new height as well, so any row heights set before are lost.
void tHTMLStringGrid::SetDefaultRowHeight(int h) {
  h = qBound(1, h, kMaxSize);
  verticalHeader()->setDefaultSectionSize(h);
  for (int r = 0; r < rowCount(); ++r)
    setRowHeight(r, h);
}

void tHTMLStringGrid::SetRowHeight(int row, int h) { setRowHeight(row, qBound(1, h, kMaxSize)); }

void tHTMLStringGrid::SetColWidth(int col, int w) { setColumnWidth(col, qBound(1, w, kMaxSize)); }

// A negative width counts as 0, which turns off the drawn lines and writes border=0 in the HTML.
void tHTMLStringGrid::SetGridLineWidth(int w) {
  m_lineWidth = qMax(0, w);
  viewport()->update();
}

// Takes the column first and the row second, the reverse of item().
QString tHTMLStringGrid::Cells(int col, int row) const { return textOf(item(row, col)); }

// Cells outside the grid are ignored, and empty text given to a cell that has no item creates
// none.
void tHTMLStringGrid::SetCell(int col, int row, const QString &text) {
  if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
    return;
  const QString t = withoutBreaks(text);
  if (QTableWidgetItem *it = item(row, col)) {
    it->setText(t);
  } else if (!t.isEmpty()) {
    setItem(row, col, new CellItem(t));
  }
}

// Removes every cell's text, the heading row's included, but keeps the row and column counts and
// sizes.
void tHTMLStringGrid::ClearCells() {
  clearContents();
  touched();
  viewport()->update();
}

// --- HTML -------------------------------------------------------------------

// Renders the table a line at a time: sink.line(pieces) for a line of
// pieces, sink.cell(open, row, col, close) for a cell with text.
template <class Sink> void tHTMLStringGrid::render(Sink &&sink) const {
  // Row 0 becomes TH cells when the header is on and TD cells otherwise; rows from 1 on are always
  // td. A caption becomes a full-width heading row: with 2 columns and caption "T" the line is tr,
  // th nowrap colspan=2, T, then the closing tags.
  const TCellTexts &t = texts();
  const int C = columnCount(), R = rowCount();
  const QString cols = QString::number(C);
  auto cell = [&](QStringView open, int r, int c, QStringView close) {
    // The size is the stored length of the cell's text; an empty cell is written with a br tag so
    // the cell still shows in a browser.
    if (t.At(r, c).size())
      sink.cell(open, r, c, close);
    else
      sink.line({open, u"<br>", close});
  };
  auto title = [&](const QString &text) { sink.line({u"<tr><th nowrap colspan=", cols, u">", text, u"</th></tr>"}); };
  const QString border = QString::number(m_lineWidth);
  sink.line({u"<table border=", border, u">"});
  if (!m_caption1.isEmpty())
    title(m_caption1);
  if (m_placement == cpTop && !m_caption2.isEmpty())
    title(m_caption2);
  sink.line({u"<tr>"});
  for (int c = 0; c < C; ++c) {
    if (m_headerOn)
      cell(u"<TH nowrap>", 0, c, u"</TH>");
    else
      cell(u"<TD nowrap>", 0, c, u"</TD>");
  }
  sink.line({u"</tr>"});
  for (int r = 1; r < R; ++r) {
    sink.line({u"<tr>"});
    for (int c = 0; c < C; ++c)
      cell(u"<td nowrap>", r, c, u"</td>");
    sink.line({u"</tr>"});
  }
  if (m_placement == cpBottom && !m_caption2.isEmpty())
    title(m_caption2);
  sink.line({u"</table><p>"});
}

void tHTMLStringGrid::WriteHTML(QStringList &lines) const {
  struct ListSink {
    QStringList &lines;
    const TCellTexts &texts;
    void line(std::initializer_list<QStringView> pieces) {
      QString l;
      for (QStringView p : pieces)
        l += p;
      lines << l;
    }
    void cell(QStringView open, int r, int c, QStringView close) {
      QString l = open.toString();
      l += texts.Text(r, c);
      l += close;
      lines << l;
    }
  };
  // One line for each cell plus the tr and /tr lines of each row, and six more for the table and
  // caption lines: a 3 by 2 table reserves room for 18 more.
  lines.reserve(lines.size() + qsizetype(rowCount()) * (columnCount() + 2) + 6);
  render(ListSink{lines, texts()});
}

namespace {
// Widens ASCII bytes to UTF-16 in blocks of eight; reads and writes up to
// seven units past the end, which the callers leave room for.
inline void widenAscii(char16_t *out, const char *in, qsizetype n) {
#if defined(__SSE2__)
  // Each pass zero-extends eight bytes to eight UTF-16 units. For n of 10 there are two passes,
  // reading and writing 16 units, six beyond the text.
  for (qsizetype i = 0; i < n; i += 8) {
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(in + i));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
  }
#else
  for (qsizetype i = 0; i < n; ++i)
    out[i] = char16_t(uchar(in[i]));
#endif
}
} // namespace

QString tHTMLStringGrid::HTMLText() const {
  // Straight into one string through a raw pointer: a full table is a quarter
  // of a million cells, so one capacity check per line and block copies. The
  // stored texts give the size (their UTF-8 bytes are at least as many as
  // their UTF-16 units); the check only guards that estimate.
  const TCellTexts &t = texts();
  constexpr qsizetype kSlack = 8; // for the block copies
  // Every row adds "<tr>" and "</tr>" with their line breaks, 11 units. Every cell adds at most 17
  // for its longest tags "<TH nowrap>" and "</TH>" and its break, plus its text or the 4 units of
  // "<br>", whichever is longer.
  qsizetype cap = 256 + 2 * (m_caption1.size() + m_caption2.size()) + qsizetype(rowCount()) * 11 + kSlack;
  // The store keeps its cells in one contiguous block of rows times columns.
  for (const TCellTexts::Cell *c = t.Cells(), *e = c + qsizetype(t.Rows()) * t.Cols(); c != e; ++c)
    cap += 17 + qMax<qsizetype>(4, c->size());
  struct TextSink {
    const TCellTexts &t;
    qsizetype cap;
    QString text;
    char16_t *out = nullptr;
    qsizetype n = 0;
    // Grows to double the capacity or to what is needed, whichever is more; the data pointer is
    // fetched again because resize may move the buffer. The first call, with no buffer yet,
    // allocates the estimated capacity.
    void room(qsizetype len) {
      if (!out || n + len + kSlack > cap) {
        cap = qMax(out ? cap * 2 : cap, n + len + kSlack);
        text.resize(cap);
        out = reinterpret_cast<char16_t *>(text.data());
      }
    }
    void put(QStringView p) {
      memcpy(out + n, p.utf16(), size_t(p.size()) * sizeof(char16_t));
      n += p.size();
    }
    // The length counts the line break as well as the pieces.
    void line(std::initializer_list<QStringView> pieces) {
      qsizetype len = 1;
      for (QStringView p : pieces)
        len += p.size();
      room(len);
      for (QStringView p : pieces)
        put(p);
      out[n++] = u'\n';
    }
    void cell(QStringView open, int r, int c, QStringView close) {
      const TCellTexts::Cell &cell = t.At(r, c);
      // The stored size is a UTF-8 byte count, never fewer than the UTF-16 units it decodes to, so
      // this room is enough for either path; kSlack covers the overrun of widenAscii.
      room(open.size() + cell.size() + close.size() + 1);
      put(open);
      if (cell.ascii()) {
        widenAscii(out + n, t.Data() + cell.at, cell.size());
        n += cell.size();
      } else {
        // A stateless decoder for each cell, so no partial sequence carries over into the next
        // cell; appendToBuffer returns the end of what it wrote, from which n is taken.
        QStringDecoder dec(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        QChar *end = dec.appendToBuffer(reinterpret_cast<QChar *>(out + n), QByteArrayView(t.Data() + cell.at, cell.size()));
        n = reinterpret_cast<char16_t *>(end) - out;
      }
      put(close);
      out[n++] = u'\n';
    }
  };
  TextSink sink{t, cap, {}};
  // Allocates the first buffer before render starts writing.
  sink.room(0);
  render(sink);
  // Cuts the unused capacity and slack off the end.
  sink.text.truncate(sink.n);
  return std::move(sink.text);
}

// --- table files ------------------------------------------------------------

namespace {
// Streams a table file to the atomic writer through one buffer that stays in
// the cache, so a quarter of a million cells need no file-sized copy in memory.
class TableFileOut {
public:
  explicit TableFileOut(qv::SaveFile &file) : m_file(file), m_buf(new char[kSize]) {}

  // Room for `n` bytes at the end of the buffer, which is flushed first when
  // needed; `n` is at most kSize. Advance with commit().
  char *room(qsizetype n) {
    // n must be at most kSize, or the pointer returned would run past the buffer even after the
    // flush.
    if (m_n + n > kSize)
      flush();
    return m_buf.get() + m_n;
  }
  // end must point into the buffer at or after the start of the room just given.
  void commit(char *end) { m_n = end - m_buf.get(); }
  // Bytes left in the buffer.
  qsizetype free() const { return kSize - m_n; }

  void raw(QByteArrayView b) {
    if (b.isEmpty()) // an empty text may have no data pointer at all
      return;
    // A block bigger than the whole buffer is written straight to the file, after a flush so the
    // bytes stay in order.
    if (b.size() > kSize) {
      flush();
      m_file.write(b);
      return;
    }
    char *p = room(b.size());
    memcpy(p, b.data(), size_t(b.size()));
    commit(p + b.size());
  }
  void text(QStringView s) { raw(s.toUtf8()); }
  // 24 bytes hold any 64-bit integer with its sign.
  void number(qint64 v) {
    char *p = room(24);
    commit(std::to_chars(p, p + 24, v).ptr);
  }
  // Every line of the file ends with CR LF.
  void endLine() { raw("\r\n"); }
  void flush() {
    m_file.write(m_buf.get(), m_n);
    m_n = 0;
  }

  static constexpr qsizetype kSize = 256 * 1024;

private:
  qv::SaveFile &m_file;
  std::unique_ptr<char[]> m_buf;
  qsizetype m_n = 0;
};
} // namespace

bool tHTMLStringGrid::SaveTableFile(const QString &name) {
  const int R = rowCount(), C = columnCount();
  const QChar D = CellDelimiter;
  // The delimiter as UTF-8, one to three bytes for a single QChar; it is copied into the file as
  // it is on every line.
  const QByteArray d = QStringView(&D, 1).toUtf8();
  try {
    // The backup is taken only when none exists yet: an existing one is kept.
    const QString backup = name + QStringLiteral("BAK");
    // A backup is taken only when the file exists and no backup file, nor a link by that name, is
    // there yet.
    const bool takeBackup =
        AutoBackup && QFileInfo::exists(name) && !QFileInfo::exists(backup) && !QFileInfo(backup).isSymLink();
    qv::SaveFile file(name);
    file.setBackup(takeBackup ? backup : QString());
    file.open();
    TableFileOut out(file);
    // the file starts with the delimiter: U+FEFF there needs a BOM before it
    if (qv::writesBom(qv::TextFormat{}, D.unicode()))
      out.raw("\xEF\xBB\xBF");
    // The heading lines: the delimiter alone, then rows and columns as in "3|4", the default row
    // height, both captions, and Top or Bottom.
    out.raw(d);
    out.endLine();
    out.number(R);
    out.raw(d);
    out.number(C);
    out.endLine();
    const int def = DefaultRowHeight();
    out.number(def);
    out.endLine();
    out.text(m_caption1);
    out.endLine();
    out.text(m_caption2);
    out.endLine();
    // Any placement other than cpBottom is written as Top.
    out.raw(m_placement == cpBottom ? "Bottom" : "Top");
    out.endLine();
    // "Row 3 Height: 40", "Column 2 Width: 90"
    const auto sizeLine = [&out](const char *what, int i, const char *size, int value) {
      out.raw(what);
      out.number(i);
      out.raw(size);
      out.number(value);
      out.endLine();
    };
    // Only rows whose height differs from the default and columns whose width differs from
    // kDefaultColWidth get a size line.
    for (int r = 0; r < R; ++r)
      if (rowHeight(r) != def)
        sizeLine("Row ", r, " Height: ", rowHeight(r));
    for (int c = 0; c < C; ++c)
      if (columnWidth(c) != kDefaultColWidth)
        sizeLine("Column ", c, " Width: ", columnWidth(c));
    // Cell lines "col|row|text". Every "col|" and "row|" (at most three
    // digits and the delimiter's bytes) is made once, in a slot of its own,
    // and copied as a whole slot.
    constexpr qsizetype kSlot = 8;
    // Each slot gets an index and the delimiter: with "|" the slot for 11 holds "11|" and size 3,
    // and the zero-filled rest of the slot is copied too but later written over, since the cursor
    // moves on by the real size.
    auto heads = [&d](int n) {
      std::vector<char> bytes(static_cast<size_t>(n) * kSlot);
      std::vector<quint8> sizes(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        const QByteArray h = QByteArray::number(i) + d;
        memcpy(bytes.data() + size_t(i) * kSlot, h.constData(), size_t(h.size()));
        sizes[size_t(i)] = quint8(h.size());
      }
      return std::make_pair(std::move(bytes), std::move(sizes));
    };
    static_assert(kMaxCount <= 999, "three digits and one character's UTF-8 fit a slot");
    const auto [colSlots, colSizes] = heads(C);
    const auto [rowSlots, rowSizes] = heads(R);
    const TCellTexts &texts = this->texts();
    const TCellTexts::Cell *cell = texts.Cells();
    const char *const bytes = texts.Data();
    const char *const cols = colSlots.data();
    const quint8 *const colSize = colSizes.data();
    // The loop writes through its own cursor: stores through a char pointer
    // could alias the writer's members, which would then be read again after
    // every copy.
    char *p = out.room(0), *end = p + out.free();
    for (int r = 0; r < R; ++r) {
      const char *rowHead = rowSlots.data() + size_t(r) * kSlot;
      const qsizetype rowSize = rowSizes[size_t(r)];
      // The cell pointer steps with c through the store's row-major order, so it stays in step
      // even where an empty cell is skipped by continue.
      for (int c = 0; c < C; ++c, ++cell) {
        const qsizetype n = cell->size();
        if (!n)
          continue;
        const char *text = bytes + cell->at;
        // Two whole slots, the text or the fixed kPad block, whichever is longer, and CR LF.
        const qsizetype need = 2 * kSlot + qMax(n, TCellTexts::kPad) + 2;
        if (end - p < need) {
          out.commit(p);
          // A line bigger than the whole buffer goes piece by piece through raw, whose large
          // blocks go straight to the file.
          if (need > TableFileOut::kSize) {
            out.raw(QByteArrayView(cols + size_t(c) * kSlot, colSize[c]));
            out.raw(QByteArrayView(rowHead, rowSize));
            out.raw(QByteArrayView(text, n));
            out.endLine();
            p = out.room(0);
            end = p + out.free();
            continue;
          }
          // Otherwise the buffer is emptied and the line is written at its start.
          out.flush();
          p = out.room(0);
          end = p + out.free();
        }
        // The whole eight-byte slot is copied, but the cursor moves on by the real size only.
        memcpy(p, cols + size_t(c) * kSlot, kSlot);
        p += colSize[c];
        memcpy(p, rowHead, kSlot);
        p += rowSize;
        // A short text goes as one fixed-size block: the store keeps readable
        // bytes after every text.
        if (n <= TCellTexts::kPad)
          memcpy(p, text, TCellTexts::kPad);
        else
          memcpy(p, text, size_t(n));
        p += n;
        p[0] = '\r';
        p[1] = '\n';
        p += 2;
      }
    }
    // The cursor's position is handed back to the writer before it writes anything more.
    out.commit(p);
    out.endLine(); // the empty last line
    out.flush();
    // The file takes the new content only at commit; the table counts as saved only after that
    // succeeds.
    file.commit();
  } catch (const qv::EFileError &e) {
    qv::prompter().error(window(), QStringLiteral("Error"),
                         name + QStringLiteral(" is not a valid file name.\n") + e.reason());
    return false;
  }
  m_changed = false;
  return true;
}

// Reads the file into TableData without touching the grid; every problem is thrown as
// ETableFileError, with line numbers counted from 1.
tHTMLStringGrid::TableData tHTMLStringGrid::ParseTableFile(const QString &name) {
  auto fail = [&name](int line, const QString &why) -> ETableFileError {
    return ETableFileError(QStringLiteral("Cannot load the table \"%1\": line %2: %3").arg(name).arg(line).arg(why));
  };
  QByteArray bytes;
  try {
    bytes = qv::readFileBytes(name);
  } catch (const std::exception &e) {
    throw ETableFileError(qv::errorMessage(e));
  }
  // The binary check runs on the raw bytes before any decoding.
  if (looksBinary(bytes))
    throw ETableFileError(QStringLiteral("Cannot load the table \"%1\": it is not a text file.").arg(name));
  const QStringList lines = qv::decodeLines(bytes).lines;
  if (lines.size() < 6)
    throw fail(lines.size() + 1, QStringLiteral("the file ends before its six heading lines are complete."));

  // Base-10 only; a value outside lo to hi names what was expected and its range.
  auto number = [&](int line, const QString &text, int lo, int hi, const QString &what) {
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok)
      throw fail(line, QStringLiteral("'%1' is not a valid integer value").arg(text));
    if (v < lo || v > hi)
      throw fail(line, QStringLiteral("'%1' is not a valid %2 (%3 to %4)").arg(text, what).arg(lo).arg(hi));
    return v;
  };

  TableData t;
  t.delimiter = lines[0].isEmpty() ? QChar(u'|') : lines[0][0];
  const QChar D = t.delimiter;
  const QString &counts = lines[1];
  // For "3|4" the delimiter is at 1, so the rows are read from "3" and the columns from "4".
  const qsizetype bar = counts.indexOf(D);
  if (bar < 0)
    throw fail(2, QStringLiteral("'%1' is not a valid integer value").arg(counts));
  t.rows = number(2, counts.left(bar), 1, kMaxCount, QStringLiteral("number of rows"));
  t.cols = number(2, counts.mid(bar + 1), 1, kMaxCount, QStringLiteral("number of columns"));
  t.defaultHeight = number(3, lines[2], 1, kMaxSize, QStringLiteral("row height"));
  t.caption1 = lines[3];
  t.caption2 = lines[4];
  // Only the exact text Top puts the second caption above the table; any other line puts it below.
  t.placement = lines[5] == QLatin1String("Top") ? cpTop : cpBottom;

  const QString kHeight = QStringLiteral("Height: "), kWidth = QStringLiteral("Width: ");
  for (qsizetype i = 6; i < lines.size(); ++i) {
    const QString &l = lines[i];
    const int n = int(i) + 1;
    // For "Row 12 Height: 40" the height text starts at 7, so the index is read from position 4
    // for 2 characters, "12", and the height from "40". A height text before position 5 leaves no
    // room for an index.
    if (l.startsWith(QLatin1String("Row"))) {
      const qsizetype p = l.indexOf(kHeight);
      if (p < 5)
        throw fail(n, QStringLiteral("'%1' is not a valid row height line").arg(l));
      const int row = number(n, l.mid(4, p - 5), 0, t.rows - 1, QStringLiteral("row index"));
      t.heights << qMakePair(row, number(n, l.mid(p + kHeight.size()), 1, kMaxSize, QStringLiteral("row height")));
    } else if (l.startsWith(QLatin1String("Column"))) {
      // For "Column 2 Width: 90" the width text starts at 9, so the index is read from position 7
      // for 1 character, "2"; a width text before position 8 leaves no room for an index.
      const qsizetype p = l.indexOf(kWidth);
      if (p < 8)
        throw fail(n, QStringLiteral("'%1' is not a valid column width line").arg(l));
      const int col = number(n, l.mid(7, p - 8), 0, t.cols - 1, QStringLiteral("column index"));
      t.widths << qMakePair(col, number(n, l.mid(p + kWidth.size()), 1, kMaxSize, QStringLiteral("column width")));
    } else {
      // Only the first two delimiters split the line: "2|5|a|b" is column 2, row 5, text "a|b".
      const qsizetype a = l.indexOf(D);
      if (a < 0)
        continue; // not a cell: the empty last line among others
      const qsizetype b = l.indexOf(D, a + 1);
      if (b < 0)
        throw fail(n, QStringLiteral("'%1' is not a valid cell line").arg(l));
      const int col = number(n, l.left(a), 0, t.cols - 1, QStringLiteral("column index"));
      const int row = number(n, l.mid(a + 1, b - a - 1), 0, t.rows - 1, QStringLiteral("row index"));
      // Cells are kept in file order, so when a cell appears twice ApplyTable leaves it with the
      // later text.
      t.cells.append({col, row, l.mid(b + 1)});
    }
  }
  return t;
}

void tHTMLStringGrid::ApplyTable(const TableData &t, bool clear) {
  setUpdatesEnabled(false);
  // Blocks the grid's own signals, such as itemChanged, while the table is put in place; the model
  // is a separate object whose signals are not blocked here.
  const bool blocked = blockSignals(true); // one change notice at the end, not one per cell
  if (clear) {
    clearContents();
    for (int c = 0; c < columnCount(); ++c)
      setColumnWidth(c, kDefaultColWidth);
  }
  CellDelimiter = t.delimiter;
  setRowCount(t.rows);
  setColumnCount(t.cols);
  // Sets every row to the default height, so it must come before the row heights from the file.
  SetDefaultRowHeight(t.defaultHeight);
  m_caption1 = t.caption1;
  m_caption2 = t.caption2;
  m_placement = t.placement;
  for (const auto &[row, h] : t.heights)
    SetRowHeight(row, h);
  for (const auto &[col, w] : t.widths)
    SetColWidth(col, w);
  for (const TableData::Cell &c : t.cells)
    SetCell(c.col, c.row, c.text);
  // Restores the blocking state as it was, rather than simply turning signals back on.
  blockSignals(blocked);
  setUpdatesEnabled(true);
  keepCurrentOffHeading();
  // When no cell is current after loading, the cursor goes to the first row past the fixed rows,
  // if the table has one.
  if (currentRow() < 0 && rowCount() > FixedRows())
    setCurrentCell(FixedRows(), 0);
  viewport()->update();
  // A table just loaded counts as unchanged.
  m_changed = false;
}

// A missing file is ignored; parse errors from ParseTableFile are passed on to the caller.
void tHTMLStringGrid::LoadTableFile(const QString &name) {
  if (!QFileInfo::exists(name))
    return;
  ApplyTable(ParseTableFile(name), false);
}

// Saves only when auto save is on, there is a file name and the table has changed; a failed save
// is reported by SaveTableFile itself.
void tHTMLStringGrid::AutoSaveNow() {
  if (AutoSave && !m_fileName.isEmpty() && m_changed)
    SaveTableFile(m_fileName);
}

// --- rows and columns ---------------------------------------------------------

void tHTMLStringGrid::InsertRow(int index) {
  // An index equal to the row count appends a row at the end.
  if (rowCount() >= kMaxCount || index < 0 || index > rowCount())
    return;
  const int col = currentColumn(), row = currentRow();
  insertRow(index);
  setRowHeight(index, DefaultRowHeight());
  // The current cell keeps its row and column numbers, so after an insert at or above it, the new
  // row is the one that is current.
  if (row >= 0)
    setCurrentCell(row, qMax(0, col));
  touched();
}

void tHTMLStringGrid::DeleteRow(int index) {
  // At least one row always stays.
  if (rowCount() <= 1 || index < 0 || index >= rowCount())
    return;
  const int col = currentColumn(), row = currentRow();
  removeRow(index);
  if (row >= 0)
    setCurrentCell(qMin(row, rowCount() - 1), qMax(0, col));
  keepCurrentOffHeading();
  touched();
}

// The items are taken out first, so removing the row does not delete them. Moving row 1 to 3 in a
// five-row table removes it, then inserts it at index 3 of the rows that are left, where it ends
// up; its height goes with it.
void tHTMLStringGrid::MoveRow(int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= rowCount() || to >= rowCount())
    return;
  QList<QTableWidgetItem *> items;
  for (int c = 0; c < columnCount(); ++c)
    items << takeItem(from, c);
  const int h = rowHeight(from);
  removeRow(from);
  insertRow(to);
  for (int c = 0; c < columnCount(); ++c)
    if (items[c])
      setItem(to, c, items[c]);
  setRowHeight(to, h);
  touched();
}

void tHTMLStringGrid::MoveColumn(int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= columnCount() || to >= columnCount())
    return;
  QList<QTableWidgetItem *> items;
  for (int r = 0; r < rowCount(); ++r)
    items << takeItem(r, from);
  const int w = columnWidth(from);
  removeColumn(from);
  insertColumn(to);
  for (int r = 0; r < rowCount(); ++r)
    if (items[r])
      setItem(r, to, items[r]);
  setColumnWidth(to, w);
  touched();
}

// moveSection sends sectionMoved again, which the flag turns into a no-op. Dragging column 0 to
// visual place 2 puts the header back and then calls MoveColumn(0, 2).
void tHTMLStringGrid::onSectionMoved(Qt::Orientation o, int, int oldVisual, int newVisual) {
  if (m_undoingMove)
    return;
  // The header's own move only changes the view; put the section back and
  // move the data instead, so the table (and its file) follows what is shown.
  QHeaderView *h = o == Qt::Horizontal ? horizontalHeader() : verticalHeader();
  m_undoingMove = true;
  h->moveSection(newVisual, oldVisual);
  m_undoingMove = false;
  if (o == Qt::Horizontal)
    MoveColumn(oldVisual, newVisual);
  else
    MoveRow(oldVisual, newVisual);
}

// --- keys, mouse, painting ----------------------------------------------------

void tHTMLStringGrid::keyPressEvent(QKeyEvent *e) {
  // Down on the last row adds a row before the base class moves the cursor into it. Insert adds a
  // row above the current one, and Ctrl+Delete deletes it after confirmation, only when more than
  // two rows remain. In every case the base class then handles the key too.
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  const int row = currentRow();
  if (e->key() == Qt::Key_Down && !ctrl && row >= 0 && row == rowCount() - 1) {
    SetRowCount(rowCount() + 1); // stops at the largest table a file can hold
  } else if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
    if (row >= FixedRows())
      InsertRow(row);
  } else if (e->key() == Qt::Key_Delete && ctrl) {
    if (rowCount() > 2 && row >= FixedRows() &&
        qv::prompter().ask(this, QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to delete this row?"),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok)
      DeleteRow(row);
  }
  QTableWidget::keyPressEvent(e);
}

// When the header is on, a move onto the heading row is refused: the cursor stays where it is, or
// no cell becomes current if none was.
QModelIndex tHTMLStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
  if (m_headerOn && next.isValid() && next.row() == 0)
    return currentIndex().isValid() ? currentIndex() : QModelIndex();
  return next;
}

// The heading row cannot be edited while the header is on.
bool tHTMLStringGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
  if (m_headerOn && index.row() == 0)
    return false;
  return QTableWidget::edit(index, trigger, event);
}

void tHTMLStringGrid::mousePressEvent(QMouseEvent *e) {
  const QModelIndex at = indexAt(e->position().toPoint());
  if (m_headerOn && at.isValid() && at.row() == 0) {
    e->accept(); // the heading row is never current
    return;
  }
  QTableWidget::mousePressEvent(e);
}

// Lines are drawn over the cells after the base class paints them, one pen of the line width at
// the right and bottom edge of each visible column and row; columnAt and rowAt return -1 past the
// last section, so the loops then stop at the last column or row.
void tHTMLStringGrid::paintEvent(QPaintEvent *e) {
  QTableWidget::paintEvent(e);
  if (m_lineWidth <= 0 || columnCount() == 0 || rowCount() == 0)
    return;
  QPainter p(viewport());
  QPen pen(palette().color(QPalette::Mid));
  pen.setWidth(m_lineWidth);
  p.setPen(pen);
  const int w = viewport()->width(), h = viewport()->height();
  const int lastCol = columnCount() - 1, lastRow = rowCount() - 1;
  const int right = columnViewportPosition(lastCol) + columnWidth(lastCol);
  const int bottom = rowViewportPosition(lastRow) + rowHeight(lastRow);
  const int c0 = qMax(0, columnAt(0)), c1 = columnAt(w - 1) < 0 ? lastCol : columnAt(w - 1);
  const int r0 = qMax(0, rowAt(0)), r1 = rowAt(h - 1) < 0 ? lastRow : rowAt(h - 1);
  for (int c = c0; c <= c1; ++c) {
    const int x = columnViewportPosition(c) + columnWidth(c) - 1;
    p.drawLine(x, 0, x, qMin(bottom, h));
  }
  for (int r = r0; r <= r1; ++r) {
    const int y = rowViewportPosition(r) + rowHeight(r) - 1;
    p.drawLine(0, y, qMin(right, w), y);
  }
}

// Only an item view other than this grid may be dragged from.
bool tHTMLStringGrid::AcceptsDragFrom(const QObject *source) const {
  return source && source != this && qobject_cast<const QAbstractItemView *>(source);
}

// The dropped text goes into the current cell, not the cell under the pointer: it is the source's
// first selected cell, or its current cell when nothing is selected. The drop is refused when the
// current cell is in a fixed row or there is none.
bool tHTMLStringGrid::DropFrom(const QObject *source) {
  if (!AcceptsDragFrom(source))
    return false;
  const auto *view = qobject_cast<const QAbstractItemView *>(source);
  QModelIndex from = view->currentIndex();
  if (view->selectionModel()) {
    const QModelIndexList sel = view->selectionModel()->selectedIndexes();
    if (!sel.isEmpty())
      from = sel.first();
  }
  if (!from.isValid() || currentRow() < FixedRows() || currentColumn() < 0)
    return false;
  SetCell(currentColumn(), currentRow(), from.data(Qt::DisplayRole).toString());
  return true;
}

void tHTMLStringGrid::dragEnterEvent(QDragEnterEvent *e) {
  if (AcceptsDragFrom(e->source()))
    e->acceptProposedAction();
  else
    e->ignore();
}

void tHTMLStringGrid::dragMoveEvent(QDragMoveEvent *e) {
  if (AcceptsDragFrom(e->source()))
    e->acceptProposedAction();
  else
    e->ignore();
}

void tHTMLStringGrid::dropEvent(QDropEvent *e) {
  if (DropFrom(e->source()))
    e->acceptProposedAction();
  else
    e->ignore();
}
