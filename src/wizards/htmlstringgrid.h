// A spreadsheet-like grid of text cells that renders itself as an HTML table
// and saves and loads itself as a table file (".qtb"). Cells are addressed
// (column, row), both from 0. While HeaderOn, row 0 is a fixed heading row:
// drawn as headings, never current, and not edited in place.
#pragma once
#include "celltexts.h"
#include "error.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>

enum TCaption2Placement { cpTop, cpBottom };

// A table file that cannot be read or is malformed. The message names the
// file (and the line, for a malformed one).
class ETableFileError : public EQvError {
public:
  using EQvError::EQvError;
};

class tHTMLStringGrid : public QTableWidget {
  Q_OBJECT
public:
  static constexpr int kMaxCount = 500; // rows and columns
  static constexpr int kMaxSize = 4096; // row heights and column widths in pixels
  static constexpr int kDefaultColWidth = 64;

  explicit tHTMLStringGrid(QWidget *parent = nullptr);
  ~tHTMLStringGrid() override;

  // --- properties ---
  bool HeaderOn() const { return m_headerOn; }
  void SetHeaderOn(bool on);
  bool AutoBackup = true;
  bool AutoSave = true;
  QChar CellDelimiter = u'|';
  const QString &FileName() const { return m_fileName; }
  // Stores the name and loads the file when it exists (merging into the
  // cells). A load that fails throws and leaves the name and grid as they were.
  void SetFileName(const QString &name);
  // Stores the name for saving without reading the file.
  void BindFileName(const QString &name) { m_fileName = name; }
  QString Caption1() const { return m_caption1; }
  void SetCaption1(const QString &s);
  QString Caption2() const { return m_caption2; }
  void SetCaption2(const QString &s);
  TCaption2Placement Caption2Placement() const { return m_placement; }
  void SetCaption2Placement(TCaption2Placement p);

  // --- the string grid ---
  int RowCount() const { return rowCount(); }
  int ColCount() const { return columnCount(); }
  // Counts are kept inside 1..kMaxCount.
  void SetRowCount(int n);
  void SetColCount(int n);
  int FixedRows() const { return m_headerOn ? 1 : 0; }
  int DefaultRowHeight() const;
  // Sets the default height and gives it to every row.
  void SetDefaultRowHeight(int h);
  int DefaultColWidth() const { return kDefaultColWidth; }
  int RowHeights(int row) const { return rowHeight(row); }
  void SetRowHeight(int row, int h);
  int ColWidths(int col) const { return columnWidth(col); }
  void SetColWidth(int col, int w);
  int GridLineWidth() const { return m_lineWidth; }
  void SetGridLineWidth(int w);
  QString Cells(int col, int row) const;
  // A line break in the text becomes a blank, so the cell survives the file.
  void SetCell(int col, int row, const QString &text);
  int CurrentCol() const { return currentColumn(); }
  int CurrentRow() const { return currentRow(); }
  // Empties every cell; counts, sizes and titles stay.
  void ClearCells();

  // --- operations ---
  // Appends the HTML table, one line per entry.
  void WriteHTML(QStringList &lines) const;
  // The same lines as one text, each followed by a line break.
  QString HTMLText() const;
  // Writes the table file; false (after telling the user) when it cannot.
  bool SaveTableFile(const QString &name);
  // The file's table, parsed but not applied; throws ETableFileError.
  struct TableData {
    QChar delimiter = u'|';
    int rows = 0, cols = 0, defaultHeight = 16;
    QString caption1, caption2;
    TCaption2Placement placement = cpTop;
    QList<QPair<int, int>> heights, widths; // index, size
    struct Cell {
      int col, row;
      QString text;
    };
    QList<Cell> cells;
  };
  static TableData ParseTableFile(const QString &name);
  // Applies a parsed table; with `clear` the cells are emptied first and the
  // column widths go back to the default, so the grid shows only the file's table.
  void ApplyTable(const TableData &t, bool clear);
  // Reads a table file into the grid (merging: cells the file does not name
  // keep their text). Nothing happens when the file does not exist; a bad
  // file throws and changes nothing.
  void LoadTableFile(const QString &name);
  void InsertRow(int index);
  void DeleteRow(int index);
  // Moves a row or column with its text and size.
  void MoveRow(int from, int to);
  void MoveColumn(int from, int to);

  // Whether cells, sizes or titles changed since the last load or save.
  bool Changed() const { return m_changed; }
  // Saves to FileName when AutoSave is on, a name is bound and something changed.
  void AutoSaveNow();

  // A drag from another item view (a chooser list) is accepted; a drop puts
  // the text of its current item into the current cell.
  bool AcceptsDragFrom(const QObject *source) const;
  bool DropFrom(const QObject *source);
  using QTableWidget::edit;

protected:
  void keyPressEvent(QKeyEvent *e) override;
  void paintEvent(QPaintEvent *e) override;
  void dragEnterEvent(QDragEnterEvent *e) override;
  void dragMoveEvent(QDragMoveEvent *e) override;
  void dropEvent(QDropEvent *e) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
  void mousePressEvent(QMouseEvent *e) override;

private:
  template <class Sink> void render(Sink &&sink) const;

  // The cells' texts in one buffer, kept in step with the items through the
  // model's signals (as the view itself is). Rendering and saving read the
  // table from here.
  const TCellTexts &texts() const;
  void storeRange(const QModelIndex &topLeft, const QModelIndex &bottomRight);
  void rebuildStore() const;
  mutable TCellTexts m_texts;

  void touched() { m_changed = true; }
  void keepCurrentOffHeading();
  void onSectionMoved(Qt::Orientation o, int logical, int oldVisual, int newVisual);

  bool m_headerOn = true;
  QString m_fileName;
  QString m_caption1, m_caption2;
  TCaption2Placement m_placement = cpTop;
  int m_lineWidth = 1;
  bool m_changed = false;
  bool m_undoingMove = false;
};
