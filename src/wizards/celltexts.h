// The texts of a grid's cells as UTF-8, side by side in one buffer, row by
// row. A grid keeps one in step with its items so that rendering and saving a
// large table read one block of memory instead of visiting a quarter of a
// million items scattered over the heap.
#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

class TCellTexts {
public:
  struct Cell {
    qsizetype at = 0;   // in Data()
    qsizetype bits = 1; // the size in bytes, shifted; bit 0: all ASCII
    qsizetype size() const { return bits >> 1; }
    bool ascii() const { return bits & 1; }
  };
  // Every text is followed by at least this many readable bytes, so a reader
  // may copy a short text in one fixed-size block.
  static constexpr qsizetype kPad = 32;

  TCellTexts() { m_bytes.resize(kPad); }

  int Rows() const { return m_rows; }
  int Cols() const { return m_cols; }
  // A table of empty cells.
  void Reset(int rows, int cols);
  void Set(int row, int col, QStringView text);
  const Cell &At(int row, int col) const { return m_cells[size_t(row) * size_t(m_cols) + size_t(col)]; }
  QByteArrayView Bytes(int row, int col) const {
    const Cell &c = At(row, col);
    return QByteArrayView(m_bytes.data() + c.at, c.size());
  }
  QString Text(int row, int col) const { return QString::fromUtf8(Bytes(row, col)); }
  // Row by row, Rows() * Cols() of them.
  const Cell *Cells() const { return m_cells.data(); }
  const char *Data() const { return m_bytes.data(); }
  // All text bytes, as an upper bound of the UTF-16 length of all texts.
  qsizetype TotalSize() const { return m_used - m_dead; }

  // New rows and columns are empty.
  void InsertRows(int first, int count);
  void RemoveRows(int first, int count);
  void InsertCols(int first, int count);
  void RemoveCols(int first, int count);

private:
  void compactIfWasteful();

  int m_rows = 0, m_cols = 0;
  std::vector<Cell> m_cells;
  std::vector<char> m_bytes; // m_used bytes of texts (replaced ones too), then kPad bytes
  qsizetype m_used = 0;
  qsizetype m_dead = 0; // bytes of replaced or removed texts
};

namespace qv {
// Copies UTF-16 units to `out` as bytes while they are ASCII; returns how many.
qsizetype CopyAscii(char *out, const char16_t *in, qsizetype n);
} // namespace qv
