// Selecting a span of a document between two search texts: the Goto
// commands, Convert HTML to Text and Grab URLs all walk a document this way.
#pragma once
#include <QString>

class TQvCustomEditor;

namespace qv {

// Selects from the next match of `start` (searching from the top of the text
// when fromTop, else from the end of any selection or the caret) to the end
// of the next match of `end` after it. False when either is not found.
bool SelectSpan(TQvCustomEditor *editor, const QString &start, const QString &end, bool fromTop);

} // namespace qv
