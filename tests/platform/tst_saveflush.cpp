// The writer when the flush to disk fails (an I/O error, or a file system
// that finds no room only when it flushes): the save is refused with the
// system's reason, and the file, its backup and the folder are as they were.
// The test binary puts its own fdatasync in place of the system's, which
// the writer, linked in statically, calls.
#include "savefile.h"
#include "filebytes.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {
int g_flushError = 0; // errno the next flushes fail with; 0: they succeed
int g_flushes = 0;    // flushes asked for
} // namespace

extern "C" int fdatasync(int fd) {
  ++g_flushes;
  if (g_flushError != 0) {
    errno = g_flushError;
    return -1;
  }
  using Flush = int (*)(int);
  static const auto real = reinterpret_cast<Flush>(::dlsym(RTLD_NEXT, "fdatasync"));
  return real ? real(fd) : 0;
}

class TestSaveFlush : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

private slots:
  void cleanup() { g_flushError = 0; }

  void failedFlushLeavesEverything_data() {
    QTest::addColumn<int>("error");
    QTest::newRow("I/O error") << EIO;
    QTest::newRow("no space") << ENOSPC;
    QTest::newRow("quota") << EDQUOT;
  }
  void failedFlushLeavesEverything() {
    QFETCH(int, error);
    const QString file = path(QStringLiteral("page.htm"));
    const QString bak = path(QStringLiteral("page.BAK"));
    writeAll(file, "disk\n");
    writeAll(bak, "bak\n");
    g_flushError = error;
    const int flushesBefore = g_flushes;
    QString message;
    try {
      qv::SaveFile::writeFile(file, QByteArray("new text\n"), bak);
    } catch (const qv::EFileError &e) {
      message = e.message();
    }
    QVERIFY(g_flushes > flushesBefore); // the writer did ask for the flush
    QCOMPARE(message, QStringLiteral("Cannot save \"%1\": %2").arg(file, QString::fromLocal8Bit(std::strerror(error))));
    QCOMPARE(readAll(file), QByteArray("disk\n"));
    QCOMPARE(readAll(bak), QByteArray("bak\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
             (QStringList{"page.BAK", "page.htm"}));

    // the same save goes through once the flush does
    g_flushError = 0;
    qv::SaveFile::writeFile(file, QByteArray("new text\n"), bak);
    QCOMPARE(readAll(file), QByteArray("new text\n"));
    QCOMPARE(readAll(bak), QByteArray("disk\n"));
  }
};

QV_TEST_MAIN(TestSaveFlush)
#include "tst_saveflush.moc"
