// The file tools window against the test host.
#include "fakehost.h"
#include "filetools.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

TfrmFileTools *make(FakeHost &host) {
  RegisterFileTools(host);
  return host.main->findChild<TfrmFileTools *>();
}

void selectRow(TfrmFileTools *w, int row) {
  w->grdFiles->clearSelection();
  if (row >= 0)
    w->grdFiles->selectRow(row);
}

} // namespace

class TestFileTools : public QObject {
  Q_OBJECT
private slots:
  void createdHiddenWithItsHeadingsAndNoCommand() {
    FakeHost host;
    TfrmFileTools *w = make(host);
    QVERIFY(w);
    QVERIFY(!w->isVisible());
    QVERIFY(host.bound.isEmpty());
    QCOMPARE(w->windowTitle(), QStringLiteral("Quorvane File Tools"));
    QCOMPARE(w->grdFiles->rowCount(), 0);
    QCOMPARE(w->grdFiles->horizontalHeaderItem(0)->text(), QStringLiteral("File Name"));
    QCOMPARE(w->grdFiles->horizontalHeaderItem(1)->text(), QStringLiteral("Result"));
    QCOMPARE(w->grdFiles->selectionBehavior(), QAbstractItemView::SelectRows);
    // Searching and replacing do nothing.
    w->btnSearch->click();
    w->btnReplace->click();
    QCOMPARE(w->grdFiles->rowCount(), 0);
    QVERIFY(host.statuses.isEmpty());
  }

  void addingFiles() {
    ScriptedPrompter prompter;
    FakeHost host;
    TfrmFileTools *w = make(host);
    w->show();
    prompter.answers << QStringList({QStringLiteral("/Web/Index.HTM"), QStringLiteral("/web/b.txt")});
    w->btnSelect->click();
    QCOMPARE(prompter.shown.last().kind, QStringLiteral("open"));
    QCOMPARE(w->Files(), QStringList({QStringLiteral("/Web/Index.HTM"), QStringLiteral("/web/b.txt")}));
    QCOMPARE(host.statuses, QStringList({QStringLiteral("Adding File : /Web/Index.HTM ..."),
                                         QStringLiteral("Adding File : /web/b.txt ..."), QStringLiteral("Ready ...")}));
    // The same file twice is listed twice; a cancelled dialog adds nothing.
    prompter.answers << QStringList({QStringLiteral("/Web/Index.HTM")});
    w->btnSelect->click();
    w->btnSelect->click();
    QCOMPARE(w->Files(), QStringList({QStringLiteral("/Web/Index.HTM"), QStringLiteral("/web/b.txt"),
                                      QStringLiteral("/Web/Index.HTM")}));
    QCOMPARE(host.statuses.size(), 5);
    // The list stays while the window is hidden and shown again.
    w->btnClose->click();
    QVERIFY(!w->isVisible());
    w->show();
    QCOMPARE(w->grdFiles->rowCount(), 3);
  }

  void removing_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected"); // -1: no file row selected
    QTest::addColumn<QStringList>("left");
    QTest::newRow("second of three") << 3 << 1 << QStringList({"/f0", "/f2"});
    QTest::newRow("first of three") << 3 << 0 << QStringList({"/f1", "/f2"});
    QTest::newRow("last of three") << 3 << 2 << QStringList({"/f0", "/f1"});
    QTest::newRow("the only file") << 1 << 0 << QStringList();
    QTest::newRow("nothing selected") << 3 << -1 << QStringList({"/f0", "/f1", "/f2"});
    QTest::newRow("empty list") << 0 << -1 << QStringList();
  }
  void removing() {
    QFETCH(int, count);
    QFETCH(int, selected);
    QFETCH(QStringList, left);
    ScriptedPrompter prompter;
    FakeHost host;
    TfrmFileTools *w = make(host);
    QStringList files;
    for (int i = 0; i < count; ++i)
      files << QStringLiteral("/f%1").arg(i);
    if (count) {
      prompter.answers << files;
      w->btnSelect->click();
    }
    selectRow(w, selected);
    w->btnRemove->click();
    QCOMPARE(w->Files(), left);
  }
};

QV_TEST_MAIN(TestFileTools)
#include "tst_filetools.moc"
