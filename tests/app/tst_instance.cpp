// A second start hands its files to the running main window.
#include "shellfixture.h"
#include "singleinstance.h"
#include "testmain.h"

#include <QTemporaryDir>

#include <future>

class TestInstance : public QObject {
  Q_OBJECT
private slots:
  void handedFilesOpenInTheRunningWindow() {
    Shell::freshDirs();
    QTemporaryDir tmp;
    const QString a = tmp.path() + QStringLiteral("/One.htm"), b = tmp.path() + QStringLiteral("/two.txt");
    writeFile(a, "one\n");
    writeFile(b, "two\n");
    Shell s;
    Shell::quietStart(s);
    qv::SingleInstance instance;
    // The listener must be up before the hand-over starts.
    QVERIFY(instance.Listen());
    QObject::connect(&instance, &qv::SingleInstance::filesReceived, s.w.get(), &TmdiMain::OpenHandedFiles);
    // HandOver runs on another thread because it waits up to 5000 ms, while the main thread must
    // keep processing events inside the QTRY macros so the window can open the files.
    auto taken = std::async(std::launch::async, [&] { return qv::SingleInstance::HandOver({a, b}, 5000); });
    QTRY_COMPARE_WITH_TIMEOUT(s.w->DocumentWindows().size(), 2, 10000);
    QTRY_VERIFY(taken.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
    // A true result means the running window took both files.
    QVERIFY(taken.get());
    QVERIFY(s.w->FindDocument(a));
    QVERIFY(s.w->FindDocument(b));
    QCOMPARE(docText(s.w->FindDocument(a)->txtHTML), QStringLiteral("one\n"));
  }
};

QV_TEST_MAIN(TestInstance)
#include "tst_instance.moc"
