// A main dictionary (".dct"), read only. The file:
//   bytes 0..87     signature and notes (free form)
//   bytes 88..112   the identifying name, 25 Windows-1252 characters
//   bytes 113..277  free
//   byte 278        number of sub-dictionaries, byte 279 alphabet length n,
//                   then the n alphabet characters
//   per sub-dictionary: node count N (u32 LE), child-area size M (u32),
//                   N nodes (u32 each), the M bytes of the child area, the
//                   first-letter count k (1 byte), the k first letters and
//                   k root nodes (u32), one per first letter.
// A node: bits 24..31 its letter, bit 23 end of word, bits 20..22 the kind of
// its children, bits 0..19 a reference. Kind 0: none; kind 1: the node whose
// index is the reference; kinds 2..6: that many u16 node indices at byte
// offset reference of the child area; kind 7: a count byte there, then that
// many u16 indices. Letters are Windows-1252 bytes.
//
// Loading checks every count, reference, offset and index against the file,
// so a damaged file is refused as a whole (ESpellError naming it) and no
// lookup can read outside it.
#pragma once
#include "spellerrors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

class TDictionary {
public:
  static constexpr qint64 MaxFileSize = 256 * 1024 * 1024;
  static constexpr int HeaderSize = 278;
  static constexpr int NameOffset = 88;
  static constexpr int NameLength = 25;
  // The near-match search stops once a candidate lands at an index above this.
  static constexpr int SuggestStopIndex = 30;

  // Reads and checks the file; raises ESpellError naming `path`.
  static std::unique_ptr<TDictionary> Load(const QString &path);
  // Checks `bytes` as the contents of `path` (messages name it).
  static std::unique_ptr<TDictionary> FromBytes(QByteArray bytes, const QString &path);

  const QString &Path() const { return m_path; }
  // The identifying name, trailing blanks and NULs removed.
  const QString &Name() const { return m_name; }
  const QString &Alphabet() const { return m_alphabet; }
  // Whether the word is held, letter case exact.
  bool Contains(QStringView word) const;
  // Appends near matches of `word` that this dictionary holds and `list`
  // lacks, by the eight edit groups, until one lands above SuggestStopIndex.
  void Suggest(const QString &word, QStringList &list) const;
  // Bytes held in memory.
  qint64 MemoryUsed() const { return m_data.capacity(); }

private:
  struct Sub {
    const uchar *nodes = nullptr;
    quint32 count = 0;
    const uchar *area = nullptr;
    quint32 areaSize = 0;
    const uchar *letters = nullptr;
    const uchar *roots = nullptr;
    int letterCount = 0;
  };
  TDictionary() = default;
  bool containsBytes(const uchar *w, int n) const;

  QString m_path;
  QString m_name;
  QString m_alphabet;
  QByteArray m_data;
  std::vector<Sub> m_subs;
  // For each first-letter byte: (sub-dictionary, root slot) pairs holding it.
  std::vector<std::pair<int, int>> m_first[256];
};

namespace qv {

// The edit groups that make spelling candidates. Groups 0..7: change the
// case of one letter; swap two neighbours; delete one letter; insert an
// alphabet letter after any letter; replace one letter by an alphabet letter;
// (over 2 letters) swap two letters two apart; (over 4) delete two letters;
// (over 3) split into two parts of at least 2 letters, joined by a blank.
// Group 8 (over 2 letters): insert an alphabet letter at any position, then
// delete any one letter of the result. Candidates equal to the word are left out.
constexpr int kEditGroups = 9;
void EditCandidates(int group, const QString &word, const QString &alphabet, std::vector<QString> &out);
// Gives `candidate` the letter case of `word`: each position where the word
// has an upper-case letter is upper-cased, and when the candidate is longer
// and upper case at the word's last position, its rest is upper-cased too.
QString ApplyCase(const QString &word, const QString &candidate);

// Builds a dictionary file from words (Windows-1252 letters). `alphabet`
// adds characters to those the words use. Words that Windows-1252 cannot
// hold are skipped and listed in `skipped`. Raises ESpellError when a
// sub-dictionary would outgrow the format.
QByteArray BuildDictionary(const QStringList &words, const QString &name, const QString &alphabet,
                           QStringList *skipped = nullptr);

} // namespace qv
