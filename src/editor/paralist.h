// The paragraph list: the whole text of an editor as a doubly linked list of
// paragraphs, each wrapped into display lines. Places inside the list are
// (paragraph, position), both counted from 1, position 1 being before the
// first character. Characters are Unicode code points; a TAB is one column.
#pragma once
#include "editorerrors.h"
#include "textcodec.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TParaList;
class TUndoBuffer;

// The code points of a string (a surrogate pair is one character).
std::u32string QvToCodePoints(QStringView s);
// A string of code points, every one kept (QString::fromUcs4 drops a leading
// U+FEFF as a byte-order mark).
QString QvFromCodePoints(const char32_t *s, qsizetype n);
inline QString QvFromCodePoints(const std::u32string &s) { return QvFromCodePoints(s.data(), qsizetype(s.size())); }

// How the text is stored on disk: encoding, byte order mark, line breaks.
using TTextFormat = qv::TextFormat;

// One paragraph. Text is held narrow (one byte per character, for code
// points up to 255) until a wider character arrives, then as char32_t.
struct TParaNode {
  TParaNode *next = nullptr;
  TParaNode *prev = nullptr;
  void *data = nullptr;        // narrow: uint8_t[cap]; wide: char32_t[cap]
  int32_t len = 0;             // characters
  int32_t cap = 0;             // characters the buffer holds
  int32_t lineCount = 1;       // display lines
  int32_t lineCap = 0;         // capacity of lineStarts
  int32_t *lineStarts = nullptr; // offsets of display-line starts; null while one line
  bool wide = false;
  bool heap = false;           // data was allocated on its own (else: in the list's arena)
  bool inList = false;         // linked into a list (else owned by an undo record)

  char32_t at(int i) const {
    return wide ? static_cast<const char32_t *>(data)[i] : static_cast<const uint8_t *>(data)[i];
  }
  int lineStart(int i) const { return lineStarts ? lineStarts[i] : 0; }
  // End offset (exclusive) of display line i.
  int lineEnd(int i) const { return i + 1 < lineCount ? lineStarts[i + 1] : len; }
  // The characters [from, from + n) as a QString.
  QString text(int from = 0, int n = -1) const;
  // Copies [from, from + n) into out as code points.
  void codePoints(int from, int n, std::u32string &out) const;
  // First index >= from where needle starts (-1 if none). With caseSensitive
  // false both sides are compared upper-cased.
  int indexOf(const std::u32string &needle, int from, bool caseSensitive) const;
  // Last index <= from where needle starts (-1 if none).
  int lastIndexOf(const std::u32string &needle, int from, bool caseSensitive) const;
};

// Told about every change of a list it watches; each editor view sharing a
// list registers itself.
class TParaListView {
public:
  virtual ~TParaListView() = default;
  // The text changed; the list's ChangedFirstLine()/ChangedLastLine() name
  // the display lines to repaint.
  virtual void ParaListChanged(TParaList &) {}
  // Every paragraph was re-wrapped: line numbers changed throughout.
  virtual void ParaListRewrapped(TParaList &) {}
  // The Modified flag changed.
  virtual void ParaListModifiedChanged(TParaList &) {}
};

struct TBookmark {
  int para = 0; // 0: not set
  int pos = 0;
  bool isSet() const { return para != 0 && pos != 0; }
};

class TParaList {
public:
  static constexpr int MaxLimit = INT_MAX;

  explicit TParaList(int undoBufferSize = 8192);
  ~TParaList();
  TParaList(const TParaList &) = delete;
  TParaList &operator=(const TParaList &) = delete;

  // --- counts ---
  int ParaCount() const { return m_paraCount; }
  int LineCount() const { return m_lineCount; }
  // Bytes the text takes on disk in its format (encoding, BOM, line breaks).
  qint64 ByteCount() const;

  // --- limits (checked before every change that adds text or paragraphs) ---
  int ParaLimit() const { return m_paraLimit; }
  void SetParaLimit(int v);       // values below 1 are ignored
  qint64 ByteLimit() const { return m_byteLimit; }
  void SetByteLimit(qint64 v);    // negative values are ignored
  int ParaLengthLimit() const { return m_paraLengthLimit; }
  void SetParaLengthLimit(int v); // values below 1 are ignored
  // 0 when paragraph p may take `paras` more paragraphs and `bytes` more
  // bytes (text added to p when paras is 0), else the error code.
  int CheckLimits(int p, int paras, qint64 bytes) const;

  // --- wrapping ---
  bool WordWrap() const { return m_wordWrap; }
  int WrapColumn() const { return m_wrapColumn; }
  int TabSize() const { return m_tabSize; }
  void SetWordWrap(bool on);
  void SetWrapColumn(int v);      // values below 1 are ignored
  void SetTabSize(int v);         // values below 1 are ignored
  // The wrap width in use (INT_MAX while word wrap is off).
  int WrapWidth() const { return m_wordWrap ? m_wrapColumn : INT_MAX; }

  // --- format ---
  const TTextFormat &Format() const { return m_format; }
  // Whether saving starts with a BOM (qv::writesBom for the first character).
  bool SavesBom() const;
  void SetFormat(const TTextFormat &f);

  // Counts every change of the text, so a reader can tell whether it changed
  // since it last looked (the modified flag says only whether it differs
  // from the file).
  quint64 Version() const { return m_version; }

  // --- modified flag ---
  bool Modified() const { return m_modified; }
  // Setting False also tells the undo buffer the text is now clean.
  void SetModified(bool v);

  // --- access ---
  TParaNode *First() const { return m_first; }
  TParaNode *Last() const { return m_last; }
  // Paragraph p (1..ParaCount; numbers above ParaCount give the last one).
  // Raises EInvalidLineOrPara below 1.
  TParaNode *Para(int p);
  int ParaLength(int p) { return Para(p)->len; }
  QString ParaText(int p) { return Para(p)->text(); }
  // Number of the first display line of paragraph p.
  int FirstLineOfPara(int p);

  // Display line `line` (1..LineCount): its paragraph number and the offset
  // of its first character in that paragraph. Raises EInvalidLineOrPara.
  TParaNode *LineToPara(int line, int &para, int &offset);
  // (paragraph, position) -> (line, column); para above ParaCount means the last.
  void ParaToLine(int para, int pos, int &line, int &col);
  // (line, column) -> (paragraph, position).
  void LineToParaPos(int line, int col, int &para, int &pos);
  // Stored characters of the line (a TAB counts 1) and its raw text.
  int LineLength(int line);
  QString LineText(int line);
  // The line with TABs expanded to the next multiple of TabSize.
  QString ExpandedLineText(int line);
  // Display column (0-based, TABs expanded) of character offset `off` within
  // the display line starting at `lineStart` of node n, and the reverse.
  int DisplayColumn(const TParaNode *n, int lineStart, int off) const;
  int OffsetForDisplayColumn(const TParaNode *n, int lineStart, int lineEnd, int dispCol) const;
  // Display column of offset `to`, given that offset `from` (<= to) of the
  // same display line is at column `fromCol`: walks only the characters between.
  int DisplayColumnFrom(const TParaNode *n, int from, int fromCol, int to) const;

  // --- changes; each returns 0 or an error code and changes nothing on error ---
  [[nodiscard]] int InsertChars(int p, int c, QStringView text);
  [[nodiscard]] int InsertChars(int p, int c, const char32_t *s, int n);
  [[nodiscard]] int InsertParaBefore(int p, QStringView text);
  [[nodiscard]] int InsertParaAfter(int p, QStringView text);
  // Splits p at c. trim removes the blanks before c; indent > 0 starts the new
  // paragraph with that display width of TABs (when useTabs) and spaces.
  [[nodiscard]] int SplitPara(int p, int c, bool trim = false, int indent = 0, bool useTabs = true);
  // Joins p with the next paragraph at position c of p.
  [[nodiscard]] int JoinPara(int p, int c);
  int DeleteChars(int p, int c, int n);
  // Deletes from (p1, c1) up to (p2, c2); p1 < p2.
  int DeleteRegion(int p1, int c1, int p2, int c2);
  // Removes paragraph p (the only paragraph is emptied instead).
  int RemovePara(int p);
  // Overwrites the characters at (p, c) by text (extending past the end).
  [[nodiscard]] int OverwriteChars(int p, int c, QStringView text);

  // Appends a paragraph before the empty last one while loading: no undo,
  // no Modified. Narrow text is code points 0..255, one per byte; `ascii`
  // says it holds none above 127. With `borrow` the paragraph keeps pointing
  // at s, which must lie in a buffer handed over with AdoptLoadBuffer.
  int AppendLoadedNarrow(const uint8_t *s, int n, bool ascii = false, bool borrow = false);
  int AppendLoadedWide(const char32_t *s, int n);
  // Keeps the bytes read from a file alive as long as the list, so that
  // paragraphs can use them in place; returns where they now are.
  uint8_t *AdoptLoadBuffer(QByteArray &&bytes);
  // Room for n bytes of a file, kept like an adopted buffer. A second call
  // gives larger room holding the bytes of the first (a file that grew while
  // it was read).
  uint8_t *LoadBuffer(qsizetype n);
  // Whether [p, p + n) lies inside bytes the list was loaded from; saving
  // writes unchanged stretches of them as they are.
  bool InLoadedBytes(const void *p, qsizetype n) const {
    const auto *b = static_cast<const uint8_t *>(p);
    return (b >= m_loadedBegin && b + n <= m_loadedEnd) || inOtherLoadedBytes(b, n);
  }
  // Whether paragraphs use loaded bytes above 127 in place (lines of a
  // Windows-1252 file); else every such paragraph is ASCII.
  bool LoadedBytesHigh() const { return m_loadedHigh; }
  // Records that the text was read from the n bytes at `begin`, every break
  // there of `style`, and that no line was split into several paragraphs
  // (trimmed blanks do not matter: a trimmed paragraph never lies exactly a
  // break before the next).
  void SetLoadedBreaks(const uint8_t *begin, qsizetype n, TTextFormat::LineBreak style) {
    m_textBegin = begin;
    m_textEnd = begin + n;
    m_exactBreak = style;
    m_breaksExact = true;
  }
  // Whether the paragraph text starting at `next` follows the one ending at
  // `end`, both read from the text SetLoadedBreaks named, with exactly a
  // break of `style` between them, so that those bytes are known to be that
  // break without reading them. (A paragraph read from a file starts where
  // its line did and only ever gets shorter in place, so such a neighbour is
  // the next line of the file and the one before it is whole.)
  bool KnownBreakBetween(const void *end, const void *next, TTextFormat::LineBreak style) const {
    const auto *e = static_cast<const uint8_t *>(end);
    const auto *x = static_cast<const uint8_t *>(next);
    return m_breaksExact && style == m_exactBreak && x == e + (style == TTextFormat::CRLF ? 2 : 1) &&
           e > m_textBegin && x < m_textEnd;
  }
  // Whether a text of `bytes` bytes may be loaded through BeginLoad: no
  // limit is set that a line could break, word wrap is off and the list is
  // still empty.
  bool CanAppendUnchecked(qsizetype bytes) const;
  // Removes every paragraph appended while loading, keeping the bytes they
  // were read from: a load that has to start over.
  void ClearLoaded();

  // Appending loaded ASCII lines that lie in adopted bytes with no checks
  // (the list must allow CanAppendUnchecked), a few instructions a line:
  // BeginLoad gives a cursor, AppendLoadedAscii fills the next node from the
  // pool, EndLoad links the last one and updates the counts. Until EndLoad
  // nothing else may touch the list. The cursor is passed by value so that
  // it can live in registers.
  struct TLoadCursor {
    TParaNode *prev;
    TParaNode **link; // where the next node is linked in
    TParaNode *next;  // the next free node of the pool's chunk
    TParaNode *end;
    int added;
    qint64 bytes;
  };
  TLoadCursor BeginLoad();
  void EndLoad(TLoadCursor c);
  // Ends c and starts anew with a fresh chunk of nodes (when c.next == c.end).
  TLoadCursor MoreNodes(TLoadCursor c);
  void AppendLoadedAscii(TLoadCursor &c, const uint8_t *s, int n) {
    if (c.next == c.end) [[unlikely]]
      c = MoreNodes(c);
    PlaceLoadedAscii(c, s, n);
  }
  // Nodes the cursor has left before it needs MoreNodes.
  static qsizetype LoadRoom(const TLoadCursor &c) { return c.end - c.next; }
  // AppendLoadedAscii where LoadRoom(c) > 0 is known.
  static void PlaceLoadedAscii(TLoadCursor &c, const uint8_t *s, int n) {
    TParaNode *node = c.next++;
    // every field as TParaNode{} leaves it but for these; `next` is set by
    // the node after it, or by EndLoad
    node->prev = c.prev;
    node->data = n > 0 ? const_cast<uint8_t *>(s) : nullptr;
    node->len = n;
    node->cap = n;
    node->lineCount = 1;
    node->lineCap = 0;
    node->lineStarts = nullptr;
    node->wide = false;
    node->heap = false;
    node->inList = true;
    *c.link = node;
    c.link = &node->next;
    c.prev = node;
    ++c.added;
    c.bytes += n;
  }

  // --- bookmarks 0..9 ---
  TBookmark Bookmark(int i) const { return (i >= 0 && i <= 9) ? m_bookmarks[i] : TBookmark{}; }
  void SetBookmark(int i, int para, int pos);
  void ClearBookmarks();

  // --- undo ---
  TUndoBuffer &UndoBuffer() { return *m_undo; }
  int UndoBufferSize() const;
  void SetUndoBufferSize(int size); // replaces the buffer by an empty one
  // Undo / redo one group; false (nothing changed) when there is none.
  // The caret place the group leaves is returned.
  bool Undo(int &caretPara, int &caretPos);
  bool Redo(int &caretPara, int &caretPos);
  bool Replaying() const { return m_replaying; }

  // --- views and the changed range ---
  void AddView(TParaListView *v);
  void RemoveView(TParaListView *v);
  int ChangedFirstLine() const { return m_changedFirst; }
  int ChangedLastLine() const { return m_changedLast; } // INT_MAX: to the end
  bool Notify() const { return m_notify; }

  // Re-wraps every paragraph (after a wrap setting changed).
  void RewrapAll();

  // Internal helpers shared with the undo buffer.
  TParaNode *NewNode(const char32_t *s, int n);
  TParaNode *NewNode(QStringView s);
  void FreeNode(TParaNode *n);
  // Encoded size of characters in the list's encoding.
  qint64 EncodedSize(const TParaNode *n, int from, int count) const;
  qint64 EncodedSize(const char32_t *s, int n) const;

private:
  friend class TUndoBuffer;
  friend class TUndoGroup;
  friend class TNotifyPause;
  struct Arena;

  // Raw changes: no limit checks, no bookmarks unless m_notify, undo records
  // unless replaying.
  void rawInsertChars(TParaNode *n, int p, int off, const char32_t *s, int count);
  void rawDeleteChars(TParaNode *n, int p, int off, int count);
  void rawLinkBefore(TParaNode *before, TParaNode *n, int p); // n becomes paragraph p
  void rawUnlink(TParaNode *n, int p);
  void recordText(int kind, int p, int pos, const char32_t *s, int n);
  void recordText(int kind, TParaNode *node, int p, int pos, int off, int n);
  void textChanged(int p, int firstLineOfPara, int oldLineCount, TParaNode *n);
  void structureChanged(int fromLine);
  void touchModified();
  void notifyViews();
  void setModifiedInternal(bool v);
  void adjustBookmarksInsert(int p, int pos, int n);
  void adjustBookmarksDelete(int p, int pos, int n);
  void adjustBookmarksParaInserted(int p);
  void adjustBookmarksParaRemoved(int p);

  // Wrapping.
  void wrapNode(TParaNode *n);                             // from scratch
  void rewrapNode(TParaNode *n, int changeOff, int oldCount, int newCount); // from the change
  int fitCount(const TParaNode *n, int start, int width) const;
  int nextLineStart(const TParaNode *n, int start, int width) const;
  void setLineStarts(TParaNode *n, const std::vector<int32_t> &starts);

  // Storage.
  void ensureCapacity(TParaNode *n, int needed, bool wide);
  void setNodeText(TParaNode *n, const char32_t *s, int count);
  void setNodeNarrow(TParaNode *n, const uint8_t *s, int count, bool inArena);
  int appendLoaded(TParaNode *n, qint64 bytes);
  int insertPara(int p, bool after, QStringView text);

  bool inOtherLoadedBytes(const uint8_t *p, qsizetype n) const;
  void noteLoadedBytes(const void *p, qsizetype n);

  // Position cache.
  TParaNode *seekPara(int p);
  void setCache(TParaNode *n, int p, int firstLine);

  TParaNode *m_first = nullptr;
  TParaNode *m_last = nullptr;
  int m_paraCount = 0;
  int m_lineCount = 0;
  qint64 m_textBytes = 0; // encoded size of all characters

  TParaNode *m_cacheNode = nullptr;
  int m_cachePara = 1;
  int m_cacheLine = 1;

  int m_paraLimit = MaxLimit;
  qint64 m_byteLimit = MaxLimit;
  int m_paraLengthLimit = MaxLimit;
  bool m_wordWrap = false;
  int m_wrapColumn = 80;
  int m_tabSize = 8;
  TTextFormat m_format;
  bool m_modified = false;
  bool m_notify = true;
  bool m_bookmarksFollow = true; // bookmarks move with the text
  bool m_replaying = false;
  quint64 m_version = 0;
  int m_changedFirst = 1;
  int m_changedLast = INT_MAX;
  TBookmark m_bookmarks[10];
  std::unique_ptr<TUndoBuffer> m_undo;
  std::vector<TParaListView *> m_views;
  std::unique_ptr<Arena> m_arena;
  const uint8_t *m_loadedBegin = nullptr; // the newest loaded bytes
  const uint8_t *m_loadedEnd = nullptr;
  bool m_loadedHigh = false;
  bool m_breaksExact = false; // see SetLoadedBreaks
  TTextFormat::LineBreak m_exactBreak = TTextFormat::LF;
  const uint8_t *m_textBegin = nullptr;
  const uint8_t *m_textEnd = nullptr;
};

// Keeps an undo group open for its lifetime, so that an error in the middle of
// a compound change still closes the group.
class TUndoGroup {
public:
  explicit TUndoGroup(TParaList &list);
  ~TUndoGroup();
  TUndoGroup(const TUndoGroup &) = delete;
  TUndoGroup &operator=(const TUndoGroup &) = delete;

private:
  TParaList &m_list;
  bool m_wasOpen;
};

// Turns the list's notification off for its lifetime (splits and joins adjust
// bookmarks and tell the views once, at the end).
class TNotifyPause {
public:
  explicit TNotifyPause(TParaList &list);
  ~TNotifyPause();

private:
  TParaList &m_list;
  bool m_was;
  bool m_wasFollowing;
};
