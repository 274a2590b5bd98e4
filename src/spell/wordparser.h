// Walks the words of a paragraph list by stored character position (a TAB
// is one character). A word is the longest run of word characters within
// one paragraph. With markup skipping on, tags ("<" followed by a letter,
// "/", "!" or "?" up to the ">" that closes them, a ">" inside a quoted
// attribute value not counting; across paragraphs), comments, the contents
// of SCRIPT and STYLE elements and entity references are not words.
#pragma once
#include <QString>

#include <functional>

class TParaList;
struct TParaNode;

class TWordParser {
public:
  TWordParser(TParaList &list, std::function<bool(char32_t)> isWordChar, bool skipMarkup = true);

  // Moves past the current word and finds the next one; false at the end of
  // the text (the parser then stays ended).
  bool Next();
  // Puts the parser at (para, pos) in plain text, with no current word; the
  // next call of Next() looks from there.
  void MoveTo(int para, int pos);
  // Changes the current word's length (after it was replaced).
  void SetWordLength(int len) { m_len = len; }

  bool Ended() const { return m_ended; }
  int Para() const { return m_para; }
  int Pos() const { return m_pos; } // stored position from 1
  int Length() const { return m_len; }
  QString Word() const;

  // Whether the current word repeats the word before it, parted from it by
  // blanks only (case ignored).
  bool Repeated() const { return m_repeated; }
  // Where the blanks before a repeated word start.
  int RepeatGapStart() const { return m_gapStart; }

private:
  enum State { Text, Tag, TagQuote, Comment, RawText };
  // Advances over markup and non-word characters starting at offset `off`
  // of node `n`; returns whether a word starts at the offset it stops at.
  bool scan(TParaNode *&n, int &para, int &off);
  bool startsTag(const TParaNode *n, int off) const;
  bool matchesAt(const TParaNode *n, int off, const char *lower) const;

  TParaList &m_list;
  std::function<bool(char32_t)> m_isWordChar;
  bool m_skipMarkup;
  State m_state = Text;
  char32_t m_quote = 0;
  bool m_afterEquals = false;
  QString m_tagName;     // name of the tag being scanned (lower case)
  QString m_rawEnd;      // "script" / "style" while in their contents
  int m_para = 1, m_pos = 1, m_len = 0;
  bool m_ended = false;
  QString m_prevWord;
  int m_prevPara = 0, m_prevEnd = 0; // end offset (0-based, exclusive) of the previous word
  bool m_repeated = false;
  int m_gapStart = 0;
};
