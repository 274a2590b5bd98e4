#include "directories.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

class TestDirectories : public QObject {
  Q_OBJECT
private slots:
  void overridesComeFromEnvironment() {
    QCOMPARE(qv::dataDir(), qEnvironmentVariable("QUORVANE_DATA_DIR"));
    QCOMPARE(qv::configDir(), qEnvironmentVariable("QUORVANE_CONFIG_DIR"));
  }
  void configFileFoundWithoutRegardToCase() {
    QFile f(qv::configDir() + "/QuorOpt.ini");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QCOMPARE(qv::configFile("quoropt.ini"), qv::configDir() + "/QuorOpt.ini");
    QCOMPARE(qv::configFile("missing.ini"), qv::configDir() + "/missing.ini");
  }
  void shippedDefaultsNeverOverwrite() {
    QTemporaryDir shipped;
    QDir(shipped.path()).mkpath("sub");
    auto write = [](const QString &path, const QByteArray &data) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(data);
    };
    write(shipped.path() + "/standard.tpl", "shipped");
    write(shipped.path() + "/sub/x.txt", "x");
    write(qv::dataDir() + "/standard.tpl", "user's own");
    qv::installShippedDefaults(shipped.path());
    QFile a(qv::dataDir() + "/standard.tpl");
    QVERIFY(a.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), QByteArray("user's own"));
    QVERIFY(QFileInfo::exists(qv::dataDir() + "/sub/x.txt"));
  }
};

QV_TEST_MAIN(TestDirectories)
#include "tst_directories.moc"
