#include "htmllexer.h"

#include "paralist.h"

#include <QString>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
char32_t lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Matching a tag name against "script" and "style" character by character,
// so a name split nowhere needs no buffer.
constexpr char kScript[] = "script";
constexpr char kStyle[] = "style";
enum : uint8_t { MatchScript = 1, MatchStyle = 2 };

void matchName(THtmlLexState &st, char32_t c) {
  const char32_t l = lower(c);
  if ((st.nameOk & MatchScript) && !(st.nameLen < 6 && l == char32_t(kScript[st.nameLen])))
    st.nameOk &= ~MatchScript;
  if ((st.nameOk & MatchStyle) && !(st.nameLen < 5 && l == char32_t(kStyle[st.nameLen])))
    st.nameOk &= ~MatchStyle;
  if (st.nameLen < 255)
    ++st.nameLen;
}

// After the name: what the tag is.
void endName(THtmlLexState &st) {
  if (st.element == THtmlLexState::Closing)
    return;
  if ((st.nameOk & MatchScript) && st.nameLen == 6)
    st.element = THtmlLexState::Script;
  else if ((st.nameOk & MatchStyle) && st.nameLen == 5)
    st.element = THtmlLexState::Style;
  else
    st.element = THtmlLexState::None;
}

// The tag closed with ">": the raw contents of SCRIPT and STYLE follow.
void closeTag(THtmlLexState &st) {
  if (st.element == THtmlLexState::Script || st.element == THtmlLexState::Style) {
    st.mode = THtmlLexState::Raw;
    st.raw = st.element;
  } else {
    st.mode = THtmlLexState::Text;
  }
  st.element = THtmlLexState::None;
}

// Whether the raw contents end at i: "</script" or "</style" (any case).
bool rawEndsAt(const TParaNode &n, int i, int to, THtmlLexState::Element raw) {
  const char *name = raw == THtmlLexState::Script ? kScript : kStyle;
  const int len = raw == THtmlLexState::Script ? 6 : 5;
  if (i + 2 + len > to || n.at(i) != '<' || n.at(i + 1) != '/')
    return false;
  for (int k = 0; k < len; ++k)
    if (lower(n.at(i + 2 + k)) != char32_t(name[k]))
      return false;
  return true;
}

} // namespace

void LexLineBreak(THtmlLexState &st) {
  switch (st.mode) {
  case THtmlLexState::TagName:
    endName(st);
    st.mode = THtmlLexState::TagInside;
    break;
  case THtmlLexState::AttrName:
  case THtmlLexState::Unquoted:
    st.mode = THtmlLexState::TagInside;
    break;
  case THtmlLexState::Comment:
    st.dashes = 0;
    break;
  default:
    break;
  }
}

int LexHtml(const TParaNode &n, int from, int to, THtmlLexState &st,
            const std::function<void(int, int, THtmlToken)> &report) {
  // Look-ahead sees the whole paragraph, so where a piece ends never changes
  // how the text is read.
  const int end = n.len;
  using S = THtmlLexState;
  using T = THtmlToken;
  int runStart = from;
  T runToken = T::Text;
  bool haveRun = false;
  auto put = [&](int i, T t) {
    if (haveRun && t == runToken)
      return;
    if (haveRun && i > runStart)
      report(runStart, i, runToken);
    runStart = i;
    runToken = t;
    haveRun = true;
  };
  int i = from;
  while (i < to) {
    const char32_t c = n.at(i);
    switch (st.mode) {
    case S::Text:
      if (c == '<' && i + 1 < end) {
        const char32_t d = n.at(i + 1);
        if (d == '!') {
          if (i + 3 < end && n.at(i + 2) == '-' && n.at(i + 3) == '-') {
            put(i, T::Comment);
            st.mode = S::Comment;
            st.dashes = 0;
            i += 4;
            continue;
          }
          put(i, T::Doctype);
          st.mode = S::Doctype;
          i += 2;
          continue;
        }
        if (isAsciiLetter(d) || d == '/' || d == '?') {
          put(i, T::Tag);
          st.mode = S::TagName;
          st.element = d == '/' ? S::Closing : S::None;
          st.nameLen = 0;
          st.nameOk = MatchScript | MatchStyle;
          i += d == '/' || d == '?' ? 2 : 1;
          continue;
        }
      }
      if (c == '&' && i + 1 < end) {
        // An entity or character reference: "&" letters, digits or "#", up to ";".
        int j = i + 1;
        while (j < end && j - i < 32) {
          const char32_t e = n.at(j);
          if (!(isAsciiLetter(e) || (e >= '0' && e <= '9') || e == '#'))
            break;
          ++j;
        }
        if (j > i + 1) {
          if (j < end && n.at(j) == ';')
            ++j;
          put(i, T::Entity);
          i = j;
          continue;
        }
      }
      put(i, T::Text);
      ++i;
      continue;
    case S::TagName:
      if (c == '>') {
        endName(st);
        put(i, T::Tag);
        closeTag(st);
        ++i;
        continue;
      }
      if (isBlank(c) || c == '/') {
        endName(st);
        st.mode = S::TagInside;
        continue; // read again in TagInside
      }
      matchName(st, c);
      put(i, T::Tag);
      ++i;
      continue;
    case S::TagInside:
      if (c == '>') {
        put(i, T::Tag);
        closeTag(st);
        ++i;
        continue;
      }
      if (c == '=') {
        put(i, T::Tag);
        st.mode = S::AfterEq;
        ++i;
        continue;
      }
      if (isBlank(c) || c == '/') {
        put(i, T::Tag);
        ++i;
        continue;
      }
      st.mode = S::AttrName;
      continue;
    case S::AttrName:
      if (c == '>' || c == '=' || isBlank(c) || c == '/') {
        st.mode = S::TagInside;
        continue;
      }
      put(i, T::AttrName);
      ++i;
      continue;
    case S::AfterEq:
      if (isBlank(c)) {
        put(i, T::Tag);
        ++i;
        continue;
      }
      if (c == '>') {
        st.mode = S::TagInside;
        continue;
      }
      put(i, T::AttrValue);
      if (c == '"' || c == '\'') {
        st.mode = S::Quoted;
        st.quote = c;
      } else {
        st.mode = S::Unquoted;
      }
      ++i;
      continue;
    case S::Unquoted:
      if (c == '>' || isBlank(c)) {
        st.mode = S::TagInside;
        continue;
      }
      put(i, T::AttrValue);
      ++i;
      continue;
    case S::Quoted:
      put(i, T::AttrValue);
      if (c == st.quote) {
        st.mode = S::TagInside;
        st.quote = 0;
      }
      ++i;
      continue;
    case S::Comment:
      put(i, T::Comment);
      if (c == '>' && st.dashes >= 2) {
        st.mode = S::Text;
        st.dashes = 0;
      } else {
        st.dashes = c == '-' ? uint8_t(std::min(st.dashes + 1, 2)) : uint8_t(0);
      }
      ++i;
      continue;
    case S::Doctype:
      put(i, T::Doctype);
      if (c == '>')
        st.mode = S::Text;
      ++i;
      continue;
    case S::Raw:
      if (c == '<' && rawEndsAt(n, i, end, st.raw)) {
        st.raw = S::None;
        st.mode = S::Text;
        continue; // the closing tag is read as a tag
      }
      put(i, T::Script);
      ++i;
      continue;
    }
  }
  if (haveRun && i > runStart)
    report(runStart, i, runToken);
  return i;
}

void LexHtmlString(const QString &line, THtmlLexState &state, const std::function<void(int, int, THtmlToken)> &report) {
  std::u32string chars;
  chars.reserve(size_t(line.size()));
  // Where each character starts in UTF-16 units, and the end.
  std::vector<int> units;
  units.reserve(size_t(line.size()) + 1);
  for (qsizetype i = 0; i < line.size(); ++i) {
    units.push_back(int(i));
    if (line.at(i).isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()) {
      chars.push_back(QChar::surrogateToUcs4(line.at(i), line.at(i + 1)));
      ++i;
    } else {
      chars.push_back(line.at(i).unicode());
    }
  }
  units.push_back(int(line.size()));
  TParaNode node;
  node.data = chars.data();
  node.len = int(chars.size());
  node.cap = node.len;
  node.wide = true;
  LexHtml(node, 0, node.len, state, [&](int s, int e, THtmlToken t) { report(units[size_t(s)], units[size_t(e)], t); });
}
