// The colour an editor's colouring gives one character, as painting asks for it.
#pragma once

#include "customeditor.h"

#include <QColor>

#include <vector>

// The colour an editor paints character `off` of paragraph `para` in;
// invalid for the editor's text colour.
inline QColor paintedColour(TQvCustomEditor *e, int para, int off) {
  std::vector<TQvEditBase::ColourRun> runs;
  if (e->OnLineColours)
    e->OnLineColours(para, 0, e->List().Para(para)->len, runs);
  for (const auto &r : runs)
    if (r.from <= off && off < r.to)
      return r.color;
  return QColor();
}
