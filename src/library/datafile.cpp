#include "datafile.h"

namespace qv {

void WriteDataFile(const QString &path, const QStringList &lines, TextFormat format) {
  format.lineBreak = TextFormat::CRLF;
  format.finalBreak = true;
  QByteArray bytes;
  try {
    bytes = encodeLines(lines, format);
  } catch (const ETextEncodeError &) {
    // Windows-1252 lacks a character: the whole file becomes UTF-8 rather
    // than losing it.
    format.encoding = TextFormat::Utf8;
    bytes = encodeLines(lines, format);
  }
  SaveFile::writeFile(path, bytes);
}

} // namespace qv
