// Where Quorvane keeps its files: the per-user data directory (templates,
// libraries, dictionaries, the preview file) and the per-user settings
// directory (INI files). Both can be redirected through the environment.
#pragma once
#include <QString>
#include <QStringList>

namespace qv {

// $QUORVANE_DATA_DIR, else $XDG_DATA_HOME/quorvane (~/.local/share/quorvane).
// Always ends without a trailing '/'; the directory is created when missing.
QString dataDir();

// $QUORVANE_CONFIG_DIR, else $XDG_CONFIG_HOME/quorvane (~/.config/quorvane).
QString configDir();

// A file in the settings directory, found without regard to the case of its
// name ("quoropt.ini" finds "QuorOpt.ini"); the given spelling when none exists.
QString configFile(const QString &name);

// A file in the data directory, found without regard to case likewise.
QString dataFile(const QString &name);

// Copies every shipped default file from `shippedDir` into the data
// directory where it is missing; files already there are never overwritten.
void installShippedDefaults(const QString &shippedDir);

// The folders of shipped default files, in the order they fill the data
// directory (the first one holding a file wins). An installed program finds
// them beside its own folder, in `programDir`/../share/quorvane (or
// `programDir`/data when unpacked into one folder), and then uses only those;
// a program run from its build tree has neither and uses those of
// `buildTreeDirs` (the source's data folder, the build's generated data)
// that exist.
QStringList shippedDataDirs(const QString &programDir, const QStringList &buildTreeDirs);

} // namespace qv

namespace qv {
// Whether two paths name the same file: canonical paths when both files
// exist, else the cleaned absolute paths, compared exactly (case kept).
bool SamePath(const QString &a, const QString &b);
} // namespace qv
