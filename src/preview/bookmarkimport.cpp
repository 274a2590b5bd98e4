#include "bookmarkimport.h"

#include "directories.h"
#include "error.h"
#include "host.h"
#include "modal.h"
#include "netscapeerror.h"
#include "progress.h"
#include "registry.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

QString BookmarkFilePath(const QString &value) {
  QString path = value;
  if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
    path = QDir::homePath() + path.mid(1);
  if (QFileInfo(path).isRelative())
    path = qv::configDir() + u'/' + path;
  return QDir::cleanPath(path);
}

void ImportURLsfromNetscape(TQvHost &host, TfProgress &progress, TfNetscapeError &error) {
  host.StatusMessage(QStringLiteral("Searching for Netscape ..."));
  // However the import ends, the meter goes and the status line is ready.
  struct Done {
    TQvHost &host;
    TfProgress &progress;
    ~Done() {
      progress.close();
      host.StatusMessage(QStringLiteral("Ready ..."));
    }
  } done{host, progress};
  progress.SetProgress(1);

  bool found = false;
  try {
    if (QFileInfo(qv::configFile(QStringLiteral("netscape.ini"))).isFile()) {
      progress.SetProgress(5);
      host.StatusMessage(QStringLiteral("Reading bookmark.htm ..."));
      const QString value = host.NetINI().ReadString(QStringLiteral("Bookmark List"),
                                                     QStringLiteral("File TTTLocation"), QStringLiteral("???"));
      if (value != QLatin1String("???") && !value.isEmpty()) {
        const QString path = BookmarkFilePath(value);
        const QFileInfo info(path);
        // Only a regular, readable file: a folder or FIFO would fail or block.
        if (info.isFile() && info.isReadable())
          found = true;
        if (found) {
          progress.SetProgress(8);
          bool wasOpen = false;
          for (const TQvHostDocument &d : host.Documents())
            wasOpen = wasOpen || (!d.path.isEmpty() && qv::SamePath(d.path, path));
          // OpenDocument tells the user when the file is already open or
          // cannot be loaded.
          TQvTextFileEditor *editor = host.OpenDocument(path);
          if (!editor && wasOpen)
            editor = host.ActivateDocument(path);
          // Links come from the bookmark file's window only.
          if (editor)
            host.RunCommand(QStringLiteral("GrabURLs1"));
        }
      }
    }
  } catch (const EQvError &) {
    // An unreadable or malformed "netscape.ini" ends like a missing one.
    if (found)
      throw;
  }
  if (!found)
    qv::execModal(&error);
}

} // namespace qv
