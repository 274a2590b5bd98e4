#include "celltexts.h"

#include <QStringEncoder>

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

qsizetype CopyAscii(char *out, const char16_t *in, qsizetype n) {
  qsizetype i = 0;
#if defined(__SSE2__)
  const __m128i high = _mm_set1_epi16(short(0xFF80));
  auto block = [&](qsizetype at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + at));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128())) != 0xFFFF)
      return false;
    _mm_storel_epi64(reinterpret_cast<__m128i *>(out + at), _mm_packus_epi16(v, v));
    return true;
  };
  for (; i + 8 <= n; i += 8)
    if (!block(i))
      break;
  // The last few characters as one block overlapping the ones before.
  if (i < n && n >= 8 && i + 8 > n && block(n - 8))
    return n;
#endif
  for (; i < n && in[i] < 0x80; ++i)
    out[i] = char(in[i]);
  return i;
}

} // namespace qv

void TCellTexts::Reset(int rows, int cols) {
  m_rows = qMax(0, rows);
  m_cols = qMax(0, cols);
  m_cells.assign(size_t(m_rows) * size_t(m_cols), Cell{});
  m_bytes.assign(size_t(kPad), 0);
  m_used = m_dead = 0;
}

void TCellTexts::Set(int row, int col, QStringView text) {
  if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
    return;
  // Encoded after the texts, then kept only when it differs from the old one.
  const qsizetype room = text.size() * 3;
  if (m_used + room + kPad > qsizetype(m_bytes.size()))
    m_bytes.resize(size_t(qMax(qsizetype(m_bytes.size()) * 2, m_used + room + kPad)));
  char *p = m_bytes.data() + m_used;
  qsizetype n = qv::CopyAscii(p, text.utf16(), text.size());
  const bool ascii = n == text.size();
  if (!ascii) {
    // Stateless: a lone surrogate at the end is not carried into the next text.
    QStringEncoder enc(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    n = enc.appendToBuffer(p + n, text.sliced(n)) - p;
  }
  Cell &c = m_cells[size_t(row) * size_t(m_cols) + size_t(col)];
  if (c.size() == n && memcmp(m_bytes.data() + c.at, p, size_t(n)) == 0)
    return;
  m_dead += c.size();
  c = {n ? m_used : 0, n << 1 | (ascii ? 1 : 0)};
  m_used += n;
  compactIfWasteful();
}

void TCellTexts::InsertRows(int first, int count) {
  first = qBound(0, first, m_rows);
  if (count <= 0)
    return;
  m_cells.insert(m_cells.begin() + qsizetype(first) * m_cols, size_t(count) * size_t(m_cols), Cell{});
  m_rows += count;
}

void TCellTexts::RemoveRows(int first, int count) {
  first = qBound(0, first, m_rows);
  count = qMin(count, m_rows - first);
  if (count <= 0)
    return;
  const auto from = m_cells.begin() + qsizetype(first) * m_cols;
  const auto to = from + qsizetype(count) * m_cols;
  for (auto it = from; it != to; ++it)
    m_dead += it->size();
  m_cells.erase(from, to);
  m_rows -= count;
  compactIfWasteful();
}

void TCellTexts::InsertCols(int first, int count) {
  first = qBound(0, first, m_cols);
  if (count <= 0)
    return;
  const int cols = m_cols + count;
  std::vector<Cell> cells(size_t(m_rows) * size_t(cols));
  for (int r = 0; r < m_rows; ++r)
    for (int c = 0; c < m_cols; ++c)
      cells[size_t(r) * size_t(cols) + size_t(c < first ? c : c + count)] = At(r, c);
  m_cells.swap(cells);
  m_cols = cols;
}

void TCellTexts::RemoveCols(int first, int count) {
  first = qBound(0, first, m_cols);
  count = qMin(count, m_cols - first);
  if (count <= 0)
    return;
  const int cols = m_cols - count;
  std::vector<Cell> cells;
  cells.reserve(size_t(m_rows) * size_t(cols));
  for (int r = 0; r < m_rows; ++r)
    for (int c = 0; c < m_cols; ++c) {
      if (c >= first && c < first + count)
        m_dead += At(r, c).size();
      else
        cells.push_back(At(r, c));
    }
  m_cells.swap(cells);
  m_cols = cols;
  compactIfWasteful();
}

void TCellTexts::compactIfWasteful() {
  if (m_dead < 65536 || m_dead < m_used / 2)
    return;
  // The live texts again side by side, row by row.
  std::vector<char> bytes(size_t(m_used - m_dead + kPad));
  qsizetype n = 0;
  for (Cell &c : m_cells) {
    memcpy(bytes.data() + n, m_bytes.data() + c.at, size_t(c.size()));
    c.at = c.size() ? n : 0;
    n += c.size();
  }
  m_bytes.swap(bytes);
  m_used = n;
  m_dead = 0;
}
