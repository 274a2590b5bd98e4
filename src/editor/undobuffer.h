// The undo buffer: one fixed-size block holding variable-length records of
// every change, linked backwards by their sizes. When it is full the oldest
// groups are dropped; it never grows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TParaList;
struct TParaNode;

// Record kinds.
enum TUndoKind : uint8_t {
  ukSplitMarker = 0,  // a paragraph was split; its position places the caret
  ukInsertChars = 1,  // characters were inserted at (p, pos)
  ukInsertBefore = 2, // a paragraph was inserted before paragraph p
  ukInsertAfter = 3,  // a paragraph was inserted after paragraph p
  ukDeleteChars = 4,  // characters were deleted at (p, pos)
  ukRemovePara = 5,   // paragraph p was removed
  ukReplace = 6,      // characters at (p, pos) were overwritten
};

// Reads and writes the 16-byte record header at a place in the block:
// previous record size (2), kind + Modified bit (1), group (1), paragraph (4),
// position (4), data length (2), character count of the text (2).
class TUndoNode {
public:
  static constexpr int HeaderSize = 16;
  explicit TUndoNode(uint8_t *at = nullptr) : p(at) {}
  uint8_t *p;
  int prevSize() const;
  void setPrevSize(int v);
  int kind() const { return p[2] & 0x7f; }
  bool modifiedBefore() const { return p[2] & 0x80; }
  void setKind(int kind, bool modified) { p[2] = uint8_t((kind & 0x7f) | (modified ? 0x80 : 0)); }
  void setModifiedBefore(bool m) { p[2] = uint8_t((p[2] & 0x7f) | (m ? 0x80 : 0)); }
  int group() const { return p[3]; }
  void setGroup(int g) { p[3] = uint8_t(g); }
  int32_t para() const;
  void setPara(int32_t v);
  int32_t pos() const;
  void setPos(int32_t v);
  int dataLen() const;
  void setDataLen(int v);
  int charCount() const;
  void setCharCount(int v);
  uint8_t *data() const { return p + HeaderSize; }
  int size() const { return HeaderSize + dataLen(); }
  TParaNode *nodeRef() const; // kinds 2, 3, 5
};

class TUndoBuffer {
public:
  TUndoBuffer(TParaList *owner, int size);
  ~TUndoBuffer();
  TUndoBuffer(const TUndoBuffer &) = delete;
  TUndoBuffer &operator=(const TUndoBuffer &) = delete;

  int Size() const { return m_size; }
  int FreeBytes() const { return m_size - m_used; }
  int UndoCount() const { return m_undoCount; }
  int RedoCount() const { return m_redoCount; }
  int GroupNumber() const { return m_group; }
  bool GroupOpen() const { return m_groupOpen; }
  bool Overflow() const { return m_overflow; }

  // Opens a group unless one is open; returns whether one was open already.
  bool BeginGroup();
  // Restores the open state returned by BeginGroup.
  void EndGroup(bool wasOpen);

  // Text records (kinds 1 and 4) and the split marker (kind 0).
  void Record(int kind, bool modified, int para, int pos, const char32_t *s = nullptr, int n = 0);
  // Paragraph records (kinds 2, 3, 5). For kind 5 the record takes the
  // removed paragraph; when it cannot be stored the paragraph is freed.
  void RecordPara(int kind, bool modified, int para, TParaNode *node);
  // Replacement record (kind 6).
  void RecordReplace(bool modified, int para, int pos, const char32_t *oldText, int oldN, const char32_t *newText,
                     int newN);

  // Undo / redo one group; false when there is nothing to do.
  bool UndoGroup(int &caretPara, int &caretPos);
  bool RedoGroup(int &caretPara, int &caretPos);

  // While isolated, new records never merge into records of earlier groups,
  // so the open group can be taken back whole (DiscardLastGroup).
  void SetIsolated(bool on) { m_isolated = on; }
  bool Isolated() const { return m_isolated; }
  // True when the newest undoable record belongs to group g.
  bool LastGroupIs(int g) const;
  // Drops the redo part (after a refused edit was taken back).
  void DiscardRedo() { dropRedo(); }
  // Marks every record as made on a modified text.
  void MarkClean();
  // Drops every record.
  void Clear();

private:
  bool reserve(int n);
  void dropRedo();
  void freeOwnedNodes(int from, int to);
  void discardAll();
  int firstOffset() const { return 0; }
  bool tryMerge(int kind, int para, int pos, const std::string &utf8, int chars);
  bool tryMergeReplace(int para, int pos, const std::string &oldU, int oldChars, const std::string &newU);
  void write(int kind, bool modified, int para, int pos, const uint8_t *data, int len, int chars);
  void applyUndo(TUndoNode r);
  void applyRedo(TUndoNode r, int &caretPara, int &caretPos);

  TParaList *m_owner;
  std::vector<uint8_t> m_block;
  int m_size = 0;
  int m_used = 0;       // end of the current record (bytes after it are free)
  int m_current = -1;   // offset of the current record, -1 when none
  int m_undoCount = 0;
  int m_redoCount = 0;
  int m_group = 0;
  bool m_groupOpen = false;
  bool m_overflow = false;
  bool m_isolated = false;
};

// UTF-8 helpers for record text.
std::string QvToUtf8(const char32_t *s, int n);
std::u32string QvFromUtf8(const uint8_t *s, int n);
