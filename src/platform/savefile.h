// Reading and atomically writing the program's files. A write goes to a
// temporary file in the target's folder that replaces the target only when
// completely written and flushed to disk; it keeps the target's permission
// bits and writes through a symbolic link to the file it points at. The
// backup of the old file is made first under a temporary name and replaces
// the old backup only after the new file is committed, so a failure leaves
// the file and its old backup as they were. Temporaries are dot-files named
// ".<name>.qvtmp-<pid>"; stale ones (their process gone) are removed when the
// folder is next written into.
#pragma once
#include "error.h"
#include "textcodec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace qv {

// A file could not be read or written. The message names the file and the
// system's reason: "Cannot save "<path>": <reason>" (or "Cannot open ...").
class EFileError : public EQvError {
public:
  enum Action { Open, Save };
  EFileError(Action action, const QString &path, const QString &reason);
  const QString &path() const { return m_path; }
  const QString &reason() const { return m_reason; }

private:
  QString m_path;
  QString m_reason;
};

// The system's text for an errno value ("No space left on device").
QString systemReason(int err);

// Every byte of a regular file. A folder, FIFO or device is refused without
// waiting on it. Raises EFileError (Open).
QByteArray readFileBytes(const QString &path);
// The same into memory of the caller's: `room(n)` gives room for n bytes that
// holds what the previous room held (the file may grow while it is read).
// Returns how many bytes were read.
qsizetype readFileInto(const QString &path, const std::function<char *(qsizetype)> &room);

class SaveFile {
public:
  // `path` as the user named it (messages use it); a symbolic link is
  // resolved to its target.
  explicit SaveFile(const QString &path);
  ~SaveFile(); // discards an uncommitted write
  SaveFile(const SaveFile &) = delete;
  SaveFile &operator=(const SaveFile &) = delete;

  // Back up the file being replaced as `backupPath` (empty: no backup).
  void setBackup(const QString &backupPath) { m_backup = backupPath; }
  // The file actually written (the link's target for a link).
  const QString &target() const { return m_target; }

  // Each raises EFileError (Save) and then leaves everything as it was.
  void open();
  void write(const char *data, qint64 n);
  void write(QByteArrayView bytes) { write(bytes.data(), bytes.size()); }
  void commit();
  void cancel();

  // The whole write in one call.
  static void writeFile(const QString &path, QByteArrayView bytes, const QString &backupPath = QString());

  // The temporary name used beside `file` for `name`.
  static QString temporaryName(const QString &folder, const QString &name);
  // Removes temporaries of this program in `folder` whose process is gone.
  static void removeStaleTemporaries(const QString &folder);

private:
  [[noreturn]] void fail(const QString &reason);

  struct Impl;
  QString m_path;
  QString m_target;
  QString m_backup;
  std::unique_ptr<Impl> d;
};

// A data file as lines, with its encoding and break style.
struct LineFile {
  QStringList lines;
  TextFormat format;

  // Raises EFileError when the file cannot be read.
  static LineFile read(const QString &path);
  // Like read, but a missing file gives no lines (format: UTF-8, LF).
  static LineFile readIfExists(const QString &path);
  // Writes the lines back in the file's encoding and break style. A
  // character the encoding cannot hold raises EFileError naming it.
  void write(const QString &path) const;
};

} // namespace qv
