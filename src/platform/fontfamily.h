// Font family names as stored preferences give them back: preference files
// keep values upper-cased ("COURIER NEW"), so a stored family is matched
// against the installed families without regard to case.
#pragma once
#include <QString>

namespace qv {

// The installed family whose name equals `name` without regard to case, in
// its own spelling; the program's usual family names ("Courier New", "Times
// New Roman") in their spelling when fontconfig only maps them; else `name`.
QString InstalledFamily(const QString &name);

} // namespace qv
