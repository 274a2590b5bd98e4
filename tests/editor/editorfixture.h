// Helpers for the editor widget tests: a text notation with the caret "|"
// and the selection anchor "^", and a small command script language.
#pragma once
#include "commandtable.h"
#include "textfileeditor.h"
#include "undobuffer.h"

#include <QHash>
#include <QStringList>
#include <QTest>

namespace edtest {

// The whole text, paragraphs joined by "\n".
inline QString text(TQvTextFileEditor &e) {
  QStringList out;
  TParaList &l = e.List();
  for (TParaNode *n = l.First(); n; n = n->next)
    out << n->text();
  return out.join(QLatin1Char('\n'));
}

// Text with "|" at the caret and "^" at the anchor (when there is a selection).
inline QString marked(TQvTextFileEditor &e) {
  QString t = text(e);
  auto offsetOf = [&](int line, int col) {
    int para, pos;
    e.List().LineToParaPos(line, col, para, pos);
    int off = 0;
    TParaNode *n = e.List().First();
    for (int p = 1; p < para; ++p, n = n->next)
      off += int(n->text().size()) + 1;
    // positions count code points; convert to UTF-16 offsets
    const int inText = std::min(pos - 1, n->len);
    const QString head = n->text(0, inText);
    const int extra = std::max(0, pos - 1 - n->len);
    return std::pair{off + int(head.size()), extra};
  };
  int col;
  const int line = e.GetCaretPosition(col);
  auto [c, cx] = offsetOf(line, col);
  int l1, c1, l2, c2;
  int a = -1;
  if (e.GetSelection(l1, c1, l2, c2)) {
    // the anchor is the end the caret is not at
    const bool caretAtEnd = (l2 == line && c2 == col);
    auto [o, ox] = caretAtEnd ? offsetOf(l1, c1) : offsetOf(l2, c2);
    Q_UNUSED(ox);
    a = o;
  }
  // insert markers from the right
  QString caret = QString(cx, QLatin1Char('_')) + QLatin1Char('|');
  if (a > c) {
    t.insert(a, QLatin1Char('^'));
    t.insert(c, caret);
  } else {
    if (a >= 0 && a == c)
      a = -1;
    t.insert(c, caret);
    if (a >= 0)
      t.insert(a, QLatin1Char('^'));
  }
  return t;
}

// Replaces the text by `m` (with "|" and "^" markers), unmodified and with an
// empty undo history.
inline void setMarked(TQvTextFileEditor &e, QString m) {
  e.ClearText();
  const int c = int(m.indexOf(QLatin1Char('|')));
  const int a = int(m.indexOf(QLatin1Char('^')));
  QString plain = m;
  plain.remove(QLatin1Char('|'));
  plain.remove(QLatin1Char('^'));
  const bool ro = e.ReadOnly();
  e.SetReadOnly(false);
  const int code = e.InsertText(plain);
  e.SetReadOnly(ro);
  QCOMPARE(code, 0);
  auto lineCol = [&](int idx, int other) {
    // idx in m; remove markers before it
    int k = idx - (other >= 0 && other < idx ? 1 : 0);
    const QString before = plain.left(k);
    const int para = int(before.count(QLatin1Char('\n'))) + 1;
    const int lastNl = int(before.lastIndexOf(QLatin1Char('\n')));
    const int pos = int(before.mid(lastNl + 1).toUcs4().size()) + 1;
    int line, col;
    e.List().ParaToLine(para, pos, line, col);
    return std::pair{line, col};
  };
  auto [cl, cc] = c >= 0 ? lineCol(c, a) : std::pair{1, 1};
  if (a >= 0) {
    auto [al, ac] = lineCol(a, c);
    e.SetSelection(al, ac, cl, cc, true);
  } else {
    e.SetCaretPosition(cl, cc);
  }
  e.List().UndoBuffer().Clear();
  e.SetModified(false);
}

inline int commandCode(const QString &name) {
  static QHash<QString, int> codes = [] {
    QHash<QString, int> h;
    for (int i = 0; i <= ccLastNamed; ++i)
      h.insert(QvCommandName(i), i);
    return h;
  }();
  return codes.value(name.startsWith(QLatin1String("cc")) ? name : QLatin1String("cc") + name, -1);
}

// Runs a script: command names ("Back", "ExtendLeft") and quoted text
// ('abc') that is typed character by character, separated by blanks.
inline void run(TQvTextFileEditor &e, const QString &script) {
  int i = 0;
  while (i < script.size()) {
    if (script[i] == QLatin1Char(' ')) {
      ++i;
      continue;
    }
    if (script[i] == QLatin1Char('\'')) {
      const int end = int(script.indexOf(QLatin1Char('\''), i + 1));
      for (char32_t c : script.mid(i + 1, end - i - 1).toUcs4())
        e.ExecuteCommand(ccChar, c == U'~' ? U'\t' : c);
      i = end + 1;
      continue;
    }
    int end = int(script.indexOf(QLatin1Char(' '), i));
    if (end < 0)
      end = int(script.size());
    const QString name = script.mid(i, end - i);
    const int code = commandCode(name);
    if (code < 0)
      qFatal("unknown command %s", qPrintable(name));
    e.ExecuteCommand(code);
    i = end;
  }
}

// Applies option words: ovr ro ai wrap=N ts=N tab=N spe nowal
inline void applyOptions(TQvTextFileEditor &e, const QString &opts) {
  for (const QString &o : opts.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString v = o.section(QLatin1Char('='), 1);
    if (o == QLatin1String("ovr")) e.SetInsertMode(false);
    else if (o == QLatin1String("ro")) e.SetReadOnly(true);
    else if (o == QLatin1String("ai")) e.SetAutoIndent(true);
    else if (o == QLatin1String("spe")) e.SetScrollPastEnd(true);
    else if (o == QLatin1String("nowal")) e.SetWrapAtLeft(false);
    else if (o.startsWith(QLatin1String("wrap="))) { e.SetWordWrap(true); e.SetWrapColumn(v.toInt()); }
    else if (o.startsWith(QLatin1String("ts="))) e.SetTabSize(v.toInt());
    else if (o.startsWith(QLatin1String("tab="))) e.SetTabType(v.toInt());
    else if (o.startsWith(QLatin1String("plen="))) e.SetParaLengthLimit(v.toInt());
    else qFatal("unknown option %s", qPrintable(o));
  }
}

} // namespace edtest
