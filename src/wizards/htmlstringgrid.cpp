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
#include <QStringEncoder>
#include <QStyledItemDelegate>

#include <cstring>

namespace {

// Draws the heading row in the heading style while the header is on.
class HeadingDelegate : public QStyledItemDelegate {
public:
  explicit HeadingDelegate(tHTMLStringGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_grid->HeaderOn() && index.row() == 0) {
      option->font.setBold(true);
      option->backgroundBrush = option->palette.button();
      option->state &= ~QStyle::State_Selected;
    }
  }

private:
  tHTMLStringGrid *m_grid;
};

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
  const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
  for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
    if (p[i] < 0x20 && p[i] != '\t' && p[i] != '\n' && p[i] != '\r')
      return true;
  return false;
}

// A cell that keeps its text as a string beside the item's role data, so
// rendering and saving a large table read it without a variant per cell.
class CellItem : public QTableWidgetItem {
public:
  static constexpr int kType = QTableWidgetItem::UserType + 1;
  CellItem() : QTableWidgetItem(kType) {}
  explicit CellItem(const QString &text) : QTableWidgetItem(kType) { setData(Qt::DisplayRole, text); }
  QTableWidgetItem *clone() const override { return new CellItem(*this); }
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

// The text of a cell's item, without copying it when the item is ours.
inline QStringView viewOf(const QTableWidgetItem *it, QString &holder) {
  if (it && it->type() == CellItem::kType)
    return static_cast<const CellItem *>(it)->m_text;
  holder = it ? it->text() : QString();
  return holder;
}

// The text of a cell's item.
inline QString textOf(const QTableWidgetItem *it) {
  if (!it)
    return QString();
  if (it->type() == CellItem::kType)
    return static_cast<const CellItem *>(it)->m_text;
  return it->text();
}

} // namespace

tHTMLStringGrid::tHTMLStringGrid(QWidget *parent) : QTableWidget(2, 2, parent) {
  setItemPrototype(new CellItem);
  setItemDelegate(new HeadingDelegate(this));
  setShowGrid(false); // drawn in paintEvent at the grid line width
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DropOnly);
  setWordWrap(false);
  for (QHeaderView *h : {horizontalHeader(), verticalHeader()}) {
    h->setMinimumSectionSize(1);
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

  connect(this, &QTableWidget::itemChanged, this, [this] { touched(); });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { touched(); });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this] { touched(); });
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this,
          [this](int l, int o, int n) { onSectionMoved(Qt::Horizontal, l, o, n); });
  connect(verticalHeader(), &QHeaderView::sectionMoved, this,
          [this](int l, int o, int n) { onSectionMoved(Qt::Vertical, l, o, n); });
  connect(this, &QTableWidget::currentCellChanged, this, [this] { keepCurrentOffHeading(); });
  setCurrentCell(1, 0);
  m_changed = false;
}

void tHTMLStringGrid::keepCurrentOffHeading() {
  if (!m_headerOn || currentRow() != 0)
    return;
  if (rowCount() > 1)
    setCurrentCell(1, qMax(0, currentColumn()));
  else
    setCurrentIndex(QModelIndex());
}

void tHTMLStringGrid::SetHeaderOn(bool on) {
  if (on == m_headerOn)
    return;
  m_headerOn = on;
  keepCurrentOffHeading();
  viewport()->update();
}

void tHTMLStringGrid::SetFileName(const QString &name) {
  if (!name.isEmpty() && QFileInfo::exists(name)) {
    const TableData t = ParseTableFile(name);
    m_fileName = name;
    ApplyTable(t, false);
  } else {
    m_fileName = name;
  }
}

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

void tHTMLStringGrid::SetDefaultRowHeight(int h) {
  h = qBound(1, h, kMaxSize);
  verticalHeader()->setDefaultSectionSize(h);
  for (int r = 0; r < rowCount(); ++r)
    setRowHeight(r, h);
}

void tHTMLStringGrid::SetRowHeight(int row, int h) { setRowHeight(row, qBound(1, h, kMaxSize)); }

void tHTMLStringGrid::SetColWidth(int col, int w) { setColumnWidth(col, qBound(1, w, kMaxSize)); }

void tHTMLStringGrid::SetGridLineWidth(int w) {
  m_lineWidth = qMax(0, w);
  viewport()->update();
}

QString tHTMLStringGrid::Cells(int col, int row) const { return textOf(item(row, col)); }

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

void tHTMLStringGrid::ClearCells() {
  clearContents();
  touched();
  viewport()->update();
}

// --- HTML -------------------------------------------------------------------

// Renders the table a line at a time; each line is handed to the sink as
// pieces, so a caller that wants one text never builds a list of lines.
template <class Sink> void tHTMLStringGrid::render(Sink &&sink) const {
  const int C = columnCount(), R = rowCount();
  const QString cols = QString::number(C);
  const QString br = QStringLiteral("<br>");
  QString holder;
  auto cell = [&](int c, int r) -> QStringView {
    const QStringView t = viewOf(item(r, c), holder);
    return t.isEmpty() ? QStringView(br) : t;
  };
  auto title = [&](const QString &text) { sink({u"<tr><th nowrap colspan=", cols, u">", text, u"</th></tr>"}); };
  const QString border = QString::number(m_lineWidth);
  sink({u"<table border=", border, u">"});
  if (!m_caption1.isEmpty())
    title(m_caption1);
  if (m_placement == cpTop && !m_caption2.isEmpty())
    title(m_caption2);
  sink({u"<tr>"});
  for (int c = 0; c < C; ++c) {
    const QStringView t = cell(c, 0);
    if (m_headerOn)
      sink({u"<TH nowrap>", t, u"</TH>"});
    else
      sink({u"<TD nowrap>", t, u"</TD>"});
  }
  sink({u"</tr>"});
  for (int r = 1; r < R; ++r) {
    sink({u"<tr>"});
    for (int c = 0; c < C; ++c) {
      sink({u"<td nowrap>", cell(c, r), u"</td>"});
    }
    sink({u"</tr>"});
  }
  if (m_placement == cpBottom && !m_caption2.isEmpty())
    title(m_caption2);
  sink({u"</table><p>"});
}

void tHTMLStringGrid::WriteHTML(QStringList &lines) const {
  lines.reserve(lines.size() + qsizetype(rowCount()) * (columnCount() + 2) + 6);
  render([&lines](std::initializer_list<QStringView> pieces) {
    qsizetype n = 0;
    for (QStringView p : pieces)
      n += p.size();
    QString line;
    line.reserve(n);
    for (QStringView p : pieces)
      line += p;
    lines << line;
  });
}

QString tHTMLStringGrid::HTMLText() const {
  QString text;
  text.reserve(qsizetype(rowCount()) * columnCount() * 40 + 64);
  render([&text](std::initializer_list<QStringView> pieces) {
    for (QStringView p : pieces)
      text += p;
    text += u'\n';
  });
  return text;
}

// --- table files ------------------------------------------------------------

namespace {
// Builds a file's bytes directly in UTF-8: a table can hold a quarter of a
// million cells, so no line list and no second copy of the text.
struct ByteOut {
  QByteArray buf;
  qsizetype n = 0;
  QStringEncoder enc{QStringEncoder::Utf8};
  void ensure(qsizetype more) {
    if (n + more > buf.size())
      buf.resize(qMax(buf.size() * 2, n + more + 4096));
  }
  void raw(QLatin1StringView s) {
    ensure(s.size());
    memcpy(buf.data() + n, s.data(), size_t(s.size()));
    n += s.size();
  }
  void text(QStringView s) {
    ensure(s.size() * 3);
    // Most cells are ASCII: copy those bytes straight, encode the rest.
    char *p = buf.data() + n;
    const char16_t *u = s.utf16();
    const qsizetype len = s.size();
    qsizetype i = 0;
    for (; i < len && u[i] < 0x80; ++i)
      p[i] = char(u[i]);
    n += i;
    if (i < len)
      n = enc.appendToBuffer(buf.data() + n, s.mid(i)) - buf.data();
  }
  void number(int v) {
    ensure(12);
    n = std::to_chars(buf.data() + n, buf.data() + n + 12, v).ptr - buf.data();
  }
  void endLine() { raw(QLatin1StringView("\r\n")); }
  QByteArray take() {
    buf.truncate(n);
    return std::move(buf);
  }
};
} // namespace

bool tHTMLStringGrid::SaveTableFile(const QString &name) {
  const QChar D = CellDelimiter;
  const QStringView d(&D, 1);
  ByteOut out;
  out.buf.resize(qsizetype(rowCount()) * columnCount() * 8 + 4096);
  out.text(d);
  out.endLine();
  out.number(rowCount());
  out.text(d);
  out.number(columnCount());
  out.endLine();
  const int def = DefaultRowHeight();
  out.number(def);
  out.endLine();
  out.text(m_caption1);
  out.endLine();
  out.text(m_caption2);
  out.endLine();
  out.raw(m_placement == cpBottom ? QLatin1StringView("Bottom") : QLatin1StringView("Top"));
  out.endLine();
  for (int r = 0; r < rowCount(); ++r)
    if (rowHeight(r) != def) {
      out.raw(QLatin1StringView("Row "));
      out.number(r);
      out.raw(QLatin1StringView(" Height: "));
      out.number(rowHeight(r));
      out.endLine();
    }
  for (int c = 0; c < columnCount(); ++c)
    if (columnWidth(c) != kDefaultColWidth) {
      out.raw(QLatin1StringView("Column "));
      out.number(c);
      out.raw(QLatin1StringView(" Width: "));
      out.number(columnWidth(c));
      out.endLine();
    }
  QString holder;
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) {
      const QStringView t = viewOf(item(r, c), holder);
      if (t.isEmpty())
        continue;
      out.number(c);
      out.text(d);
      out.number(r);
      out.text(d);
      out.text(t);
      out.endLine();
    }
  out.endLine(); // the empty last line
  const QByteArray bytes = out.take();

  try {
    // The backup is taken only when none exists yet: an existing one is kept.
    const QString backup = name + QStringLiteral("BAK");
    const bool takeBackup =
        AutoBackup && QFileInfo::exists(name) && !QFileInfo::exists(backup) && !QFileInfo(backup).isSymLink();
    qv::SaveFile::writeFile(name, bytes, takeBackup ? backup : QString());
  } catch (const qv::EFileError &e) {
    qv::prompter().error(window(), QStringLiteral("Error"),
                         name + QStringLiteral(" is not a valid file name.\n") + e.reason());
    return false;
  }
  m_changed = false;
  return true;
}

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
  if (looksBinary(bytes))
    throw ETableFileError(QStringLiteral("Cannot load the table \"%1\": it is not a text file.").arg(name));
  const QStringList lines = qv::decodeLines(bytes).lines;
  if (lines.size() < 6)
    throw fail(lines.size() + 1, QStringLiteral("the file ends before its six heading lines are complete."));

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
  const qsizetype bar = counts.indexOf(D);
  if (bar < 0)
    throw fail(2, QStringLiteral("'%1' is not a valid integer value").arg(counts));
  t.rows = number(2, counts.left(bar), 1, kMaxCount, QStringLiteral("number of rows"));
  t.cols = number(2, counts.mid(bar + 1), 1, kMaxCount, QStringLiteral("number of columns"));
  t.defaultHeight = number(3, lines[2], 1, kMaxSize, QStringLiteral("row height"));
  t.caption1 = lines[3];
  t.caption2 = lines[4];
  t.placement = lines[5] == QLatin1String("Top") ? cpTop : cpBottom;

  const QString kHeight = QStringLiteral("Height: "), kWidth = QStringLiteral("Width: ");
  for (qsizetype i = 6; i < lines.size(); ++i) {
    const QString &l = lines[i];
    const int n = int(i) + 1;
    if (l.startsWith(QLatin1String("Row"))) {
      const qsizetype p = l.indexOf(kHeight);
      if (p < 5)
        throw fail(n, QStringLiteral("'%1' is not a valid row height line").arg(l));
      const int row = number(n, l.mid(4, p - 5), 0, t.rows - 1, QStringLiteral("row index"));
      t.heights << qMakePair(row, number(n, l.mid(p + kHeight.size()), 1, kMaxSize, QStringLiteral("row height")));
    } else if (l.startsWith(QLatin1String("Column"))) {
      const qsizetype p = l.indexOf(kWidth);
      if (p < 8)
        throw fail(n, QStringLiteral("'%1' is not a valid column width line").arg(l));
      const int col = number(n, l.mid(7, p - 8), 0, t.cols - 1, QStringLiteral("column index"));
      t.widths << qMakePair(col, number(n, l.mid(p + kWidth.size()), 1, kMaxSize, QStringLiteral("column width")));
    } else {
      const qsizetype a = l.indexOf(D);
      if (a < 0)
        continue; // not a cell: the empty last line among others
      const qsizetype b = l.indexOf(D, a + 1);
      if (b < 0)
        throw fail(n, QStringLiteral("'%1' is not a valid cell line").arg(l));
      const int col = number(n, l.left(a), 0, t.cols - 1, QStringLiteral("column index"));
      const int row = number(n, l.mid(a + 1, b - a - 1), 0, t.rows - 1, QStringLiteral("row index"));
      t.cells.append({col, row, l.mid(b + 1)});
    }
  }
  return t;
}

void tHTMLStringGrid::ApplyTable(const TableData &t, bool clear) {
  setUpdatesEnabled(false);
  const bool blocked = blockSignals(true); // one change notice at the end, not one per cell
  if (clear) {
    clearContents();
    for (int c = 0; c < columnCount(); ++c)
      setColumnWidth(c, kDefaultColWidth);
  }
  CellDelimiter = t.delimiter;
  setRowCount(t.rows);
  setColumnCount(t.cols);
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
  blockSignals(blocked);
  setUpdatesEnabled(true);
  keepCurrentOffHeading();
  if (currentRow() < 0 && rowCount() > FixedRows())
    setCurrentCell(FixedRows(), 0);
  viewport()->update();
  m_changed = false;
}

void tHTMLStringGrid::LoadTableFile(const QString &name) {
  if (!QFileInfo::exists(name))
    return;
  ApplyTable(ParseTableFile(name), false);
}

void tHTMLStringGrid::AutoSaveNow() {
  if (AutoSave && !m_fileName.isEmpty() && m_changed)
    SaveTableFile(m_fileName);
}

// --- rows and columns ---------------------------------------------------------

void tHTMLStringGrid::InsertRow(int index) {
  if (rowCount() >= kMaxCount || index < 0 || index > rowCount())
    return;
  const int col = currentColumn(), row = currentRow();
  insertRow(index);
  setRowHeight(index, DefaultRowHeight());
  if (row >= 0)
    setCurrentCell(row, qMax(0, col));
  touched();
}

void tHTMLStringGrid::DeleteRow(int index) {
  if (rowCount() <= 1 || index < 0 || index >= rowCount())
    return;
  const int col = currentColumn(), row = currentRow();
  removeRow(index);
  if (row >= 0)
    setCurrentCell(qMin(row, rowCount() - 1), qMax(0, col));
  keepCurrentOffHeading();
  touched();
}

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

QModelIndex tHTMLStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
  if (m_headerOn && next.isValid() && next.row() == 0)
    return currentIndex().isValid() ? currentIndex() : QModelIndex();
  return next;
}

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

bool tHTMLStringGrid::AcceptsDragFrom(const QObject *source) const {
  return source && source != this && qobject_cast<const QAbstractItemView *>(source);
}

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
