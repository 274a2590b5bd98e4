// The spelling engine without widgets: the configuration, the loaded main
// and user dictionaries, the word alphabet, the acceptance rules, the Ignore
// All and Change All lists of a check run, its undo list and the suggestions.
#pragma once
#include "configuration.h"
#include "dictionary.h"
#include "userdictionary.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

// One undo record of a check run.
struct TSpellUndo {
  enum Kind { PlainChange = 0, ChangeAll = 4, IgnoreAll = 6, Add = 8, AutoCorrect = 9 };
  Kind kind = PlainChange;
  QString word;        // W as it stood in the document
  int para = 1;        // where W started (paragraph, stored position from 1)
  int pos = 1;
  QString replacement; // the text that replaced W ("" when the text did not change)
  bool changed = false; // whether the document text was changed
  int userIndex = -1;  // Add / Auto-Correct: the dictionary changed
  QString oldPair;     // Auto-Correct: the replacement an existing pair had
  bool hadPair = false;
};

class TSpellEngine {
public:
  static constexpr int MaxSuggestions = 50;
  static constexpr int MaxUndo = 20;
  // Words longer than this get no suggestions (no dictionary word is that
  // long, and the edits grow with the square of the length).
  static constexpr int MaxSuggestLength = 64;
  static const QString IgnorePrefix; // "'"
  static const QString IgnoreSuffix; // "';'s"

  TSpellEngine() = default;

  // The data directory and "spell.dat" in it.
  void SetDirectory(const QString &dir) { m_dir = dir; }
  const QString &Directory() const { return m_dir; }
  QString ConfigPath() const { return m_dir + QStringLiteral("/spell.dat"); }

  TConfiguration &Config() { return m_config; }
  const TConfiguration &Config() const { return m_config; }
  // Reads "spell.dat" (first use included). Main dictionaries stored active
  // whose file is gone are left out and reported by the next LoadDictionaries.
  void LoadConfiguration();
  // Loads the active dictionaries of the configuration (main dictionaries
  // read once and kept, user dictionaries kept for the program's run) and
  // computes the word alphabet. Returns a message for each main dictionary
  // that could not be used; such a dictionary is left out.
  QStringList LoadDictionaries();
  bool HasMainDictionary() const { return !m_mains.empty(); }
  // Uses an already loaded dictionary (tests, benchmarks).
  void AddMainDictionary(std::shared_ptr<TDictionary> d);

  // Characters that make up words: every character of a loaded main
  // dictionary's alphabet.
  bool IsWordChar(char32_t c) const { return c < 0x10000 && m_alphaSet.contains(char16_t(c)); }
  const QString &WordAlphabet() const { return m_alphabet; }

  // Rule 1: in an active main dictionary, an active user dictionary or the
  // Ignore All list.
  bool Known(const QString &w) const;
  enum Verdict { Accepted, Replace, NotFound };
  // The acceptance rules in order; `replacement` receives the text for rule 5
  // (tried only when allowReplace).
  Verdict Check(const QString &w, QString *replacement, bool allowReplace = true) const;
  static QString Strip(const QString &w);

  // --- lists of the check run ---
  void StartRun(); // empties the Ignore All and Change All lists and the undo list
  void ResetIgnoreAll() { m_ignoreAll.clear(); }
  void ResetChangeAll() { m_changeAll.clear(); }
  void AddIgnoreAll(const QString &w) { m_ignoreAll.insert(w); }
  void RemoveIgnoreAll(const QString &w) { m_ignoreAll.remove(w); }
  void AddChangeAll(const QString &w, const QString &r) { m_changeAll.insert(w, r); }
  void RemoveChangeAll(const QString &w) { m_changeAll.remove(w); }
  bool IgnoredAll(const QString &w) const { return m_ignoreAll.contains(w); }
  const QHash<QString, QString> &ChangeAllList() const { return m_changeAll; }

  // --- user dictionaries ---
  // The user dictionary that receives added words, or nullptr.
  TUserDictionary *Receiving();
  int ReceivingIndex() const { return m_config.ReceivingIndex(); }
  TUserDictionary *User(int index);
  // Writes back every user dictionary that changed; messages of failures.
  QStringList SaveUserDictionaries();

  // --- undo list ---
  void PushUndo(const TSpellUndo &u);
  bool HasUndo() const { return !m_undo.empty(); }
  TSpellUndo PopUndo();
  // Takes back the list change a record made.
  void UndoListChange(const TSpellUndo &u);

  // --- suggestions ---
  // The near matches of the main dictionaries (the primary only when
  // "soPrimaryOnly" is on), for the stripped form first when it differs.
  QStringList Suggest(const QString &w) const;

private:
  TUserDictionary *userFor(const QString &path);

  QString m_dir;
  TConfiguration m_config;
  QStringList m_missing;
  std::map<QString, std::shared_ptr<TDictionary>> m_dictCache;
  std::vector<std::shared_ptr<TDictionary>> m_mains; // active, in list order
  std::map<QString, std::unique_ptr<TUserDictionary>> m_users; // by path, for the program's run
  std::vector<TUserDictionary *> m_activeUsers;
  QString m_alphabet;
  QSet<char16_t> m_alphaSet;
  QSet<QString> m_ignoreAll;
  QHash<QString, QString> m_changeAll;
  std::vector<TSpellUndo> m_undo;
};

// The background pass: more candidates for W, formed in slices, each passing
// rule 1 and given W's letter case. With "soAutoSuggest" off it runs the
// eight edit groups on W first; then (W over 2 letters) the insert-and-delete
// group on W; then the eight groups on the lower-case form of W.
class TBackgroundSuggest {
public:
  TBackgroundSuggest(const TSpellEngine &engine, const QString &word, const QStringList &present);
  // Works through about `budget` candidates; appends new suggestions to
  // `added`. False when the pass has ended.
  bool Step(int budget, QStringList &added);
  bool Done() const { return m_done; }

private:
  void nextGroup();

  const TSpellEngine &m_engine;
  QString m_word;
  QSet<QString> m_seen;
  int m_total = 0;
  std::vector<std::pair<int, bool>> m_plan; // (group, on lower case)
  size_t m_planAt = 0;
  std::vector<QString> m_cands;
  size_t m_at = 0;
  bool m_split = false;
  bool m_done = false;
};
