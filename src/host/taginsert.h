// Putting a start and end text around the selection or at the caret of an
// editor: the heart of every tag command, shared by the main window and the
// test host so both behave alike.
#pragma once
#include <QString>

class TQvCustomEditor;

namespace qv {

// The text in the letter case of the "Tags"/"Case" setting: "U" upper, "L"
// lower, anything else unchanged. Only ASCII letters change, so entities
// and attribute values keep their non-ASCII letters.
QString TagCase(const QString &text, const QString &tagCase);

// Inserts `start` and `end` (already in their final case) as one undo step:
// around the selection (which stays selected when `staySelected`), or at the
// caret with the caret left between the two texts. Marks the editor modified.
void InsertTagInto(TQvCustomEditor *editor, const QString &start, const QString &end, bool staySelected);

} // namespace qv
