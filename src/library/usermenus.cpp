#include "usermenus.h"

#include "application.h"
#include "directories.h"
#include "error.h"
#include "host.h"
#include "plugin.h"
#include "prompter.h"
#include "savefile.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace {

const QString kUserMenuFile = QStringLiteral("usermenu.dat");

// The file's lines; false when it does not exist. An unreadable file is
// named in a message box.
bool readLines(TQvHost &host, QStringList &lines) {
  const QString path = qv::dataFile(kUserMenuFile);
  if (!QFileInfo(path).exists())
    return false;
  try {
    lines = qv::LineFile::read(path).lines;
  } catch (const EQvError &e) {
    qv::prompter().error(host.MainWidget(), QStringLiteral("User Menu"), e.message());
    return false;
  }
  return true;
}

} // namespace

void LoadUserMenus(TQvHost &host, QMenu *menu) {
  QStringList lines;
  if (!menu || !readLines(host, lines))
    return;
  for (int n = 0; n < lines.size(); ++n) {
    const qsizetype tab = lines[n].indexOf(u'\t');
    // The menu text keeps its TAB: what follows a TAB in an item's text is
    // the shortcut column, here empty.
    auto *a = new QAction(QString::number(n) + QStringLiteral(". &") + lines[n].left(tab + 1), menu);
    a->setObjectName(QStringLiteral("UMI_") + QString::number(n));
    QObject::connect(a, &QAction::triggered, menu, [&host, a] {
      try {
        InsertUserTag(host, a);
      } catch (const std::exception &e) {
        qv::reportEscapedError(qv::errorMessage(e));
      }
    });
    menu->addAction(a);
  }
}

void InsertUserTag(TQvHost &host, QAction *item) {
  QStringList lines;
  if (!item || !readLines(host, lines))
    return;
  const QString caption = item->text();
  bool ok = false;
  const int n = caption.left(caption.indexOf(u'.')).toInt(&ok, 10);
  if (!ok)
    throw EQvError(QStringLiteral("'%1' is not a valid integer value").arg(caption.left(caption.indexOf(u'.'))));
  if (n < 0)
    return;
  if (n >= lines.size())
    throw EQvError(QStringLiteral("List index out of bounds (%1)").arg(n));
  const auto [start, end] = qv::SplitPlugInEntry(lines[n]);
  host.InsertTag(start, end);
}

void RegisterUserMenus(TQvHost &host) { LoadUserMenus(host, host.Menu(QStringLiteral("User"))); }
