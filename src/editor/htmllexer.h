// A small HTML lexer for colouring: it sorts the characters of a paragraph
// into text, tags, attribute names and values, entities, comments, the
// DOCTYPE and the contents of SCRIPT and STYLE elements. It never builds a
// tree; its state at a paragraph's end is all it carries to the next one.
#pragma once
#include <cstdint>
#include <functional>

class QString;

struct TParaNode;

enum class THtmlToken : uint8_t { Text, Tag, AttrName, AttrValue, Entity, Comment, Doctype, Script };

struct THtmlLexState {
  enum Mode : uint8_t {
    Text,       // between tags
    TagName,    // after "<" or "</": the name
    TagInside,  // between attributes
    AttrName,   // an attribute's name
    AfterEq,    // after "=": a value may start
    Unquoted,   // an unquoted value
    Quoted,     // a quoted value (quote holds its character)
    Comment,    // "<!--" ... "-->"
    Doctype,    // "<!" ... ">" that is not a comment
    Raw,        // the contents of SCRIPT or STYLE
  };
  enum Element : uint8_t { None, Script, Style, Closing };
  Mode mode = Text;
  Element element = None; // what the tag being read opens (or that it closes one)
  Element raw = None;     // Script or Style while in Raw mode
  char32_t quote = 0;
  uint8_t dashes = 0;     // "-" seen just before, while in a comment
  uint8_t nameLen = 0;    // characters of the tag name matched so far (for SCRIPT/STYLE)
  uint8_t nameOk = 0;     // whether the name still matches "script"/"style"

  bool operator==(const THtmlLexState &o) const = default;
};

// Lexes the characters of a paragraph from `from` on, from `state`, until at
// least `to`, reporting runs of one token as report(start, end, token) in order.
// A token that starts before `to` is read whole, so the lexer may stop a few
// characters after `to`: it returns where it stopped, and `state` is the
// state there. The end of a paragraph is a line break (LexLineBreak).
int LexHtml(const TParaNode &para, int from, int to, THtmlLexState &state,
             const std::function<void(int start, int end, THtmlToken token)> &report);
// The state after the paragraph's line break.
void LexLineBreak(THtmlLexState &state);
// Lexes a whole line held in a QString from `state`, reporting runs with
// offsets in UTF-16 units (as widgets that colour a QString count them);
// `state` ends as the state at the line's end, before its line break.
void LexHtmlString(const QString &line, THtmlLexState &state,
                   const std::function<void(int start, int end, THtmlToken token)> &report);
