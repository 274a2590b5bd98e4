#include "fileidentity.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

namespace qv {

namespace {

constexpr qint64 kSecondNs = 1000000000;

qint64 nowNs() { return QDateTime::currentMSecsSinceEpoch() * 1000000; }

// A hash is worth taking when the time has whole seconds and the file was
// written in the last two seconds: another write could land in the same
// second without changing the time or the size.
bool needsHash(const FileIdentity &id) {
  return id.regular && id.mtimeNs % kSecondNs == 0 && nowNs() - id.mtimeNs < 2 * kSecondNs;
}

QByteArray hashOf(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return QByteArray();
  QCryptographicHash h(QCryptographicHash::Sha1);
  h.addData(&f);
  return h.result();
}

} // namespace

FileIdentity FileIdentity::Of(const QString &path) {
  FileIdentity id;
  id.takenNs = nowNs();
  struct stat st;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return id;
  id.exists = true;
  id.regular = S_ISREG(st.st_mode);
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.mtimeNs = qint64(st.st_mtim.tv_sec) * kSecondNs + st.st_mtim.tv_nsec;
  if (needsHash(id))
    id.hash = hashOf(path);
  return id;
}

bool FileIdentity::operator==(const FileIdentity &o) const {
  if (exists != o.exists)
    return false;
  if (!exists)
    return true;
  if (regular != o.regular || device != o.device || inode != o.inode || size != o.size || mtimeNs != o.mtimeNs)
    return false;
  return hash.isEmpty() || o.hash.isEmpty() || hash == o.hash;
}

bool FileIdentity::StillMatches(const QString &path) const {
  FileIdentity now = Of(path);
  // Taken while the time could still hide a write: compare the bytes too.
  if (now == *this && !hash.isEmpty() && now.hash.isEmpty() && now.regular)
    now.hash = hashOf(path);
  return now == *this;
}

} // namespace qv
