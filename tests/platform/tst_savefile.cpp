// The atomic writer and the line-file helper: permissions, symbolic links,
// the backup-first rule, failures that leave everything as it was, and
// leftovers of killed saves.
#include "savefile.h"
#include "filebytes.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Lowers the file-size limit for its lifetime, so writes past it fail with EFBIG.
struct FileSizeLimit {
  struct rlimit old {};
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old); }
};

} // namespace

class TestSaveFile : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
  QStringList allFiles() const {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  }

private slots:
  void init() {
    for (const QString &f : allFiles())
      QFile::remove(path(f));
  }

  void keepsPermissionsAndWritesThroughLinks() {
    const QString real = path(QStringLiteral("real.sh"));
    const QString link = path(QStringLiteral("link.sh"));
    writeAll(real, "#!/bin/sh\n");
    QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(QFile::link(real, link));
    qv::SaveFile::writeFile(link, "#!/bin/sh\necho hi\n", path(QStringLiteral("real.BAK")));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(real), QByteArray("#!/bin/sh\necho hi\n"));
    QCOMPARE(QFileInfo(real).permissions() & 0x7777,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
                 QFileDevice::WriteUser | QFileDevice::ExeUser);
    QCOMPARE(readAll(path(QStringLiteral("real.BAK"))), QByteArray("#!/bin/sh\n"));
  }

  // A file that did not exist gets the permission bits the umask leaves of
  // rw-rw-rw-, like any file the user creates; no temporary stays behind.
  void newFileTakesTheUmask() {
    const mode_t mask = ::umask(027);
    const QString file = path(QStringLiteral("new.htm"));
    qv::SaveFile::writeFile(file, "x");
    ::umask(mask);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0640));
    QCOMPARE(allFiles(), QStringList{"new.htm"});
  }

  // The old backup is replaced by the current file only once the new file
  // is committed; nothing else is left in the folder.
  void backupReplacedAfterCommit() {
    const QString file = path(QStringLiteral("page.htm"));
    const QString bak = path(QStringLiteral("page.BAK"));
    writeAll(file, "current\n");
    writeAll(bak, "older\n");
    qv::SaveFile out(file);
    out.setBackup(bak);
    out.open();
    out.write("new\n");
    QCOMPARE(readAll(bak), QByteArray("older\n"));
    QCOMPARE(readAll(file), QByteArray("current\n"));
    out.commit();
    QCOMPARE(readAll(file), QByteArray("new\n"));
    QCOMPARE(readAll(bak), QByteArray("current\n"));
    QCOMPARE(allFiles(), (QStringList{"page.BAK", "page.htm"}));
  }

  // A write that fails (past the file-size limit) names the file and the
  // system's reason and leaves the file, its old backup and the folder as
  // they were.
  void failedWriteLeavesEverything() {
    const QString file = path(QStringLiteral("big.htm"));
    const QString bak = path(QStringLiteral("big.BAK"));
    writeAll(file, "disk\n");
    writeAll(bak, "bak\n");
    QString message;
    {
      FileSizeLimit limit(4096);
      try {
        qv::SaveFile::writeFile(file, QByteArray(200000, 'x'), bak);
      } catch (const qv::EFileError &e) {
        message = e.message();
      }
    }
    QCOMPARE(message, QStringLiteral("Cannot save \"%1\": %2").arg(file, QString::fromLocal8Bit(std::strerror(EFBIG))));
    QCOMPARE(readAll(file), QByteArray("disk\n"));
    QCOMPARE(readAll(bak), QByteArray("bak\n"));
    QCOMPARE(allFiles(), (QStringList{"big.BAK", "big.htm"}));
  }

  void refusesFoldersAndMissingFolders() {
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    for (const QString &target : {path(QStringLiteral("sub")), path(QStringLiteral("none/x.htm"))}) {
      try {
        qv::SaveFile::writeFile(target, "x");
        QFAIL("write should fail");
      } catch (const qv::EFileError &e) {
        QVERIFY(e.message().startsWith(QStringLiteral("Cannot save \"%1\": ").arg(target)));
        QVERIFY(!e.reason().isEmpty());
      }
    }
  }

  // A temporary is a dot-file naming its process; those of processes that
  // are gone are removed when the folder is next written into.
  void staleTemporariesRemoved() {
    const pid_t child = ::fork();
    if (child == 0)
      ::_exit(0);
    QVERIFY(child > 0);
    ::waitpid(child, nullptr, 0);
    const QString stale = QStringLiteral(".page.BAK.qvtmp-%1").arg(child);
    const QString alive = QStringLiteral(".page.BAK.qvtmp-%1").arg(::getppid());
    QVERIFY(QFileInfo(qv::SaveFile::temporaryName(dir.path(), QStringLiteral("page.BAK"))).fileName().startsWith('.'));
    writeAll(path(stale), "old");
    writeAll(path(alive), "old");
    writeAll(path(QStringLiteral("notes.qvtmp-1.htm")), "user file");
    qv::SaveFile::writeFile(path(QStringLiteral("page.htm")), "x");
    QCOMPARE(allFiles(), (QStringList{alive, "notes.qvtmp-1.htm", "page.htm"}));
  }

  // A data file read as lines writes back in its own encoding and breaks.
  void lineFileKeepsEncodingAndBreaks() {
    const QString file = path(QStringLiteral("lib.txt"));
    writeAll(file, "caf\xE9\r\n\x80\r\n");
    qv::LineFile lf = qv::LineFile::read(file);
    QCOMPARE(lf.lines, (QStringList{QStringLiteral("caf\u00e9"), QStringLiteral("\u20ac")}));
    lf.lines.append(QStringLiteral("na\u00efve"));
    lf.write(file);
    QCOMPARE(readAll(file), QByteArray("caf\xE9\r\n\x80\r\nna\xEFve\r\n"));
    lf.lines.append(QStringLiteral("\u4e2d"));
    try {
      lf.write(file);
      QFAIL("write should fail");
    } catch (const qv::EFileError &e) {
      QVERIFY(e.message().contains(file));
      QVERIFY(e.message().contains(QStringLiteral("U+4E2D")));
    }
    QCOMPARE(readAll(file), QByteArray("caf\xE9\r\n\x80\r\nna\xEFve\r\n"));
    QVERIFY(qv::LineFile::readIfExists(path(QStringLiteral("missing.txt"))).lines.isEmpty());
    QVERIFY_THROWS_EXCEPTION(qv::EFileError, qv::LineFile::read(path(QStringLiteral("missing.txt"))));
  }
};

QV_TEST_MAIN(TestSaveFile)
#include "tst_savefile.moc"
