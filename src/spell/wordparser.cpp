/*
 * Finds the words of a paragraph list one at a time. Next resumes after the current word; scan
 * then skips non-word characters and markup with a state machine whose state carries over between
 * calls and across paragraphs, and the run of word characters that follows becomes the word.
 * Positions are stored from 1, and node offsets count from 0. The previous word is remembered so
 * that a repeat can be flagged. MoveTo resets all of this.
 */
#include "wordparser.h"

#include "paralist.h"

namespace {
// Tag and entity names use ASCII letters only, and lower folds only A-Z.
bool isLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool isNameChar(char32_t c) { return isLetter(c) || (c >= U'0' && c <= U'9') || c == U'-' || c == U'_' || c == U'.' || c == U':'; }
char32_t lower(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 32 : c; }
} // namespace

TWordParser::TWordParser(TParaList &list, std::function<bool(char32_t)> isWordChar, bool skipMarkup)
    : m_list(list), m_isWordChar(std::move(isWordChar)), m_skipMarkup(skipMarkup) {}

QString TWordParser::Word() const {
  if (m_ended || m_len <= 0)
    return QString();
  return m_list.Para(m_para)->text(m_pos - 1, m_len);
}

// The paragraph is clamped to 1..ParaCount and the position to at least 1. The markup state
// returns to Text, so a move into a tag reads it as text, and the previous word is forgotten so
// that no repeat is seen across the jump.
void TWordParser::MoveTo(int para, int pos) {
  m_para = std::clamp(para, 1, m_list.ParaCount());
  m_pos = std::max(pos, 1);
  m_len = 0;
  m_state = Text;
  m_ended = false;
  m_prevWord.clear();
  m_prevPara = 0;
}

bool TWordParser::matchesAt(const TParaNode *n, int off, const char *lowerText) const {
  // The pattern must fit within this node, so "<!--" split across paragraphs does not match.
  for (int i = 0; lowerText[i]; ++i)
    if (off + i >= n->len || lower(n->at(off + i)) != char32_t(uchar(lowerText[i])))
      return false;
  return true;
}

bool TWordParser::startsTag(const TParaNode *n, int off) const {
  // A "<" at the end of a paragraph, or one followed by a blank as in "a < b", is plain text.
  if (off + 1 >= n->len)
    return false;
  const char32_t c = n->at(off + 1);
  return isLetter(c) || c == U'/' || c == U'!' || c == U'?';
}

bool TWordParser::scan(TParaNode *&n, int &para, int &off) {
  for (;;) {
    // At the end of a node scanning moves to the next paragraph. Inside a tag, a paragraph break
    // ends the "=" context, and at the last paragraph there is no word.
    if (off >= n->len) {
      if (!n->next || para >= m_list.ParaCount())
        return false;
      n = n->next;
      ++para;
      off = 0;
      if (m_state == Tag)
        m_afterEquals = false;
      continue;
    }
    const char32_t c = n->at(off);
    switch (m_state) {
    case Text:
      if (m_skipMarkup && c == U'<' && startsTag(n, off)) {
        if (matchesAt(n, off, "<!--")) {
          m_state = Comment;
          off += 4;
          continue;
        }
        m_state = Tag;
        m_afterEquals = false;
        m_quote = 0;
        ++off;
        m_tagName.clear();
        // The lower-cased tag name is cut at 16 characters and serves only to spot SCRIPT and
        // STYLE.
        while (off < n->len && isNameChar(n->at(off)) && m_tagName.size() < 16) {
          m_tagName += QChar(char16_t(lower(n->at(off))));
          ++off;
        }
        continue;
      }
      if (m_skipMarkup && c == U'&' && off + 1 < n->len) {
        // An entity reference: "&name;", "&#digits;" or "&#xhex;" (the ";" optional after a number).
        int i = off + 1;
        const bool numeric = n->at(i) == U'#';
        if (numeric)
          ++i;
        if (numeric && i < n->len && (n->at(i) == U'x' || n->at(i) == U'X'))
          ++i;
        const int nameStart = i;
        while (i < n->len && i - nameStart < 32 && (isLetter(n->at(i)) || (n->at(i) >= U'0' && n->at(i) <= U'9')))
          ++i;
        // "&amp;" and "&#169" are skipped whole. "&copy" without ";" falls through, so its letters
        // can still form a word, and "&1;" is not skipped because a named reference must start
        // with a letter.
        if (i > nameStart && (isLetter(n->at(nameStart)) || numeric)) {
          if (i < n->len && n->at(i) == U';') {
            off = i + 1;
            continue;
          }
          if (numeric) {
            off = i;
            continue;
          }
        }
      }
      if (m_isWordChar(c))
        return true;
      ++off;
      continue;
    case Tag:
      if (c == U'>') {
        m_state = Text;
        ++off;
        if (m_tagName == QLatin1String("script") || m_tagName == QLatin1String("style")) {
          m_rawEnd = m_tagName;
          m_state = RawText;
        }
        continue;
      }
      // A quote opens a value only after "=", with blanks allowed in between, so the apostrophe in
      // <p don't> does not open one.
      if ((c == U'"' || c == U'\'') && m_afterEquals) {
        m_state = TagQuote;
        m_quote = c;
        ++off;
        continue;
      }
      if (c == U'=')
        m_afterEquals = true;
      else if (c != U' ' && c != U'\t')
        m_afterEquals = false;
      ++off;
      continue;
    case TagQuote:
      if (c == m_quote) {
        m_state = Tag;
        m_afterEquals = false;
      }
      ++off;
      continue;
    case Comment:
      if (c == U'-' && matchesAt(n, off, "-->")) {
        m_state = Text;
        off += 3;
        continue;
      }
      ++off;
      continue;
    case RawText:
      // Raw text ends only at "</" plus the element's name, in any case, followed by a non-name
      // character or the paragraph end. "</scripts" does not end it. The Tag state then consumes
      // the rest up to ">".
      if (c == U'<' && off + 1 < n->len && n->at(off + 1) == U'/' &&
          matchesAt(n, off + 2, m_rawEnd.toLatin1().constData()) &&
          (off + 2 + m_rawEnd.size() >= n->len || !isNameChar(n->at(off + 2 + int(m_rawEnd.size()))))) {
        m_state = Tag;
        m_tagName.clear();
        m_afterEquals = false;
        off += 2 + int(m_rawEnd.size());
        continue;
      }
      ++off;
      continue;
    }
  }
}

bool TWordParser::Next() {
  if (m_ended)
    return false;
  if (m_len > 0) {
    m_prevWord = Word();
    m_prevPara = m_para;
    m_prevEnd = m_pos - 1 + m_len;
  }
  // The stored paragraph is clamped in case the list has shrunk.
  int para = std::min(m_para, m_list.ParaCount());
  TParaNode *n = m_list.Para(para);
  // Scanning resumes after the current word, or at the position itself after MoveTo, where the
  // length is 0.
  int off = m_pos - 1 + m_len;
  if (!scan(n, para, off)) {
    m_ended = true;
    m_len = 0;
    return false;
  }
  int end = off;
  while (end < n->len && m_isWordChar(n->at(end)))
    ++end;
  m_para = para;
  m_pos = off + 1;
  m_len = end - off;
  // A repeat: the same word, blanks only between them.
  m_repeated = false;
  // A repeat needs the same paragraph and at least one character between the words. In "the  the"
  // the first word ends at 3 and the next starts at 5, so the gap starts at stored position 4.
  if (m_prevPara == para && !m_prevWord.isEmpty() && m_prevEnd < off) {
    bool blanks = true;
    for (int i = m_prevEnd; i < off && blanks; ++i)
      blanks = n->at(i) == U' ' || n->at(i) == U'\t';
    if (blanks && n->text(off, m_len).compare(m_prevWord, Qt::CaseInsensitive) == 0) {
      m_repeated = true;
      m_gapStart = m_prevEnd + 1;
    }
  }
  return true;
}
