// The generated HTML pages the editor benchmarks share: a table-heavy page
// repeated to the wanted size; "single line" makes one line of it.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdlib>

// Writes the page to dir/name.html once and returns its path.
inline QString benchPage(const QString &dir, const char *name, qint64 bytes, bool singleLine) {
  const QString path = dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".html");
  if (QFile::exists(path))
    return path;
  QByteArray out;
  out.reserve(bytes + 4096);
  out += "<HTML>\n<HEAD><TITLE>Benchmark page</TITLE></HEAD>\n<BODY BGCOLOR=\"#FFFFFF\">\n";
  int row = 0;
  while (out.size() < bytes) {
    QByteArray chunk;
    chunk += "<TABLE BORDER=1 WIDTH=\"100%\">\n";
    for (int r = 0; r < 10; ++r, ++row) {
      chunk += "  <TR><TD>Row " + QByteArray::number(row) + "</TD><TD><A HREF=\"page" + QByteArray::number(row % 97) +
               ".htm\">link number " + QByteArray::number(row) +
               "</A></TD><TD>Some text in a cell, with words.</TD></TR>\n";
    }
    chunk += "</TABLE>\n<P>A paragraph of plain text that runs on for a while so that word wrap at eighty columns "
             "has something to do here.</P>\n";
    if (singleLine)
      chunk.replace('\n', ' ');
    out += chunk;
  }
  out += "</BODY>\n</HTML>\n";
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    std::abort();
  f.write(out);
  return path;
}
