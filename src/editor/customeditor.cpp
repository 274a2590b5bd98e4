#include "customeditor.h"

#include "keymap.h"
#include "busycursor.h"
#include "undobuffer.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace {

bool isBlank(char32_t c) { return c == U' ' || c == U'\t'; }

// Sets a flag for the lifetime of the guard.
struct FlagGuard {
  bool &flag;
  bool old;
  explicit FlagGuard(bool &f) : flag(f), old(f) { flag = true; }
  ~FlagGuard() { flag = old; }
};

} // namespace

bool TQvCustomEditor::IsDelimiter(char32_t c) {
  switch (c) {
  case U'\t': case U'\r': case U'\n': case U' ': case U'\'': case U'"': case U'`': case U'\\':
  case U',': case U'.': case U'/': case U'?': case U';': case U':': case U'<': case U'>':
  case U'[': case U']': case U'{': case U'}': case U'-': case U'=': case U'+': case U'|':
  case U'(': case U')': case U'%': case U'@': case U'&': case U'^': case U'$': case U'#':
  case U'!': case U'~': case U'*':
    return true;
  default:
    return false;
  }
}

TQvCustomEditor::TQvCustomEditor(QWidget *parent) : TQvEditBase(parent) {
  m_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setMouseTracking(true);
  horizontalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setSingleStep(1);
  m_autoScroll.setSingleShot(true);
  connect(&m_autoScroll, &QTimer::timeout, this, [this] { autoScrollStep(); });
  m_blink.setInterval(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 500);
  connect(&m_blink, &QTimer::timeout, this, [this] {
    m_caretOn = !m_caretOn;
    viewport()->update();
  });
  updateMetrics();
  SetScrollBars(3);
}

TQvCustomEditor::~TQvCustomEditor() = default;

void TQvCustomEditor::AttachTextFile(TQvTextFile *file) {
  if (m_file) {
    m_file->List().RemoveView(this);
    m_file->OnListReplaced = nullptr;
  }
  m_file = file;
  if (!m_file)
    return;
  m_file->OnListReplaced = [this](TParaList &l) { listReplaced(l); };
  listReplaced(m_file->List());
}

void TQvCustomEditor::listReplaced(TParaList &list) {
  list.AddView(this);
  emit textReplaced();
  m_caret = m_anchor = Pos{};
  m_hExtent = 0;
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  SetTopLine(1);
  updateScrollBars();
  viewport()->update();
  caretMoved();
}

// ---------------------------------------------------------------------------
// List notifications

void TQvCustomEditor::ParaListChanged(TParaList &) {
  m_textChanged = true;
  viewport()->update();
  if (m_inCommand)
    return;
  // another view changed the shared text: keep the caret inside it
  revalidate();
}

void TQvCustomEditor::ParaListRewrapped(TParaList &) {
  revalidate();
  viewport()->update();
}

void TQvCustomEditor::ParaListModifiedChanged(TParaList &) { caretMoved(); }

void TQvCustomEditor::revalidate() {
  TParaList &l = List();
  auto fix = [&](Pos &p) {
    p.para = std::clamp(p.para, 1, l.ParaCount());
    p.pos = std::max(1, p.pos);
    if (!m_scrollPastEnd)
      p.pos = std::min(p.pos, l.ParaLength(p.para) + 1);
  };
  fix(m_caret);
  fix(m_anchor);
  updateScrollBars();
}

// ---------------------------------------------------------------------------
// Positions

void TQvCustomEditor::caretLineCol(int &line, int &col) const { List().ParaToLine(m_caret.para, m_caret.pos, line, col); }

int TQvCustomEditor::GetCaretPosition(int &col) const {
  int line;
  caretLineCol(line, col);
  return line;
}

// The largest column the caret may take on a line.
int TQvCustomEditor::maxCol(int line) const {
  TParaList &l = List();
  int para, off;
  TParaNode *n = l.LineToPara(line, para, off);
  const int first = l.FirstLineOfPara(para);
  const int idx = line - first;
  const int len = n->lineEnd(idx) - off;
  if (idx + 1 < n->lineCount)
    return std::max(len, 1); // a wrapped line that continues: up to its last character
  if (m_scrollPastEnd)
    return int(std::clamp<qint64>(qint64(l.ParaLengthLimit()) + 1 - off, len + 1, INT_MAX / 2));
  return len + 1;
}

TQvCustomEditor::Pos TQvCustomEditor::lineColToPos(int line, int col) const {
  TParaList &l = List();
  line = std::clamp(line, 1, l.LineCount());
  col = std::clamp(col, 1, maxCol(line));
  Pos p;
  l.LineToParaPos(line, col, p.para, p.pos);
  const int limit = l.ParaLengthLimit();
  if (limit < INT_MAX && p.pos > limit + 1)
    p.pos = limit + 1;
  return p;
}

void TQvCustomEditor::moveToPos(Pos p, bool extend, bool keepRow) {
  TParaList &l = List();
  p.para = std::clamp(p.para, 1, l.ParaCount());
  p.pos = std::max(1, p.pos);
  if (!m_scrollPastEnd)
    p.pos = std::min(p.pos, l.ParaLength(p.para) + 1);
  m_caret = p;
  if (!extend)
    m_anchor = p;
  ensureCaretVisible(keepRow);
  viewport()->update();
  caretMoved();
}

void TQvCustomEditor::moveTo(int line, int col, bool extend) { moveToPos(lineColToPos(line, col), extend); }

// Moves the caret `delta` lines keeping its display column; with keepRow the
// view scrolls by the same amount so the caret keeps its row.
void TQvCustomEditor::moveVertical(int delta, bool extend, bool keepRow) {
  TParaList &l = List();
  int line, col;
  caretLineCol(line, col);
  const int target = std::clamp(line + delta, 1, l.LineCount());
  if (target != line) {
    int para, off;
    TParaNode *n = l.LineToPara(line, para, off);
    const int disp = l.DisplayColumn(n, off, off + col - 1);
    int para2, off2;
    TParaNode *n2 = l.LineToPara(target, para2, off2);
    const int first2 = l.FirstLineOfPara(para2);
    const int end2 = n2->lineEnd(target - first2);
    col = l.OffsetForDisplayColumn(n2, off2, end2, disp) - off2 + 1;
  }
  if (keepRow)
    SetTopLine(m_topLine + (target - line));
  moveToPos(lineColToPos(target, col), extend, keepRow);
}

void TQvCustomEditor::SetCaretPosition(int line, int col) {
  if (line < 1 || line > LineCount() || col < 1)
    throw EInvalidLineOrPara();
  moveTo(line, col, false);
}

bool TQvCustomEditor::HasSelection() const { return m_anchor != m_caret; }

bool TQvCustomEditor::GetSelection(int &line1, int &col1, int &line2, int &col2) const {
  if (!HasSelection())
    return false;
  const Pos s = selStart(), e = selEnd();
  List().ParaToLine(s.para, s.pos, line1, col1);
  List().ParaToLine(e.para, e.pos, line2, col2);
  return true;
}

void TQvCustomEditor::SetSelection(int line1, int col1, int line2, int col2, bool caretAtEnd) {
  if (ByteCount() == 0)
    return;
  TParaList &l = List();
  auto place = [&](int line, int col) {
    line = std::clamp(line, 1, l.LineCount());
    col = std::max(col, 1);
    int para, off;
    TParaNode *n = l.LineToPara(line, para, off);
    const int len = n->lineEnd(line - l.FirstLineOfPara(para)) - off;
    col = std::min(col, len + 1);
    return Pos{para, off + col};
  };
  const Pos a = place(line1, col1), b = place(line2, col2);
  m_anchor = caretAtEnd ? a : b;
  m_caret = caretAtEnd ? b : a;
  ensureCaretVisible();
  viewport()->update();
  caretMoved();
}

void TQvCustomEditor::CollapseSelection(bool atEnd) {
  if (!HasSelection())
    return;
  moveToPos(atEnd ? selEnd() : selStart(), false);
}

QString TQvCustomEditor::SelectedText() const {
  if (!HasSelection())
    return QString();
  const Pos s = selStart(), e = selEnd();
  TParaNode *n = List().Para(s.para);
  QString out;
  for (int p = s.para; n && p <= e.para; ++p, n = n->next) {
    const int from = p == s.para ? std::min(s.pos - 1, n->len) : 0;
    const int to = p == e.para ? std::min(e.pos - 1, n->len) : n->len;
    if (p > s.para)
      out += QLatin1Char('\n');
    if (to > from)
      out += n->text(from, to - from);
  }
  return out;
}

// Deletes the selection; false when there was none or the deletion failed.
bool TQvCustomEditor::deleteSelectionRaw() {
  if (!HasSelection())
    return false;
  const Pos s = selStart(), e = selEnd();
  int code;
  if (s.para == e.para)
    code = List().DeleteChars(s.para, s.pos, e.pos - s.pos);
  else
    code = List().DeleteRegion(s.para, s.pos, e.para, e.pos);
  if (code) {
    ReportError(code);
    return false;
  }
  m_caret = m_anchor = s;
  return true;
}

void TQvCustomEditor::DeleteSelection() {
  if (m_readOnly || !HasSelection())
    return;
  CommandScope scope(*this);
  TUndoGroup group(List());
  deleteSelectionRaw();
}

// ---------------------------------------------------------------------------
// Inserting text

int TQvCustomEditor::InsertText(const QString &text) {
  if (m_readOnly)
    return 0;
  CommandScope scope(*this);
  TUndoBuffer &undo = List().UndoBuffer();
  const auto caret = m_caret, anchor = m_anchor;
  const bool wasOpen = undo.GroupOpen();
  int code = 0;
  int group = 0;
  {
    TUndoGroup g(List());
    group = undo.GroupNumber();
    const bool wasIsolated = undo.Isolated();
    undo.SetIsolated(!wasOpen);
    struct Restore {
      TUndoBuffer &u;
      bool v;
      ~Restore() { u.SetIsolated(v); }
    } restore{undo, wasIsolated};
    if (HasSelection() && !deleteSelectionRaw())
      return 0;
    code = insertPieces(text);
  }
  if (code && !wasOpen) {
    // A refused piece takes the whole insertion back, selection included.
    int p, c;
    if (undo.LastGroupIs(group) && List().Undo(p, c))
      undo.DiscardRedo();
    m_caret = caret;
    m_anchor = anchor;
    return code;
  }
  m_anchor = m_caret;
  return code;
}

// Inserts text at the caret: every LF ends a piece; trailing CRs and LFs of a
// piece become one paragraph break.
int TQvCustomEditor::insertPieces(const QString &text) {
  TParaList &l = List();
  const qsizetype size = text.size();
  qsizetype start = 0;
  while (start < size) {
    qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
    const qsizetype pieceEnd = lf < 0 ? size : lf + 1;
    qsizetype end = pieceEnd;
    while (end > start && (text[end - 1] == QLatin1Char('\n') || text[end - 1] == QLatin1Char('\r')))
      --end;
    const bool brk = end < pieceEnd;
    const QStringView piece = QStringView(text).mid(start, end - start);
    start = pieceEnd;
    int code;
    if (brk && m_caret.pos == 1) {
      code = l.InsertParaBefore(m_caret.para, piece);
      if (code)
        return code;
      ++m_caret.para;
      continue;
    }
    if (!piece.isEmpty()) {
      const std::u32string u = QvToCodePoints(piece);
      code = l.InsertChars(m_caret.para, m_caret.pos, u.data(), int(u.size()));
      if (code)
        return code;
      const int len = l.ParaLength(m_caret.para);
      m_caret.pos = std::max(m_caret.pos, 1) + int(u.size());
      m_caret.pos = std::min(m_caret.pos, len + 1);
    }
    if (brk) {
      code = l.SplitPara(m_caret.para, m_caret.pos);
      if (code)
        return code;
      m_caret = Pos{m_caret.para + 1, 1};
    }
  }
  return 0;
}

void TQvCustomEditor::ReplaceSelection(const QString &text) {
  if (m_readOnly)
    return;
  if (int code = InsertText(text))
    ReportError(code);
}

// ---------------------------------------------------------------------------
// Lines

int TQvCustomEditor::GetLineText(int line, QChar *buffer, int capacity) const {
  const QString s = GetLineString(line);
  if (!buffer || capacity <= 0)
    return 0;
  const int n = int(std::min<qsizetype>(s.size(), capacity));
  std::copy(s.constData(), s.constData() + n, buffer);
  if (n < capacity)
    buffer[n] = QChar(0);
  return n;
}

QString TQvCustomEditor::GetLineString(int line) const { return List().ExpandedLineText(line); }

int TQvCustomEditor::GetLineLength(int line) const { return List().LineLength(line); }

int TQvCustomEditor::ColumnsInView() const {
  const_cast<TQvCustomEditor *>(this)->updateMetrics();
  return m_cols;
}

int TQvCustomEditor::RowsInView() const {
  const_cast<TQvCustomEditor *>(this)->updateMetrics();
  return m_rows;
}

// ---------------------------------------------------------------------------
// Command scope: list notifications during an own change only repaint; the
// view is brought up to date once at the end.

TQvCustomEditor::CommandScope::CommandScope(TQvCustomEditor &e) : ed(e), outer(!e.m_inCommand), caret(e.m_caret) {
  if (outer) {
    ed.m_inCommand = true;
    ed.m_textChanged = false;
  }
}

TQvCustomEditor::CommandScope::~CommandScope() {
  if (!outer)
    return;
  ed.m_inCommand = false;
  ed.revalidate();
  // scroll commands move the view only; everything else shows the caret
  if (ed.m_textChanged || ed.m_caret != caret)
    ed.ensureCaretVisible();
  ed.viewport()->update();
  ed.caretMoved();
}

// ---------------------------------------------------------------------------
// Moves

void TQvCustomEditor::cmdLeft(bool extend) {
  Pos p = m_caret;
  if (p.pos <= 1) {
    if (m_wrapAtLeft && p.para > 1)
      moveToPos(Pos{p.para - 1, List().ParaLength(p.para - 1) + 1}, extend);
    else if (!extend)
      moveToPos(p, false);
    return;
  }
  --p.pos;
  moveToPos(p, extend);
}

void TQvCustomEditor::cmdRight(bool extend) {
  Pos p = m_caret;
  const int len = List().ParaLength(p.para);
  if (p.pos <= len || m_scrollPastEnd) {
    const int limit = List().ParaLengthLimit();
    if (p.pos <= len || limit == INT_MAX || p.pos <= limit)
      ++p.pos;
    moveToPos(p, extend);
  } else if (p.para < ParaCount()) {
    moveToPos(Pos{p.para + 1, 1}, extend);
  }
}

void TQvCustomEditor::cmdEnd(bool extend) {
  int line, col;
  caretLineCol(line, col);
  moveTo(line, maxColNoPast(line), extend);
}

// The column after a line's last character (onto the last character of a
// wrapped line that continues).
int TQvCustomEditor::maxColNoPast(int line) const {
  const bool past = m_scrollPastEnd;
  const_cast<TQvCustomEditor *>(this)->m_scrollPastEnd = false;
  const int c = maxCol(line);
  const_cast<TQvCustomEditor *>(this)->m_scrollPastEnd = past;
  return c;
}

void TQvCustomEditor::cmdWordLeft(bool extend) {
  TParaList &l = List();
  if (m_caret.pos <= 1) {
    if (m_caret.para > 1)
      moveToPos(Pos{m_caret.para - 1, l.ParaLength(m_caret.para - 1) + 1}, extend);
    return;
  }
  TParaNode *n = l.Para(m_caret.para);
  int i = std::min(m_caret.pos - 1, n->len) - 1;
  while (i >= 0 && IsDelimiter(n->at(i)))
    --i;
  while (i >= 0 && !IsDelimiter(n->at(i)))
    --i;
  moveToPos(Pos{m_caret.para, i + 2}, extend);
}

void TQvCustomEditor::cmdWordRight(bool extend) {
  TParaList &l = List();
  TParaNode *n = l.Para(m_caret.para);
  if (m_caret.pos > n->len) {
    if (m_caret.para < l.ParaCount())
      moveToPos(Pos{m_caret.para + 1, 1}, extend);
    return;
  }
  int i = m_caret.pos - 1;
  while (i < n->len && !IsDelimiter(n->at(i)))
    ++i;
  while (i < n->len && IsDelimiter(n->at(i)))
    ++i;
  moveToPos(Pos{m_caret.para, i + 1}, extend);
}

// Caret to the first (top) or last row in view at the same display column;
// when the caret is outside the view the view scrolls to it instead.
void TQvCustomEditor::cmdPageEdge(bool top, bool extend) {
  int line, col;
  caretLineCol(line, col);
  const int rows = RowsInView();
  const int last = std::min(m_topLine + rows - 1, LineCount());
  if (line < m_topLine || line > last) {
    if (extend)
      return;
    SetTopLine(top ? line : line - rows + 1);
    return;
  }
  moveVertical((top ? m_topLine : last) - line, extend, false);
}

void TQvCustomEditor::cmdScroll(int delta) { SetTopLine(m_topLine + delta); }

void TQvCustomEditor::SetTopLine(int line) {
  const int maxTop = std::max(1, LineCount() - RowsInView() + 1);
  line = std::clamp(line, 1, maxTop);
  updateScrollBars();
  if (verticalScrollBar()->maximum() < line - 1)
    verticalScrollBar()->setMaximum(line - 1);
  verticalScrollBar()->setValue(line - 1);
  if (line != m_topLine) {
    m_topLine = line;
    viewport()->update();
    if (OnTopLineChanged)
      OnTopLineChanged(m_topLine);
  }
}

void TQvCustomEditor::scrollContentsBy(int, int) {
  const int top = verticalScrollBar()->value() + 1;
  if (top != m_topLine) {
    m_topLine = top;
    if (OnTopLineChanged)
      OnTopLineChanged(m_topLine);
  }
  viewport()->update();
}

// ---------------------------------------------------------------------------
// Deleting

// Delete key: the selection, else the character at the caret, else (at the
// paragraph end) the next paragraph is joined.
void TQvCustomEditor::cmdDel() {
  if (m_readOnly)
    return;
  TParaList &l = List();
  if (HasSelection()) {
    TUndoGroup group(l);
    deleteSelectionRaw();
    return;
  }
  const int len = l.ParaLength(m_caret.para);
  if (m_caret.pos > len) {
    if (m_caret.para < l.ParaCount())
      ReportError(l.JoinPara(m_caret.para, m_caret.pos));
    return;
  }
  l.DeleteChars(m_caret.para, m_caret.pos, 1);
}

void TQvCustomEditor::cmdBack() {
  if (m_readOnly) {
    cmdLeft(false);
    return;
  }
  if (HasSelection()) {
    cmdDel();
    return;
  }
  TParaList &l = List();
  if (m_caret.pos <= 1) {
    if (m_caret.para == 1)
      return;
    // join with the previous paragraph whatever WrapAtLeft says
    const Pos p{m_caret.para - 1, l.ParaLength(m_caret.para - 1) + 1};
    if (int code = l.JoinPara(p.para, p.pos)) {
      ReportError(code);
      return;
    }
    m_caret = m_anchor = p;
    return;
  }
  --m_caret.pos;
  m_anchor = m_caret;
  // beyond the paragraph end there is nothing to delete: only move
  if (m_caret.pos <= l.ParaLength(m_caret.para))
    l.DeleteChars(m_caret.para, m_caret.pos, 1);
}

void TQvCustomEditor::cmdDelBol() {
  if (m_readOnly)
    return;
  TParaList &l = List();
  int line, col;
  caretLineCol(line, col);
  m_anchor = m_caret;
  int para, off;
  TParaNode *n = l.LineToPara(line, para, off);
  const int end = std::min(m_caret.pos - 1, n->len);
  if (end > off)
    l.DeleteChars(para, off + 1, end - off);
  m_caret = m_anchor = Pos{para, off + 1};
}

void TQvCustomEditor::cmdDelEol() {
  if (m_readOnly)
    return;
  TParaList &l = List();
  int line, col;
  caretLineCol(line, col);
  m_anchor = m_caret;
  int para, off;
  TParaNode *n = l.LineToPara(line, para, off);
  const int end = n->lineEnd(line - l.FirstLineOfPara(para));
  if (m_caret.pos - 1 < end)
    l.DeleteChars(para, m_caret.pos, end - (m_caret.pos - 1));
}

void TQvCustomEditor::cmdDelLine() {
  if (m_readOnly)
    return;
  TParaList &l = List();
  int line, col;
  caretLineCol(line, col);
  int para, off;
  TParaNode *n = l.LineToPara(line, para, off);
  const int idx = line - l.FirstLineOfPara(para);
  const int end = n->lineEnd(idx);
  {
    TUndoGroup group(l);
    if (n->lineCount == 1) {
      if (para < l.ParaCount())
        l.RemovePara(para);
      else
        l.DeleteChars(para, 1, n->len);
    } else if (idx + 1 == n->lineCount && para < l.ParaCount()) {
      l.DeleteChars(para, off + 1, n->len - off);
      ReportError(l.JoinPara(para, off + 1));
    } else {
      l.DeleteChars(para, off + 1, end - off);
    }
  }
  m_anchor = m_caret;
  const int target = std::min(line, l.LineCount());
  m_caret = m_anchor = lineColToPos(target, 1);
}

void TQvCustomEditor::cmdDelWord() {
  if (m_readOnly)
    return;
  if (HasSelection()) {
    cmdDel();
    return;
  }
  TParaList &l = List();
  TParaNode *n = l.Para(m_caret.para);
  int i = m_caret.pos - 1;
  while (i < n->len && !IsDelimiter(n->at(i)))
    ++i;
  while (i < n->len && isBlank(n->at(i)))
    ++i;
  if (i <= m_caret.pos - 1) {
    cmdDel();
    return;
  }
  l.DeleteChars(m_caret.para, m_caret.pos, i - (m_caret.pos - 1));
}

// ---------------------------------------------------------------------------
// Typing

void TQvCustomEditor::typeChar(char32_t ch) {
  if (m_readOnly)
    return;
  TParaList &l = List();
  if (HasSelection()) {
    // a run of typing merges into one undo record, so only a replacement
    // needs a group of its own
    TUndoGroup group(l);
    if (!deleteSelectionRaw())
      return;
    if (int code = l.InsertChars(m_caret.para, m_caret.pos, &ch, 1)) {
      ReportError(code);
      return;
    }
  } else {
    const int len = l.ParaLength(m_caret.para);
    int code;
    if (m_insertMode || m_caret.pos > len)
      code = l.InsertChars(m_caret.para, m_caret.pos, &ch, 1);
    else
      code = l.OverwriteChars(m_caret.para, m_caret.pos, QvFromCodePoints(&ch, 1));
    if (code) {
      ReportError(code);
      return;
    }
  }
  ++m_caret.pos;
  m_anchor = m_caret;
}

// New line: splits the paragraph at the caret (insert mode, not read-only)
// with the indentation of the caret's line when AutoIndent is on; otherwise
// moves to the start of the next paragraph. Returns whether the text changed.
bool TQvCustomEditor::cmdNewLine() {
  TParaList &l = List();
  bool changed = false;
  if (!m_readOnly && HasSelection()) {
    TUndoGroup group(l);
    changed = deleteSelectionRaw();
  }
  if (m_insertMode && !m_readOnly) {
    int indent = 0;
    if (m_autoIndent) {
      int line, col;
      caretLineCol(line, col);
      int para, off;
      TParaNode *n = l.LineToPara(line, para, off);
      int i = off;
      const int stop = std::min(m_caret.pos - 1, n->len);
      while (i < stop && isBlank(n->at(i)))
        ++i;
      indent = l.DisplayColumn(n, off, i);
    }
    const bool tabs = m_tabType == 0;
    if (int code = l.SplitPara(m_caret.para, m_caret.pos, true, indent, tabs)) {
      ReportError(code);
      return changed;
    }
    const int ts = l.TabSize();
    const int indentChars = m_caret.pos <= 1 ? 0 : (tabs && ts > 0 ? indent / ts + indent % ts : indent);
    m_caret = m_anchor = Pos{m_caret.para + 1, indentChars + 1};
    return true;
  }
  if (m_caret.para < l.ParaCount())
    m_caret = Pos{m_caret.para + 1, 1};
  else {
    m_caret = lineColToPos(l.LineCount(), maxColNoPast(l.LineCount()));
  }
  m_anchor = m_caret;
  return changed;
}

// Inserts n spaces at the caret (removing n characters first in overwrite
// mode) as one undo group.
void TQvCustomEditor::insertSpaces(int n) {
  TParaList &l = List();
  if (n <= 0)
    return;
  const std::u32string spaces(size_t(n), U' ');
  const bool over = !m_insertMode;
  if (int code = l.CheckLimits(m_caret.para, 0, over ? 0 : n)) {
    ReportError(code);
    return;
  }
  TUndoGroup group(l);
  if (over)
    l.DeleteChars(m_caret.para, m_caret.pos, n);
  if (int code = l.InsertChars(m_caret.para, m_caret.pos, spaces.data(), n)) {
    ReportError(code);
    return;
  }
  m_caret.pos += n;
  m_anchor = m_caret;
}

void TQvCustomEditor::cmdTab() {
  if (m_readOnly)
    return;
  TParaList &l = List();
  TUndoGroup group(l);
  if (HasSelection() && !deleteSelectionRaw())
    return;
  if (m_tabType == 0) {
    typeChar(U'\t');
    return;
  }
  const int ts = l.TabSize();
  int line, col;
  caretLineCol(line, col);
  int para, off;
  TParaNode *n = l.LineToPara(line, para, off);
  const int disp = l.DisplayColumn(n, off, m_caret.pos - 1) + 1; // display column of the caret
  const int toStop = ts * ((disp - 1) / ts + 1) - disp + 1;
  if (m_tabType == 2 && line > 1) {
    QString ref = l.ExpandedLineText(line - 1);
    if (ref.isEmpty() && line < l.LineCount())
      ref = l.ExpandedLineText(line + 1);
    int target = disp;
    if (ref.size() >= disp) {
      qsizetype i = disp - 1;
      if (ref[i] != QLatin1Char(' '))
        while (i < ref.size() && ref[i] != QLatin1Char(' '))
          ++i;
      while (i < ref.size() && ref[i] == QLatin1Char(' '))
        ++i;
      target = int(i) + 1;
    }
    if (target > disp) {
      insertSpaces(target - disp);
      return;
    }
  }
  insertSpaces(toStop);
}

// ---------------------------------------------------------------------------
// Search and replace

bool TQvCustomEditor::wholeWordAt(TParaNode *n, int off, int len) const {
  if (off > 0 && !IsDelimiter(n->at(off - 1)))
    return false;
  if (off + len < n->len && !IsDelimiter(n->at(off + len)))
    return false;
  return true;
}

bool TQvCustomEditor::Search(const QString &text, int options) {
  return Replace(text, QString(), options & ~(sfReplaceOne | sfReplaceAll)) == 0;
}

int TQvCustomEditor::Replace(const QString &findText, const QString &replaceText, int options) {
  if (findText.isEmpty())
    return 0;
  CommandScope scope(*this);
  TParaList &l = List();
  const bool backward = options & sfBackward;
  const bool matchCase = options & sfMatchCase;
  const bool replaceAll = (options & sfReplaceAll) && !m_readOnly;
  const bool replaceOne = (options & sfReplaceOne) && !m_readOnly;
  const bool inSel = (options & sfInSelection) && HasSelection();
  const std::u32string needle = QvToCodePoints(findText);
  const std::u32string repl = QvToCodePoints(replaceText);
  const int m = int(needle.size());
  const int rn = int(repl.size());
  const Pos textEnd{l.ParaCount(), l.ParaLength(l.ParaCount()) + 1};

  Pos rangeStart, rangeEnd;
  if (inSel) {
    rangeStart = selStart();
    rangeEnd = selEnd();
  } else if (options & sfFromEnd) {
    rangeStart = Pos{1, 1};
    rangeEnd = textEnd;
  } else if (backward) {
    rangeStart = Pos{1, 1};
    rangeEnd = m_caret;
  } else {
    rangeStart = m_caret;
    rangeEnd = textEnd;
  }

  TUndoGroup group(l);
  int count = 0;
  // a selection that is the search text is replaced first
  if ((replaceOne || replaceAll) && HasSelection()) {
    const Pos s = selStart(), e = selEnd();
    if (s.para == e.para && e.pos - s.pos == m) {
      TParaNode *n = l.Para(s.para);
      const bool same = s.pos - 1 + m <= n->len && n->indexOf(needle, s.pos - 1, matchCase) == s.pos - 1;
      if (same) {
        if (int code = l.DeleteChars(s.para, s.pos, m)) {
          ReportError(code);
          return code;
        }
        if (int code = l.InsertChars(s.para, s.pos, repl.data(), rn)) {
          ReportError(code);
          return code;
        }
        if (rangeEnd.para == s.para && rangeEnd.pos >= e.pos)
          rangeEnd.pos += rn - m;
        m_caret = m_anchor = Pos{s.para, s.pos + rn};
        if (!inSel && !(options & sfFromEnd) && !backward)
          rangeStart = m_caret;
        count = 1;
      }
    }
  }

  Pos start;
  if (inSel)
    start = backward ? rangeEnd : rangeStart;
  else if (options & sfFromEnd)
    start = backward ? textEnd : Pos{1, 1};
  else
    start = m_caret;

  qv::BusyCursor busy(replaceAll);
  int p = start.para;
  TParaNode *n = l.Para(p);
  // Replace-all collects the matches of a paragraph (offsets in its text as
  // it was) and rebuilds the span they cover in one change, so a paragraph
  // with many matches is rewritten once, not once per match.
  std::vector<int> hits;
  const auto flush = [&]() -> int {
    if (hits.empty())
      return 0;
    std::sort(hits.begin(), hits.end());
    TParaNode *node = l.Para(p);
    const int first = hits.front(), spanEnd = hits.back() + m;
    std::u32string span;
    span.reserve(size_t(spanEnd - first) + hits.size() * size_t(std::max(rn - m, 0)));
    int at = first;
    for (int h : hits) {
      for (; at < h; ++at)
        span.push_back(node->at(at));
      span.append(repl);
      at = h + m;
    }
    // insert first: if a limit refuses the new text, nothing has changed
    if (int code = l.InsertChars(p, spanEnd + 1, span.data(), int(span.size()))) {
      ReportError(code);
      return code;
    }
    l.DeleteChars(p, first + 1, spanEnd - first);
    if (p == rangeEnd.para)
      rangeEnd.pos += int(hits.size()) * (rn - m);
    hits.clear();
    return 0;
  };
  if (!backward) {
    int from = start.pos - 1;
    while (n && p <= rangeEnd.para) {
      const int limit = p == rangeEnd.para ? rangeEnd.pos - 1 : n->len; // matches end by here
      const int lo = p == rangeStart.para ? rangeStart.pos - 1 : 0;
      from = std::max(from, lo);
      int idx = n->indexOf(needle, from, matchCase);
      if (idx < 0 || idx + m > limit) {
        if (int code = flush())
          return code;
        n = l.Para(p)->next;
        ++p;
        from = 0;
        continue;
      }
      if ((options & sfWholeWord) && !wholeWordAt(n, idx, m)) {
        from = idx + 1;
        continue;
      }
      if (!replaceAll) {
        m_anchor = Pos{p, idx + 1};
        m_caret = Pos{p, idx + m + 1};
        return count ? count : 0;
      }
      hits.push_back(idx);
      ++count;
      from = idx + m;
    }
    if (int code = flush())
      return code;
  } else {
    int from = start.pos - 1 - m;
    while (n && p >= rangeStart.para) {
      const int lo = p == rangeStart.para ? rangeStart.pos - 1 : 0;
      const int hiEnd = p == rangeEnd.para ? rangeEnd.pos - 1 : n->len;
      from = std::min(from, hiEnd - m);
      int idx = from < 0 ? -1 : n->lastIndexOf(needle, from, matchCase);
      if (idx < 0 || idx < lo) {
        if (int code = flush())
          return code;
        n = l.Para(p)->prev;
        --p;
        from = n ? n->len - m : -1;
        continue;
      }
      if ((options & sfWholeWord) && !wholeWordAt(n, idx, m)) {
        from = idx - 1;
        continue;
      }
      if (!replaceAll) {
        m_anchor = Pos{p, idx + m + 1};
        m_caret = Pos{p, idx + 1};
        return count ? count : 0;
      }
      hits.push_back(idx);
      ++count;
      from = idx - m;
    }
    if (int code = flush())
      return code;
  }
  if (replaceAll && count > 0) {
    if (inSel) {
      m_anchor = rangeStart;
      m_caret = rangeEnd;
    } else {
      m_anchor = m_caret;
    }
  }
  return count > 0 ? count : -1;
}

// ---------------------------------------------------------------------------
// Clipboard

void TQvCustomEditor::CopyToClipboard() {
  if (!HasSelection())
    return;
  QApplication::clipboard()->setText(SelectedText(), QClipboard::Clipboard);
}

void TQvCustomEditor::CutToClipboard() {
  if (HasSelection() && !m_readOnly) {
    CopyToClipboard();
    DeleteSelection();
  }
  Changed();
}

void TQvCustomEditor::PasteFromClipboard() {
  if (m_readOnly)
    return;
  const QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
  if (!text.isEmpty()) {
    if (int code = InsertText(text))
      ReportError(code);
  }
  Changed();
}

// ---------------------------------------------------------------------------
// Undo

void TQvCustomEditor::Undo() {
  CommandScope scope(*this);
  int p = 1, pos = 1;
  if (m_readOnly || !List().Undo(p, pos)) {
    QApplication::beep();
    return;
  }
  m_caret = m_anchor = Pos{p, pos};
}

void TQvCustomEditor::Redo() {
  CommandScope scope(*this);
  int p = 1, pos = 1;
  if (m_readOnly || !List().Redo(p, pos)) {
    QApplication::beep();
    return;
  }
  m_caret = m_anchor = Pos{p, pos};
}

// ---------------------------------------------------------------------------
// Bookmarks

void TQvCustomEditor::SetBookmark(int number) {
  if (number < 0 || number > 9)
    return;
  List().SetBookmark(number, m_caret.para, m_caret.pos);
  viewport()->update();
}

void TQvCustomEditor::SetBookmarkAt(int number, int line, int col) {
  if (number < 0 || number > 9)
    return;
  if (line < 1 || line > LineCount() || col < 1)
    throw EInvalidLineOrCol();
  int para, pos;
  List().LineToParaPos(line, col, para, pos);
  List().SetBookmark(number, para, pos);
  viewport()->update();
}

void TQvCustomEditor::GotoBookmark(int number) {
  const TBookmark b = List().Bookmark(number);
  if (!b.isSet())
    return;
  moveToPos(Pos{b.para, b.pos}, false);
}

void TQvCustomEditor::ClearText() { m_file->ClearText(); }

// ---------------------------------------------------------------------------
// Commands

bool TQvCustomEditor::ExecuteCommand(int code, char32_t ch) {
  if (code >= ccUserFirst) {
    if (OnUserCommand)
      OnUserCommand(code);
    return true;
  }
  CommandScope scope(*this);
  bool change = false;
  const int rows = RowsInView();
  const int page = std::max(rows - 1, 1);
  // the digit of the key that completed a marker command (the code's own digit
  // when the command did not come from a key)
  auto markerDigit = [&](int base) { return m_lastKey < 0 ? code - base : m_lastKey - vk0; };
  switch (code) {
  case ccBack: cmdBack(); change = true; break;
  case ccBotOfPage: cmdPageEdge(false, false); break;
  case ccCopy: CopyToClipboard(); break;
  case ccCtrlChar: break;
  case ccCut: CutToClipboard(); break;
  case ccDel: cmdDel(); change = true; break;
  case ccDelBol: cmdDelBol(); change = true; break;
  case ccDelEol: cmdDelEol(); change = true; break;
  case ccDelLine: cmdDelLine(); change = true; break;
  case ccDelWord: cmdDelWord(); change = true; break;
  case ccDown: moveVertical(1, false, false); break;
  case ccUp: moveVertical(-1, false, false); break;
  case ccEnd: cmdEnd(false); break;
  case ccHome: { int c; moveTo(GetCaretPosition(c), 1, false); break; }
  case ccExtendDown: moveVertical(1, true, false); break;
  case ccExtendUp: moveVertical(-1, true, false); break;
  case ccExtendEnd: cmdEnd(true); break;
  case ccExtendHome: { int c; moveTo(GetCaretPosition(c), 1, true); break; }
  case ccExtendLeft: cmdLeft(true); break;
  case ccExtendRight: cmdRight(true); break;
  case ccExtendPgDn: moveVertical(page, true, true); break;
  case ccExtendPgUp: moveVertical(-page, true, true); break;
  case ccExtBotOfPage: cmdPageEdge(false, true); break;
  case ccExtTopOfPage: cmdPageEdge(true, true); break;
  case ccExtFirstPage: moveToPos(Pos{1, 1}, true); break;
  case ccExtLastPage: moveTo(LineCount(), maxColNoPast(LineCount()), true); break;
  case ccExtWordLeft: cmdWordLeft(true); break;
  case ccExtWordRight: cmdWordRight(true); break;
  case ccFirstPage: moveToPos(Pos{1, 1}, false); break;
  case ccLastPage: moveTo(LineCount(), maxColNoPast(LineCount()), false); break;
  case ccIns: SetInsertMode(!m_insertMode); break;
  case ccLeft: cmdLeft(false); break;
  case ccRight: cmdRight(false); break;
  case ccNewLine: change = cmdNewLine(); break;
  case ccNextPage: moveVertical(page, false, true); break;
  case ccPrevPage: moveVertical(-page, false, true); break;
  case ccPaste: PasteFromClipboard(); break;
  case ccRedo: Redo(); change = true; break;
  case ccUndo: Undo(); change = true; break;
  case ccScrollDown: cmdScroll(1); break;
  case ccScrollUp: cmdScroll(-1); break;
  case ccTab: cmdTab(); change = true; break;
  case ccTopOfPage: cmdPageEdge(true, false); break;
  case ccWordLeft: cmdWordLeft(false); break;
  case ccWordRight: cmdWordRight(false); break;
  case ccChar:
    if (m_readOnly || ch == 0)
      return true;
    typeChar(ch);
    change = true;
    break;
  default:
    if (code >= ccGotoMarker0 && code <= ccGotoMarker9) {
      const int d = markerDigit(ccGotoMarker0);
      if (d >= 0 && d <= 9)
        GotoBookmark(d);
    } else if (code >= ccSetMarker0 && code <= ccSetMarker9) {
      const int d = markerDigit(ccSetMarker0);
      if (d >= 0 && d <= 9)
        SetBookmark(d);
    } else {
      return false;
    }
  }
  if (change)
    Changed();
  return true;
}

// ---------------------------------------------------------------------------
// Properties

void TQvCustomEditor::SetInsertMode(bool v) {
  m_insertMode = v;
  viewport()->update();
  caretMoved();
}

void TQvCustomEditor::SetTabSize(int v) {
  m_file->SetTabSize(v);
  viewport()->update();
}

void TQvCustomEditor::SetWordWrap(bool v) {
  if (v) {
    m_wrapAtLeft = true;
    m_scrollPastEnd = false;
  }
  m_file->SetWordWrap(v);
  m_hExtent = 0;
  revalidate();
  viewport()->update();
}

void TQvCustomEditor::SetWrapColumn(int v) {
  m_file->SetWrapColumn(v);
  revalidate();
  viewport()->update();
}

void TQvCustomEditor::SetWrapToWindow(bool v) {
  m_wrapToWindow = v;
  applyWrapToWindow();
}

void TQvCustomEditor::applyWrapToWindow() {
  if (m_wrapToWindow && WordWrap() && m_file)
    SetWrapColumn(std::max(1, ColumnsInView()));
  updateScrollBars();
}

void TQvCustomEditor::SetHideSelection(bool v) {
  m_hideSelection = v;
  viewport()->update();
}

void TQvCustomEditor::SetScrollBarsAlways(bool v) {
  m_scrollBarsAlways = v;
  SetScrollBars(m_scrollBars);
}

void TQvCustomEditor::SetScrollBars(int v) {
  if (v < 0 || v > 3)
    return;
  m_scrollBars = v;
  const auto policy = [&](bool on) {
    return !on ? Qt::ScrollBarAlwaysOff : m_scrollBarsAlways ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
  };
  setHorizontalScrollBarPolicy(policy(v & 1));
  setVerticalScrollBarPolicy(policy(v & 2));
}

void TQvCustomEditor::SetLeftMargin(int v) {
  m_leftMargin = std::max(0, v);
  updateMetrics();
  viewport()->update();
}

void TQvCustomEditor::SetRightMargin(int v) {
  m_rightMargin = std::max(0, v);
  updateMetrics();
  viewport()->update();
}

void TQvCustomEditor::SetShowBookmarks(bool v) {
  m_showBookmarks = v;
  viewport()->update();
}

void TQvCustomEditor::SetFixedFont(const QFont &font) {
  m_font = font;
  updateMetrics();
  applyWrapToWindow();
  viewport()->update();
}

void TQvCustomEditor::SetHighlightColors(const TQvHighlightColors &c) {
  m_highlight = c;
  viewport()->update();
}

void TQvCustomEditor::SetCaretIns(TQvCaretShape s) {
  m_caretIns = s;
  viewport()->update();
}

void TQvCustomEditor::SetCaretOvr(TQvCaretShape s) {
  m_caretOvr = s;
  viewport()->update();
}

// ---------------------------------------------------------------------------
// View

void TQvCustomEditor::updateMetrics() {
  const QFontMetrics fm(m_font);
  m_charWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('M')));
  m_lineHeight = std::max(1, fm.height());
  m_ascent = fm.ascent();
  const QSize vs = viewport()->size();
  m_rows = std::max(1, vs.height() / m_lineHeight);
  m_cols = std::max(1, (vs.width() - m_leftMargin - m_rightMargin) / m_charWidth);
}

void TQvCustomEditor::updateScrollBars() {
  if (!m_file)
    return;
  updateMetrics();
  QScrollBar *v = verticalScrollBar();
  v->setPageStep(m_rows);
  v->setRange(0, std::max(0, LineCount() - m_rows));
  QScrollBar *h = horizontalScrollBar();
  const int width = std::max(WordWrap() ? WrapColumn() : m_hExtent, caretDisplayColumn() + 1);
  h->setPageStep(m_cols);
  h->setRange(0, std::max(0, width - m_cols + 1));
}

// Display column (0-based, TABs expanded) of the caret within its line.
int TQvCustomEditor::caretDisplayColumn() const {
  TParaList &l = List();
  int line, col;
  caretLineCol(line, col);
  int para, off;
  TParaNode *n = l.LineToPara(line, para, off);
  return l.DisplayColumn(n, off, off + col - 1);
}

void TQvCustomEditor::ensureCaretVisible(bool keepRow) {
  if (!m_file)
    return;
  updateScrollBars();
  int line, col;
  caretLineCol(line, col);
  if (line < m_topLine)
    SetTopLine(line);
  else if (line >= m_topLine + m_rows)
    SetTopLine(line - m_rows + 1);
  const int d = caretDisplayColumn();
  const int first = horizontalScrollBar()->value();
  if (d < first)
    horizontalScrollBar()->setValue(d <= 1 ? 0 : d);
  else if (d >= first + m_cols)
    horizontalScrollBar()->setValue(d - m_cols + 1);
  Q_UNUSED(keepRow);
}

void TQvCustomEditor::caretMoved() {
  m_caretOn = true;
  if (hasFocus())
    m_blink.start();
  if (m_file && OnShowStatus) {
    int col;
    const int line = GetCaretPosition(col);
    OnShowStatus(line, col);
  }
  updateMicroFocus();
}

void TQvCustomEditor::resizeEvent(QResizeEvent *e) {
  QAbstractScrollArea::resizeEvent(e);
  updateMetrics();
  if (m_file) {
    applyWrapToWindow();
    SetTopLine(m_topLine);
  }
}

void TQvCustomEditor::paintEvent(QPaintEvent *) {
  if (!m_file)
    return;
  QPainter painter(viewport());
  const QPalette pal = palette();
  const QRect area = viewport()->rect();
  painter.fillRect(area, pal.base());
  painter.setFont(m_font);
  TParaList &l = List();
  const int firstCol = horizontalScrollBar()->value();
  const int x0 = m_leftMargin;
  const bool showSel = HasSelection() && (hasFocus() || !m_hideSelection);
  const Pos s = selStart(), e = selEnd();
  const QColor selBack = m_highlight.BackColor.isValid() ? m_highlight.BackColor : pal.color(QPalette::Highlight);
  const QColor selText = m_highlight.TextColor.isValid() ? m_highlight.TextColor : pal.color(QPalette::HighlightedText);
  const QColor textColor = pal.color(QPalette::Text);
  painter.setClipRect(QRect(x0, 0, area.width() - x0, area.height()));
  const int lastLine = std::min(l.LineCount(), m_topLine + m_rows);
  int extent = m_hExtent;
  std::vector<ColourRun> runs;
  // The editor's font for coloured lines drawn glyph by glyph (see below);
  // a bold or slanted font may be synthesised, so it is drawn as text.
  const QRawFont raw = OnLineColours ? QRawFont::fromFont(m_font) : QRawFont();
  const bool rawOk = raw.isValid() && !m_font.bold() && !m_font.italic();
  QGlyphRun glyphRun;
  glyphRun.setRawFont(raw);
  glyphRun.setUnderline(m_font.underline());
  glyphRun.setStrikeOut(m_font.strikeOut());
  glyphRun.setOverline(m_font.overline());
  QList<quint32> glyphs;
  QList<QPointF> advances;
  for (int line = m_topLine; line <= lastLine; ++line) {
    int para, off;
    TParaNode *n = l.LineToPara(line, para, off);
    const int idx = line - l.FirstLineOfPara(para);
    const int end = n->lineEnd(idx);
    const QString text = l.ExpandedLineText(line);
    extent = std::max<int>(extent, int(text.size()));
    const int y = (line - m_topLine) * m_lineHeight;
    if (OnDrawLine && OnDrawLine(painter, line, QRect(x0, y, area.width() - x0, m_lineHeight)))
      continue;
    // selected display columns of this line
    int selFrom = -1, selTo = -1;
    if (showSel && para >= s.para && para <= e.para) {
      const int a = para == s.para ? std::max(s.pos - 1, off) : off;
      const int lastOfPara = idx + 1 == n->lineCount;
      int b = para == e.para ? std::min(e.pos - 1, lastOfPara ? INT_MAX : end) : (lastOfPara ? n->len + 1 : end);
      if (para != e.para && lastOfPara)
        b = std::max(b, n->len + 1); // the line break is selected too
      if (b > a && a <= std::max(end, n->len + (lastOfPara ? 1 : 0))) {
        selFrom = l.DisplayColumn(n, off, a);
        selTo = l.DisplayColumn(n, off, b);
      }
    }
    // Clips a part to the visible columns and fills its selection
    // background; false when nothing of it shows.
    auto placePart = [&](int &from, int &to, bool selected, QRect &r) {
      from = std::max(from, firstCol);
      to = std::min(to, firstCol + m_cols + 1);
      if (to <= from)
        return false;
      r = QRect(x0 + (from - firstCol) * m_charWidth, y, (to - from) * m_charWidth, m_lineHeight);
      if (selected)
        painter.fillRect(r, selBack);
      return true;
    };
    auto drawPart = [&](int from, int to, bool selected, const QColor &color) {
      QRect r;
      if (!placePart(from, to, selected, r))
        return;
      if (from < text.size()) {
        painter.setPen(selected ? selText : color.isValid() ? color : textColor);
        painter.drawText(r.x(), y + m_ascent, text.mid(from, to - from));
      }
    };
    const int textCols = int(text.size());
    // Coloured parts are drawn as glyphs of the editor's font looked up
    // directly, without shaping each part on its own: a line cut into many
    // coloured parts then costs about what one shaped line costs. Only lines
    // whose visible characters are simple (no combining marks, complex or
    // right-to-left scripts, control characters, or characters the font
    // lacks) take this road; the others are drawn part by part as before.
    bool direct = false;
    if (OnLineColours && rawOk && firstCol < textCols) {
      const QString vis = text.mid(firstCol, m_cols + 1);
      direct = std::all_of(vis.cbegin(), vis.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 0x20 && u < 0x300 && u != 0x7F && (u < 0x80 || u >= 0xA0) && u != 0xAD; // not the soft hyphen
      });
      if (direct) {
        glyphs = raw.glyphIndexesForString(vis);
        direct = glyphs.size() == vis.size() && std::find(glyphs.cbegin(), glyphs.cend(), 0u) == glyphs.cend();
        if (direct)
          advances = raw.advancesForGlyphIndexes(glyphs);
      }
    }
    auto drawColoured = [&](int from, int to, bool selected, const QColor &color) {
      if (!direct)
        return drawPart(from, to, selected, color);
      QRect r;
      if (!placePart(from, to, selected, r))
        return;
      const int idx = from - firstCol;
      const int count = std::min<int>(to - from, int(glyphs.size()) - idx);
      if (count <= 0)
        return;
      // Each part starts at its own column, as when drawn part by part.
      QList<QPointF> positions;
      positions.reserve(count);
      qreal x = r.x();
      for (int k = 0; k < count; ++k) {
        positions.append(QPointF(x, y + m_ascent));
        x += advances[idx + k].x();
      }
      glyphRun.setGlyphIndexes(glyphs.mid(idx, count));
      glyphRun.setPositions(positions);
      painter.setPen(selected ? selText : color.isValid() ? color : textColor);
      painter.drawGlyphRun(QPointF(0, 0), glyphRun);
    };
    if (OnLineColours) {
      // Coloured runs of the visible characters only (a long unwrapped line
      // is coloured from the first visible column, not from its start), each
      // split where the selection starts and ends. Runs come in order, so
      // their columns are counted on from the one before.
      const int visFrom = firstCol > 0 ? l.OffsetForDisplayColumn(n, off, end, firstCol) : off;
      const int visTo = std::min(end, visFrom + m_cols + 2); // a character takes a column at least
      int at = visFrom, atCol = firstCol > 0 ? l.DisplayColumn(n, off, visFrom) : 0;
      auto columnOf = [&](int pos) {
        if (pos < at)
          return l.DisplayColumn(n, off, pos);
        atCol = l.DisplayColumnFrom(n, at, atCol, pos);
        at = pos;
        return atCol;
      };
      runs.clear();
      OnLineColours(para, visFrom, visTo, runs);
      for (const ColourRun &run : runs) {
        const int a = columnOf(std::max(run.from, off));
        const int b = columnOf(std::min(run.to, end));
        if (selFrom < 0 || b <= selFrom || a >= selTo) {
          drawColoured(a, b, false, run.color);
          continue;
        }
        drawColoured(a, selFrom, false, run.color);
        drawColoured(std::max(a, selFrom), std::min(b, selTo), true, run.color);
        drawColoured(selTo, b, false, run.color);
      }
      if (selFrom >= 0 && selTo > textCols)
        drawPart(std::max(textCols, selFrom), selTo, true, textColor);
    } else if (selFrom >= 0) {
      drawPart(0, selFrom, false, textColor);
      drawPart(selFrom, selTo, true, textColor);
      drawPart(selTo, std::max(textCols, selTo), false, textColor);
    } else {
      drawPart(0, textCols, false, textColor);
    }
  }
  if (extent != m_hExtent) {
    m_hExtent = extent;
    QMetaObject::invokeMethod(this, [this] { updateScrollBars(); }, Qt::QueuedConnection);
  }
  painter.setClipping(false);
  // gutter with the bookmarks set on visible lines
  if (m_showBookmarks && m_leftMargin > 0) {
    painter.fillRect(QRect(0, 0, m_leftMargin, area.height()), pal.window());
    for (int i = 0; i < 10; ++i) {
      const TBookmark b = l.Bookmark(i);
      if (!b.isSet() || b.para > l.ParaCount())
        continue;
      int line, col;
      l.ParaToLine(b.para, b.pos, line, col);
      if (line < m_topLine || line > lastLine)
        continue;
      const QRect r(1, (line - m_topLine) * m_lineHeight + 1, m_leftMargin - 2, m_lineHeight - 2);
      painter.setPen(pal.color(QPalette::WindowText));
      painter.drawRect(r.adjusted(0, 0, -1, -1));
      painter.drawText(r, Qt::AlignCenter, QString::number(i));
    }
  }
  // caret
  if (hasFocus() && m_caretOn) {
    int line, col;
    caretLineCol(line, col);
    if (line >= m_topLine && line <= lastLine) {
      const int x = x0 + (caretDisplayColumn() - firstCol) * m_charWidth;
      const int y = (line - m_topLine) * m_lineHeight;
      if (x >= x0) {
        QRect r;
        switch (m_insertMode ? m_caretIns : m_caretOvr) {
        case TQvCaretShape::VerticalLine: r = QRect(x, y, 2, m_lineHeight); break;
        case TQvCaretShape::Block: r = QRect(x, y, m_charWidth, m_lineHeight); break;
        case TQvCaretShape::HalfBlock: r = QRect(x, y + m_lineHeight / 2, m_charWidth, m_lineHeight - m_lineHeight / 2); break;
        case TQvCaretShape::Underline: r = QRect(x, y + m_lineHeight - 2, m_charWidth, 2); break;
        }
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(r, Qt::white);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Keys

bool TQvCustomEditor::focusNextPrevChild(bool next) {
  if (m_wantTab)
    return false;
  return TQvEditBase::focusNextPrevChild(next);
}

void TQvCustomEditor::keyPressEvent(QKeyEvent *e) {
  if (!m_file)
    return;
  TQvCommandProcessor *proc = ResolvedController()->EntryCommands();
  const TQvKey key = QvMapKeyEvent(*e);
  // Alt+TAB and the Alt key alone never reach the tables
  const bool altSkip = (key.Shift & ssAlt) && (key.Key == vkTab || key.Key == vkAlt);
  const int code = altSkip ? int(ccNotFound) : int(proc->Translate(key.Key, key.Shift));
  const bool ignoreChar = code == ccPartial || key.Key == vkBack;
  m_lastKey = key.Key;
  struct ResetKey {
    int &k;
    ~ResetKey() { k = -1; }
  } reset{m_lastKey};
  if (code != ccNotFound && code != ccSeqFailed && code != ccPartial && ExecuteCommand(code)) {
    e->accept();
    return;
  }
  if (code == ccPartial || code == ccSeqFailed) {
    e->accept();
    return;
  }
  const int qk = e->key();
  if (qk == Qt::Key_Tab && m_wantTab && !(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
    ExecuteCommand(ccTab);
    e->accept();
    return;
  }
  if ((qk == Qt::Key_Return || qk == Qt::Key_Enter) && m_wantEnter) {
    ExecuteCommand(ccNewLine);
    e->accept();
    return;
  }
  const QString text = e->text();
  if (!ignoreChar && !text.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    const std::u32string u = QvToCodePoints(text);
    bool typed = false;
    for (char32_t c : u)
      if (c >= 32 && c != 127) {
        ExecuteCommand(ccChar, c);
        typed = true;
      }
    if (typed) {
      e->accept();
      return;
    }
  }
  e->ignore();
}

void TQvCustomEditor::inputMethodEvent(QInputMethodEvent *e) {
  if (m_file && !e->commitString().isEmpty()) {
    for (char32_t c : QvToCodePoints(e->commitString()))
      if (c >= 32)
        ExecuteCommand(ccChar, c);
  }
  e->accept();
}

QVariant TQvCustomEditor::inputMethodQuery(Qt::InputMethodQuery q) const {
  if (!m_file)
    return TQvEditBase::inputMethodQuery(q);
  switch (q) {
  case Qt::ImCursorRectangle: {
    int col;
    const int line = GetCaretPosition(col);
    const int x = m_leftMargin + (caretDisplayColumn() - horizontalScrollBar()->value()) * m_charWidth;
    return QRect(x, (line - m_topLine) * m_lineHeight, 1, m_lineHeight);
  }
  case Qt::ImFont:
    return m_font;
  case Qt::ImEnabled:
    return !m_readOnly;
  default:
    return TQvEditBase::inputMethodQuery(q);
  }
}

void TQvCustomEditor::focusInEvent(QFocusEvent *e) {
  TQvEditBase::focusInEvent(e);
  m_caretOn = true;
  m_blink.start();
  viewport()->update();
}

void TQvCustomEditor::focusOutEvent(QFocusEvent *e) {
  TQvEditBase::focusOutEvent(e);
  m_blink.stop();
  viewport()->update();
}

// ---------------------------------------------------------------------------
// Mouse

int TQvCustomEditor::lineAtY(int y) const {
  const int row = y < 0 ? -1 - (-y - 1) / m_lineHeight : y / m_lineHeight;
  return std::clamp(m_topLine + row, 1, LineCount());
}

// The caret place nearest a point of the viewport.
TQvCustomEditor::Pos TQvCustomEditor::posAtPoint(const QPoint &pt) const {
  TParaList &l = List();
  const int line = lineAtY(pt.y());
  const int disp = std::max(0, (pt.x() - m_leftMargin + m_charWidth / 2) / m_charWidth + horizontalScrollBar()->value());
  int para, off;
  TParaNode *n = l.LineToPara(line, para, off);
  const int end = n->lineEnd(line - l.FirstLineOfPara(para));
  const int o = l.OffsetForDisplayColumn(n, off, end, disp);
  return lineColToPos(line, o - off + 1);
}

void TQvCustomEditor::selectLines(int fromLine, int toLine, bool wholeParas) {
  TParaList &l = List();
  Pos a, b;
  if (wholeParas) {
    int pa, oa, pb, ob;
    l.LineToPara(fromLine, pa, oa);
    l.LineToPara(toLine, pb, ob);
    if (pb >= pa) {
      a = Pos{pa, 1};
      b = pb < l.ParaCount() ? Pos{pb + 1, 1} : Pos{pb, l.ParaLength(pb) + 1};
    } else {
      a = pa < l.ParaCount() ? Pos{pa + 1, 1} : Pos{pa, l.ParaLength(pa) + 1};
      b = Pos{pb, 1};
    }
  } else {
    auto lineStart = [&](int line) {
      int p, o;
      l.LineToPara(line, p, o);
      return Pos{p, o + 1};
    };
    auto lineAfter = [&](int line) {
      if (line < l.LineCount())
        return lineStart(line + 1);
      return Pos{l.ParaCount(), l.ParaLength(l.ParaCount()) + 1};
    };
    if (toLine >= fromLine) {
      a = lineStart(fromLine);
      b = lineAfter(toLine);
    } else {
      a = lineAfter(fromLine);
      b = lineStart(toLine);
    }
  }
  m_anchor = a;
  m_caret = b;
  ensureCaretVisible();
  viewport()->update();
  caretMoved();
}

void TQvCustomEditor::selectWordAt(Pos p, bool extend) {
  TParaNode *n = List().Para(p.para);
  int i = std::min(p.pos - 1, n->len);
  int s = i;
  while (s > 0 && IsDelimiter(n->at(s - 1)) && !(s < n->len && !IsDelimiter(n->at(s))))
    --s;
  while (s > 0 && !IsDelimiter(n->at(s - 1)))
    --s;
  int e = i;
  while (e < n->len && !IsDelimiter(n->at(e)))
    ++e;
  while (e < n->len && isBlank(n->at(e)))
    ++e;
  const Pos ws{p.para, s + 1}, we{p.para, e + 1};
  if (extend && HasSelection()) {
    const Pos a = m_anchor;
    if (ws < a)
      moveToPos(ws, true);
    else
      moveToPos(we, true);
    return;
  }
  m_anchor = ws;
  moveToPos(we, true);
}

void TQvCustomEditor::mousePressEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton || !m_file) {
    TQvEditBase::mousePressEvent(e);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  if (ByteCount() == 0)
    return;
  const QPoint pt = e->position().toPoint();
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  m_dragPoint = pt;
  m_dragging = true;
  if (pt.x() < m_leftMargin) {
    m_gutterDrag = true;
    m_gutterParas = false;
    const int line = lineAtY(pt.y());
    if (shift && HasSelection()) {
      int l1, c1;
      List().ParaToLine(m_anchor.para, m_anchor.pos, l1, c1);
      m_gutterAnchorLine = l1;
    } else {
      m_gutterAnchorLine = line;
    }
    selectLines(m_gutterAnchorLine, line, false);
    return;
  }
  m_gutterDrag = false;
  moveToPos(posAtPoint(pt), shift);
}

void TQvCustomEditor::mouseMoveEvent(QMouseEvent *e) {
  const QPoint pt = e->position().toPoint();
  viewport()->setCursor(pt.x() < m_leftMargin ? Qt::ArrowCursor : Qt::IBeamCursor);
  if (!m_dragging || !m_file || !(e->buttons() & Qt::LeftButton))
    return;
  m_dragPoint = pt;
  dragTo(pt);
  if (!viewport()->rect().contains(pt) && !m_autoScroll.isActive())
    autoScrollStep();
}

void TQvCustomEditor::dragTo(const QPoint &pt) {
  if (m_gutterDrag) {
    int line = lineAtY(pt.y());
    if (line >= m_gutterAnchorLine && !m_gutterParas)
      selectLines(m_gutterAnchorLine, line, false);
    else
      selectLines(m_gutterAnchorLine, line, m_gutterParas);
    return;
  }
  moveToPos(posAtPoint(pt), true);
}

// While dragging outside the window, scrolls one step towards the pointer,
// sooner the farther the pointer is.
void TQvCustomEditor::autoScrollStep() {
  if (!m_dragging)
    return;
  const QRect r = viewport()->rect();
  const QPoint pt = m_dragPoint;
  if (r.contains(pt))
    return;
  int dist = 0;
  if (pt.y() < 0) {
    SetTopLine(m_topLine - 1);
    dist = -pt.y();
  } else if (pt.y() >= r.height()) {
    SetTopLine(m_topLine + 1);
    dist = pt.y() - r.height();
  }
  if (pt.x() < 0) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - 1);
    dist = std::max(dist, -pt.x());
  } else if (pt.x() >= r.width()) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + 1);
    dist = std::max(dist, pt.x() - r.width());
  }
  dragTo(QPoint(std::clamp(pt.x(), 0, r.width() - 1), std::clamp(pt.y(), 0, r.height() - 1)));
  const int barHeight = horizontalScrollBar()->sizeHint().height();
  m_autoScroll.start(std::max(5, 3 * barHeight - dist));
}

void TQvCustomEditor::mouseReleaseEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton) {
    m_dragging = false;
    m_autoScroll.stop();
  }
  TQvEditBase::mouseReleaseEvent(e);
}

void TQvCustomEditor::mouseDoubleClickEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton || !m_file || ByteCount() == 0)
    return;
  const QPoint pt = e->position().toPoint();
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  if (pt.x() < m_leftMargin) {
    const int line = lineAtY(pt.y());
    int from = line;
    if (shift && HasSelection()) {
      int c;
      List().ParaToLine(m_anchor.para, m_anchor.pos, from, c);
    }
    m_gutterDrag = true;
    m_gutterParas = true;
    m_gutterAnchorLine = from;
    m_dragging = true;
    selectLines(from, line, true);
    return;
  }
  m_dragging = false;
  selectWordAt(posAtPoint(pt), shift);
}
