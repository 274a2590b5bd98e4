#include "wizardtext.h"

#include "prompter.h"

#include <QFileInfo>

namespace qv {

QString QtFilter(const QString &filter) {
  const QStringList parts = filter.split(u'|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString desc = parts[i].trimmed();
    QStringList patterns;
    for (QString p : parts[i + 1].split(u';')) {
      p = p.trimmed();
      if (p.isEmpty())
        continue;
      patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    }
    if (patterns.isEmpty())
      continue;
    const QString joined = patterns.join(u' ');
    if (desc.endsWith(QLatin1Char('(') + joined + QLatin1Char(')'), Qt::CaseInsensitive))
      out << desc;
    else
      out << desc + QStringLiteral(" (") + joined + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

QStringList FieldLines(const QString &text) {
  if (text.isEmpty())
    return {};
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  QStringList lines = t.split(u'\n');
  if (lines.size() > 1 && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

QString ShownText(const QString &text) {
  QString t = text;
  t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  return t;
}

QString WithDefaultExtension(const QString &name, const QString &ext) {
  if (name.isEmpty())
    return name;
  const QString file = QFileInfo(name).fileName();
  // A leading dot does not start an extension.
  if (file.lastIndexOf(u'.') > 0)
    return name;
  return name + QLatin1Char('.') + ext;
}

QString AskSaveName(QWidget *parent, const QString &title, const QString &path, const QString &filter,
                    const QString &ext) {
  const QString chosen = prompter().saveFile(parent, title, path, filter);
  if (chosen.isEmpty())
    return chosen;
  const QString name = WithDefaultExtension(chosen, ext);
  if (name != chosen && QFileInfo::exists(name) &&
      prompter().ask(parent, title, name + QStringLiteral(" already exists.\nDo you want to replace it?")) !=
          QMessageBox::Yes)
    return QString();
  return name;
}

} // namespace qv
