#include "selectspan.h"

#include "textfileeditor.h"

namespace qv {

bool SelectSpan(TQvCustomEditor *e, const QString &start, const QString &end, bool fromTop) {
  int l1, c1, l2, c2;
  if (!fromTop && e->GetSelection(l1, c1, l2, c2))
    e->SetCaretPosition(l2, c2);
  if (!e->Search(start, fromTop ? sfPlain + sfFromEnd : sfPlain))
    return false;
  // The match is selected: its start is where the span begins.
  int sl, sc, x, y;
  e->GetSelection(sl, sc, x, y);
  if (!e->Search(end, sfPlain))
    return false;
  int a, b, el, ec;
  e->GetSelection(a, b, el, ec);
  e->SetSelection(sl, sc, el, ec, true);
  return true;
}

} // namespace qv
