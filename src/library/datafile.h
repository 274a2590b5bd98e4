// Reading and writing the libraries' data files (library.fil, project
// files): lines through the program's one text codec, written back with
// CR LF after every line through the one atomic writer.
#pragma once
#include "savefile.h"

#include <QString>
#include <QStringList>

namespace qv {

// Writes `lines` to `path` with a CR LF after each line, in the encoding of
// `format` (the one the file was read in), falling back to UTF-8 when that
// encoding cannot hold a character. Raises EFileError naming the file.
void WriteDataFile(const QString &path, const QStringList &lines, TextFormat format = TextFormat());

} // namespace qv
