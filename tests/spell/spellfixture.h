// Dictionaries for the spelling tests: a hand-assembled file that uses every
// node kind, and small dictionaries made by the builder.
#pragma once
#include "dictionary.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QtEndian>

namespace spellfixture {

inline void put32(QByteArray &a, quint32 v) {
  char b[4];
  qToLittleEndian<quint32>(v, b);
  a.append(b, 4);
}
inline void put16(QByteArray &a, quint16 v) {
  char b[2];
  qToLittleEndian<quint16>(v, b);
  a.append(b, 2);
}
inline quint32 node(char letter, bool end, int kind, quint32 ref) {
  return (quint32(uchar(letter)) << 24) | (end ? 1u << 23 : 0u) | (quint32(kind) << 20) | ref;
}

// Offsets of parts of the hand-built file, for the corruption tests.
struct HandLayout {
  int subHeader;  // node count, then child-area size
  int nodes;      // first node
  int area;       // child area
  int firstCount; // first-letter count byte
  int roots;      // first root node
};

// One sub-dictionary, roots 'a' (kind 7) and 'b' (kind 1), inner nodes of
// kinds 0, 2, 3, 4, 5 and 6.
inline QByteArray handBuilt(HandLayout *layout = nullptr) {
  QByteArray f(TDictionary::HeaderSize, '\0');
  f.replace(TDictionary::NameOffset, 7, "Fixture");
  const QByteArray alpha("abcdefghlsuvwxyz");
  f += char(1);
  f += char(alpha.size());
  f += alpha;
  QList<quint32> nodes;
  for (char c : QByteArray("bcdefgh"))
    nodes << node(c, true, 0, 0);                  // 0..6: "ab".."ah"
  nodes << node('e', true, 2, 15);                  // 7: "be"
  nodes << node('d', true, 3, 19);                  // 8: "bed"
  nodes << node('e', true, 0, 0);                   // 9: "bee"
  nodes << node('s', true, 0, 0);                   // 10: "beds"
  nodes << node('e', false, 4, 25);                 // 11: "bede" (no word)
  nodes << node('l', false, 0, 0);                  // 12: "bedl" (no word)
  nodes << node('a', true, 5, 33);                  // 13: "bedea"
  nodes << node('b', true, 6, 43);                  // 14: "bedeb"
  nodes << node('c', true, 0, 0) << node('d', true, 0, 0); // 15, 16
  for (char c : QByteArray("vwxyzu"))
    nodes << node(c, true, 0, 0);                  // 17..22
  QByteArray area;
  area += char(7);
  for (int i = 0; i < 7; ++i)
    put16(area, quint16(i)); // 0..14
  put16(area, 8), put16(area, 9); // 15..18
  put16(area, 10), put16(area, 11), put16(area, 12); // 19..24
  for (int i = 13; i <= 16; ++i)
    put16(area, quint16(i)); // 25..32
  for (int i = 17; i <= 21; ++i)
    put16(area, quint16(i)); // 33..42
  for (int i = 17; i <= 22; ++i)
    put16(area, quint16(i)); // 43..54
  HandLayout l;
  l.subHeader = int(f.size());
  put32(f, quint32(nodes.size()));
  put32(f, quint32(area.size()));
  l.nodes = int(f.size());
  for (quint32 n : nodes)
    put32(f, n);
  l.area = int(f.size());
  f += area;
  l.firstCount = int(f.size());
  f += char(2);
  f += "ab";
  l.roots = int(f.size());
  put32(f, node('a', false, 7, 0));
  put32(f, node('b', false, 1, 7));
  if (layout)
    *layout = l;
  return f;
}

inline QStringList handWords() {
  return QStringLiteral("ab ac ad ae af ag ah be bed bee beds bedea bedeb bedec beded bedeav bedeaw bedeax "
                        "bedeay bedeaz bedebv bedebw bedebx bedeby bedebz bedebu")
      .split(u' ');
}

inline bool writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small English dictionary made by the builder (letters, apostrophe, digits).
inline QByteArray smallEnglish(const QStringList &words) {
  return qv::BuildDictionary(words, QStringLiteral("Small"), QStringLiteral("'0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

inline QString builtEnglish() { return QStringLiteral(QV_BUILT_DATA_DIR "/english.dct"); }

} // namespace spellfixture
