/*
 * Keeps an editor's text as a doubly linked list of paragraphs that is never empty. Each paragraph
 * stores its characters one byte each while all are at most 255, or as 32-bit code points
 * otherwise, and holds a table of display-line starts when word wrap splits it. An Arena supplies
 * nodes from doubling chunks with a free list, and holds text copied or read in while loading; a
 * paragraph moves to a malloc'd buffer the first time it must grow. Public edits check the
 * paragraph, byte and length limits first. They then go through raw primitives that record undo,
 * update the counters, rewrap the paragraph, move bookmarks, set the modified flag and notify
 * views. A cache holding one paragraph with its number and first display line lets lookups walk
 * from the nearest of the first node, the last node or the cached one. Loading puts paragraphs in
 * front of the final node, which stays last throughout.
 */
#include "paralist.h"

#include "busycursor.h"
#include "undobuffer.h"

#include <QChar>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include <sys/mman.h>

// ---------------------------------------------------------------------------
// Storage: nodes come from a pool; text read from a file lives in large arena
// chunks (no per-paragraph allocation), and moves to a buffer of its own the
// first time the paragraph grows.

namespace {

// Blocks for node chunks and file buffers. Large ones (node chunks from 4 MB,
// file buffers from 32 MB) come straight from the system, aligned to and
// advised for huge pages: a large file and its paragraphs then fault in 2 MB
// at a time instead of 4 KB, which is most of what filling them costs. The
// others of lists that are gone are kept (up to 64 MB, about what the C
// library itself keeps of freed memory) for the next list, so that opening a
// file again does not fault its memory in anew.
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kNodesMappedFrom = size_t(4) << 20;
constexpr size_t kBytesMappedFrom = size_t(32) << 20;
// freeBlock keeps a freed block only while the pooled total plus its size stays within this limit;
// anything beyond goes back to free().
constexpr size_t kPoolLimit = size_t(64) << 20;

// One allocation. size is the rounded size actually held, not the size asked for; mapped blocks
// must go back through munmap and never enter the pool.
struct Block {
  void *p = nullptr;
  size_t size = 0;
  bool mapped = false;
};

// Never destroyed: lists may still free blocks while the program exits, and
// what it holds stays reachable for leak checkers.
struct Pool {
  std::mutex mutex;
  std::vector<Block> blocks;
  // Sum of the sizes of the pooled blocks, compared with kPoolLimit on every free.
  size_t bytes = 0;
};
// The function-local static is set up once on first use, even when several threads get here
// together, and the object is never deleted.
Pool &pool() {
  static Pool *p = new Pool;
  return *p;
}

// Sizes at or above mapFrom are mapped and aligned to 2 MB. Smaller sizes round up to a power of
// two and reuse a pooled block of exactly that size before asking aligned_alloc for new memory.
// Throws bad_alloc when neither path yields memory.
Block allocBlock(size_t size, size_t mapFrom) {
  if (size >= mapFrom) {
    // Rounds up to a whole number of huge pages, e.g. 33 MB becomes 34 MB.
    size = (size + kHugePage - 1) & ~(kHugePage - 1);
    // One extra huge page is mapped so that a 2 MB aligned start with `size` bytes behind it
    // always fits inside the mapping.
    void *m = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
      throw std::bad_alloc();
    // Example: if m lies 0.5 MB past a 2 MB boundary, start is 1.5 MB further on, head is 1.5 MB,
    // and the 0.5 MB left after start + size is trimmed below.
    const uintptr_t start = (uintptr_t(m) + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    const size_t head = start - uintptr_t(m);
    if (head)
      ::munmap(m, head);
    // What follows start + size is kHugePage - head bytes, the whole extra page when m was already
    // aligned.
    if (kHugePage - head)
      ::munmap(reinterpret_cast<void *>(start + size), kHugePage - head);
    ::madvise(reinterpret_cast<void *>(start), size, MADV_HUGEPAGE);
    // madvise is only a hint and its result is not checked; if it is refused the block works with
    // ordinary pages.
    return {reinterpret_cast<void *>(start), size, true};
  }
  // Powers of two from 4 KB, e.g. 5000 bytes become 8192. Because the pool only matches exact
  // sizes, this rounding makes reuse likely. It also keeps the size a multiple of the 64-byte
  // alignment, as aligned_alloc requires.
  size_t rounded = 4096;
  while (rounded < size)
    rounded *= 2;
  {
    Pool &pl = pool();
    std::lock_guard<std::mutex> lock(pl.mutex);
    for (size_t i = 0; i < pl.blocks.size(); ++i)
      if (pl.blocks[i].size == rounded) {
        const Block b = pl.blocks[i];
        // The order of pooled blocks does not matter, so the found block is swapped with the last
        // one and popped instead of erased.
        pl.blocks[i] = pl.blocks.back();
        pl.blocks.pop_back();
        pl.bytes -= b.size;
        return b;
      }
  }
  // cache-line aligned: the kernel copies a file into such a buffer faster
  void *p = std::aligned_alloc(64, rounded);
  if (!p)
    throw std::bad_alloc();
  return {p, rounded, false};
}

// A null block is ignored. Mapped blocks are unmapped at once; others are pooled while the limit
// allows.
void freeBlock(const Block &b) {
  if (!b.p)
    return;
  if (b.mapped) {
    ::munmap(b.p, b.size);
    return;
  }
  {
    Pool &pl = pool();
    std::lock_guard<std::mutex> lock(pl.mutex);
    if (pl.bytes + b.size <= kPoolLimit) {
      try {
        pl.blocks.push_back(b); // called from destructors: never throws out
        pl.bytes += b.size;
        return;
      } catch (const std::bad_alloc &) {
      }
    }
  }
  // Reached when the pool is full or push_back could not grow its vector.
  std::free(b.p);
}

} // namespace

// Per-list storage. chunks holds the text of loaded paragraphs in 4 MB pieces. Requests of more
// than 1 MB get an array of their own. used is the fill level of the newest chunk.
struct TParaList::Arena {
  static constexpr size_t ChunkSize = 4 << 20;
  static constexpr size_t FirstNodeChunk = 64;    // nodes; a small text stays small
  // The node chunk sizes go 64, 128, 256 and so on, up to 262144 nodes.
  static constexpr size_t MaxNodeChunk = 1 << 18; // chunks double up to this
  std::vector<std::unique_ptr<uint8_t[]>> chunks;
  // Starting full makes the first allocText open a chunk. It also stops a small request from being
  // placed after a large block that sits alone in the vector.
  size_t used = ChunkSize;
  // Nodes are handed out from the newest chunk in order, so a loaded text's
  // paragraphs lie one after another in memory; released ones are reused.
  std::vector<Block> nodeChunks;
  // nextNode to endNode is the unused rest of the newest node chunk.
  TParaNode *nextNode = nullptr;
  TParaNode *endNode = nullptr;
  size_t nodeChunkSize = 0;
  // Released nodes, singly linked through their next field, are handed out again before the
  // chunk's fresh nodes.
  TParaNode *freeNodes = nullptr;
  // Set once any paragraph holds memory of its own (text or line table);
  // until then the list frees nothing paragraph by paragraph.
  bool nodesOwnMemory = false;
  std::vector<QByteArray> adopted; // file buffers that loaded paragraphs point into
  std::vector<Block> loadBlocks;   // the same, read straight into a block

  Arena() = default;
  Arena(const Arena &) = delete;
  Arena &operator=(const Arena &) = delete;
  // Node chunks and load blocks go back to the pool or the system as raw memory. Buffers that
  // paragraphs own are freed by ~TParaList, whose body runs before this member is destroyed.
  ~Arena() {
    for (const Block &b : nodeChunks)
      freeBlock(b);
    for (const Block &b : loadBlocks)
      freeBlock(b);
  }

  // Bump allocation with no per-request header, so text in an arena chunk is freed only with the
  // whole Arena. Example: with used at ChunkSize - 100, a request for 200 bytes opens a new chunk,
  // returns its start and sets used to 200. The 100 bytes left in the old chunk are never used.
  uint8_t *allocText(size_t n) {
    if (n > ChunkSize / 4) {
      // a block of its own, kept in front so the open chunk stays last
      chunks.emplace(chunks.begin(), new uint8_t[n]);
      return chunks.front().get();
    }
    if (used + n > ChunkSize) {
      chunks.emplace_back(new uint8_t[ChunkSize]);
      used = 0;
    }
    uint8_t *p = chunks.back().get() + used;
    used += n;
    return p;
  }

  // Reuses a released node first and opens a new chunk only when the current one is used up.
  // Placement new resets every field of the reused memory.
  TParaNode *allocNode() {
    TParaNode *n;
    if (freeNodes) {
      n = freeNodes;
      freeNodes = n->next;
    } else {
      if (nextNode == endNode)
        newNodeChunk();
      n = nextNode++;
    }
    return new (n) TParaNode();
  }

  // Moves on to a new chunk of nodes, twice as large as the last.
  void newNodeChunk() {
    nodeChunkSize = nodeChunkSize ? std::min(nodeChunkSize * 2, MaxNodeChunk) : FirstNodeChunk;
    // Reserving before allocBlock means the push_back below cannot throw after the block is taken,
    // which would lose the block.
    nodeChunks.reserve(nodeChunks.size() + 1);
    const Block b = allocBlock(nodeChunkSize * sizeof(TParaNode), kNodesMappedFrom);
    nodeChunks.push_back(b);
    nextNode = static_cast<TParaNode *>(b.p);
    // endNode comes from the block's rounded size, so a chunk can hold more nodes than
    // nodeChunkSize. For example, if a node took 48 bytes, 64 nodes (3072 bytes) would round to
    // 4096 bytes, which is room for 85.
    endNode = nextNode + b.size / sizeof(TParaNode);
  }

  // The node's text and line table are not freed here; FreeNode does that before calling this.
  void releaseNode(TParaNode *n) {
    *n = TParaNode();
    n->next = freeNodes;
    freeNodes = n;
  }
};

namespace {

// Only space and tab count as blanks for wrapping and trimming.
inline bool isBlank(char32_t c) { return c == U' ' || c == U'\t'; }

// Capacity of a new buffer for n characters: room for a few more.
inline int initialCapacity(int n) {
  // Rounds n + 1 up to a multiple of 8, so there is always at least one spare slot: 0 gives 8, 8
  // gives 16 and 10 gives 16.
  const qint64 c = ((qint64(n) + 8) / 8) * 8;
  return int(std::min<qint64>(c, INT_MAX));
}

// Capacity when growing to `needed`: 16-character steps, and an eighth more
// for long paragraphs so that typing into them does not copy on every key.
inline int grownCapacity(int needed) {
  // Example: 100 gives 112. 8000 grows by 1000 to 9000 and rounds to 9008.
  qint64 c = needed;
  if (needed > 4096)
    c += needed / 8;
  c = ((c + 15) / 16) * 16;
  return int(std::min<qint64>(c, INT_MAX));
}

// Upper-case forms of the first 256 code points, computed on the first call and then only read.
const char32_t *upperTable() {
  static char32_t table[256];
  static bool done = false;
  if (!done) {
    for (int i = 0; i < 256; ++i)
      table[i] = QChar::toUpper(char32_t(i));
    done = true;
  }
  return table;
}

inline char32_t upperOf(char32_t c) { return c < 256 ? upperTable()[c] : QChar::toUpper(c); }

// Takes its argument by value and returns the changed copy.
std::u32string upperCased(std::u32string s) {
  for (auto &c : s)
    c = upperOf(c);
  return s;
}

// Whether `up` (already upper-cased unless caseSensitive) stands at i.
inline bool matchesAt(const TParaNode &n, int i, const std::u32string &up, bool caseSensitive) {
  // Callers keep i + m within the paragraph, so at() is never asked for a character past the end.
  const int m = int(up.size());
  int k = 0;
  if (caseSensitive) {
    while (k < m && n.at(i + k) == up[size_t(k)])
      ++k;
  } else {
    while (k < m && upperOf(n.at(i + k)) == up[size_t(k)])
      ++k;
  }
  return k == m;
}

} // namespace

// A high surrogate directly followed by a low one becomes one code point, e.g. U+D83D U+DE00
// becomes U+1F600. A surrogate without its partner is passed on as a code point of its own.
std::u32string QvToCodePoints(QStringView s) {
  std::u32string out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    char32_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(s[i].unicode(), s[i + 1].unicode());
      ++i;
    }
    out.push_back(c);
  }
  return out;
}

// Code points from U+10000 upward become a surrogate pair; everything else is one QChar.
QString QvFromCodePoints(const char32_t *s, qsizetype n) {
  QString out;
  out.reserve(n);
  for (qsizetype i = 0; i < n; ++i) {
    if (s[i] < 0x10000) {
      out.append(QChar(char16_t(s[i])));
    } else {
      out.append(QChar(QChar::highSurrogate(s[i])));
      out.append(QChar(QChar::lowSurrogate(s[i])));
    }
  }
  return out;
}

namespace {

// Scratch space for the line starts that wrapNode and rewrapNode collect. Being reused avoids an
// allocation per wrap, and being thread_local keeps lists on different threads from sharing it.
thread_local std::vector<int32_t> t_starts;

} // namespace

// ---------------------------------------------------------------------------
// TParaNode

QString TParaNode::text(int from, int n) const {
  // A negative n, or one that runs past the end, means "up to the end": with len 10, from 7 and n
  // 5, three characters are returned.
  if (n < 0 || from + n > len)
    n = len - from;
  if (n <= 0)
    return QString();
  if (!wide)
    return QString::fromLatin1(reinterpret_cast<const char *>(data) + from, n);
  return QvFromCodePoints(static_cast<const char32_t *>(data) + from, n);
}

// Resizes out to exactly n code points, widening single bytes one by one; a count of zero or less
// leaves out empty.
void TParaNode::codePoints(int from, int n, std::u32string &out) const {
  out.resize(size_t(std::max(0, n)));
  if (n <= 0)
    return;
  if (wide) {
    std::memcpy(out.data(), static_cast<const char32_t *>(data) + from, size_t(n) * sizeof(char32_t));
  } else {
    const uint8_t *s = static_cast<const uint8_t *>(data) + from;
    for (int i = 0; i < n; ++i)
      out[size_t(i)] = s[i];
  }
}

// An empty needle matches at from (raised to 0) when from is within the paragraph, and -1
// otherwise. A case-sensitive search in a narrow paragraph scans the bytes with memchr; every
// other case compares code points through matchesAt.
int TParaNode::indexOf(const std::u32string &needle, int from, bool caseSensitive) const {
  const int m = int(needle.size());
  if (m == 0)
    return from <= len ? std::max(from, 0) : -1;
  if (from < 0)
    from = 0;
  // When the needle is longer than the paragraph, lastStart is negative, the loops below never
  // run, and -1 comes back.
  const int lastStart = len - m;
  if (caseSensitive && !wide) {
    // A character above 255 cannot appear in a narrow paragraph, so such a needle cannot match.
    for (char32_t c : needle)
      if (c > 255)
        return -1;
    const uint8_t *s = static_cast<const uint8_t *>(data);
    const uint8_t first = uint8_t(needle[0]);
    int i = from;
    while (i <= lastStart) {
      // The scan stops at lastStart, so a first byte found where the rest of the needle cannot fit
      // is never considered. For example, with len 10, m 3 and i 2, the bytes 2 to 7 are scanned.
      const void *hit = std::memchr(s + i, first, size_t(lastStart - i + 1));
      if (!hit)
        return -1;
      i = int(static_cast<const uint8_t *>(hit) - s);
      int k = 1;
      while (k < m && s[i + k] == needle[size_t(k)])
        ++k;
      if (k == m)
        return i;
      ++i;
    }
    return -1;
  }
  const std::u32string up = caseSensitive ? needle : upperCased(needle);
  for (int i = from; i <= lastStart; ++i)
    if (matchesAt(*this, i, up, caseSensitive))
      return i;
  return -1;
}

// from is lowered to the last start at which the needle still fits, then the search steps
// backwards. An empty needle matches at from, or gives -1 when from is negative.
int TParaNode::lastIndexOf(const std::u32string &needle, int from, bool caseSensitive) const {
  const int m = int(needle.size());
  if (from > len - m)
    from = len - m;
  if (m == 0)
    return from >= 0 ? from : -1;
  const std::u32string up = caseSensitive ? needle : upperCased(needle);
  for (int i = from; i >= 0; --i)
    if (matchesAt(*this, i, up, caseSensitive))
      return i;
  return -1;
}

// ---------------------------------------------------------------------------
// Guards

TUndoGroup::TUndoGroup(TParaList &list) : m_list(list), m_wasOpen(list.UndoBuffer().BeginGroup()) {}
// EndGroup gets back exactly what BeginGroup returned, so a guard made inside another group leaves
// the outer group's state as it found it.
TUndoGroup::~TUndoGroup() { m_list.UndoBuffer().EndGroup(m_wasOpen); }

// For its lifetime, views hear nothing and the raw primitives leave bookmarks alone. The
// destructor restores both saved flags, even when an exception leaves the scope.
TNotifyPause::TNotifyPause(TParaList &list)
    : m_list(list), m_was(list.m_notify), m_wasFollowing(list.m_bookmarksFollow) {
  list.m_notify = false;
  list.m_bookmarksFollow = false;
}
TNotifyPause::~TNotifyPause() {
  m_list.m_notify = m_was;
  m_list.m_bookmarksFollow = m_wasFollowing;
}

// ---------------------------------------------------------------------------
// TParaList: construction

TParaList::TParaList(int undoBufferSize) : m_arena(std::make_unique<Arena>()) {
  // The list starts with one empty paragraph that is both first and last; the undo size is clamped
  // to 0..65535.
  TParaNode *n = m_arena->allocNode();
  n->inList = true;
  m_first = m_last = n;
  m_paraCount = 1;
  m_lineCount = 1;
  setCache(n, 1, 1);
  m_undo = std::make_unique<TUndoBuffer>(this, std::clamp(undoBufferSize, 0, 65535));
}

TParaList::~TParaList() {
  // Must run before the walk below, because the undo records own removed paragraphs that are no
  // longer in the list.
  m_undo.reset(); // frees the paragraphs its records own
  // While no paragraph has ever owned memory, every text and line table lies in the arena or load
  // buffers, so the walk is skipped.
  TParaNode *n = m_arena->nodesOwnMemory ? m_first : nullptr;
  while (n) {
    TParaNode *next = n->next;
    if (n->heap)
      std::free(n->data);
    std::free(n->lineStarts);
    n = next;
  }
}

// Copies the text into a malloc'd buffer and wraps it under the current settings. The node is not
// linked, counted or recorded.
TParaNode *TParaList::NewNode(const char32_t *s, int n) {
  TParaNode *node = m_arena->allocNode();
  setNodeText(node, s, n);
  wrapNode(node);
  return node;
}

TParaNode *TParaList::NewNode(QStringView s) {
  const std::u32string u = QvToCodePoints(s);
  return NewNode(u.data(), int(u.size()));
}

// Frees only a buffer the node owns (heap set); text in the arena or a load buffer stays with its
// owner. A null node is ignored.
void TParaList::FreeNode(TParaNode *n) {
  if (!n)
    return;
  if (n->heap)
    std::free(n->data);
  std::free(n->lineStarts);
  m_arena->releaseNode(n);
}

// The paragraph is narrow unless some code point exceeds 255. Empty text leaves no buffer at all.
void TParaList::setNodeText(TParaNode *n, const char32_t *s, int count) {
  bool wide = false;
  for (int i = 0; i < count; ++i)
    if (s[i] > 255) {
      wide = true;
      break;
    }
  if (count == 0) {
    n->data = nullptr;
    n->cap = 0;
    n->len = 0;
    n->wide = false;
    n->heap = false;
    return;
  }
  const int cap = initialCapacity(count);
  // Set before the allocation so that ~TParaList walks the list and frees what paragraphs own.
  m_arena->nodesOwnMemory = true;
  void *buf = std::malloc(size_t(cap) * (wide ? sizeof(char32_t) : 1));
  if (!buf)
    throw EEditorError::fromCode(qvErrNoMemory);
  if (wide) {
    std::memcpy(buf, s, size_t(count) * sizeof(char32_t));
  } else {
    uint8_t *b = static_cast<uint8_t *>(buf);
    for (int i = 0; i < count; ++i)
      b[i] = uint8_t(s[i]);
  }
  n->data = buf;
  n->cap = cap;
  n->len = count;
  n->wide = wide;
  n->heap = true;
}

// With inArena, the text is copied at exactly its length into an arena chunk and heap stays false,
// so the first growth in ensureCapacity moves it to a buffer of its own. Otherwise it gets a
// malloc'd buffer with a little room to spare.
void TParaList::setNodeNarrow(TParaNode *n, const uint8_t *s, int count, bool inArena) {
  n->len = count;
  n->wide = false;
  if (count == 0) {
    n->data = nullptr;
    n->cap = 0;
    n->heap = false;
    return;
  }
  if (inArena) {
    uint8_t *p = m_arena->allocText(size_t(count));
    std::memcpy(p, s, size_t(count));
    n->data = p;
    n->cap = count;
    n->heap = false;
  } else {
    const int cap = initialCapacity(count);
    m_arena->nodesOwnMemory = true;
    void *buf = std::malloc(size_t(cap));
    if (!buf)
      throw EEditorError::fromCode(qvErrNoMemory);
    std::memcpy(buf, s, size_t(count));
    n->data = buf;
    n->cap = cap;
    n->heap = true;
  }
}

// The buffer stays only if the paragraph owns it, it is large enough and the width does not
// change. Otherwise a new buffer of grownCapacity is made and the old text is copied, widened byte
// by byte if needed. Example: a 5-byte paragraph in the arena that receives one wide character
// gets room for 16 code points. Throws bad_alloc and leaves the node untouched when malloc fails.
void TParaList::ensureCapacity(TParaNode *n, int needed, bool wide) {
  const bool toWide = wide || n->wide;
  if (n->heap && n->cap >= needed && toWide == n->wide)
    return;
  const int cap = grownCapacity(needed);
  m_arena->nodesOwnMemory = true;
  void *buf = std::malloc(size_t(cap) * (toWide ? sizeof(char32_t) : 1));
  if (!buf)
    throw std::bad_alloc();
  // An empty paragraph may have no data at all, so nothing is copied from it.
  if (n->len > 0) {
    if (toWide && !n->wide) {
      char32_t *d = static_cast<char32_t *>(buf);
      const uint8_t *s = static_cast<const uint8_t *>(n->data);
      for (int i = 0; i < n->len; ++i)
        d[i] = s[i];
    } else {
      std::memcpy(buf, n->data, size_t(n->len) * (toWide ? sizeof(char32_t) : 1));
    }
  }
  // Arena and loaded text is not freed here; it belongs to the Arena.
  if (n->heap)
    std::free(n->data);
  n->data = buf;
  n->cap = cap;
  n->wide = toWide;
  n->heap = true;
}

// ---------------------------------------------------------------------------
// Counts, limits, settings

bool TParaList::SavesBom() const { return qv::writesBom(m_format, m_first->len > 0 ? m_first->at(0) : 0); }

// Counts one break per paragraph, except after an empty last paragraph, and one fewer without a
// final break. Example: "a", "b", "" with finalBreak makes two breaks, as in "a\nb\n". Three
// non-empty paragraphs without finalBreak also make two. A BOM adds 3 bytes.
qint64 TParaList::ByteCount() const {
  const bool lastEmpty = m_last->len == 0;
  qint64 breaks = lastEmpty ? m_paraCount - 1 : m_paraCount;
  if (!m_format.finalBreak && breaks > 0)
    --breaks;
  qint64 total = m_textBytes + breaks * m_format.breakLength();
  if (SavesBom())
    total += 3;
  return total;
}

// Windows-1252 takes one byte per character. Otherwise the UTF-8 lengths apply: U+00E9 takes 2
// bytes, U+20AC 3 and U+1F600 4.
qint64 TParaList::EncodedSize(const char32_t *s, int n) const {
  if (m_format.encoding == TTextFormat::Windows1252)
    return n;
  qint64 b = 0;
  for (int i = 0; i < n; ++i) {
    const char32_t c = s[i];
    b += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return b;
}

qint64 TParaList::EncodedSize(const TParaNode *n, int from, int count) const {
  if (m_format.encoding == TTextFormat::Windows1252 || count <= 0)
    return std::max(count, 0);
  if (n->wide)
    return EncodedSize(static_cast<const char32_t *>(n->data) + from, count);
  const uint8_t *s = static_cast<const uint8_t *>(n->data) + from;
  // In UTF-8, a narrow character from 0x80 up takes two bytes, and s[i] >> 7 is 1 exactly for
  // those.
  qint64 b = count;
  for (int i = 0; i < count; ++i)
    b += s[i] >> 7;
  return b;
}

// Values out of range are ignored, so each limit keeps its previous value.
void TParaList::SetParaLimit(int v) {
  if (v >= 1)
    m_paraLimit = v;
}
void TParaList::SetByteLimit(qint64 v) {
  if (v >= 0)
    m_byteLimit = v;
}
void TParaList::SetParaLengthLimit(int v) {
  if (v >= 1)
    m_paraLengthLimit = v;
}

// p is the paragraph number where text goes, paras the number of paragraphs added and bytes the
// bytes added. An empty last paragraph is allowed beyond the paragraph limit unless the limit is
// MaxLimit. For example, with a limit of 10 and 10 paragraphs ending in an empty one, adding one
// at p ≤ 10 passes (11 ≤ 11). Returns 0 or the code of the first limit exceeded.
int TParaList::CheckLimits(int p, int paras, qint64 bytes) const {
  if (paras > 0 || p > m_paraLimit) {
    qint64 allowed = m_paraLimit;
    if (m_last->len == 0 && p <= m_paraLimit && m_paraLimit != MaxLimit)
      ++allowed;
    if (qint64(m_paraCount) + paras > allowed)
      return qvErrTooManyParas;
  }
  if (ByteCount() + bytes > m_byteLimit)
    return qvErrTextTooLarge;
  return 0;
}

void TParaList::SetFormat(const TTextFormat &f) {
  // m_textBytes depends on the encoding, so it is summed again over every paragraph.
  m_format = f;
  m_textBytes = 0;
  for (TParaNode *n = m_first; n; n = n->next)
    m_textBytes += EncodedSize(n, 0, n->len);
}

void TParaList::SetWordWrap(bool on) {
  if (on == m_wordWrap)
    return;
  m_wordWrap = on;
  // Every line start in the list may move, so each paragraph is wrapped again.
  RewrapAll();
}

void TParaList::SetWrapColumn(int v) {
  // Zero, negative and unchanged values are ignored. The column only matters while wrapping is on.
  if (v < 1 || v == m_wrapColumn)
    return;
  m_wrapColumn = v;
  if (m_wordWrap)
    RewrapAll();
}

void TParaList::SetTabSize(int v) {
  // Tab stops change where lines break only while wrapping is on.
  if (v < 1 || v == m_tabSize)
    return;
  m_tabSize = v;
  if (m_wordWrap)
    RewrapAll();
}

void TParaList::RewrapAll() {
  // The busy cursor appears only for texts over 10000 bytes.
  qv::BusyCursor busy(ByteCount() > 10000);
  m_lineCount = 0;
  for (TParaNode *n = m_first; n; n = n->next) {
    wrapNode(n);
    m_lineCount += n->lineCount;
  }
  // Line numbers after the first paragraph may all have shifted, so the cache goes back to a
  // position whose first line is known to be 1.
  setCache(m_first, 1, 1);
  m_changedFirst = 1;
  m_changedLast = INT_MAX;
  // Iterating over a copy lets a view add or remove views from inside its callback.
  for (TParaListView *v : std::vector<TParaListView *>(m_views))
    v->ParaListRewrapped(*this);
}

void TParaList::SetModified(bool v) {
  if (v == m_modified)
    return;
  // Clearing the flag tells the undo buffer that the current state matches the saved text.
  if (!v)
    m_undo->MarkClean();
  setModifiedInternal(v);
}

// Views are told only when the flag really changes.
void TParaList::setModifiedInternal(bool v) {
  if (v == m_modified)
    return;
  m_modified = v;
  for (TParaListView *view : std::vector<TParaListView *>(m_views))
    view->ParaListModifiedChanged(*this);
}

void TParaList::touchModified() { setModifiedInternal(true); }

void TParaList::AddView(TParaListView *v) {
  // A view that is already registered is not added again.
  if (std::find(m_views.begin(), m_views.end(), v) == m_views.end())
    m_views.push_back(v);
}

void TParaList::RemoveView(TParaListView *v) { m_views.erase(std::remove(m_views.begin(), m_views.end(), v), m_views.end()); }

void TParaList::notifyViews() {
  // Silent while a TNotifyPause or FlagScope has switched notification off.
  if (!m_notify)
    return;
  for (TParaListView *v : std::vector<TParaListView *>(m_views))
    v->ParaListChanged(*this);
}

int TParaList::UndoBufferSize() const { return m_undo->Size(); }

void TParaList::SetUndoBufferSize(int size) {
  // Replaces the buffer, which drops all undo and redo history recorded so far.
  m_undo = std::make_unique<TUndoBuffer>(this, std::clamp(size, 0, 65535));
}

namespace {
// Sets a flag for its lifetime (restoring the old value), so an exception in
// the middle of a replay or a compound change cannot leave it set.
struct FlagScope {
  // A reference to the flag, which must outlive the scope.
  bool &flag;
  bool old;
  FlagScope(bool &f, bool value) : flag(f), old(f) { flag = value; }
  ~FlagScope() { flag = old; }
};
} // namespace

// While m_replaying is set, the raw changes made by the undo buffer record nothing, and relinked
// paragraphs are wrapped again.
bool TParaList::Undo(int &caretPara, int &caretPos) {
  FlagScope replay(m_replaying, true);
  return m_undo->UndoGroup(caretPara, caretPos);
}

bool TParaList::Redo(int &caretPara, int &caretPos) {
  FlagScope replay(m_replaying, true);
  return m_undo->RedoGroup(caretPara, caretPos);
}

// ---------------------------------------------------------------------------
// Wrapping

int TParaList::fitCount(const TParaNode *n, int start, int width) const {
  // Without tabs in a narrow paragraph, each character takes one column and the count is simply
  // min(rest, width). Otherwise tabs jump to the next tab stop. With tab size 4 and width 10,
  // "ab\tcdefgh" reaches column 10 after 9 characters. The result is never below 1, so a tab wider
  // than the line still moves wrapping forward.
  const int rest = n->len - start;
  if (!n->wide) {
    const int span = std::min(rest, width);
    if (!std::memchr(static_cast<const uint8_t *>(n->data) + start, '\t', size_t(span)))
      return span;
  }
  int col = 0, i = start;
  while (i < n->len && col < width) {
    col = n->at(i) == U'\t' ? (col / m_tabSize + 1) * m_tabSize : col + 1;
    ++i;
  }
  return std::max(i - start, 1);
}

// The start of the display line after the one at `start`, or -1 when the rest
// fits on this line. A line that is full breaks after its last blank or
// hyphen (the blanks stay at its end), also at the paragraph's end, where the
// next line is then empty.
int TParaList::nextLineStart(const TParaNode *n, int start, int width) const {
  // Searches back from the first character that does not fit for a blank or hyphen and breaks
  // after it, skipping the blanks that follow it. Example: with width 10, "hello world again" fits
  // "hello worl", the search finds the blank at 5, and the next line starts at 6. With no break
  // point the line is cut hard after cnt characters.
  const int cnt = fitCount(n, start, width);
  if (n->len - start <= cnt)
    return -1;
  for (int probe = start + cnt; probe >= start; --probe) {
    const char32_t c = n->at(probe);
    if (isBlank(c) || c == U'-') {
      int q = probe + 1;
      while (q < n->len && isBlank(n->at(q)))
        ++q;
      return q;
    }
  }
  return start + cnt;
}

// A single line needs no table, so it is freed and lineCount set to 1. A table that grows gets 20%
// headroom rounded up to a multiple of 8, at least 8: 3 starts get 8 slots and 10 starts get 16.
void TParaList::setLineStarts(TParaNode *n, const std::vector<int32_t> &starts) {
  const int count = int(starts.size());
  if (count <= 1) {
    std::free(n->lineStarts);
    n->lineStarts = nullptr;
    n->lineCap = 0;
    n->lineCount = 1;
    return;
  }
  if (n->lineCap < count) {
    int cap = ((count + count / 5 + 7) / 8) * 8;
    if (cap < 8)
      cap = 8;
    m_arena->nodesOwnMemory = true;
    // If realloc fails the old table stays and the bad_alloc leaves the node unchanged.
    auto *t = static_cast<int32_t *>(std::realloc(n->lineStarts, size_t(cap) * sizeof(int32_t)));
    if (!t)
      throw std::bad_alloc();
    n->lineStarts = t;
    n->lineCap = cap;
  }
  std::memcpy(n->lineStarts, starts.data(), size_t(count) * sizeof(int32_t));
  n->lineCount = count;
}

// A width of INT_MAX or below one, or an empty paragraph, leaves one line. Otherwise breaks are
// collected from offset 0 until the rest fits.
void TParaList::wrapNode(TParaNode *n) {
  const int width = WrapWidth();
  if (width == INT_MAX || width <= 0 || n->len == 0) {
    setLineStarts(n, {});
    return;
  }
  std::vector<int32_t> &starts = t_starts;
  starts.clear();
  starts.push_back(0);
  int s = 0;
  for (;;) {
    const int ns = nextLineStart(n, s, width);
    if (ns < 0)
      break;
    starts.push_back(ns);
    s = ns;
  }
  setLineStarts(n, starts);
}

// Wraps again after changeOff lost oldCount characters and gained newCount. The text after the
// change keeps its old breaks once a new break lands on one of them, shifted by delta. Example:
// old starts {0,20,40,60}, 3 characters inserted at 25. The walk keeps {0}, finds 20, then 43; 43
// - 3 = 40 is an old start, so the rest becomes 43, 63.
void TParaList::rewrapNode(TParaNode *n, int changeOff, int oldCount, int newCount) {
  const int width = WrapWidth();
  if (width == INT_MAX || width <= 0 || n->len == 0) {
    setLineStarts(n, {});
    return;
  }
  const int delta = newCount - oldCount;
  // The table is read while the new starts gather in t_starts and is replaced only at the end, so
  // a realloc cannot pull it away mid-walk.
  const int32_t *old = n->lineStarts;
  const int oldLines = n->lineCount;
  // the line holding the change, in the old offsets; re-break from the one before
  int L = 0;
  if (old) {
    // Index of the last old start at or before changeOff, i.e. the old line holding the change.
    L = int(std::upper_bound(old, old + oldLines, changeOff) - old) - 1;
    if (L < 0)
      L = 0;
  }
  // Breaking starts one line earlier because the change can let words from its line move back onto
  // the line before.
  const int from = std::max(L - 1, 0);
  std::vector<int32_t> &starts = t_starts;
  starts.clear();
  for (int i = 0; i <= from; ++i)
    starts.push_back(old ? old[i] : 0);
  int s = starts.back();
  int j = from + 1; // next old start that could coincide
  for (;;) {
    const int ns = nextLineStart(n, s, width);
    if (ns < 0)
      break;
    // Only breaks past the new text can line up with old ones.
    if (old && ns >= changeOff + newCount) {
      const int oldPos = ns - delta;
      // The old position must lie past the removed text too, so that the old break there still has
      // the same text behind it.
      if (oldPos >= changeOff + oldCount) {
        while (j < oldLines && old[j] < oldPos)
          ++j;
        if (j < oldLines && old[j] == oldPos) {
          for (; j < oldLines; ++j)
            starts.push_back(old[j] + delta);
          break;
        }
      }
    }
    starts.push_back(ns);
    s = ns;
  }
  setLineStarts(n, starts);
}

// ---------------------------------------------------------------------------
// Position cache and lookups

void TParaList::setCache(TParaNode *n, int p, int firstLine) {
  // Every lookup trusts that m_cacheNode is paragraph m_cachePara and starts at display line
  // m_cacheLine; each change that moves lines or paragraphs sets it again.
  m_cacheNode = n;
  m_cachePara = p;
  m_cacheLine = firstLine;
}

// Throws for p below 1 and clamps p above the count to the last paragraph. The walk starts from
// the nearest of first, last and cache. Example: with 100 paragraphs, the cache at 60 and p = 90,
// it starts from the last paragraph (distance 10) instead of the cache (30).
TParaNode *TParaList::seekPara(int p) {
  if (p < 1)
    throw EInvalidLineOrPara();
  if (p > m_paraCount)
    p = m_paraCount;
  if (p == m_cachePara)
    return m_cacheNode;
  TParaNode *n;
  int at, line;
  const int dFirst = p - 1, dLast = m_paraCount - p, dCache = std::abs(p - m_cachePara);
  if (dCache <= dFirst && dCache <= dLast) {
    n = m_cacheNode;
    at = m_cachePara;
    line = m_cacheLine;
  } else if (dFirst <= dLast) {
    n = m_first;
    at = 1;
    line = 1;
  } else {
    n = m_last;
    at = m_paraCount;
    // The last paragraph's first line is the total minus its own lines plus one.
    line = m_lineCount - m_last->lineCount + 1;
  }
  while (at < p) {
    line += n->lineCount;
    n = n->next;
    ++at;
  }
  while (at > p) {
    n = n->prev;
    line -= n->lineCount;
    --at;
  }
  setCache(n, p, line);
  return n;
}

TParaNode *TParaList::Para(int p) { return seekPara(p); }

int TParaList::FirstLineOfPara(int p) {
  // Relies on seekPara leaving the cache on p.
  seekPara(p);
  return m_cacheLine;
}

// line must lie in 1..m_lineCount or an exception is thrown. A line inside the cached paragraph
// needs no walk. offset is the 0-based start of that display line within its paragraph.
TParaNode *TParaList::LineToPara(int line, int &para, int &offset) {
  if (line < 1 || line > m_lineCount)
    throw EInvalidLineOrPara();
  TParaNode *n;
  int p, first;
  const int lastFirst = m_lineCount - m_last->lineCount + 1;
  if (line >= m_cacheLine && line < m_cacheLine + m_cacheNode->lineCount) {
    n = m_cacheNode;
    p = m_cachePara;
    first = m_cacheLine;
  } else {
    const int dFirst = line - 1, dLast = std::abs(line - lastFirst), dCache = std::abs(line - m_cacheLine);
    if (dCache <= dFirst && dCache <= dLast) {
      n = m_cacheNode;
      p = m_cachePara;
      first = m_cacheLine;
    } else if (dFirst <= dLast) {
      n = m_first;
      p = 1;
      first = 1;
    } else {
      n = m_last;
      p = m_paraCount;
      first = lastFirst;
    }
    while (line >= first + n->lineCount) {
      first += n->lineCount;
      n = n->next;
      ++p;
    }
    while (line < first) {
      n = n->prev;
      --p;
      first -= n->lineCount;
    }
    setCache(n, p, first);
  }
  para = p;
  offset = n->lineStart(line - first);
  return n;
}

// pos is a 1-based character position; a binary search over the line starts finds its display
// line. Example: starts {0,20,43} with pos 25 give offset 24, index 1, and a line col of 5.
void TParaList::ParaToLine(int para, int pos, int &line, int &col) {
  TParaNode *n = seekPara(para);
  const int off = std::max(pos - 1, 0);
  int idx = 0;
  if (n->lineStarts) {
    idx = int(std::upper_bound(n->lineStarts, n->lineStarts + n->lineCount, off) - n->lineStarts) - 1;
    if (idx < 0)
      idx = 0;
  }
  line = m_cacheLine + idx;
  col = off - n->lineStart(idx) + 1;
}

void TParaList::LineToParaPos(int line, int col, int &para, int &pos) {
  int offset = 0;
  LineToPara(line, para, offset);
  // offset is 0-based and col 1-based, so col 1 gives the position of the line's first character.
  pos = offset + col;
}

int TParaList::LineLength(int line) {
  int p, off;
  TParaNode *n = LineToPara(line, p, off);
  // LineToPara has just set the cache, so line - m_cacheLine is the line's index within the
  // paragraph.
  return n->lineEnd(line - m_cacheLine) - off;
}

QString TParaList::LineText(int line) {
  int p, off;
  TParaNode *n = LineToPara(line, p, off);
  return n->text(off, n->lineEnd(line - m_cacheLine) - off);
}

// Tabs become spaces up to the next tab stop, counted from the start of the display line. With tab
// size 4, "ab\tc" becomes "ab  c".
QString TParaList::ExpandedLineText(int line) {
  int p, off;
  TParaNode *n = LineToPara(line, p, off);
  const int end = n->lineEnd(line - m_cacheLine);
  QString out;
  out.reserve(end - off);
  int col = 0;
  for (int i = off; i < end; ++i) {
    const char32_t c = n->at(i);
    if (c == U'\t') {
      const int next = (col / m_tabSize + 1) * m_tabSize;
      out.append(QString(next - col, QLatin1Char(' ')));
      col = next;
    } else {
      if (c > 0xffff)
        out.append(QChar::fromUcs4(c));
      else
        out.append(QChar(char16_t(c)));
      ++col;
    }
  }
  return out;
}

int TParaList::DisplayColumn(const TParaNode *n, int lineStart, int off) const {
  return DisplayColumnFrom(n, lineStart, 0, off);
}

// Walks from offset `from`, standing at column fromCol, to `to`. Offsets past the paragraph's end
// add one column each. Example: with no tabs, a length of 5 and `to` 8 from 0 give 5 + 3 = 8.
int TParaList::DisplayColumnFrom(const TParaNode *n, int from, int fromCol, int to) const {
  int col = fromCol;
  const int end = std::min(to, n->len);
  for (int i = from; i < end; ++i)
    col = n->at(i) == U'\t' ? (col / m_tabSize + 1) * m_tabSize : col + 1;
  return col + std::max(0, to - std::max(from, n->len));
}

// Returns the offset of the character that covers dispCol, or a position past lineEnd when the
// column lies beyond the text. With tab size 4 and "\tx", column 2 falls on the tab (0). Column 7
// gives 2 + (7 - 5) = 4.
int TParaList::OffsetForDisplayColumn(const TParaNode *n, int lineStart, int lineEnd, int dispCol) const {
  int col = 0, i = lineStart;
  while (i < lineEnd) {
    const int next = n->at(i) == U'\t' ? (col / m_tabSize + 1) * m_tabSize : col + 1;
    if (next > dispCol)
      break;
    col = next;
    ++i;
  }
  if (i == lineEnd && col < dispCol)
    return i + (dispCol - col);
  return i;
}

// ---------------------------------------------------------------------------
// Bookmarks

void TParaList::SetBookmark(int i, int para, int pos) {
  // Only slots 0 to 9 exist; other indices are ignored.
  if (i < 0 || i > 9)
    return;
  m_bookmarks[i] = {para, pos};
}

void TParaList::ClearBookmarks() {
  for (auto &b : m_bookmarks)
    b = {};
}

void TParaList::adjustBookmarksInsert(int p, int pos, int n) {
  // Only bookmarks after pos in paragraph p move, so one at the insertion point stays before the
  // new text.
  for (auto &b : m_bookmarks)
    if (b.isSet() && b.para == p && b.pos > pos)
      b.pos += n;
}

void TParaList::adjustBookmarksDelete(int p, int pos, int n) {
  // Bookmarks inside the deleted span collapse to pos. Example: pos 5 and n 3 move 6 to 5 and 9 to
  // 6.
  for (auto &b : m_bookmarks)
    if (b.isSet() && b.para == p && b.pos > pos)
      b.pos = b.pos > pos + n ? b.pos - n : pos;
}

void TParaList::adjustBookmarksParaInserted(int p) {
  // Every bookmark at or after p moves down one paragraph.
  for (auto &b : m_bookmarks)
    if (b.isSet() && b.para >= p)
      ++b.para;
}

// rawUnlink has already lowered m_paraCount, so bookmarks of a removed last paragraph land at the
// start of the new last one.
void TParaList::adjustBookmarksParaRemoved(int p) {
  for (auto &b : m_bookmarks) {
    if (!b.isSet())
      continue;
    if (b.para == p) {
      b.para = std::min(p, m_paraCount);
      b.pos = 1;
    } else if (b.para > p) {
      --b.para;
    }
  }
}

// ---------------------------------------------------------------------------
// Raw changes

void TParaList::recordText(int kind, int p, int pos, const char32_t *s, int n) {
  // Replays of undo and redo must not record themselves again.
  if (m_replaying)
    return;
  m_undo->Record(kind, m_modified, p, pos, s, n);
}

// Copies the characters out of the node before the caller removes them.
void TParaList::recordText(int kind, TParaNode *node, int p, int pos, int off, int n) {
  if (m_replaying)
    return;
  std::u32string tmp;
  node->codePoints(off, n, tmp);
  m_undo->Record(kind, m_modified, p, pos, tmp.data(), n);
}

// If the paragraph kept its line count, only its own lines changed; otherwise every later line
// moved, so the changed range runs to the end.
void TParaList::textChanged(int p, int firstLineOfPara, int oldLineCount, TParaNode *n) {
  ++m_version;
  m_lineCount += n->lineCount - oldLineCount;
  setCache(n, p, firstLineOfPara);
  m_changedFirst = firstLineOfPara;
  m_changedLast = n->lineCount != oldLineCount ? INT_MAX : firstLineOfPara + n->lineCount - 1;
}

void TParaList::structureChanged(int fromLine) {
  ++m_version;
  m_changedFirst = fromLine;
  m_changedLast = INT_MAX;
}

// Capacity comes first, so a failed allocation throws before anything is recorded or changed. The
// first line is fetched while the paragraph's line count is still the old one. off is 0-based and
// is recorded as off + 1.
void TParaList::rawInsertChars(TParaNode *n, int p, int off, const char32_t *s, int count) {
  if (count <= 0)
    return;
  bool wide = false;
  for (int i = 0; i < count; ++i)
    if (s[i] > 255) {
      wide = true;
      break;
    }
  ensureCapacity(n, n->len + count, wide);
  recordText(ukInsertChars, p, off + 1, s, count);
  const int firstLine = FirstLineOfPara(p);
  const int oldLines = n->lineCount;
  if (n->wide) {
    char32_t *d = static_cast<char32_t *>(n->data);
    // memmove, because the moved tail and its new place overlap.
    std::memmove(d + off + count, d + off, size_t(n->len - off) * sizeof(char32_t));
    std::memcpy(d + off, s, size_t(count) * sizeof(char32_t));
  } else {
    uint8_t *d = static_cast<uint8_t *>(n->data);
    std::memmove(d + off + count, d + off, size_t(n->len - off));
    for (int i = 0; i < count; ++i)
      d[off + i] = uint8_t(s[i]);
  }
  n->len += count;
  m_textBytes += EncodedSize(s, count);
  rewrapNode(n, off, 0, count);
  textChanged(p, firstLine, oldLines, n);
  if (m_bookmarksFollow)
    adjustBookmarksInsert(p, off + 1, count);
  touchModified();
  notifyViews();
}

void TParaList::rawDeleteChars(TParaNode *n, int p, int off, int count) {
  if (count <= 0)
    return;
  // The text is recorded and its bytes are counted while it is still in place.
  recordText(ukDeleteChars, n, p, off + 1, off, count);
  const int firstLine = FirstLineOfPara(p);
  const int oldLines = n->lineCount;
  m_textBytes -= EncodedSize(n, off, count);
  const size_t w = n->wide ? sizeof(char32_t) : 1;
  uint8_t *d = static_cast<uint8_t *>(n->data);
  std::memmove(d + size_t(off) * w, d + size_t(off + count) * w, size_t(n->len - off - count) * w);
  n->len -= count;
  rewrapNode(n, off, count, 0);
  textChanged(p, firstLine, oldLines, n);
  if (m_bookmarksFollow)
    adjustBookmarksDelete(p, off + 1, count);
  touchModified();
  notifyViews();
}

// before null means appending after the last paragraph. p is the number the node gets, so before
// linking it names `before`, whose first line the node takes over.
void TParaList::rawLinkBefore(TParaNode *before, TParaNode *n, int p) {
  // a paragraph brought back by undo or redo was wrapped under the settings
  // of its time
  if (m_replaying)
    wrapNode(n);
  int firstLine;
  if (before) {
    firstLine = FirstLineOfPara(p);
    n->prev = before->prev;
    n->next = before;
    if (before->prev)
      before->prev->next = n;
    else
      m_first = n;
    before->prev = n;
  } else {
    firstLine = m_lineCount + 1;
    n->prev = m_last;
    n->next = nullptr;
    m_last->next = n;
    m_last = n;
  }
  n->inList = true;
  ++m_paraCount;
  m_lineCount += n->lineCount;
  m_textBytes += EncodedSize(n, 0, n->len);
  setCache(n, p, firstLine);
  structureChanged(firstLine);
  if (m_bookmarksFollow)
    adjustBookmarksParaInserted(p);
  touchModified();
  notifyViews();
}

// The node is taken out but neither freed nor recorded; the caller decides. The cache moves to the
// following paragraph, which now has number p and the same first line, or to the new last one.
void TParaList::rawUnlink(TParaNode *n, int p) {
  const int firstLine = FirstLineOfPara(p);
  TParaNode *after = n->next;
  if (n->prev)
    n->prev->next = n->next;
  else
    m_first = n->next;
  if (n->next)
    n->next->prev = n->prev;
  else
    m_last = n->prev;
  n->next = n->prev = nullptr;
  n->inList = false;
  --m_paraCount;
  m_lineCount -= n->lineCount;
  m_textBytes -= EncodedSize(n, 0, n->len);
  if (after)
    setCache(after, p, firstLine);
  else
    setCache(m_last, m_paraCount, m_lineCount - m_last->lineCount + 1);
  // After removing the last paragraph, firstLine can lie past the new end, so it is lowered to the
  // last line.
  structureChanged(std::min(firstLine, m_lineCount));
  if (m_bookmarksFollow)
    adjustBookmarksParaRemoved(p);
  touchModified();
  notifyViews();
}

// ---------------------------------------------------------------------------
// Public changes

int TParaList::InsertChars(int p, int c, QStringView text) {
  const std::u32string u = QvToCodePoints(text);
  return InsertChars(p, c, u.data(), int(u.size()));
}

// c is 1-based. A position past the end is padded with spaces: for a length of 3 and c 6, two
// blanks and the text go in at offset 3. Limits are checked before any change, and errors come
// back as codes, 0 meaning success.
int TParaList::InsertChars(int p, int c, const char32_t *s, int n) {
  if (n <= 0)
    return 0;
  TParaNode *node = seekPara(p);
  // seekPara clamps p, and the clamped number is what the changes and records must use.
  p = m_cachePara;
  const int off = std::max(c - 1, 0);
  const int gap = std::max(0, off - node->len);
  if (int code = CheckLimits(p, 0, EncodedSize(s, n) + gap))
    return code;
  if (qint64(node->len) + gap + n > m_paraLengthLimit)
    return qvErrParaTooLong;
  try {
    if (gap > 0) {
      std::u32string buf(size_t(gap), U' ');
      buf.append(s, size_t(n));
      rawInsertChars(node, p, node->len, buf.data(), int(buf.size()));
    } else {
      rawInsertChars(node, p, off, s, n);
    }
  } catch (const std::bad_alloc &) {
    return qvErrNoMemory;
  }
  return 0;
}

int TParaList::InsertParaBefore(int p, QStringView text) { return insertPara(p, false, text); }

int TParaList::InsertParaAfter(int p, QStringView text) { return insertPara(p, true, text); }

// A new paragraph before or after paragraph p, recorded as kind 2 or 3.
int TParaList::insertPara(int p, bool after, QStringView text) {
  // The paragraph number p is clamped to the last paragraph. After places the new paragraph as
  // target + 1; otherwise it takes target's place and target moves down.
  const std::u32string u = QvToCodePoints(text);
  if (p < 1)
    throw EInvalidLineOrPara();
  const int target = std::min(p, m_paraCount);
  const int newNumber = after ? target + 1 : target;
  if (int code = CheckLimits(newNumber, 1, EncodedSize(u.data(), int(u.size())) + m_format.breakLength()))
    return code;
  if (qint64(u.size()) > m_paraLengthLimit)
    return qvErrParaTooLong;
  try {
    TParaNode *n = NewNode(u.data(), int(u.size()));
    // Taken before linking, because rawLinkBefore sets the modified flag and the record needs the
    // state before the change.
    const bool mod = m_modified;
    TParaNode *at = seekPara(target);
    rawLinkBefore(after ? at->next : at, n, newNumber);
    if (!m_replaying)
      m_undo->RecordPara(after ? ukInsertAfter : ukInsertBefore, mod, target, n);
  } catch (const std::bad_alloc &) {
    return qvErrNoMemory;
  }
  return 0;
}

// c ≤ 1 just inserts an empty paragraph before p. The new paragraph gets the indent followed by
// the text from c on. With trim, the blanks before the split point are dropped from the first
// half. All steps form one undo group, and views hear of them once at the end.
int TParaList::SplitPara(int p, int c, bool trim, int indent, bool useTabs) {
  TParaNode *node = seekPara(p);
  p = m_cachePara;
  if (c <= 1)
    return InsertParaBefore(p, QString());
  const int off = std::min(c - 1, node->len);
  std::u32string indentText;
  if (indent > 0) {
    // Tabs first, then spaces: an indent of 10 with tab size 4 gives two tabs and two spaces, and
    // without tabs ten spaces.
    if (useTabs && m_tabSize > 0)
      indentText.append(size_t(indent / m_tabSize), U'\t');
    indentText.append(size_t(useTabs && m_tabSize > 0 ? indent % m_tabSize : indent), U' ');
  }
  // The indent is all blanks, one byte each, so its size is its byte count.
  if (int code = CheckLimits(p, 1, qint64(indentText.size()) + m_format.breakLength()))
    return code;
  int cut = off;
  if (trim)
    while (cut > 0 && isBlank(node->at(cut - 1)))
      --cut;
  std::u32string tail = indentText;
  {
    std::u32string rest;
    node->codePoints(off, node->len - off, rest);
    tail += rest;
  }
  if (qint64(tail.size()) > m_paraLengthLimit)
    return qvErrParaTooLong;

  // Bookmarks at or after the split point follow the text to the new paragraph.
  TBookmark saved[10];
  // TNotifyPause stops the raw steps from moving bookmarks, so they are moved below in one pass
  // from this copy; `adjust` is read before the pause clears the flag.
  std::copy(std::begin(m_bookmarks), std::end(m_bookmarks), saved);
  const bool adjust = m_bookmarksFollow;
  const int firstLine = FirstLineOfPara(p);
  try {
    TUndoGroup group(*this);
    TNotifyPause pause(*this);
    if (!m_replaying)
      m_undo->Record(ukSplitMarker, m_modified, p, off + 1);
    // From cut, not off, so the trimmed blanks go along with the text that moves.
    rawDeleteChars(node, p, cut, node->len - cut);
    TParaNode *n = NewNode(tail.data(), int(tail.size()));
    const bool mod = m_modified;
    rawLinkBefore(node->next, n, p + 1);
    if (!m_replaying)
      m_undo->RecordPara(ukInsertAfter, mod, p, n);
  } catch (const std::bad_alloc &) {
    return qvErrNoMemory;
  }
  if (adjust) {
    for (int i = 0; i < 10; ++i) {
      TBookmark b = saved[i];
      if (!b.isSet())
        continue;
      if (b.para > p)
        ++b.para;
      else if (b.para == p && b.pos >= off + 1) {
        b.para = p + 1;
        // Example: with off 10 and an indent of 4, a bookmark at 15 moves to position 9 of the new
        // paragraph.
        b.pos = b.pos - off + int(indentText.size());
      } else if (b.para == p && b.pos > cut + 1)
        b.pos = cut + 1;
      m_bookmarks[i] = b;
    }
  }
  structureChanged(firstLine);
  notifyViews();
  return 0;
}

// Puts the next paragraph's text into p at column c, padded with blanks past p's end, and removes
// the next paragraph. Nothing happens at the last paragraph. An empty paragraph joined at c ≤ 1 is
// simply removed.
int TParaList::JoinPara(int p, int c) {
  TParaNode *node = seekPara(p);
  p = m_cachePara;
  if (p >= m_paraCount)
    return 0;
  if (c <= 1 && node->len == 0)
    return RemovePara(p);
  c = std::max(c, 1);
  TParaNode *next = node->next;
  const int off = c - 1;
  const int gap = std::max(0, off - node->len);
  const qint64 added = qint64(next->len) + gap;
  // The next paragraph's text is already counted; the join adds the padding
  // blanks and removes one line break.
  const qint64 netBytes = qint64(gap) - m_format.breakLength();
  if (qint64(node->len) + added > m_paraLengthLimit || (netBytes > 0 && CheckLimits(p, 0, netBytes) != 0))
    return qvErrJoinTooLong;

  std::u32string text(size_t(gap), U' ');
  {
    std::u32string nt;
    next->codePoints(0, next->len, nt);
    text += nt;
  }
  // With c inside the paragraph, the joined text goes in at that column rather than at the end.
  const int insertAt = std::min(off, node->len);
  TBookmark saved[10];
  std::copy(std::begin(m_bookmarks), std::end(m_bookmarks), saved);
  const bool adjust = m_bookmarksFollow;
  const int firstLine = FirstLineOfPara(p);
  try {
    TUndoGroup group(*this);
    TNotifyPause pause(*this);
    rawInsertChars(node, p, insertAt, text.data(), int(text.size()));
    const bool mod = m_modified;
    rawUnlink(next, p + 1);
    if (!m_replaying)
      m_undo->RecordPara(ukRemovePara, mod, p + 1, next);
  } catch (const std::bad_alloc &) {
    return qvErrNoMemory;
  }
  if (adjust) {
    for (int i = 0; i < 10; ++i) {
      TBookmark b = saved[i];
      if (!b.isSet())
        continue;
      if (b.para == p && b.pos > insertAt + 1)
        b.pos += int(text.size());
      else if (b.para == p + 1) {
        b.para = p;
        // Example: with insertAt 3 and a gap of 2, a bookmark at position 1 of the next paragraph
        // goes to 6.
        b.pos = b.pos + insertAt + gap;
      } else if (b.para > p + 1)
        --b.para;
      m_bookmarks[i] = b;
    }
  }
  structureChanged(firstLine);
  notifyViews();
  return 0;
}

// Deleting at or past the end does nothing, and n is cut to what lies before the end.
int TParaList::DeleteChars(int p, int c, int n) {
  TParaNode *node = seekPara(p);
  p = m_cachePara;
  const int off = std::max(c - 1, 0);
  if (n <= 0 || off >= node->len)
    return 0;
  n = std::min(n, node->len - off);
  rawDeleteChars(node, p, off, n);
  return 0;
}

int TParaList::RemovePara(int p) {
  TParaNode *node = seekPara(p);
  p = m_cachePara;
  // The list must keep one paragraph, so the only one is emptied instead.
  if (m_paraCount == 1)
    return DeleteChars(1, 1, node->len);
  const bool mod = m_modified;
  rawUnlink(node, p);
  // Outside replay the removed node goes into the undo record; during replay nothing keeps it, so
  // it is freed.
  if (!m_replaying)
    m_undo->RecordPara(ukRemovePara, mod, p, node);
  else
    FreeNode(node);
  return 0;
}

// Deletes from (p1, c1) up to but not including (p2, c2). With both columns at 1, whole paragraphs
// p1 to p2 - 1 go. Otherwise p1 loses its tail from c1, p2 its head before c2, the paragraphs in
// between go, and what is left of p2 is joined onto p1 at c1.
int TParaList::DeleteRegion(int p1, int c1, int p2, int c2) {
  if (p1 < 1 || p2 < 1)
    throw EInvalidLineOrPara();
  p1 = std::min(p1, m_paraCount);
  p2 = std::min(p2, m_paraCount);
  // A reversed range deletes nothing; on one paragraph it is a plain character delete.
  if (p1 >= p2)
    return p1 == p2 ? DeleteChars(p1, c1, c2 - c1) : 0;
  c1 = std::max(c1, 1);
  c2 = std::max(c2, 1);
  const int firstLine = FirstLineOfPara(p1);
  if (c1 != 1 || c2 != 1) {
    // The joined paragraph must fit before anything changes: its length
    // counts the blanks that pad a start past the line end, and the bytes
    // those blanks add must fit beside what the deletion removes.
    TParaNode *a = Para(p1);
    const int len1 = a->len;
    const int keep1 = c1 - 1;
    TParaNode *b = Para(p2);
    const int head2 = std::min(c2 - 1, b->len);
    const int keep2 = b->len - head2;
    if (qint64(keep1) + keep2 > m_paraLengthLimit)
      return qvErrJoinTooLong;
    const int gap = std::max(0, keep1 - len1);
    if (gap > 0) {
      // A gap means p1 loses nothing, so the bytes freed are the breaks, p2's head and the middle
      // paragraphs. They are summed only until they cover the gap.
      qint64 removed = qint64(p2 - p1) * m_format.breakLength() + EncodedSize(b, 0, head2);
      TParaNode *m = a->next;
      for (int i = p1 + 1; i < p2 && removed < gap; ++i, m = m->next)
        removed += EncodedSize(m, 0, m->len);
      if (gap > removed && CheckLimits(p1, 0, gap - removed) != 0)
        return qvErrJoinTooLong;
    }
  }
  int code = 0;
  {
    TUndoGroup group(*this);
    FlagScope quiet(m_notify, false); // views hear once, at the end; bookmarks still follow
    if (c1 == 1 && c2 == 1) {
      // Each removal moves the next paragraph up to p1.
      for (int i = p1; i < p2; ++i)
        RemovePara(p1);
    } else {
      TParaNode *a = Para(p1);
      if (c1 - 1 < a->len)
        rawDeleteChars(a, p1, c1 - 1, a->len - (c1 - 1));
      DeleteChars(p2, 1, c2 - 1);
      for (int i = p1 + 1; i < p2; ++i)
        RemovePara(p1 + 1);
      // The limits were checked above, so a failure here is mostly qvErrNoMemory.
      code = JoinPara(p1, c1);
    }
  }
  structureChanged(firstLine);
  notifyViews();
  return code;
}

// Replaces min(n, len - off) characters and inserts the rest. Example: with a length of 10, off 8
// and five characters, two are replaced and the paragraph grows to 13. Starting at or past the
// end, it is a plain insert. Only a byte increase is checked against the limit.
int TParaList::OverwriteChars(int p, int c, QStringView text) {
  const std::u32string u = QvToCodePoints(text);
  const int n = int(u.size());
  if (n == 0)
    return 0;
  TParaNode *node = seekPara(p);
  p = m_cachePara;
  const int off = std::max(c - 1, 0);
  if (off >= node->len)
    return InsertChars(p, c, u.data(), n);
  const int k = std::min(n, node->len - off);
  const qint64 addBytes = EncodedSize(u.data(), n) - EncodedSize(node, off, k);
  if (int code = CheckLimits(p, 0, std::max<qint64>(addBytes, 0)))
    return code;
  if (qint64(node->len) - k + n > m_paraLengthLimit)
    return qvErrParaTooLong;
  bool wide = false;
  for (char32_t ch : u)
    if (ch > 255)
      wide = true;
  try {
    // Allocated before recording, so a failure leaves neither a record nor a change.
    ensureCapacity(node, node->len - k + n, wide);
  } catch (const std::bad_alloc &) {
    return qvErrNoMemory;
  }
  if (!m_replaying) {
    std::u32string old;
    node->codePoints(off, k, old);
    m_undo->RecordReplace(m_modified, p, off + 1, old.data(), k, u.data(), n);
  }
  const int firstLine = FirstLineOfPara(p);
  const int oldLines = node->lineCount;
  m_textBytes += addBytes;
  const size_t w = node->wide ? sizeof(char32_t) : 1;
  uint8_t *d = static_cast<uint8_t *>(node->data);
  // Moves the text behind the replaced span from off + k to off + n.
  std::memmove(d + size_t(off + n) * w, d + size_t(off + k) * w, size_t(node->len - off - k) * w);
  if (node->wide)
    std::memcpy(d + size_t(off) * w, u.data(), size_t(n) * w);
  else
    for (int i = 0; i < n; ++i)
      d[off + i] = uint8_t(u[size_t(i)]);
  node->len += n - k;
  rewrapNode(node, off, k, n);
  textChanged(p, firstLine, oldLines, node);
  // Only the part that grew the paragraph moves bookmarks; those on replaced characters stay.
  if (m_bookmarksFollow && n > k)
    adjustBookmarksInsert(p, off + k + 1, n - k);
  touchModified();
  notifyViews();
  return 0;
}

// ---------------------------------------------------------------------------
// Loading

int TParaList::appendLoaded(TParaNode *n, qint64 bytes) {
  // Puts the node in front of the final node, which stays last. Nothing is recorded, modified or
  // notified.
  if (m_wordWrap)
    wrapNode(n);
  TParaNode *last = m_last;
  n->prev = last->prev;
  n->next = last;
  if (last->prev)
    last->prev->next = n;
  else
    m_first = n;
  last->prev = n;
  n->inList = true;
  ++m_paraCount;
  m_lineCount += n->lineCount;
  m_textBytes += bytes;
  setCache(m_last, m_paraCount, m_lineCount - m_last->lineCount + 1);
  return 0;
}

// Grows the current load buffer into a new block of at least n bytes. The old contents are copied
// over and the old block freed, so only the newest block stays in the list. Reserving first keeps
// push_back from throwing once the block exists.
uint8_t *TParaList::LoadBuffer(qsizetype n) {
  m_arena->loadBlocks.reserve(m_arena->loadBlocks.size() + 1);
  Block b = allocBlock(size_t(std::max<qsizetype>(n, 1)), kBytesMappedFrom);
  if (!m_arena->loadBlocks.empty()) {
    const Block old = m_arena->loadBlocks.back();
    std::memcpy(b.p, old.p, std::min(old.size, b.size));
    m_arena->loadBlocks.pop_back();
    freeBlock(old);
  }
  m_arena->loadBlocks.push_back(b);
  noteLoadedBytes(b.p, qsizetype(b.size));
  return static_cast<uint8_t *>(b.p);
}

// Remembers the range of the buffer being filled.
void TParaList::noteLoadedBytes(const void *p, qsizetype n) {
  m_loadedBegin = static_cast<const uint8_t *>(p);
  m_loadedEnd = m_loadedBegin + n;
}

// True when the n bytes at b lie wholly inside one load block or one adopted array.
bool TParaList::inOtherLoadedBytes(const uint8_t *b, qsizetype n) const {
  for (const Block &k : m_arena->loadBlocks)
    if (b >= static_cast<const uint8_t *>(k.p) && b + n <= static_cast<const uint8_t *>(k.p) + k.size)
      return true;
  for (const QByteArray &k : m_arena->adopted)
    if (b >= reinterpret_cast<const uint8_t *>(k.constData()) &&
        b + n <= reinterpret_cast<const uint8_t *>(k.constData()) + k.size())
      return true;
  return false;
}

// The list keeps the array alive for as long as paragraphs may point into it.
uint8_t *TParaList::AdoptLoadBuffer(QByteArray &&bytes) {
  m_arena->adopted.push_back(std::move(bytes));
  QByteArray &kept = m_arena->adopted.back();
  noteLoadedBytes(kept.constData(), kept.size());
  return reinterpret_cast<uint8_t *>(kept.data());
}

int TParaList::AppendLoadedNarrow(const uint8_t *s, int n, bool ascii, bool borrow) {
  // In UTF-8, each byte from 0x80 up takes two bytes.
  qint64 bytes = n;
  if (!ascii && m_format.encoding == TTextFormat::Utf8)
    for (int i = 0; i < n; ++i)
      bytes += s[i] >> 7;
  // Without limits set only the sizes that fit the counters matter; this is
  // the path of every line of a file being loaded.
  if (m_paraLimit != MaxLimit || m_byteLimit < MaxLimit || m_paraCount == MaxLimit ||
      m_textBytes + bytes > MaxLimit / 2)
    if (int code = CheckLimits(m_paraCount, 1, bytes + m_format.breakLength()))
      return code;
  if (n > m_paraLengthLimit)
    return qvErrParaTooLong;
  TParaNode *node = m_arena->allocNode();
  // With borrow, the node points straight into the caller's buffer without a copy, and heap stays
  // false. Otherwise the bytes are copied into an arena chunk.
  if (borrow && n > 0) {
    node->data = const_cast<uint8_t *>(s);
    node->len = n;
    node->cap = n;
    m_loadedHigh = m_loadedHigh || !ascii;
  } else {
    setNodeNarrow(node, s, n, true);
  }
  return appendLoaded(node, bytes);
}

// Holds only with no limits set, no wrapping and a list holding just its one empty paragraph.
bool TParaList::CanAppendUnchecked(qsizetype bytes) const {
  // a text of at most MaxLimit / 2 bytes has fewer lines and characters
  // than the counters hold, and AppendLoadedNarrow would check nothing either
  return m_paraLimit == MaxLimit && m_byteLimit >= MaxLimit && m_paraLengthLimit == MaxLimit && !m_wordWrap &&
         m_paraCount == 1 && m_last->len == 0 && bytes <= MaxLimit / 2;
}

// Frees every node before the final one and keeps that node, then counts afresh from it alone.
void TParaList::ClearLoaded() {
  TParaNode *n = m_first;
  while (n && n != m_last) {
    TParaNode *next = n->next;
    FreeNode(n);
    n = next;
  }
  m_first = m_last;
  m_last->prev = nullptr;
  m_paraCount = 1;
  m_lineCount = m_last->lineCount;
  m_textBytes = EncodedSize(m_last, 0, m_last->len);
  m_loadedHigh = false;
  m_breaksExact = false;
  setCache(m_last, 1, 1);
}

// The cursor holds the node before the last, the link to fill next (its next, or m_first when
// there is none), the unused range of the node chunk and zero counts.
TParaList::TLoadCursor TParaList::BeginLoad() {
  TParaNode *prev = m_last->prev;
  return {prev, prev ? &prev->next : &m_first, m_arena->nextNode, m_arena->endNode, 0, 0};
}

// Lines grow by one per paragraph, which holds only without wrapping; CanAppendUnchecked demands
// that.
void TParaList::EndLoad(TLoadCursor c) {
  *c.link = m_last;
  m_last->prev = c.prev;
  m_arena->nextNode = c.next;
  m_paraCount += c.added;
  m_lineCount += c.added;
  m_textBytes += c.bytes;
  setCache(m_last, m_paraCount, m_lineCount - m_last->lineCount + 1);
}

// The allocation can fail and throw, so the list is made whole first.
TParaList::TLoadCursor TParaList::MoreNodes(TLoadCursor c) {
  // the list is whole before the allocation, which may fail
  EndLoad(c);
  m_arena->newNodeChunk();
  return BeginLoad();
}

// Limits are always checked here. setNodeText stores the text narrow when no code point exceeds
// 255.
int TParaList::AppendLoadedWide(const char32_t *s, int n) {
  const qint64 bytes = EncodedSize(s, n);
  if (int code = CheckLimits(m_paraCount, 1, bytes + m_format.breakLength()))
    return code;
  if (n > m_paraLengthLimit)
    return qvErrParaTooLong;
  TParaNode *node = m_arena->allocNode();
  setNodeText(node, s, n);
  return appendLoaded(node, bytes);
}
