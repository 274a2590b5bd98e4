#include "fontfamily.h"

#include <QFontDatabase>
#include <QStringList>

namespace qv {

QString InstalledFamily(const QString &name) {
  const QStringList families = QFontDatabase::families();
  for (const QString &f : families)
    if (f.compare(name, Qt::CaseInsensitive) == 0)
      return f;
  for (const char *known : {"Courier New", "Times New Roman", "Arial"}) {
    const QString k = QString::fromLatin1(known);
    if (k.compare(name, Qt::CaseInsensitive) == 0)
      return k;
  }
  return name;
}

} // namespace qv
