/*
 * Text helpers for the wizards. QtFilter turns a pipe-separated filter into Qt's form, using
 * anyCase so patterns match in either case. FieldLines and ShownText fold the different line
 * breaks into LF. AskSaveName takes a name from the save dialog and adds the default extension
 * through WithDefaultExtension. It asks again about replacing only when that extension was added.
 */
#include "wizardtext.h"

#include "prompter.h"

#include <QFileInfo>

namespace qv {

namespace {
// A wildcard pattern that matches letters in either case: "*.qtb" becomes
// "*.[qQ][tT][bB]" (file dialogs on Linux match case-sensitively).
QString anyCase(const QString &pattern) {
  QString out;
  for (QChar ch : pattern) {
    // Characters with no case difference, digits or CJK letters for example, are copied
    // unbracketed.
    if (ch.isLetter() && ch.toLower() != ch.toUpper())
      out += u'[' + ch.toLower() + ch.toUpper() + u']';
    else
      out += ch;
  }
  return out;
}
} // namespace

QString QtFilter(const QString &filter) {
  const QStringList parts = filter.split(u'|');
  QStringList out;
  // Pairs are read two parts at a time; a final description with no pattern part after it is
  // dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i].trimmed();
    QStringList plain, patterns;
    for (QString p : parts[i + 1].split(u';')) {
      p = p.trimmed();
      if (p.isEmpty())
        continue; // an empty pattern (a trailing ';') matches nothing
      if (p == QLatin1String("*.*"))
        p = QStringLiteral("*");
      plain << p;
      patterns << anyCase(p);
    }
    if (patterns.isEmpty())
      continue;
    // A description that already names its patterns gets them only once.
    const QString named = QLatin1Char('(') + plain.join(u' ') + QLatin1Char(')');
    // "Tables (*.qtb)|*.qtb" gives desc "Tables", so the result is "Tables (*.[qQ][tT][bB])" and
    // not the patterns twice.
    if (desc.endsWith(named, Qt::CaseInsensitive))
      desc = desc.left(desc.size() - named.size()).trimmed();
    out << desc + QStringLiteral(" (") + patterns.join(u' ') + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

QStringList FieldLines(const QString &text) {
  if (text.isEmpty())
    return {};
  QString t = text;
  // CR LF is folded first so a pair counts as one break; the lone CRs left over are then breaks
  // too.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  QStringList lines = t.split(u'\n');
  // "a\n" gives just "a", while "\n" gives one empty line; the size check keeps at least one line.
  if (lines.size() > 1 && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

QString ShownText(const QString &text) {
  QString t = text;
  // LF CR goes first so "a\n\rb" becomes "a\nb" and not two breaks.
  t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  return t;
}

QString WithDefaultExtension(const QString &name, const QString &ext) {
  if (name.isEmpty())
    return name;
  // Only the last path part is checked, so a dot in a folder name does not count as an extension.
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
  // The dialog's own replace question covered only the typed name, so one is asked here when the
  // added extension names an existing file.
  if (name != chosen && QFileInfo::exists(name) &&
      prompter().ask(parent, title, name + QStringLiteral(" already exists.\nDo you want to replace it?")) !=
          QMessageBox::Yes)
    return QString();
  return name;
}

} // namespace qv
