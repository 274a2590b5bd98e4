#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
  explicit Impl(const QString &target) : out(target) {}
  QSaveFile out;
  bool targetExists = false;
  QFile::Permissions permissions;
  QString tmpBackup;
  bool open = false;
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
  QDir dir(folder);
  const QStringList names = dir.entryList({QStringLiteral(".*") + kTempMark + QLatin1Char('*')},
                                          QDir::Files | QDir::Hidden | QDir::System);
  for (const QString &name : names) {
    bool ok = false;
    const qint64 pid = QStringView(name).mid(name.lastIndexOf(kTempMark) + kTempMark.size()).toLongLong(&ok);
    if (!ok || pid <= 0 || pid > INT_MAX || pid == ::getpid())
      continue;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
      QFile::remove(dir.filePath(name));
  }
}

void SaveFile::open() {
  cancel();
  d = std::make_unique<Impl>(m_target);
  QFileInfo ti(m_target);
  d->targetExists = ti.exists();
  if (d->targetExists && ti.isDir())
    fail(QStringLiteral("it is a folder, not a file"));
  if (d->targetExists && !ti.isFile())
    fail(QStringLiteral("it is not a regular file"));
  if (d->targetExists)
    d->permissions = ti.permissions();
  removeStaleTemporaries(ti.absolutePath());
  if (!d->out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    fail(d->out.errorString());
  d->open = true;
}

void SaveFile::write(const char *data, qint64 n) {
  if (!d || !d->open)
    fail(QStringLiteral("the file is not open for writing"));
  // straight to the descriptor, so a failing write gives the system's reason
  const int fd = d->out.handle();
  while (n > 0) {
    const ssize_t w = ::write(fd, data, size_t(std::min<qint64>(n, qint64(1) << 30)));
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
  if (!d || !d->open)
    fail(QStringLiteral("the file is not open for writing"));
  // flushing here reports a full disk by its own name
  if (::fdatasync(d->out.handle()) != 0 && errno != EINVAL)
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
  if (d->targetExists)
    d->out.setPermissions(d->permissions);
  if (!d->out.commit())
    fail(d->out.errorString());
  d->open = false;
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
  if (d->open)
    d->out.cancelWriting();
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
