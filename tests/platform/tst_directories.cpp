#include "directories.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

  // Where the shipped files come from: the program lives in <root>/bin, the
  // build tree's folders are <root>/src-data and <root>/built-data.
  void shippedDataDirsInOrder_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("expected");
    const QStringList buildTree = {"src-data", "built-data"};
    QTest::newRow("installed under a prefix")
        << (QStringList{"share/quorvane"} + buildTree) << QStringList{"share/quorvane"};
    QTest::newRow("unpacked into one folder") << (QStringList{"bin/data"} + buildTree) << QStringList{"bin/data"};
    QTest::newRow("both beside the program")
        << QStringList{"bin/data", "share/quorvane"} << QStringList{"share/quorvane", "bin/data"};
    QTest::newRow("run from the build tree") << buildTree << buildTree;
    QTest::newRow("build tree half gone") << QStringList{"built-data"} << QStringList{"built-data"};
    QTest::newRow("share without quorvane") << (QStringList{"share"} + buildTree) << buildTree;
    QTest::newRow("nothing anywhere") << QStringList{} << QStringList{};
  }
  void shippedDataDirsInOrder() {
    QFETCH(QStringList, existing);
    QFETCH(QStringList, expected);
    QTemporaryDir root;
    QDir(root.path()).mkpath("bin");
    for (const QString &d : existing)
      QVERIFY(QDir(root.path()).mkpath(d));
    QStringList want;
    for (const QString &d : expected)
      want << root.path() + '/' + d;
    const QStringList got =
        qv::shippedDataDirs(root.path() + "/bin", {root.path() + "/src-data", root.path() + "/built-data", QString()});
    QCOMPARE(got, want);
  }
};

QV_TEST_MAIN(TestDirectories)
#include "tst_directories.moc"
