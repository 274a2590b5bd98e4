#include "taginsert.h"

#include "textfileeditor.h"
#include "undobuffer.h"

namespace {

// Paragraph positions stay right whatever word wrap does to display lines.
void toPara(TQvCustomEditor *e, int line, int col, int &para, int &pos) { e->List().LineToParaPos(line, col, para, pos); }

void setCaretPara(TQvCustomEditor *e, int para, int pos) {
  int line, col;
  e->List().ParaToLine(para, pos, line, col);
  e->SetCaretPosition(line, col);
}

void caretPara(TQvCustomEditor *e, int &para, int &pos) {
  int col = 0;
  const int line = e->GetCaretPosition(col);
  toPara(e, line, col, para, pos);
}

} // namespace

namespace qv {

QString TagCase(const QString &text, const QString &tagCase) {
  QString s = text;
  if (tagCase == QLatin1String("U")) {
    for (QChar &c : s)
      if (c >= u'a' && c <= u'z')
        c = QChar(c.unicode() - 32);
  } else if (tagCase == QLatin1String("L")) {
    for (QChar &c : s)
      if (c >= u'A' && c <= u'Z')
        c = QChar(c.unicode() + 32);
  }
  return s;
}

namespace {

// Inserts the pair inside one undo group. Returns 0, the code of a refused
// insertion that changed nothing, or minus the code when the first text went
// in before the second was refused.
int insertPair(TQvCustomEditor *e, const QString &start, const QString &end, bool staySelected) {
  int code = 0;
  // Both texts go in as one change, so one Undo takes the pair back.
  TUndoGroup group(e->List());
  int l1, c1, l2, c2;
  if (e->GetSelection(l1, c1, l2, c2)) {
    // The end goes in first so that the start position is still valid.
    int p1, q1, p2, q2;
    toPara(e, l1, c1, p1, q1);
    toPara(e, l2, c2, p2, q2);
    setCaretPara(e, p2, q2);
    if (!end.isEmpty() && (code = e->InsertText(end)) != 0)
      return code;
    setCaretPara(e, p1, q1);
    if ((code = e->InsertText(start)) != 0)
      return end.isEmpty() ? code : -code; // the end text is in: take it back
    int pa, qa;
    caretPara(e, pa, qa); // just after the start text: where the old selection now begins
    if (staySelected) {
      int pb, qb;
      if (p1 == p2) {
        pb = pa;
        qb = qa + (q2 - q1);
      } else {
        pb = p2 + (pa - p1);
        qb = q2;
      }
      int sl, sc, el, ec;
      e->List().ParaToLine(pa, qa, sl, sc);
      e->List().ParaToLine(pb, qb, el, ec);
      e->SetSelection(sl, sc, el, ec, true);
    }
  } else {
    if ((code = e->InsertText(start)) != 0)
      return code;
    int pa, qa;
    caretPara(e, pa, qa);
    if ((code = e->InsertText(end)) != 0)
      return start.isEmpty() ? code : -code; // the start text is in: take it back
    // Between the two texts, by paragraph position, so a wrap that pushes
    // the end text onto a new display line cannot misplace the caret.
    if (!end.isEmpty())
      setCaretPara(e, pa, qa);
  }
  return 0;
}

} // namespace

void InsertTagInto(TQvCustomEditor *e, const QString &start, const QString &end, bool staySelected) {
  const bool wasModified = e->Modified();
  const int code = insertPair(e, start, end, staySelected);
  if (code == 0) {
    e->SetModified(true);
    return;
  }
  // A refused insertion leaves the document as it was: the half that went
  // in is one undo group of its own, undone here.
  if (code < 0)
    e->Undo();
  e->SetModified(wasModified);
  e->ReportError(code < 0 ? -code : code);
}

} // namespace qv
