// What a file on disk was when the program last read or wrote it, so it can
// tell when another program has changed, replaced or removed it.
#pragma once
#include <QByteArray>
#include <QString>

namespace qv {

struct FileIdentity {
  bool exists = false;   // something is at the path
  bool regular = false;  // and it is a regular file
  quint64 device = 0;
  quint64 inode = 0;
  qint64 size = 0;
  qint64 mtimeNs = 0;    // modification time in nanoseconds
  // On file systems whose times have whole seconds, a change within the same
  // second cannot be seen in the time: a hash of the bytes tells it then.
  QByteArray hash;
  qint64 takenNs = 0;    // when this identity was taken (wall clock)

  // The identity of the file at `path` now (following symbolic links). The
  // hash is taken only when the time is coarse and the file is recent.
  static FileIdentity Of(const QString &path);

  // Whether the file at `path` is still the one this identity describes. A
  // missing file is never the same as an existing one.
  bool StillMatches(const QString &path) const;
  // The identities describe the same file state (hashes compared when both have one).
  bool operator==(const FileIdentity &o) const;
};

} // namespace qv
