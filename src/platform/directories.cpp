#include "directories.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {

QString fromEnvOrXdg(const char *override, const char *xdg, const char *fallback) {
  QString dir = qEnvironmentVariable(override);
  if (dir.isEmpty()) {
    QString base = qEnvironmentVariable(xdg);
    if (base.isEmpty())
      base = QDir::homePath() + QLatin1Char('/') + QLatin1String(fallback);
    dir = base + QStringLiteral("/quorvane");
  }
  while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
    dir.chop(1);
  QDir().mkpath(dir);
  return dir;
}

QString findNoCase(const QString &dir, const QString &name) {
  const QString exact = dir + QLatin1Char('/') + name;
  if (QFileInfo::exists(exact))
    return exact;
  const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                                  QDir::Name);
  for (const QString &e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0)
      return dir + QLatin1Char('/') + e;
  return exact;
}

} // namespace

QString dataDir() { return fromEnvOrXdg("QUORVANE_DATA_DIR", "XDG_DATA_HOME", ".local/share"); }

QString configDir() { return fromEnvOrXdg("QUORVANE_CONFIG_DIR", "XDG_CONFIG_HOME", ".config"); }

QString configFile(const QString &name) { return findNoCase(configDir(), name); }

QString dataFile(const QString &name) { return findNoCase(dataDir(), name); }

void installShippedDefaults(const QString &shippedDir) {
  const QString target = dataDir();
  QDir src(shippedDir);
  if (!src.exists())
    return;
  QDirIterator it(shippedDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    const QString rel = src.relativeFilePath(from);
    const QString to = target + QLatin1Char('/') + rel;
    if (QFileInfo::exists(to))
      continue;
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::copy(from, to);
  }
}

QStringList shippedDataDirs(const QString &programDir, const QStringList &buildTreeDirs) {
  // Installed as <prefix>/bin/quorvane with <prefix>/share/quorvane.
  const QStringList installed = {programDir + QStringLiteral("/../share/quorvane"),
                                 programDir + QStringLiteral("/data")};
  QStringList found;
  for (const QString &d : installed)
    if (QFileInfo(d).isDir())
      found << QDir::cleanPath(d);
  if (!found.isEmpty())
    return found;
  for (const QString &d : buildTreeDirs)
    if (!d.isEmpty() && QFileInfo(d).isDir())
      found << QDir::cleanPath(d);
  return found;
}

} // namespace qv

namespace qv {

bool SamePath(const QString &a, const QString &b) {
  const QFileInfo fa(a), fb(b);
  const QString ca = fa.canonicalFilePath();
  const QString cb = fb.canonicalFilePath();
  if (!ca.isEmpty() && !cb.isEmpty())
    return ca == cb;
  return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

} // namespace qv
