// HTML colouring of an editor: tags, attribute names and values, entities,
// comments, the DOCTYPE and SCRIPT/STYLE contents each get their colour when
// painted; the text itself is never changed. The lexer's state at the start
// of each paragraph is kept and computed lazily, only as far as painting
// needs; an edit recomputes forward from its paragraph until the state
// matches what was there before. Inside a long paragraph states are kept
// every few thousand characters, so painting never lexes more than that
// before the first visible character.
#pragma once
#include "htmllexer.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <unordered_map>
#include <vector>

class TParaList;
class TQvCustomEditor;

class THtmlColouring : public QObject {
  Q_OBJECT
public:
  explicit THtmlColouring(TQvCustomEditor *editor);
  ~THtmlColouring() override;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool on);

  // The colour of each token; the text's own is invalid (the editor's text colour).
  QColor Colours[8];
  static QColor DefaultColour(THtmlToken token);
  // Sets a token's colour (an invalid colour: its default) and repaints.
  void SetColour(THtmlToken token, const QColor &colour);

  // The tokens that have a colour of their own, in the order a user picks them.
  static constexpr THtmlToken Kinds[] = {THtmlToken::Tag,    THtmlToken::AttrName, THtmlToken::AttrValue,
                                         THtmlToken::Entity, THtmlToken::Comment,  THtmlToken::Doctype,
                                         THtmlToken::Script};
  // What a user calls a kind ("Tags", "Attribute names", ...).
  static QString KindName(THtmlToken token);
  // The preference key of a kind's colour ("Edit_Colour_Tag", ...), stored
  // beside the editor's background colour.
  static QString ColourKey(THtmlToken token);

  // The colouring of an editor, or nullptr when it has none.
  static THtmlColouring *Of(TQvCustomEditor *editor);

  // The lexer's state at the start of paragraph p (1..ParaCount).
  THtmlLexState StateAtPara(int p);
  // The token of the character at offset `off` of paragraph p.
  THtmlToken TokenAt(int p, int off);
  // Paragraphs lexed since the last call (for tests: the cache must stay lazy).
  int TakeLexedCount();

private:
  struct Watcher;
  void attach();
  void textChanged(TParaList &list);
  void ensureStates(int p);
  THtmlLexState stateAt(int p, int off, int &at);

  TQvCustomEditor *m_editor;
  TParaList *m_list = nullptr;
  Watcher *m_watcher;
  bool m_enabled = false;
  // m_start[i]: the state at the start of paragraph i + 1; trusted for i < m_valid.
  std::vector<THtmlLexState> m_start;
  int m_valid = 1;
  int m_staleUntil = 0; // entries from m_valid up to here hold states from before an edit
  int m_matchFrom = 0;  // they can match again only from the edited paragraph on
  int m_paraCount = 0;
  // Checkpoints of long paragraphs: every kStep characters, the state there.
  std::unordered_map<int, std::vector<std::pair<int, THtmlLexState>>> m_checkpoints;
  int m_lexed = 0;
};
