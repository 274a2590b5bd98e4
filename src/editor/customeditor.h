// The editing control: caret, selection, moving, typing, deleting, line
// breaks with indentation, TAB handling, search and replace, clipboard,
// bookmarks, mouse and the command codes the key tables produce. The text is
// a paragraph list held by a TQvTextFile that a derived class attaches.
#pragma once
#include "editbase.h"
#include "textfile.h"

#include <QColor>
#include <QFont>
#include <QTimer>

#include <string>

// Search options (bit flags).
enum : int {
  sfPlain = 1,
  sfBackward = 2,
  sfMatchCase = 4,
  sfFromEnd = 8,
  sfReplaceOne = 16,
  sfReplaceAll = 32,
  sfWholeWord = 64,
  sfInSelection = 128,
};

// Colours of the selection.
struct TQvHighlightColors {
  QColor BackColor; // invalid: the palette's highlight
  QColor TextColor; // invalid: the palette's highlighted text
};

// Shapes the caret can take.
enum class TQvCaretShape { VerticalLine, Block, HalfBlock, Underline };

class TQvCustomEditor : public TQvEditBase, private TParaListView {
  Q_OBJECT
public:
  explicit TQvCustomEditor(QWidget *parent = nullptr);
  ~TQvCustomEditor() override;

  // --- the text ---
  TParaList &List() const { return m_file->List(); }
  int ParaCount() const { return m_file->ParaCount(); }
  qint64 ByteCount() const { return m_file->ByteCount(); }
  int LineCount() const { return m_file->LineCount(); }
  bool Modified() const { return m_file->Modified(); }
  void SetModified(bool v) { m_file->SetModified(v); }

  // --- caret and selection (lines and columns from 1) ---
  int GetCaretPosition(int &col) const;
  // EInvalidLineOrPara for a line outside 1..LineCount or a column below 1.
  void SetCaretPosition(int line, int col);
  bool GetSelection(int &line1, int &col1, int &line2, int &col2) const;
  void SetSelection(int line1, int col1, int line2, int col2, bool caretAtEnd = true);
  void CollapseSelection(bool atEnd);
  bool HasSelection() const;
  void DeleteSelection();
  // The selected text, paragraphs separated by "\n".
  QString SelectedText() const;
  // Inserts text at the caret (replacing the selection); returns 0 or the
  // first error code.
  [[nodiscard]] int InsertText(const QString &text);
  void ReplaceSelection(const QString &text);

  // --- lines ---
  // The line with TABs expanded, cut to `capacity` characters and
  // zero-terminated when there is room; returns the length written.
  int GetLineText(int line, QChar *buffer, int capacity) const;
  QString GetLineString(int line) const;
  int GetLineLength(int line) const;
  int ColumnsInView() const;
  int RowsInView() const;
  int TopLine() const { return m_topLine; }
  void SetTopLine(int line);

  // --- search ---
  bool Search(const QString &text, int options);
  int Replace(const QString &findText, const QString &replaceText, int options);

  // --- clipboard ---
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();

  // --- undo ---
  void Undo();
  void Redo();

  // --- bookmarks 0..9 ---
  void SetBookmark(int number);
  void SetBookmarkAt(int number, int line, int col);
  void GotoBookmark(int number);

  void ClearText();

  // Runs a command code (ccChar with the character for typing); returns
  // whether the command was handled.
  bool ExecuteCommand(int code, char32_t ch = 0);

  // --- properties ---
  bool InsertMode() const { return m_insertMode; }
  void SetInsertMode(bool v);
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool v) { m_readOnly = v; }
  bool AutoIndent() const { return m_autoIndent; }
  void SetAutoIndent(bool v) { m_autoIndent = v; }
  int TabType() const { return m_tabType; }
  void SetTabType(int v) { if (v >= 0 && v <= 2) m_tabType = v; }
  int TabSize() const { return m_file->TabSize(); }
  void SetTabSize(int v);
  bool WantTab() const { return m_wantTab; }
  void SetWantTab(bool v) { m_wantTab = v; }
  bool WantEnter() const { return m_wantEnter; }
  void SetWantEnter(bool v) { m_wantEnter = v; }
  bool WordWrap() const { return m_file->WordWrap(); }
  void SetWordWrap(bool v);
  int WrapColumn() const { return m_file->WrapColumn(); }
  void SetWrapColumn(int v);
  bool WrapAtLeft() const { return m_wrapAtLeft; }
  void SetWrapAtLeft(bool v) { m_wrapAtLeft = v || WordWrap(); }
  bool WrapToWindow() const { return m_wrapToWindow; }
  void SetWrapToWindow(bool v);
  bool ScrollPastEnd() const { return m_scrollPastEnd; }
  void SetScrollPastEnd(bool v) { m_scrollPastEnd = v && !WordWrap(); }
  bool HideSelection() const { return m_hideSelection; }
  void SetHideSelection(bool v);
  bool ScrollBarsAlways() const { return m_scrollBarsAlways; }
  void SetScrollBarsAlways(bool v);
  int ScrollBars() const { return m_scrollBars; }
  void SetScrollBars(int v);
  int LeftMargin() const { return m_leftMargin; }
  void SetLeftMargin(int v);
  int RightMargin() const { return m_rightMargin; }
  void SetRightMargin(int v);
  bool ShowBookmarks() const { return m_showBookmarks; }
  void SetShowBookmarks(bool v);
  const QFont &FixedFont() const { return m_font; }
  void SetFixedFont(const QFont &font);
  const TQvHighlightColors &HighlightColors() const { return m_highlight; }
  void SetHighlightColors(const TQvHighlightColors &c);
  TQvCaretShape CaretIns() const { return m_caretIns; }
  void SetCaretIns(TQvCaretShape s);
  TQvCaretShape CaretOvr() const { return m_caretOvr; }
  void SetCaretOvr(TQvCaretShape s);

  // Limits and undo size of the text (kept for every new text).
  qint64 ByteLimit() const { return m_file->ByteLimit(); }
  void SetByteLimit(qint64 v) { m_file->SetByteLimit(v); }
  int ParaLimit() const { return m_file->ParaLimit(); }
  void SetParaLimit(int v) { m_file->SetParaLimit(v); }
  int ParaLengthLimit() const { return m_file->ParaLengthLimit(); }
  void SetParaLengthLimit(int v) { m_file->SetParaLengthLimit(v); }
  int UndoBufferSize() const { return m_file->UndoBufferSize(); }
  void SetUndoBufferSize(int v) { m_file->SetUndoBufferSize(v); }

  // The word-delimiter characters.
  static bool IsDelimiter(char32_t c);

protected:
  // Called by the derived class that owns the text.
  void AttachTextFile(TQvTextFile *file);
  TQvTextFile &TextFile() const { return *m_file; }

  void paintEvent(QPaintEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  void inputMethodEvent(QInputMethodEvent *e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery q) const override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;
  void focusInEvent(QFocusEvent *e) override;
  void focusOutEvent(QFocusEvent *e) override;
  void scrollContentsBy(int dx, int dy) override;
  bool focusNextPrevChild(bool next) override;

private:
  // TParaListView
  void ParaListChanged(TParaList &) override;
  void ParaListRewrapped(TParaList &) override;
  void ParaListModifiedChanged(TParaList &) override;
  void listReplaced(TParaList &list);

signals:
  // The editor shows a new text (loaded, cleared): a new paragraph list.
  void textReplaced();
  // The text is about to go with the editor: its paragraph list must no
  // longer be used.
  void textGoing();

private:

  struct Pos {
    int para = 1;
    int pos = 1;
    friend bool operator==(const Pos &, const Pos &) = default;
    friend auto operator<=>(const Pos &a, const Pos &b) = default;
  };

  // Marks an own change in progress: list notifications only repaint, and
  // the caret, scroll bars and view are brought up to date once at the end.
  struct CommandScope {
    TQvCustomEditor &ed;
    bool outer;
    Pos caret;
    explicit CommandScope(TQvCustomEditor &e);
    ~CommandScope();
  };

  // Caret geometry.
  void caretLineCol(int &line, int &col) const;
  int caretDisplayColumn() const;
  int maxCol(int line) const;
  int maxColNoPast(int line) const;
  Pos lineColToPos(int line, int col) const;
  void moveTo(int line, int col, bool extend);
  void moveToPos(Pos p, bool extend, bool keepRow = false);
  void moveVertical(int delta, bool extend, bool keepRow);
  void revalidate();
  Pos selStart() const { return std::min(m_anchor, m_caret); }
  Pos selEnd() const { return std::max(m_anchor, m_caret); }

  // Commands.
  void cmdLeft(bool extend);
  void cmdRight(bool extend);
  void cmdEnd(bool extend);
  void cmdWordLeft(bool extend);
  void cmdWordRight(bool extend);
  void cmdPageEdge(bool top, bool extend);
  void cmdScroll(int delta);
  void cmdDel();
  void cmdBack();
  void cmdDelBol();
  void cmdDelEol();
  void cmdDelLine();
  void cmdDelWord();
  bool cmdNewLine();
  void cmdTab();
  void typeChar(char32_t ch);
  bool deleteSelectionRaw();
  void insertSpaces(int n);

  // Text helpers.
  int insertPieces(const QString &text);
  bool wholeWordAt(TParaNode *n, int off, int len) const;

  // View.
  void ensureCaretVisible(bool keepRow = false);
  void updateScrollBars();
  void updateMetrics();
  void caretMoved();
  void applyWrapToWindow();
  int lineAtY(int y) const;
  Pos posAtPoint(const QPoint &pt) const;
  void dragTo(const QPoint &pt);
  void autoScrollStep();
  void selectWordAt(Pos p, bool extend);
  void selectLines(int fromLine, int toLine, bool wholeParas);

  TQvTextFile *m_file = nullptr;
  Pos m_caret, m_anchor;
  int m_topLine = 1;
  int m_charWidth = 8, m_lineHeight = 16, m_ascent = 12;
  int m_rows = 1, m_cols = 1;

  bool m_insertMode = true;
  bool m_readOnly = false;
  bool m_autoIndent = false;
  int m_tabType = 0;
  bool m_wantTab = false;
  bool m_wantEnter = true;
  bool m_wrapAtLeft = true;
  bool m_wrapToWindow = false;
  bool m_scrollPastEnd = false;
  bool m_hideSelection = true;
  bool m_scrollBarsAlways = false;
  int m_scrollBars = 3;
  int m_leftMargin = 15;
  int m_rightMargin = 5;
  bool m_showBookmarks = false;
  QFont m_font;
  TQvHighlightColors m_highlight;
  TQvCaretShape m_caretIns = TQvCaretShape::VerticalLine;
  TQvCaretShape m_caretOvr = TQvCaretShape::Block;

  // Input state.
  int m_lastKey = -1;         // virtual key of the key that produced the command, -1 when none
  bool m_dragging = false;
  bool m_gutterDrag = false;
  int m_gutterAnchorLine = 0;
  bool m_gutterParas = false;
  QPoint m_dragPoint;
  QTimer m_autoScroll;
  QTimer m_blink;
  bool m_caretOn = true;
  bool m_inCommand = false;   // own change in progress (see CommandScope)
  bool m_textChanged = false; // the list changed during the current command
  int m_hExtent = 0;          // widest line painted so far, in display columns
};
