// A user dictionary: words the user added and auto-correct pairs. A ".dic"
// file (extension compared in lower case) is a plain word list, one word a
// line; any other file is an INI file with section "Added" (list "IGN", one
// word an item) and section "Auto Correct" (list "AC", each item the
// misspelling, "@@@" and the replacement). A list N is stored as the key
// N + "_ListCount" and the items N + "_0" .. N + "_" + (count - 1).
#pragma once
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class TUserDictionary {
public:
  explicit TUserDictionary(const QString &path) : m_path(path) {}

  const QString &Path() const { return m_path; }
  bool IsWordList() const;

  // Reads the file; a missing or unreadable one reads as empty, and an item
  // that is not a proper pair is skipped.
  void Load();
  // Writes the file when changed (atomically). A path that is not a regular
  // file is never written over: raises ESpellError naming it.
  void Save();

  bool Modified() const { return m_modified; }
  bool Contains(const QString &word) const { return m_added.contains(word); }
  const QStringList &Words() const { return m_words; }
  void AddWord(const QString &word);
  void RemoveWord(const QString &word);

  // The replacement of an auto-correct misspelling; `found` says whether one exists.
  QString Replacement(const QString &word, bool *found) const;
  const QList<QPair<QString, QString>> &Pairs() const { return m_pairs; }
  // Stores a pair; an existing pair for `word` gets the new replacement.
  // Returns the replacement it had ("" and false in `had` when none).
  QString SetAutoCorrect(const QString &word, const QString &replacement, bool *had = nullptr);
  void RemoveAutoCorrect(const QString &word);

private:
  QString m_path;
  QStringList m_words;
  QSet<QString> m_added;
  QList<QPair<QString, QString>> m_pairs;
  QHash<QString, int> m_pairIndex;
  bool m_modified = false;
};
