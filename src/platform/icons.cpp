#include "icons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace qv {

namespace {

// Theme names whose meaning one of Qt's standard icons carries too.
struct StandardFallback {
  const char *name;
  QStyle::StandardPixmap pixmap;
};
const StandardFallback kFallbacks[] = {
    {"document-new", QStyle::SP_FileIcon},
    {"document-open", QStyle::SP_DialogOpenButton},
    {"document-save", QStyle::SP_DialogSaveButton},
    {"document-save-as", QStyle::SP_DialogSaveButton},
    {"folder", QStyle::SP_DirIcon},
    {"go-home", QStyle::SP_DirHomeIcon},
    {"window-close", QStyle::SP_TitleBarCloseButton},
    {"application-exit", QStyle::SP_DialogCloseButton},
    {"edit-undo", QStyle::SP_ArrowBack},
    {"edit-redo", QStyle::SP_ArrowForward},
    {"edit-clear", QStyle::SP_LineEditClearButton},
    {"edit-find", QStyle::SP_FileDialogContentsView},
    {"view-grid", QStyle::SP_FileDialogListView},
    {"window-restore", QStyle::SP_TitleBarNormalButton},
    {"window-minimize", QStyle::SP_TitleBarMinButton},
    {"help-contents", QStyle::SP_DialogHelpButton},
    {"help-about", QStyle::SP_MessageBoxInformation},
};

} // namespace

void PrepareIconTheme() {
  const QString home = QDir::homePath();
  QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  if (dataHome.isEmpty())
    dataHome = home + QStringLiteral("/.local/share");
  QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
  if (dataDirs.isEmpty())
    dataDirs = QStringLiteral("/usr/local/share:/usr/share");

  QStringList candidates = {dataHome + QStringLiteral("/icons"), home + QStringLiteral("/.icons")};
  for (const QString &d : dataDirs.split(u':', Qt::SkipEmptyParts))
    candidates << d + QStringLiteral("/icons");
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString &c : std::as_const(candidates)) {
    const QString dir = QDir::cleanPath(c);
    if (!paths.contains(dir) && QFileInfo(dir).isDir())
      paths << dir;
  }
  QIcon::setThemeSearchPaths(paths);

  if (QIcon::themeName().isEmpty())
    QIcon::setThemeName(QStringLiteral("hicolor"));
  const QString fallback = QIcon::fallbackThemeName();
  if (fallback.isEmpty() || fallback == QLatin1String("hicolor"))
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

QIcon themeIcon(const QString &name) {
  if (name.isEmpty())
    return QIcon();
  const QIcon icon = QIcon::fromTheme(name);
  if (!icon.isNull())
    return icon;
  for (const StandardFallback &f : kFallbacks)
    if (name == QLatin1String(f.name))
      return QApplication::style()->standardIcon(f.pixmap);
  return QIcon();
}

} // namespace qv
