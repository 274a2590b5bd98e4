/*
 * Loads, checks, searches and builds main dictionary files in the trie format laid out in
 * dictionary.h. FromBytes keeps the whole file in memory and walks the header and each
 * sub-dictionary once, verifying every count, offset and child index. It records raw pointers into
 * that buffer and a table indexed by first letter, so containsBytes can follow nodes without
 * further bounds checks. Suggest runs the candidates of EditCandidates through Contains.
 * BuildDictionary goes the other way: it grows a trie in memory, groups first letters into
 * sub-dictionaries small enough for 16-bit indices, and serialises each group breadth first.
 */
#include "dictionary.h"

#include "savefile.h"
#include "textcodec.h"

#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <map>

namespace {

quint32 u32(const uchar *p) { return qFromLittleEndian<quint32>(p); }
quint16 u16(const uchar *p) { return qFromLittleEndian<quint16>(p); }

// Field accessors of a node word: 0x61A00005 has letter 0x61, the end bit set, kind 2 and
// reference 5.
constexpr quint32 kEndBit = 1u << 23;
int kindOf(quint32 node) { return int((node >> 20) & 7); }
quint32 refOf(quint32 node) { return node & 0xFFFFFu; }
uchar letterOf(quint32 node) { return uchar(node >> 24); }

// The Windows-1252 byte of a UTF-16 unit, -1 when it has none.
inline int byteOf(QChar c) {
  // ASCII and the range 0xA0..0xFF map to the same byte in Windows-1252; every other unit,
  // including 0x80..0x9F, goes through the code page table.
  const char16_t u = c.unicode();
  if (u < 0x80 || (u >= 0xA0 && u < 0x100))
    return u;
  return qv::unicodeToCp1252(u);
}

// Each byte becomes one UTF-16 unit, so the result is always n units long, padding included.
QString decode1252(const uchar *s, int n) {
  QString out;
  out.reserve(n);
  for (int i = 0; i < n; ++i)
    out += QChar(char16_t(qv::cp1252ToUnicode(s[i])));
  return out;
}

} // namespace

// Existence, kind and size are checked from file metadata before reading, so an oversize file is
// refused without being loaded; read errors are raised again as ESpellError.
std::unique_ptr<TDictionary> TDictionary::Load(const QString &path) {
  const QFileInfo fi(path);
  if (!fi.exists())
    throw ESpellError(QStringLiteral("Unable to find dictionary file:\n") + path);
  if (!fi.isFile())
    throw ESpellError(QStringLiteral("The dictionary file:\n") + path + QStringLiteral("\nis not a regular file."));
  if (fi.size() > MaxFileSize)
    throw ESpellError(QStringLiteral("The dictionary file:\n") + path + QStringLiteral("\nis too large to be a dictionary."));
  QByteArray bytes;
  try {
    bytes = qv::readFileBytes(path);
  } catch (const EQvError &e) {
    throw ESpellError(e.message());
  }
  return FromBytes(std::move(bytes), path);
}

std::unique_ptr<TDictionary> TDictionary::FromBytes(QByteArray bytes, const QString &path) {
  // Returns the exception instead of throwing it, so each check reads as throw bad(...) and every
  // message names the file.
  auto bad = [&path](const char *why) {
    return ESpellError(QStringLiteral("The dictionary file:\n") + path + QStringLiteral("\nis damaged (") +
                       QLatin1String(why) + QStringLiteral(") and cannot be used."));
  };
  if (bytes.size() > MaxFileSize)
    throw bad("too large");
  std::unique_ptr<TDictionary> d(new TDictionary);
  d->m_path = path;
  // The buffer moves into the dictionary before any pointer is taken, so the Sub pointers set
  // below point into m_data for as long as it is left unmodified.
  d->m_data = std::move(bytes);
  const uchar *base = reinterpret_cast<const uchar *>(d->m_data.constData());
  const qint64 size = d->m_data.size();
  qint64 at = HeaderSize;
  // HeaderSize is 278, so a file needs at least 280 bytes to hold the sub-dictionary count and the
  // alphabet length.
  if (size < at + 2)
    throw bad("truncated header");
  d->m_name = decode1252(base + NameOffset, NameLength);
  // The name field has a fixed width; trailing blanks and NULs from padding are dropped, so a
  // short name comes back at its real length.
  while (!d->m_name.isEmpty() && (d->m_name.back() == u' ' || d->m_name.back() == QChar(0)))
    d->m_name.chop(1);
  const int subCount = base[at];
  const int alphaLen = base[at + 1];
  at += 2;
  if (alphaLen == 0)
    throw bad("empty alphabet");
  if (size < at + alphaLen)
    throw bad("truncated alphabet");
  d->m_alphabet = decode1252(base + at, alphaLen);
  at += alphaLen;
  for (int s = 0; s < subCount; ++s) {
    Sub sub;
    if (size < at + 8)
      throw bad("truncated sub-dictionary");
    const quint64 n = u32(base + at), m = u32(base + at + 4);
    at += 8;
    // Child lists hold u16 indices, so one sub-dictionary can address at most 65536 nodes.
    if (n > 65536)
      throw bad("node count beyond 16-bit indices");
    // With n at most 65536 and m below 2^32, n*4 + m + 1 cannot overflow 64 bits; the extra 1 is
    // the first-letter count byte read just after the area.
    if (quint64(size - at) < n * 4 + m + 1)
      throw bad("counts beyond the file");
    sub.nodes = base + at;
    sub.count = quint32(n);
    at += qint64(n) * 4;
    sub.area = base + at;
    sub.areaSize = quint32(m);
    at += qint64(m);
    sub.letterCount = base[at++];
    // Each first letter needs one letter byte plus a four-byte root node, 5 bytes in all.
    if (quint64(size - at) < quint64(sub.letterCount) * 5)
      throw bad("truncated first letters");
    sub.letters = base + at;
    at += sub.letterCount;
    sub.roots = base + at;
    at += qint64(sub.letterCount) * 4;
    // Every node, roots included, must point inside this sub-dictionary.
    auto check = [&](quint32 node) {
      const int kind = kindOf(node);
      const quint32 ref = refOf(node);
      if (kind == 0)
        return;
      if (kind == 1) {
        if (ref >= sub.count)
          throw bad("reference beyond the node count");
        return;
      }
      // For kinds 2..6 the kind itself is the child count; kind 7 reads the count from the area,
      // so a count byte of 9 at offset 0 needs bytes 1..18 to lie inside the area.
      quint64 off = ref, cnt = quint64(kind);
      if (kind == 7) {
        if (off >= sub.areaSize)
          throw bad("offset beyond the child area");
        cnt = sub.area[off];
        ++off;
      }
      if (off + cnt * 2 > sub.areaSize)
        throw bad("child list beyond the child area");
      for (quint64 i = 0; i < cnt; ++i)
        if (u16(sub.area + off + i * 2) >= sub.count)
          throw bad("child index beyond the node count");
    };
    for (quint32 i = 0; i < sub.count; ++i)
      check(u32(sub.nodes + i * 4));
    for (int i = 0; i < sub.letterCount; ++i) {
      check(u32(sub.roots + i * 4));
      // The same first letter may appear in several sub-dictionaries, so every (sub-dictionary,
      // slot) pair is recorded and lookups try each of them.
      d->m_first[sub.letters[i]].push_back({int(d->m_subs.size()), i});
    }
    d->m_subs.push_back(sub);
  }
  return d;
}

bool TDictionary::Contains(QStringView word) const {
  const int n = int(word.size());
  // Words longer than 255 units never match and would overrun the 256-byte buffer; a character
  // with no Windows-1252 byte cannot be held.
  if (n == 0 || n > 255)
    return false;
  uchar buf[256];
  for (int i = 0; i < n; ++i) {
    const int b = byteOf(word[i]);
    if (b < 0)
      return false;
    buf[i] = uchar(b);
  }
  return containsBytes(buf, n);
}

bool TDictionary::containsBytes(const uchar *w, int n) const {
  // The first byte selects the roots to try. Each later byte must match one child of the current
  // node, and the word is held only when the node reached last carries the end bit. A one-letter
  // word is held when its root carries that bit.
  for (const auto &[si, slot] : m_first[w[0]]) {
    const Sub &sub = m_subs[size_t(si)];
    quint32 node = u32(sub.roots + slot * 4);
    bool ok = true;
    for (int i = 1; i < n && ok; ++i) {
      const uchar c = w[i];
      const int kind = kindOf(node);
      const quint32 ref = refOf(node);
      ok = false;
      if (kind == 1) {
        const quint32 child = u32(sub.nodes + ref * 4);
        if (letterOf(child) == c) {
          node = child;
          ok = true;
        }
      } else if (kind >= 2) {
        // The search over a child list is linear and stops at the first child with the wanted
        // letter.
        quint32 off = ref, cnt = quint32(kind);
        if (kind == 7)
          cnt = sub.area[off++];
        for (quint32 k = 0; k < cnt; ++k) {
          const quint32 child = u32(sub.nodes + u16(sub.area + off + k * 2) * 4);
          if (letterOf(child) == c) {
            node = child;
            ok = true;
            break;
          }
        }
      }
    }
    if (ok && (node & kEndBit))
      return true;
  }
  return false;
}

void TDictionary::Suggest(const QString &word, QStringList &list) const {
  // Words already in the list seed seen, so no suggestion repeats them and each candidate is
  // appended at most once.
  QSet<QString> seen(list.cbegin(), list.cend());
  std::vector<QString> cands;
  for (int g = 0; g < 8; ++g) {
    cands.clear();
    qv::EditCandidates(g, word, m_alphabet, cands);
    for (const QString &c : cands) {
      bool held;
      // Group 7 candidates contain a blank, and both halves must be held: "ofthe" gives "of the"
      // when "of" and "the" are held.
      if (g == 7) {
        const qsizetype sp = c.indexOf(u' ');
        held = Contains(QStringView(c).left(sp)) && Contains(QStringView(c).mid(sp + 1));
      } else {
        held = Contains(c);
      }
      if (!held || seen.contains(c))
        continue;
      seen.insert(c);
      list << c;
      // The list may already hold entries, so the check uses the last index: with SuggestStopIndex
      // 30, the search ends once a candidate is appended at index 31 or above.
      if (list.size() - 1 > SuggestStopIndex)
        return;
    }
  }
}

namespace qv {

// Appends the candidates of one group to out without clearing it; a group outside 0..8 adds
// nothing.
void EditCandidates(int group, const QString &w, const QString &alpha, std::vector<QString> &out) {
  const int n = int(w.size());
  switch (group) {
  case 0:
    for (int i = 0; i < n; ++i) {
      const QChar c = w[i];
      // Characters with no case change, such as digits, produce no candidate.
      const QChar t = c.isUpper() ? c.toLower() : c.toUpper();
      if (t != c) {
        QString s = w;
        s[i] = t;
        out.push_back(s);
      }
    }
    break;
  case 1:
    for (int i = 0; i + 1 < n; ++i)
      if (w[i] != w[i + 1]) {
        QString s = w;
        std::swap(s[i], s[i + 1]);
        out.push_back(s);
      }
    break;
  case 2:
    for (int i = 0; i < n; ++i)
      if (n > 1 && (i == 0 || w[i] != w[i - 1])) // deleting either of a double letter gives the same word
        out.push_back(QString(w).remove(i, 1));
    break;
  case 3:
    // Insertion starts at position 1, after the first letter, so no candidate begins with a new
    // letter; n letters give n times the alphabet size candidates.
    for (int i = 1; i <= n; ++i)
      for (QChar a : alpha)
        out.push_back(QString(w).insert(i, a));
    break;
  case 4:
    for (int i = 0; i < n; ++i)
      for (QChar a : alpha)
        if (a != w[i]) {
          QString s = w;
          s[i] = a;
          out.push_back(s);
        }
    break;
  case 5:
    if (n > 2)
      for (int i = 0; i + 2 < n; ++i)
        if (w[i] != w[i + 2]) {
          QString s = w;
          std::swap(s[i], s[i + 2]);
          out.push_back(s);
        }
    break;
  case 6:
    // Removing j first leaves position i in place because j > i; a 5-letter word gives 10
    // candidates.
    if (n > 4)
      for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
          out.push_back(QString(w).remove(j, 1).remove(i, 1));
    break;
  case 7:
    // Both parts keep at least two letters, so "abcd" gives only "ab cd".
    if (n > 3)
      for (int k = 2; k + 2 <= n; ++k)
        out.push_back(w.left(k) + u' ' + w.mid(k));
    break;
  case 8:
    // Inserting and then deleting can rebuild the word, so results equal to it are dropped;
    // duplicates among the other results are kept.
    if (n > 2)
      for (int i = 0; i <= n; ++i)
        for (QChar a : alpha) {
          const QString ins = QString(w).insert(i, a);
          for (int j = 0; j <= n; ++j)
            if (j != i) {
              QString s = QString(ins).remove(j, 1);
              if (s != w)
                out.push_back(s);
            }
        }
    break;
  default:
    break;
  }
}

// Word "Hte" with candidate "the" gives "The"; word "ABC" with candidate "abcd" gives "ABCD",
// because the candidate is upper case at the word's last position.
QString ApplyCase(const QString &word, const QString &candidate) {
  QString s = candidate;
  const int n = int(std::min(word.size(), s.size()));
  for (int i = 0; i < n; ++i)
    if (word[i].isUpper())
      s[i] = s[i].toUpper();
  if (s.size() > word.size() && !word.isEmpty() && s[word.size() - 1].isUpper())
    for (qsizetype i = word.size(); i < s.size(); ++i)
      s[i] = s[i].toUpper();
  return s;
}

namespace {

// One trie node while building; end marks that a word stops at this node.
struct BNode {
  uchar letter = 0;
  bool end = false;
  std::vector<int> kids; // indices into the pool, sorted by letter
};

} // namespace

QByteArray BuildDictionary(const QStringList &words, const QString &name, const QString &alphabet,
                           QStringList *skipped) {
  std::vector<BNode> pool;
  // Maps each first-letter byte to its pool node, or -1 when no word begins with that byte.
  int roots[256];
  std::fill(std::begin(roots), std::end(roots), -1);
  bool inAlpha[256] = {};
  auto addAlpha = [&](const QString &s) {
    for (QChar c : s) {
      const int b = byteOf(c);
      // Byte 0 never enters the alphabet, and characters without a Windows-1252 byte are ignored.
      if (b > 0)
        inAlpha[b] = true;
    }
  };
  addAlpha(alphabet);
  // Returns parent's child with letter c, creating it when absent; pool can reallocate as it
  // grows, so nodes are referred to by index.
  auto child = [&](int parent, uchar c) {
    for (int k : pool[size_t(parent)].kids)
      if (pool[size_t(k)].letter == c)
        return k;
    pool.push_back(BNode{c, false, {}});
    const int idx = int(pool.size()) - 1;
    pool[size_t(parent)].kids.push_back(idx);
    return idx;
  };
  for (const QString &word : words) {
    if (word.isEmpty() || word.size() > 255)
      continue;
    QByteArray b;
    bool ok = true;
    for (QChar c : word) {
      const int v = byteOf(c);
      // Words holding a blank, a NUL or a character with no Windows-1252 byte are skipped and
      // listed in skipped.
      if (v <= 0 || c == u' ') {
        ok = false;
        break;
      }
      b += char(v);
    }
    if (!ok) {
      if (skipped)
        *skipped << word;
      continue;
    }
    // The word's letters join the alphabet, which Suggest uses for insertions and replacements.
    addAlpha(word);
    const uchar f = uchar(b[0]);
    if (roots[f] < 0) {
      pool.push_back(BNode{f, false, {}});
      roots[f] = int(pool.size()) - 1;
    }
    int node = roots[f];
    for (qsizetype i = 1; i < b.size(); ++i)
      node = child(node, uchar(b[i]));
    pool[size_t(node)].end = true;
  }
  // Sorting by letter writes each child list in letter order.
  for (BNode &n : pool)
    std::sort(n.kids.begin(), n.kids.end(), [&](int a, int b) { return pool[size_t(a)].letter < pool[size_t(b)].letter; });

  QByteArray alpha;
  for (int b = 1; b < 256; ++b)
    if (inAlpha[b])
      alpha += char(b);
  if (alpha.isEmpty())
    throw ESpellError(QStringLiteral("A dictionary needs at least one letter."));
  if (alpha.size() > 255)
    throw ESpellError(QStringLiteral("A dictionary alphabet holds at most 255 characters."));

  // Nodes below each first letter, counted to group the letters into
  // sub-dictionaries whose nodes fit 16-bit indices.
  auto subtreeSize = [&](int root) {
    // Counts the nodes below the root but not the root itself, because roots are written
    // separately and take no index in the node table.
    int count = 0;
    std::vector<int> stack(pool[size_t(root)].kids.begin(), pool[size_t(root)].kids.end());
    while (!stack.empty()) {
      const int k = stack.back();
      stack.pop_back();
      ++count;
      stack.insert(stack.end(), pool[size_t(k)].kids.begin(), pool[size_t(k)].kids.end());
    }
    return count;
  };
  std::vector<std::vector<int>> groups; // first-letter bytes per sub-dictionary
  int groupNodes = 0;
  for (int f = 0; f < 256; ++f) {
    if (roots[f] < 0)
      continue;
    const int size = subtreeSize(roots[f]);
    if (size > 65536)
      throw ESpellError(QStringLiteral("Too many words begin with one letter for one dictionary."));
    // Letters are packed greedily in byte order, and a new sub-dictionary starts when this
    // letter's nodes would pass 65536: 40000 nodes plus 30000 nodes start a second one.
    if (groups.empty() || groupNodes + size > 65536) {
      groups.emplace_back();
      groupNodes = 0;
    }
    groups.back().push_back(f);
    groupNodes += size;
  }
  // The sub-dictionary count is stored in a single byte.
  if (groups.size() > 255)
    throw ESpellError(QStringLiteral("Too many sub-dictionaries."));

  // The header starts zero-filled; the signature and the space-padded name are then placed at
  // their offsets.
  QByteArray out(TDictionary::HeaderSize, '\0');
  const QByteArray sig("Quorvane spelling dictionary\r\n\x1a");
  out.replace(0, sig.size(), sig);
  QByteArray nm;
  for (QChar c : name.left(TDictionary::NameLength)) {
    const int v = byteOf(c);
    // Characters without a Windows-1252 byte become '?'.
    nm += char(v > 0 ? v : '?');
  }
  nm = nm.leftJustified(TDictionary::NameLength, ' ');
  out.replace(TDictionary::NameOffset, TDictionary::NameLength, nm);
  out += char(groups.size());
  out += char(alpha.size());
  out += alpha;

  auto put32 = [](QByteArray &a, quint32 v) {
    char b[4];
    qToLittleEndian<quint32>(v, b);
    a.append(b, 4);
  };
  for (const std::vector<int> &letters : groups) {
    // Number the nodes below the roots breadth first.
    std::vector<int> order;
    for (int f : letters)
      for (int k : pool[size_t(roots[f])].kids)
        order.push_back(k);
    // order grows while it is scanned, so the loop uses an index, which push_back cannot
    // invalidate as it would an iterator.
    for (size_t i = 0; i < order.size(); ++i)
      for (int k : pool[size_t(order[i])].kids)
        order.push_back(k);
    // Node indices are local to this sub-dictionary; nodes of the other groups stay -1.
    std::vector<int> indexOf(pool.size(), -1);
    for (size_t i = 0; i < order.size(); ++i)
      indexOf[size_t(order[i])] = int(i);
    QByteArray area;
    auto encode = [&](int id) {
      const BNode &n = pool[size_t(id)];
      const int kids = int(n.kids.size());
      quint32 kind = 0, ref = 0;
      // A single child is referenced directly by its index. Two to six children get a u16 list of
      // that length in the area, and more than six get a count byte before the list; ref is the
      // list's byte offset.
      if (kids == 1) {
        kind = 1;
        ref = quint32(indexOf[size_t(n.kids[0])]);
      } else if (kids > 1) {
        ref = quint32(area.size());
        if (kids <= 6) {
          kind = quint32(kids);
        } else {
          kind = 7;
          area += char(kids);
        }
        for (int k : n.kids) {
          char b[2];
          qToLittleEndian<quint16>(quint16(indexOf[size_t(k)]), b);
          area.append(b, 2);
        }
      }
      // The reference has only 20 bits, so an area offset above 0xFFFFF cannot be encoded.
      if (ref > 0xFFFFF)
        throw ESpellError(QStringLiteral("A sub-dictionary's child lists outgrow the format."));
      return (quint32(n.letter) << 24) | (n.end ? kEndBit : 0u) | (kind << 20) | ref;
    };
    QByteArray nodes;
    for (int id : order)
      put32(nodes, encode(id));
    QByteArray rootNodes;
    for (int f : letters)
      put32(rootNodes, encode(roots[f]));
    // The fields are written in the order FromBytes reads them: N, M, nodes, area, letter count,
    // letters, roots.
    put32(out, quint32(order.size()));
    put32(out, quint32(area.size()));
    out += nodes;
    out += area;
    out += char(letters.size());
    for (int f : letters)
      out += char(f);
    out += rootNodes;
  }
  return out;
}

} // namespace qv
