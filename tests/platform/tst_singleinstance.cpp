// One program per user and settings folder: a second start hands its files
// over through a private local socket; a socket left by a dead program is
// replaced; different settings folders never meet.
#include "singleinstance.h"
#include "testmain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Hands files over from another thread, as a second program would, while
// this thread's event loop lets the running program answer.
std::future<bool> handOverLater(const QStringList &files) {
  return std::async(std::launch::async, [files] { return qv::SingleInstance::HandOver(files, 5000); });
}

} // namespace

class TestSingleInstance : public QObject {
  Q_OBJECT
private slots:
  void handOverReachesTheRunningProgram() {
    qv::SingleInstance first;
    QVERIFY(first.Listen());
    QSignalSpy spy(&first, &qv::SingleInstance::filesReceived);
    const QStringList files = {QStringLiteral("/tmp/a page.htm"), QStringLiteral("/tmp/é.html")};
    auto taken = handOverLater(files);
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
    QCOMPARE(spy.first().first().toStringList(), files);
    QTRY_VERIFY(taken.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
    QVERIFY(taken.get());
    // A start with no files just brings the program forward.
    auto bare = handOverLater({});
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 10000);
    QVERIFY(spy.last().first().toStringList().isEmpty());
    QTRY_VERIFY(bare.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
    QVERIFY(bare.get());
    // Only one program can be the running one.
    qv::SingleInstance second;
    QVERIFY(!second.Listen());
  }

  void nobodyRunningMeansNoHandOver() { QVERIFY(!qv::SingleInstance::HandOver({QStringLiteral("/x")}, 1000)); }

  void socketOfADeadProgramIsReplaced() {
    // A socket file nobody listens on, as a crashed program leaves it.
    const QByteArray path = QFile::encodeName(qv::SingleInstance::ServerName());
    ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    QVERIFY(size_t(path.size()) < sizeof(addr.sun_path));
    std::memcpy(addr.sun_path, path.constData(), path.size());
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    ::close(fd);
    QVERIFY(QFile::exists(QString::fromLocal8Bit(path)));
    QVERIFY(!qv::SingleInstance::HandOver({}, 1000));
    qv::SingleInstance fresh;
    QVERIFY(fresh.Listen());
    QSignalSpy spy(&fresh, &qv::SingleInstance::filesReceived);
    auto taken = handOverLater({QStringLiteral("/y")});
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
    QTRY_VERIFY(taken.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
    QVERIFY(taken.get());
  }

  void settingsFoldersNeverMeet() {
    const QString mine = qv::SingleInstance::ServerName();
    QTemporaryDir other;
    const QByteArray saved = qgetenv("QUORVANE_CONFIG_DIR");
    qputenv("QUORVANE_CONFIG_DIR", other.path().toUtf8());
    const QString theirs = qv::SingleInstance::ServerName();
    qputenv("QUORVANE_CONFIG_DIR", saved);
    QVERIFY(mine != theirs);
    QCOMPARE(qv::SingleInstance::ServerName(), mine);
  }
};

QV_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
