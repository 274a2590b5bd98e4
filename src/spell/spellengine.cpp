/*
 * Holds the configuration, caches of main and user dictionaries, the word alphabet and the lists
 * of one check run. LoadConfiguration must run before LoadDictionaries, which reports the files
 * the configuration found missing and rebuilds the active dictionaries and the alphabet. Check
 * applies the acceptance rules through Known, and Suggest collects near matches from the main
 * dictionaries. TBackgroundSuggest walks a plan of edit groups in budgeted slices and tests each
 * candidate with the engine's Known. Undo records pushed during a run are taken back with
 * UndoListChange.
 */
#include "spellengine.h"

#include <QFileInfo>

const QString TSpellEngine::IgnorePrefix = QStringLiteral("'");
const QString TSpellEngine::IgnoreSuffix = QStringLiteral("';'s");

void TSpellEngine::LoadConfiguration() {
  m_missing.clear();
  m_config = TConfiguration::Load(ConfigPath(), m_dir, &m_missing);
}

// A main dictionary is read once per path into m_dictCache, so calling this again after a
// configuration change reuses it. A file that fails to load adds its message and is skipped. An
// entry with no name takes the dictionary's own name; the loop goes by reference, so that name is
// written into m_config.
QStringList TSpellEngine::LoadDictionaries() {
  QStringList messages;
  for (const QString &path : m_missing)
    messages << QStringLiteral("Unable to find dictionary file:\n") + path;
  m_missing.clear();
  m_mains.clear();
  for (TDictEntry &e : m_config.Mains) {
    if (!e.Active)
      continue;
    auto it = m_dictCache.find(e.Path);
    if (it == m_dictCache.end()) {
      try {
        it = m_dictCache.emplace(e.Path, std::shared_ptr<TDictionary>(TDictionary::Load(e.Path))).first;
      } catch (const EQvError &err) {
        messages << err.message();
        continue;
      }
    }
    if (e.Name.isEmpty())
      e.Name = it->second->Name();
    m_mains.push_back(it->second);
  }
  m_activeUsers.clear();
  for (const TDictEntry &e : m_config.Users)
    if (e.Active)
      m_activeUsers.push_back(userFor(e.Path));
  // The alphabet is rebuilt in order of first appearance across the main dictionaries in list
  // order, and m_alphaSet keeps out duplicates: alphabets "ab" and "bc" give "abc".
  m_alphabet.clear();
  m_alphaSet.clear();
  for (const auto &d : m_mains)
    for (QChar c : d->Alphabet())
      if (!m_alphaSet.contains(c.unicode())) {
        m_alphaSet.insert(c.unicode());
        m_alphabet += c;
      }
  return messages;
}

// Extends the alphabet without clearing it and leaves m_dictCache untouched.
void TSpellEngine::AddMainDictionary(std::shared_ptr<TDictionary> d) {
  for (QChar c : d->Alphabet())
    if (!m_alphaSet.contains(c.unicode())) {
      m_alphaSet.insert(c.unicode());
      m_alphabet += c;
    }
  m_mains.push_back(std::move(d));
}

// Each path is loaded once. The object stays in m_users, which nothing here erases from, so the
// pointers kept in m_activeUsers stay valid and unsaved changes survive a LoadDictionaries.
TUserDictionary *TSpellEngine::userFor(const QString &path) {
  auto it = m_users.find(path);
  if (it == m_users.end()) {
    auto u = std::make_unique<TUserDictionary>(path);
    u->Load();
    it = m_users.emplace(path, std::move(u)).first;
  }
  return it->second.get();
}

TUserDictionary *TSpellEngine::User(int index) {
  // An index out of range gives nullptr, so a receiving index of -1 makes Receiving return
  // nullptr.
  if (index < 0 || index >= m_config.Users.size())
    return nullptr;
  return userFor(m_config.Users[index].Path);
}

TUserDictionary *TSpellEngine::Receiving() { return User(m_config.ReceivingIndex()); }

QStringList TSpellEngine::SaveUserDictionaries() {
  QStringList messages;
  // Walks every user dictionary loaded so far, active or not. Save itself skips an unchanged one,
  // and one failure does not stop the others.
  for (auto &[path, u] : m_users) {
    try {
      u->Save();
    } catch (const EQvError &e) {
      messages << e.message();
    }
  }
  return messages;
}

bool TSpellEngine::Known(const QString &w) const {
  if (w.isEmpty())
    return false;
  for (const auto &d : m_mains)
    if (d->Contains(w))
      return true;
  for (const TUserDictionary *u : m_activeUsers)
    if (u->Contains(w))
      return true;
  return m_ignoreAll.contains(w);
}

// Repeats until a pass changes nothing: it removes leading apostrophes, then the trailing suffixes
// "'" and "'s". For example "'dogs's'" loses its prefix, then its "'", then its "'s", and becomes
// "dogs".
QString TSpellEngine::Strip(const QString &w) {
  static const QStringList suffixes = IgnoreSuffix.split(u';', Qt::SkipEmptyParts);
  QString s = w;
  bool again = true;
  while (again && !s.isEmpty()) {
    again = false;
    while (s.startsWith(IgnorePrefix) && !s.isEmpty()) {
      s.remove(0, IgnorePrefix.size());
      again = true;
    }
    for (const QString &suf : suffixes)
      if (!s.isEmpty() && s.endsWith(suf)) {
        s.chop(suf.size());
        again = true;
      }
  }
  return s;
}

// The rules run in this order: the word, its lower case, its stripped form, and the stripped lower
// case. Next come Change All and then the auto-correct pairs of the active user dictionaries,
// where the first that has one wins. The digit and capital rules come last. For example, "Dog's"
// with only "dog" known fails the first three tests, then "Dog" becomes "dog" and is accepted.
TSpellEngine::Verdict TSpellEngine::Check(const QString &w, QString *replacement, bool allowReplace) const {
  if (Known(w))
    return Accepted;
  const QString lower = w.toLower();
  if (lower != w && Known(lower))
    return Accepted;
  const QString stripped = Strip(w);
  if (stripped != w && Known(stripped))
    return Accepted;
  const QString strippedLower = stripped.toLower();
  if (strippedLower != stripped && Known(strippedLower))
    return Accepted;
  if (allowReplace) {
    auto it = m_changeAll.constFind(w);
    if (it != m_changeAll.constEnd()) {
      if (replacement)
        *replacement = it.value();
      return Replace;
    }
    for (const TUserDictionary *u : m_activeUsers) {
      bool found = false;
      const QString r = u->Replacement(w, &found);
      if (found) {
        if (replacement)
          *replacement = r;
        return Replace;
      }
    }
  }
  // digitsOnly starts false for an empty word, so an empty word is never accepted by this rule.
  bool digitsOnly = !w.isEmpty(), hasDigit = false;
  for (QChar c : w) {
    const bool d = c >= u'0' && c <= u'9';
    digitsOnly = digitsOnly && d;
    hasDigit = hasDigit || d;
  }
  if (digitsOnly)
    return Accepted;
  if (m_config.Options.Upcase && w == w.toUpper())
    return Accepted;
  if (m_config.Options.Numbers && hasDigit)
    return Accepted;
  return NotFound;
}

void TSpellEngine::StartRun() {
  m_ignoreAll.clear();
  m_changeAll.clear();
  m_undo.clear();
}

void TSpellEngine::PushUndo(const TSpellUndo &u) {
  // Only the latest MaxUndo records are kept: the 21st push drops the oldest.
  m_undo.push_back(u);
  if (m_undo.size() > size_t(MaxUndo))
    m_undo.erase(m_undo.begin());
}

// Callers must check HasUndo first, because back() on an empty vector is undefined.
TSpellUndo TSpellEngine::PopUndo() {
  TSpellUndo u = m_undo.back();
  m_undo.pop_back();
  return u;
}

// Only the list side is taken back here. The user dictionary is found again through User, so an
// out-of-range index does nothing. An auto-correct pair that existed gets its old replacement
// back, and a new pair is removed.
void TSpellEngine::UndoListChange(const TSpellUndo &u) {
  switch (u.kind) {
  case TSpellUndo::ChangeAll:
    m_changeAll.remove(u.word);
    break;
  case TSpellUndo::IgnoreAll:
    m_ignoreAll.remove(u.word);
    break;
  case TSpellUndo::Add:
    if (TUserDictionary *d = User(u.userIndex))
      d->RemoveWord(u.word);
    break;
  case TSpellUndo::AutoCorrect:
    if (TUserDictionary *d = User(u.userIndex)) {
      if (u.hadPair)
        d->SetAutoCorrect(u.word, u.oldPair);
      else
        d->RemoveAutoCorrect(u.word);
    }
    break;
  case TSpellUndo::PlainChange:
    break;
  }
}

QStringList TSpellEngine::Suggest(const QString &w) const {
  QStringList list;
  if (w.isEmpty() || w.size() > MaxSuggestLength || m_mains.empty())
    return list;
  const QString stripped = Strip(w);
  QStringList forms;
  if (!stripped.isEmpty() && stripped != w)
    forms << stripped;
  forms << w;
  // The search stops once the list's last index passes SuggestStopIndex. The list is then cut to
  // MaxSuggestions.
  for (const QString &f : forms) {
    if (m_config.Options.PrimaryOnly) {
      m_mains.front()->Suggest(f, list);
    } else {
      for (const auto &d : m_mains) {
        d->Suggest(f, list);
        if (list.size() - 1 > TDictionary::SuggestStopIndex)
          break;
      }
    }
    if (list.size() - 1 > TDictionary::SuggestStopIndex)
      break;
  }
  while (list.size() > MaxSuggestions)
    list.removeLast();
  return list;
}

// --- background pass --------------------------------------------------------

TBackgroundSuggest::TBackgroundSuggest(const TSpellEngine &engine, const QString &word, const QStringList &present)
    : m_engine(engine), m_word(word), m_seen(present.cbegin(), present.cend()), m_total(int(present.size())) {
  // The suggestions already shown count towards the limit and are never added again. The pass ends
  // at once if there is nothing to do.
  if (word.isEmpty() || word.size() > TSpellEngine::MaxSuggestLength || engine.WordAlphabet().isEmpty() ||
      m_total > TSpellEngine::MaxSuggestions) {
    m_done = true;
    return;
  }
  if (!engine.Config().Options.AutoSuggest)
    for (int g = 0; g < 8; ++g)
      m_plan.push_back({g, false});
  // Group 8 is always planned. The lower-case groups are added only when the word has upper-case
  // letters.
  m_plan.push_back({8, false});
  if (word.toLower() != word)
    for (int g = 0; g < 8; ++g)
      m_plan.push_back({g, true});
  nextGroup();
}

void TBackgroundSuggest::nextGroup() {
  m_cands.clear();
  m_at = 0;
  // Groups that yield no candidates are passed over. The candidates of group 7 are tested as two
  // space-parted words.
  while (m_cands.empty() && m_planAt < m_plan.size()) {
    const auto [g, lower] = m_plan[m_planAt++];
    qv::EditCandidates(g, lower ? m_word.toLower() : m_word, m_engine.WordAlphabet(), m_cands);
    m_split = g == 7;
  }
  if (m_cands.empty())
    m_done = true;
}

bool TBackgroundSuggest::Step(int budget, QStringList &added) {
  // Each unit of budget is spent on one candidate or one group switch. A known candidate is given
  // W's letter case, and it is dropped if that equals W or was already seen. With 48 present, two
  // additions end the pass.
  while (!m_done && budget-- > 0) {
    if (m_at >= m_cands.size()) {
      nextGroup();
      continue;
    }
    const QString &c = m_cands[m_at++];
    bool ok;
    if (m_split) {
      const qsizetype sp = c.indexOf(u' ');
      ok = m_engine.Known(c.left(sp)) && m_engine.Known(c.mid(sp + 1));
    } else {
      ok = m_engine.Known(c);
    }
    if (!ok)
      continue;
    const QString s = qv::ApplyCase(m_word, c);
    if (s == m_word || m_seen.contains(s))
      continue;
    m_seen.insert(s);
    added << s;
    if (++m_total >= TSpellEngine::MaxSuggestions)
      m_done = true;
  }
  return !m_done;
}
