#include "htmlcolouring.h"

#include "customeditor.h"
#include "paralist.h"

namespace {
// Characters between two kept states inside a long paragraph.
constexpr int kStep = 4096;
} // namespace

// Hears every change of the text's paragraph list.
struct THtmlColouring::Watcher : TParaListView {
  THtmlColouring *owner;
  explicit Watcher(THtmlColouring *o) : owner(o) {}
  void ParaListChanged(TParaList &l) override { owner->textChanged(l); }
};

QColor THtmlColouring::DefaultColour(THtmlToken t) {
  switch (t) {
  case THtmlToken::Tag: return QColor(0x00, 0x00, 0x99);
  case THtmlToken::AttrName: return QColor(0x99, 0x33, 0x00);
  case THtmlToken::AttrValue: return QColor(0x00, 0x77, 0x00);
  case THtmlToken::Entity: return QColor(0x88, 0x00, 0x88);
  case THtmlToken::Comment: return QColor(0x70, 0x70, 0x70);
  case THtmlToken::Doctype: return QColor(0x00, 0x77, 0x77);
  case THtmlToken::Script: return QColor(0x77, 0x44, 0x00);
  case THtmlToken::Text: break;
  }
  return QColor();
}

QString THtmlColouring::KindName(THtmlToken t) {
  switch (t) {
  case THtmlToken::Tag: return QStringLiteral("Tags");
  case THtmlToken::AttrName: return QStringLiteral("Attribute names");
  case THtmlToken::AttrValue: return QStringLiteral("Attribute values");
  case THtmlToken::Entity: return QStringLiteral("Entities");
  case THtmlToken::Comment: return QStringLiteral("Comments");
  case THtmlToken::Doctype: return QStringLiteral("DOCTYPE");
  case THtmlToken::Script: return QStringLiteral("SCRIPT and STYLE text");
  case THtmlToken::Text: break;
  }
  return QStringLiteral("Text");
}

QString THtmlColouring::ColourKey(THtmlToken t) {
  switch (t) {
  case THtmlToken::Tag: return QStringLiteral("Edit_Colour_Tag");
  case THtmlToken::AttrName: return QStringLiteral("Edit_Colour_AttrName");
  case THtmlToken::AttrValue: return QStringLiteral("Edit_Colour_AttrValue");
  case THtmlToken::Entity: return QStringLiteral("Edit_Colour_Entity");
  case THtmlToken::Comment: return QStringLiteral("Edit_Colour_Comment");
  case THtmlToken::Doctype: return QStringLiteral("Edit_Colour_Doctype");
  case THtmlToken::Script: return QStringLiteral("Edit_Colour_Script");
  case THtmlToken::Text: break;
  }
  return QString();
}

THtmlColouring *THtmlColouring::Of(TQvCustomEditor *editor) {
  return editor ? editor->findChild<THtmlColouring *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void THtmlColouring::SetColour(THtmlToken t, const QColor &colour) {
  if (t == THtmlToken::Text)
    return;
  const QColor c = colour.isValid() ? colour : DefaultColour(t);
  if (Colours[int(t)] == c)
    return;
  Colours[int(t)] = c;
  if (m_enabled)
    m_editor->viewport()->update();
}

THtmlColouring::THtmlColouring(TQvCustomEditor *editor)
    : QObject(editor), m_editor(editor), m_watcher(new Watcher(this)) {
  for (int t = 0; t < 8; ++t)
    Colours[t] = DefaultColour(THtmlToken(t));
  connect(editor, &TQvCustomEditor::textReplaced, this, [this] { attach(); });
  connect(editor, &TQvCustomEditor::textGoing, this, [this] {
    m_list = nullptr;
    m_editor->OnLineColours = nullptr;
    m_enabled = false;
  });
}

THtmlColouring::~THtmlColouring() {
  if (m_list && m_enabled) {
    m_list->RemoveView(m_watcher);
    m_editor->OnLineColours = nullptr;
  }
  delete m_watcher;
}

void THtmlColouring::SetEnabled(bool on) {
  if (on == m_enabled)
    return;
  m_enabled = on;
  if (on) {
    attach();
    m_editor->OnLineColours = [this](int para, int from, int to, std::vector<TQvEditBase::ColourRun> &out) {
      int at = from;
      THtmlLexState st = stateAt(para, from, at);
      TParaNode *n = m_list->Para(para);
      LexHtml(*n, at, std::min(to, n->len), st, [&](int s, int e, THtmlToken t) {
        s = std::max(s, from);
        e = std::min(e, to);
        if (e > s)
          out.push_back({s, e, Colours[int(t)]});
      });
    };
  } else {
    if (m_list)
      m_list->RemoveView(m_watcher);
    m_list = nullptr;
    m_editor->OnLineColours = nullptr;
  }
  m_editor->viewport()->update();
}

void THtmlColouring::attach() {
  if (!m_enabled)
    return;
  // The old list is gone (a new text was loaded): start from nothing.
  m_list = &m_editor->List();
  m_list->AddView(m_watcher);
  m_start.assign(1, THtmlLexState{});
  m_valid = 1;
  m_staleUntil = 0;
  m_paraCount = m_list->ParaCount();
  m_checkpoints.clear();
}

void THtmlColouring::textChanged(TParaList &l) {
  const int line = std::min(l.ChangedFirstLine(), l.LineCount());
  int p = 1, off = 0;
  if (line >= 1)
    l.LineToPara(line, p, off);
  const int changed = p;
  // The paragraph before a joined or removed one may have changed too.
  p = std::max(1, p - 1);
  for (auto it = m_checkpoints.begin(); it != m_checkpoints.end();)
    it = it->first >= p ? m_checkpoints.erase(it) : std::next(it);
  const int count = l.ParaCount();
  if (count != m_paraCount) {
    // Paragraphs moved: states after the change no longer line up.
    m_paraCount = count;
    m_valid = std::min(m_valid, p);
    m_staleUntil = 0;
    m_start.resize(std::min<size_t>(m_start.size(), size_t(m_valid)));
    return;
  }
  // Same paragraphs: the states from p up to the old end of the trusted ones
  // were right for the texts before this edit, which changed nothing before
  // p. Recomputing from p, the first state that matches its old value makes
  // the rest up to there trusted again. States older than that (from before
  // an earlier edit) can no longer be matched.
  // A state computed before the changed paragraph is lexed proves nothing.
  if (p < m_valid) {
    m_staleUntil = m_valid;
    m_valid = p;
    m_matchFrom = changed;
  } else if (p < m_staleUntil) {
    m_staleUntil = p;
  }
}

void THtmlColouring::ensureStates(int p) {
  if (p <= m_valid)
    return;
  if (m_start.size() < size_t(p))
    m_start.resize(size_t(p));
  int i = m_valid; // compute the start of paragraph i + 1 from paragraph i
  TParaNode *n = m_list->Para(i);
  while (i < p) {
    THtmlLexState st = m_start[i - 1];
    ++m_lexed;
    LexHtml(*n, 0, n->len, st, [](int, int, THtmlToken) {});
    LexLineBreak(st);
    const bool matches = i < m_staleUntil && i >= m_matchFrom && m_start[i] == st;
    m_start[i] = st;
    ++i;
    if (matches) {
      // Back in step with the states from before the edit.
      i = m_staleUntil;
      m_staleUntil = 0;
      break;
    }
    n = n->next;
  }
  m_valid = std::max(m_valid, i);
  if (m_staleUntil <= m_valid)
    m_staleUntil = 0;
  if (m_valid < p)
    ensureStates(p);
}

THtmlLexState THtmlColouring::StateAtPara(int p) {
  ensureStates(p);
  return m_start[p - 1];
}

THtmlLexState THtmlColouring::stateAt(int p, int off, int &at) {
  const THtmlLexState start = StateAtPara(p);
  at = 0;
  if (off < kStep)
    return start;
  TParaNode *n = m_list->Para(p);
  auto &cps = m_checkpoints[p];
  // Each checkpoint is where lexing stopped at or just after a multiple of
  // kStep (a token running over the step is read whole), with the state there.
  while (cps.size() < size_t(off / kStep)) {
    const int target = int(cps.size() + 1) * kStep;
    if (target > n->len)
      break;
    int from = cps.empty() ? 0 : cps.back().first;
    THtmlLexState st = cps.empty() ? start : cps.back().second;
    const int stop = LexHtml(*n, from, target, st, [](int, int, THtmlToken) {});
    cps.emplace_back(stop, st);
  }
  for (auto it = cps.rbegin(); it != cps.rend(); ++it)
    if (it->first <= off) {
      at = it->first;
      return it->second;
    }
  return start;
}

THtmlToken THtmlColouring::TokenAt(int p, int off) {
  int at = 0;
  THtmlLexState st = stateAt(p, off, at);
  TParaNode *n = m_list ? m_list->Para(p) : nullptr;
  THtmlToken found = THtmlToken::Text;
  if (!n)
    return found;
  LexHtml(*n, at, std::min(off + 1, n->len), st, [&](int s, int e, THtmlToken t) {
    if (off >= s && off < e)
      found = t;
  });
  return found;
}

int THtmlColouring::TakeLexedCount() {
  const int n = m_lexed;
  m_lexed = 0;
  return n;
}
