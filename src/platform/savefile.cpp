#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace qv {

namespace {
const QString kTempMark = QStringLiteral(".qvtmp-");

QByteArray enc(const QString &path) { return QFile::encodeName(path); }
} // namespace

EFileError::EFileError(Action action, const QString &path, const QString &reason)
    : EQvError((action == Open ? QStringLiteral("Cannot open \"%1\": %2") : QStringLiteral("Cannot save \"%1\": %2"))
                   .arg(path, reason)),
      m_path(path), m_reason(reason) {}

QString systemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

qsizetype readFileInto(const QString &path, const std::function<char *(qsizetype)> &room) {
  const auto fail = [&](const QString &reason) { throw EFileError(EFileError::Open, path, reason); };
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  const int fd = ::open(enc(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    fail(systemReason(errno));
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    fail(systemReason(errno));
  if (S_ISDIR(st.st_mode))
    fail(QStringLiteral("it is a folder, not a file"));
  if (!S_ISREG(st.st_mode))
    fail(QStringLiteral("it is not a regular file"));
  // read straight into the buffer; a file that grows meanwhile still loads whole
  qsizetype size = qsizetype(st.st_size) + 1;
  char *buf = room(size);
  qsizetype got = 0;
  for (;;) {
    if (got == size) {
      size = size * 2 + 65536;
      buf = room(size);
    }
    const ssize_t r = ::read(fd, buf + got, size_t(size - got));
    if (r < 0) {
      if (errno == EINTR)
        continue;
      fail(systemReason(errno));
    }
    if (r == 0)
      break;
    got += r;
  }
  return got;
}

QByteArray readFileBytes(const QString &path) {
  QByteArray bytes;
  const qsizetype got = readFileInto(path, [&](qsizetype n) {
    bytes.resize(n);
    return bytes.data();
  });
  bytes.resize(got);
  return bytes;
}

// ---------------------------------------------------------------------------

struct SaveFile::Impl {
  int fd = -1;
  QByteArray temporary; // its name, encoded
  bool targetExists = false;
  mode_t mode = 0; // the target's permission bits
  QString tmpBackup;
};

SaveFile::SaveFile(const QString &path) : m_path(path), m_target(path) {
  // write through a symbolic link to the file it points at
  QFileInfo fi(path);
  if (fi.isSymLink()) {
    const QString resolved = fi.canonicalFilePath();
    m_target = resolved.isEmpty() ? fi.symLinkTarget() : resolved;
  }
}

SaveFile::~SaveFile() { cancel(); }

void SaveFile::fail(const QString &reason) {
  cancel();
  throw EFileError(EFileError::Save, m_path, reason);
}

QString SaveFile::temporaryName(const QString &folder, const QString &name) {
  return folder + QLatin1String("/.") + name + kTempMark + QString::number(::getpid());
}

void SaveFile::removeStaleTemporaries(const QString &folder) {
  // read with readdir: every save passes here, and a name filter of QDir
  // would build a regular expression each time
  const QByteArray dirName = enc(folder);
  DIR *dir = ::opendir(dirName.constData());
  if (!dir)
    return;
  const QByteArray mark = kTempMark.toLatin1();
  while (const dirent *e = ::readdir(dir)) {
    const QByteArrayView name(e->d_name);
    if (!name.startsWith('.') || e->d_type == DT_DIR)
      continue;
    const qsizetype at = name.lastIndexOf(mark);
    if (at <= 0)
      continue;
    const QByteArrayView digits = name.sliced(at + mark.size());
    qint64 pid = 0;
    bool ok = !digits.isEmpty() && digits.size() <= 10;
    for (const char c : digits) {
      ok = ok && c >= '0' && c <= '9';
      pid = pid * 10 + (c - '0');
    }
    if (!ok || pid <= 0 || pid > INT_MAX || pid == ::getpid())
      continue;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
      ::unlink((dirName + '/' + name.toByteArray()).constData());
  }
  ::closedir(dir);
}

void SaveFile::open() {
  cancel();
  d = std::make_unique<Impl>();
  struct stat st {};
  d->targetExists = ::stat(enc(m_target).constData(), &st) == 0;
  if (d->targetExists && S_ISDIR(st.st_mode))
    fail(QStringLiteral("it is a folder, not a file"));
  if (d->targetExists && !S_ISREG(st.st_mode))
    fail(QStringLiteral("it is not a regular file"));
  d->mode = st.st_mode & 0777;
  const QFileInfo ti(m_target);
  removeStaleTemporaries(ti.absolutePath());
  // The temporary carries this process's number, so one left by an earlier
  // process with the same number is stale.
  d->temporary = enc(temporaryName(ti.absolutePath(), ti.fileName()));
  const auto create = [&] { return ::open(d->temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); };
  d->fd = create();
  if (d->fd < 0 && errno == EEXIST && ::unlink(d->temporary.constData()) == 0)
    d->fd = create();
  if (d->fd < 0) {
    const int err = errno;
    d->temporary.clear(); // not ours to remove
    fail(systemReason(err));
  }
  // the new file takes the old one's permission bits (a new one: the umask's)
  if (d->targetExists && ::fchmod(d->fd, d->mode) != 0)
    fail(systemReason(errno));
}

void SaveFile::write(const char *data, qint64 n) {
  if (!d || d->fd < 0)
    fail(QStringLiteral("the file is not open for writing"));
  // straight to the descriptor, so a failing write gives the system's reason
  while (n > 0) {
    const ssize_t w = ::write(d->fd, data, size_t(std::min<qint64>(n, qint64(1) << 30)));
    if (w < 0) {
      if (errno == EINTR)
        continue;
      fail(systemReason(errno));
    }
    if (w == 0)
      fail(systemReason(EIO));
    data += w;
    n -= w;
  }
}

void SaveFile::commit() {
  if (!d || d->fd < 0)
    fail(QStringLiteral("the file is not open for writing"));
  // One flush of the data, its failure reported by the system's own words (a
  // full disk, an I/O error); the rename below then only changes the folder.
  if (::fdatasync(d->fd) != 0 && errno != EINVAL)
    fail(systemReason(errno));
  const int fd = std::exchange(d->fd, -1);
  if (::close(fd) != 0 && errno != EINTR)
    fail(systemReason(errno));
  // Back up the old file under a temporary name first: if the save fails the
  // previous backup stays untouched.
  if (!m_backup.isEmpty() && d->targetExists && m_backup != m_target) {
    const QFileInfo bi(m_backup);
    d->tmpBackup = temporaryName(bi.absolutePath(), bi.fileName());
    QFile::remove(d->tmpBackup);
    if (::link(enc(m_target).constData(), enc(d->tmpBackup).constData()) != 0 && !QFile::copy(m_target, d->tmpBackup))
      d->tmpBackup.clear();
  }
  if (::rename(d->temporary.constData(), enc(m_target).constData()) != 0)
    fail(systemReason(errno));
  d->temporary.clear();
  if (!d->tmpBackup.isEmpty()) {
    if (::rename(enc(d->tmpBackup).constData(), enc(m_backup).constData()) != 0)
      QFile::remove(d->tmpBackup);
    d->tmpBackup.clear();
  }
  d.reset();
}

void SaveFile::cancel() {
  if (!d)
    return;
  if (d->fd >= 0)
    ::close(d->fd);
  if (!d->temporary.isEmpty())
    ::unlink(d->temporary.constData());
  if (!d->tmpBackup.isEmpty())
    QFile::remove(d->tmpBackup);
  d.reset();
}

void SaveFile::writeFile(const QString &path, QByteArrayView bytes, const QString &backupPath) {
  SaveFile f(path);
  f.setBackup(backupPath);
  f.open();
  f.write(bytes);
  f.commit();
}

// ---------------------------------------------------------------------------

LineFile LineFile::read(const QString &path) {
  DecodedLines d = decodeLines(readFileBytes(path));
  return {std::move(d.lines), d.format};
}

LineFile LineFile::readIfExists(const QString &path) {
  if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
    return {};
  return read(path);
}

void LineFile::write(const QString &path) const {
  QByteArray bytes;
  try {
    bytes = encodeLines(lines, format);
  } catch (const ETextEncodeError &e) {
    throw EFileError(EFileError::Save, path, e.message());
  }
  SaveFile::writeFile(path, bytes);
}

} // namespace qv
