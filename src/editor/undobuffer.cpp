/*
 * Keeps undo and redo records in one fixed byte block. Each record is a header followed by data:
 * UTF-8 text, a paragraph pointer, or a replace's old and new text. Undo records run from offset 0
 * to m_used, and m_current marks the newest one; records undone since lie after m_used as redo.
 * Recording first tries to merge with the newest record. If that fails it makes room by dropping
 * the oldest whole groups and then writes. UndoGroup and RedoGroup replay every record that shares
 * one group number through the owner list's raw edits.
 */
#include "undobuffer.h"

#include "paralist.h"

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------------------
// Record text is kept as UTF-8 so that typical HTML takes one byte a
// character. Every code point is encoded the same way, NUL included.

std::string QvToUtf8(const char32_t *s, int n) {
  // Reserving n bytes is a lower bound, because each code point takes at least one byte.
  std::string out;
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const char32_t c = s[i];
    // The range of c picks the byte count; for example U+00E9 becomes 0xC3 0xA9, since 0xE9>>6 is
    // 3 and 0xE9&0x3F is 0x29.
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      // Every value from 0x10000 up takes four bytes, and no range check is made.
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Only the lead byte's range sets the length, so this reads back what QvToUtf8 wrote: 0xC3 0xA9
// gives c=3, then (3<<6)|0x29 = 0xE9.
std::u32string QvFromUtf8(const uint8_t *s, int n) {
  std::u32string out;
  out.reserve(size_t(n));
  int i = 0;
  while (i < n) {
    const uint8_t b = s[i];
    char32_t c;
    int extra;
    if (b < 0x80) {
      c = b;
      extra = 0;
    } else if (b >= 0xF0) {
      c = b & 0x07;
      extra = 3;
    } else if (b >= 0xE0) {
      c = b & 0x0F;
      extra = 2;
    } else {
      c = b & 0x1F;
      extra = 1;
    }
    ++i;
    // A sequence that is cut off at n keeps only the bits gathered so far.
    for (int k = 0; k < extra && i < n; ++k, ++i)
      c = (c << 6) | (s[i] & 0x3F);
    out.push_back(c);
  }
  return out;
}

namespace {

// Counts the bytes that are not continuation bytes (10xxxxxx), which is the number of code points
// in the UTF-8 text.
inline int countChars(const std::string &u) {
  int n = 0;
  for (unsigned char c : u)
    n += (c & 0xC0) != 0x80;
  return n;
}

// Values are little-endian 16-bit, and bits above 16 are lost, which is why callers cap lengths
// and counts at 65535.
inline void put16(uint8_t *p, int v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline int get16(const uint8_t *p) { return p[0] | (p[1] << 8); }
// memcpy allows any alignment and uses the host's byte order.
inline void put32(uint8_t *p, int32_t v) { std::memcpy(p, &v, 4); }
inline int32_t get32(const uint8_t *p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The largest data length a record can hold, because its length field is 16 bits.
constexpr int MaxData = 65535;

} // namespace

// ---------------------------------------------------------------------------
// TUndoNode

int TUndoNode::prevSize() const { return get16(p); }
// The header fields sit at fixed offsets: previous record size at 0, paragraph at 4, position at
// 8, data length at 12 and character count at 14.
void TUndoNode::setPrevSize(int v) { put16(p, v); }
int32_t TUndoNode::para() const { return get32(p + 4); }
void TUndoNode::setPara(int32_t v) { put32(p + 4, v); }
int32_t TUndoNode::pos() const { return get32(p + 8); }
void TUndoNode::setPos(int32_t v) { put32(p + 8, v); }
int TUndoNode::dataLen() const { return get16(p + 12); }
void TUndoNode::setDataLen(int v) { put16(p + 12, v); }
int TUndoNode::charCount() const { return get16(p + 14); }
void TUndoNode::setCharCount(int v) { put16(p + 14, v); }
// Paragraph records store the TParaNode pointer itself as their data bytes; RecordPara writes it.
TParaNode *TUndoNode::nodeRef() const {
  TParaNode *n;
  std::memcpy(&n, data(), sizeof n);
  return n;
}

// ---------------------------------------------------------------------------
// TUndoBuffer

TUndoBuffer::TUndoBuffer(TParaList *owner, int size) : m_owner(owner) {
  // The size is capped at 65535, so every offset and every previous-record size fits in 16 bits.
  size = std::clamp(size, 0, 65535);
  // After a failed allocation the size is halved (8192 becomes 4096) until 16 or less is left; at
  // that point undo is switched off with m_size 0.
  while (size > 16) {
    try {
      m_block.assign(size_t(size), 0);
      break;
    } catch (const std::bad_alloc &) {
      size -= size / 2;
    }
  }
  m_size = size > 16 ? size : 0;
}

TUndoBuffer::~TUndoBuffer() { Clear(); }

// Returns whether a group was already open. EndGroup takes that value back, so nested groups close
// only at the outermost call and stay one group number.
bool TUndoBuffer::BeginGroup() {
  if (m_groupOpen)
    return true;
  m_groupOpen = true;
  m_group = (m_group + 1) & 0xFF;
  return false;
}

// Overflow lasts until the outermost group closes, so the rest of an overflowed group records
// nothing.
void TUndoBuffer::EndGroup(bool wasOpen) {
  m_groupOpen = wasOpen;
  if (!wasOpen)
    m_overflow = false;
}

// Frees the paragraphs that records in [from, to) own. An undoable kind-5
// record owns the paragraph it removed; a redoable kind-2/3 record owns the
// paragraph its undo took out of the text.
void TUndoBuffer::freeOwnedNodes(int from, int to) {
  // Each caller's range lies wholly on one side of m_used, so the start alone tells undo records
  // from redo records.
  const bool redoPart = from >= m_used;
  for (int off = from; off < to;) {
    TUndoNode r(m_block.data() + off);
    const int k = r.kind();
    const bool owns = redoPart ? (k == ukInsertBefore || k == ukInsertAfter) : k == ukRemovePara;
    if (owns) {
      TParaNode *n = r.nodeRef();
      // A node that is back in the list belongs to the list, so it is not freed.
      if (n && !n->inList)
        m_owner->FreeNode(n);
    }
    off += r.size();
  }
}

// Redo records are walked by their own sizes from m_used. They must go before any new record,
// because the new one overwrites them.
void TUndoBuffer::dropRedo() {
  if (m_redoCount == 0)
    return;
  int end = m_used;
  for (int i = 0; i < m_redoCount; ++i)
    end += TUndoNode(m_block.data() + end).size();
  freeOwnedNodes(m_used, end);
  m_redoCount = 0;
}

void TUndoBuffer::discardAll() {
  dropRedo();
  freeOwnedNodes(0, m_used);
  m_used = 0;
  m_current = -1;
  m_undoCount = 0;
}

void TUndoBuffer::Clear() {
  discardAll();
  m_overflow = false;
}

bool TUndoBuffer::reserve(int n) {
  // While an open group has overflowed, every later record of that group is refused, so no part of
  // the group is left half undoable.
  if (m_overflow)
    return false;
  // A record larger than the whole block can never fit. Earlier records are dropped too, because
  // this change goes unrecorded.
  if (n > m_size) {
    discardAll();
    m_overflow = m_groupOpen;
    return false;
  }
  dropRedo();
  if (n <= m_size - m_used)
    return true;
  // At least a sixteenth of the block is freed, so the block is not shifted for every record; with
  // 8192 bytes that is 512 bytes.
  const int need = std::max(n, m_size / 16);
  int off = 0, dropped = 0;
  // Whole groups are dropped, oldest first, until the records that remain leave enough room.
  while (off < m_used) {
    const int g = TUndoNode(m_block.data() + off).group();
    while (off < m_used && TUndoNode(m_block.data() + off).group() == g) {
      off += TUndoNode(m_block.data() + off).size();
      ++dropped;
    }
    if (m_size - (m_used - off) >= need)
      break;
  }
  // If every group had to go, an open group overflows and fails. Outside a group the empty block
  // now fits n, which is at most m_size, so it succeeds.
  if (off >= m_used) {
    discardAll();
    m_overflow = m_groupOpen;
    return !m_groupOpen;
  }
  // Nodes owned by the dropped records are freed before the remaining records are moved to the
  // front.
  freeOwnedNodes(0, off);
  std::memmove(m_block.data(), m_block.data() + off, size_t(m_used - off));
  m_used -= off;
  m_current -= off;
  // The new first record has nothing before it, and UndoGroup relies on a zero here to stop
  // walking back.
  TUndoNode(m_block.data()).setPrevSize(0);
  m_undoCount -= dropped;
  return true;
}

void TUndoBuffer::write(int kind, bool modified, int para, int pos, const uint8_t *data, int len, int chars) {
  // With no undo record the write starts at 0. Otherwise it follows the newest record, and reserve
  // has already checked for room and dropped the redo records.
  const int at = m_current < 0 ? 0 : m_used;
  TUndoNode r(m_block.data() + at);
  // The distance back to the previous record lets UndoGroup walk backwards one record at a time.
  r.setPrevSize(m_current < 0 ? 0 : m_used - m_current);
  r.setKind(kind, modified);
  r.setGroup(m_group);
  r.setPara(para);
  r.setPos(pos);
  r.setDataLen(len);
  // The count is stored in 16 bits, so it is capped.
  r.setCharCount(std::min(chars, 65535));
  if (len > 0)
    std::memcpy(r.data(), data, size_t(len));
  m_current = at;
  m_used = at + TUndoNode::HeaderSize + len;
  ++m_undoCount;
  m_redoCount = 0;
}

bool TUndoBuffer::LastGroupIs(int g) const {
  // m_current is cast to a non-const pointer only to read the group; nothing is written.
  return m_undoCount > 0 && m_current >= 0 && TUndoNode(const_cast<uint8_t *>(m_block.data()) + m_current).group() == g;
}

bool TUndoBuffer::tryMerge(int kind, int para, int pos, const std::string &utf8, int chars) {
  if (m_current < 0)
    return false;
  TUndoNode r(m_block.data() + m_current);
  // When isolated, merging only joins a record of the current group.
  if (m_isolated && r.group() != m_group)
    return false;
  if (r.kind() != kind || r.para() != para)
    return false;
  const int extra = int(utf8.size());
  bool append;
  // Typing merges at the record's end (pos 5 with 3 chars takes pos 8). A forward delete at the
  // same pos appends. A backspace whose end meets the record (pos 9 plus 1 char = 10) is put in
  // front and moves pos.
  if (kind == ukInsertChars && pos == r.pos() + r.charCount())
    append = true;
  else if (kind == ukDeleteChars && pos == r.pos())
    append = true;
  else if (kind == ukDeleteChars && pos + chars == r.pos())
    append = false;
  else
    return false;
  // If a merge would overflow a field or the block, the change falls back to a new record, which
  // reserve can make room for.
  if (r.dataLen() + extra > MaxData || r.charCount() + chars > 65535 || m_used + extra > m_size)
    return false;
  dropRedo();
  uint8_t *d = r.data();
  if (append) {
    std::memcpy(d + r.dataLen(), utf8.data(), size_t(extra));
  } else {
    std::memmove(d + extra, d, size_t(r.dataLen()));
    std::memcpy(d, utf8.data(), size_t(extra));
    r.setPos(pos);
  }
  r.setDataLen(r.dataLen() + extra);
  r.setCharCount(r.charCount() + chars);
  m_used += extra;
  return true;
}

bool TUndoBuffer::tryMergeReplace(int para, int pos, const std::string &oldU, int oldChars, const std::string &newU) {
  if (m_current < 0)
    return false;
  TUndoNode r(m_block.data() + m_current);
  if (m_isolated && r.group() != m_group)
    return false;
  if (r.kind() != ukReplace || r.para() != para || pos != r.pos() + r.charCount())
    return false;
  // Only runs of one-for-one overwrites merge: once a record's new text ran
  // past the old one, positions after it no longer line up.
  const int recOldBytes = get32(r.data());
  // The data holds a 4-byte old length, the old UTF-8, then the new UTF-8.
  const std::string recNew(reinterpret_cast<const char *>(r.data()) + 4 + recOldBytes,
                           size_t(r.dataLen() - 4 - recOldBytes));
  // Both the record and the new piece must replace one character with one character, so that
  // character positions still match.
  if (countChars(recNew) != r.charCount() || countChars(newU) != oldChars)
    return false;
  const int extra = int(oldU.size() + newU.size());
  if (r.dataLen() + extra > MaxData || r.charCount() + oldChars > 65535 || m_used + extra > m_size)
    return false;
  dropRedo();
  uint8_t *d = r.data();
  const int oldBytes = get32(d);
  const int newBytes = r.dataLen() - 4 - oldBytes;
  // old part grows in the middle: move the new part along first
  std::memmove(d + 4 + oldBytes + oldU.size(), d + 4 + oldBytes, size_t(newBytes));
  // The new part was moved right to make a gap. Old "ab"/new "xy" merged with "c"/"z" becomes old
  // "abc"/new "xyz".
  std::memcpy(d + 4 + oldBytes, oldU.data(), oldU.size());
  std::memcpy(d + 4 + oldBytes + oldU.size() + newBytes, newU.data(), newU.size());
  put32(d, int32_t(oldBytes + oldU.size()));
  r.setDataLen(r.dataLen() + extra);
  r.setCharCount(r.charCount() + oldChars);
  m_used += extra;
  return true;
}

void TUndoBuffer::Record(int kind, bool modified, int para, int pos, const char32_t *s, int n) {
  if (m_size == 0)
    return;
  // An m_size of 0 means undo is off, as set by the constructor.
  const std::string utf8 = QvToUtf8(s, n);
  // Only edits outside a group merge; merged typing keeps the group number of the record it joins.
  if (!m_groupOpen && (kind == ukInsertChars || kind == ukDeleteChars) && tryMerge(kind, para, pos, utf8, n))
    return;
  // A record outside any group gets a group of its own. Group numbers wrap at 256.
  if (!m_groupOpen)
    m_group = (m_group + 1) & 0xFF;
  const int len = int(utf8.size());
  if (len > MaxData || !reserve(TUndoNode::HeaderSize + len)) {
    // Text too long for one record cannot be stored, so every earlier record goes. Inside a group
    // the rest of the group is refused as well.
    if (len > MaxData && !m_overflow) {
      discardAll();
      m_overflow = m_groupOpen;
    }
    return;
  }
  write(kind, modified, para, pos, reinterpret_cast<const uint8_t *>(utf8.data()), len, n);
}

void TUndoBuffer::RecordPara(int kind, bool modified, int para, TParaNode *node) {
  // A removed paragraph that is not recorded has no owner left, so it is freed at once.
  const auto dropNode = [&] {
    if (kind == ukRemovePara && node && !node->inList)
      m_owner->FreeNode(node);
  };
  if (m_size == 0) {
    dropNode();
    return;
  }
  if (!m_groupOpen)
    m_group = (m_group + 1) & 0xFF;
  if (!reserve(TUndoNode::HeaderSize + int(sizeof node))) {
    dropNode();
    return;
  }
  // Position 1 and 0 characters; the data is the pointer bytes.
  write(kind, modified, para, 1, reinterpret_cast<const uint8_t *>(&node), int(sizeof node), 0);
}

void TUndoBuffer::RecordReplace(bool modified, int para, int pos, const char32_t *oldText, int oldN,
                                const char32_t *newText, int newN) {
  if (m_size == 0)
    return;
  const std::string oldU = QvToUtf8(oldText, oldN);
  const std::string newU = QvToUtf8(newText, newN);
  if (!m_groupOpen && tryMergeReplace(para, pos, oldU, oldN, newU))
    return;
  if (!m_groupOpen)
    m_group = (m_group + 1) & 0xFF;
  // The old length, the old text and the new text share the 16-bit data length; the character
  // count records the old characters.
  const int len = 4 + int(oldU.size() + newU.size());
  if (len > MaxData || !reserve(TUndoNode::HeaderSize + len)) {
    if (len > MaxData && !m_overflow) {
      discardAll();
      m_overflow = m_groupOpen;
    }
    return;
  }
  std::string data(4, '\0');
  put32(reinterpret_cast<uint8_t *>(data.data()), int32_t(oldU.size()));
  data += oldU;
  data += newU;
  write(ukReplace, modified, para, pos, reinterpret_cast<const uint8_t *>(data.data()), len, oldN);
}

void TUndoBuffer::applyUndo(TUndoNode r) {
  TParaList &l = *m_owner;
  const int p = r.para();
  // Record positions start at 1, while the raw list edits take 0-based offsets.
  const int off = r.pos() - 1;
  switch (r.kind()) {
  case ukInsertChars:
    l.rawDeleteChars(l.seekPara(p), p, off, r.charCount());
    break;
  case ukDeleteChars: {
    const std::u32string t = QvFromUtf8(r.data(), r.dataLen());
    l.rawInsertChars(l.seekPara(p), p, off, t.data(), int(t.size()));
    break;
  }
  case ukInsertBefore:
    l.rawUnlink(r.nodeRef(), p);
    break;
  case ukInsertAfter:
    l.rawUnlink(r.nodeRef(), p + 1);
    break;
  case ukRemovePara: {
    // The removed paragraph is linked back in front of the one now at p, or at the end when p is
    // past the last paragraph.
    TParaNode *before = p <= l.ParaCount() ? l.seekPara(p) : nullptr;
    l.rawLinkBefore(before, r.nodeRef(), p);
    break;
  }
  case ukReplace: {
    const int oldBytes = get32(r.data());
    const std::u32string oldT = QvFromUtf8(r.data() + 4, oldBytes);
    const std::u32string newT = QvFromUtf8(r.data() + 4 + oldBytes, r.dataLen() - 4 - oldBytes);
    TParaNode *n = l.seekPara(p);
    // The new text is taken out by its decoded length, and the old text is put back in its place.
    l.rawDeleteChars(n, p, off, int(newT.size()));
    l.rawInsertChars(n, p, off, oldT.data(), int(oldT.size()));
    break;
  }
  default:
    break;
  }
}

void TUndoBuffer::applyRedo(TUndoNode r, int &caretPara, int &caretPos) {
  TParaList &l = *m_owner;
  const int p = r.para();
  const int off = r.pos() - 1;
  // The caret goes to where the change happened and then moves past any inserted text or
  // paragraph.
  caretPara = p;
  caretPos = r.pos();
  switch (r.kind()) {
  case ukInsertChars: {
    const std::u32string t = QvFromUtf8(r.data(), r.dataLen());
    l.rawInsertChars(l.seekPara(p), p, off, t.data(), int(t.size()));
    caretPos = r.pos() + int(t.size());
    break;
  }
  case ukDeleteChars:
    l.rawDeleteChars(l.seekPara(p), p, off, r.charCount());
    break;
  case ukInsertBefore: {
    TParaNode *before = p <= l.ParaCount() ? l.seekPara(p) : nullptr;
    l.rawLinkBefore(before, r.nodeRef(), p);
    caretPara = p + 1;
    caretPos = 1;
    break;
  }
  case ukInsertAfter: {
    TParaNode *before = p + 1 <= l.ParaCount() ? l.seekPara(p + 1) : nullptr;
    l.rawLinkBefore(before, r.nodeRef(), p + 1);
    caretPara = p + 1;
    caretPos = 1;
    break;
  }
  case ukRemovePara:
    l.rawUnlink(l.seekPara(p), p);
    break;
  case ukReplace: {
    const int oldBytes = get32(r.data());
    const std::u32string newT = QvFromUtf8(r.data() + 4 + oldBytes, r.dataLen() - 4 - oldBytes);
    TParaNode *n = l.seekPara(p);
    // The character count holds the old character count, which is the number the replace removed.
    l.rawDeleteChars(n, p, off, r.charCount());
    l.rawInsertChars(n, p, off, newT.data(), int(newT.size()));
    caretPos = r.pos() + int(newT.size());
    break;
  }
  default:
    break;
  }
}

bool TUndoBuffer::UndoGroup(int &caretPara, int &caretPos) {
  if (m_undoCount == 0 || m_current < 0)
    return false;
  const int g = TUndoNode(m_block.data() + m_current).group();
  // The modified flag comes from the group's earliest record, which is the last one undone.
  bool modifiedBefore = true;
  do {
    TUndoNode r(m_block.data() + m_current);
    applyUndo(r);
    caretPara = r.para();
    caretPos = r.pos();
    modifiedBefore = r.modifiedBefore();
    // The undone record stays in the block past m_used and becomes the first redo record.
    m_used = m_current;
    // Offset 0 is the first record, so -1 marks that no undo record is left.
    m_current = m_current == 0 ? -1 : m_current - r.prevSize();
    --m_undoCount;
    ++m_redoCount;
  } while (m_undoCount > 0 && TUndoNode(m_block.data() + m_current).group() == g);
  // Restores whether the text counted as modified before the group's first change.
  m_owner->setModifiedInternal(modifiedBefore);
  return true;
}

bool TUndoBuffer::RedoGroup(int &caretPara, int &caretPos) {
  if (m_redoCount == 0)
    return false;
  int off = m_used;
  // Redo records lie one after another from m_used, in the order they were undone back.
  const int g = TUndoNode(m_block.data() + off).group();
  do {
    TUndoNode r(m_block.data() + off);
    // The state is taken again at redo time, so undoing this record later restores the flag as it
    // is now.
    r.setModifiedBefore(m_owner->Modified());
    applyRedo(r, caretPara, caretPos);
    m_current = off;
    m_used = off + r.size();
    off = m_used;
    ++m_undoCount;
    --m_redoCount;
  } while (m_redoCount > 0 && TUndoNode(m_block.data() + off).group() == g);
  return true;
}

void TUndoBuffer::MarkClean() {
  // All records, undo and redo, lie one after another from offset 0. After this, undoing or
  // redoing past any of them leaves the text marked modified.
  int off = 0;
  const int total = m_undoCount + m_redoCount;
  for (int i = 0; i < total; ++i) {
    TUndoNode r(m_block.data() + off);
    r.setModifiedBefore(true);
    off += r.size();
  }
}
