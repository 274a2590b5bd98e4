// The host layer as tool windows use it: the tool-window base
// (placement, malformed preferences, Keep on Top), the chooser list, and the
// shared insertion and span-selection routines.
#include "bag.h"
#include "chooserlist.h"
#include "directories.h"
#include "editorerrors.h"
#include "fakehost.h"
#include "selectspan.h"
#include "taginsert.h"
#include "testmain.h"
#include "toolwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QSignalSpy>

namespace {

void resetSettings() {
  QDir(qv::configDir()).removeRecursively();
  QDir().mkpath(qv::configDir());
}

void writeOpt(const QByteArray &text) {
  QFile f(qv::configFile(QStringLiteral("quoropt.ini")));
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

void setText(TQvCustomEditor *e, const QString &text) {
  e->ClearText();
  e->SetWordWrap(false);
  QCOMPARE(e->InsertText(text), 0);
  e->SetModified(false);
}

// A small window with a preference of its own that can be malformed.
class TfSample : public TQvToolWindow {
public:
  explicit TfSample(TQvHost &host) : TQvToolWindow(host, QStringLiteral("fSample"), QStringLiteral("Sample")) {}
  int count = -1;
  int shown = 0;

protected:
  void LoadPreferences() override {
    ++shown;
    count = TQvRegistry::StrToInt(Prefs->GetItem(QStringLiteral("COUNT")));
  }
  void SavePreferences() override { Prefs->SetIntItem(QStringLiteral("COUNT"), count); }
};

} // namespace

class TestHost : public QObject {
  Q_OBJECT
private slots:
  void init() { resetSettings(); }

  void toolWindowKeepsItsPlacementAcrossClosing() {
    {
      FakeHost host;
      TfSample w(host);
      w.show();
      w.setGeometry(QRect(140, 120, 333, 222));
      w.count = 7;
      w.close();
    }
    QFile opt(qv::configFile(QStringLiteral("quoropt.ini")));
    QVERIFY(opt.open(QIODevice::ReadOnly));
    QVERIFY(opt.readAll().contains("FORM_PLACE=0,1,"));
    FakeHost host;
    TfSample w(host);
    w.show();
    QCOMPARE(w.geometry().size(), QSize(333, 222));
    QCOMPARE(w.geometry().topLeft(), QPoint(140, 120));
    QCOMPARE(w.count, 7);
    // Hiding by code is a way of closing too.
    w.count = 9;
    w.hide();
    TfSample again(host);
    again.show();
    QCOMPARE(again.count, 9);
  }

  void malformedPreferenceIsSkipped_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<int>("count");
    QTest::newRow("bad placement") << QByteArray("[Sample]\nFORM_PLACE=0,1,x,y\nCOUNT=5\nKEEP_ON_TOP=1\n") << false << 5;
    QTest::newRow("bad own item") << QByteArray("[Sample]\nFORM_PLACE=0,1,0,0,0,0,50,60,250,160\nCOUNT=five\nKEEP_ON_TOP=1\n")
                                  << true << -1;
  }
  void malformedPreferenceIsSkipped() {
    QFETCH(QByteArray, ini);
    QFETCH(bool, placed);
    QFETCH(int, count);
    writeOpt(ini);
    FakeHost host;
    TfSample w(host);
    w.show();
    QVERIFY(w.isVisible());
    QCOMPARE(w.shown, 1);
    QCOMPARE(w.count, count);
    QVERIFY(w.KeepOnTop());
    QCOMPARE(w.size() == QSize(200, 100), placed);
  }

  void keepOnTopSwitchesWithoutMovingOrHiding() {
    FakeHost host;
    TfSample w(host);
    QMenuBar bar;
    QMenu *file = w.AddFileMenu(&bar);
    QVERIFY(file);
    QCOMPARE(file->title(), QStringLiteral("&File"));
    w.show();
    w.setGeometry(QRect(100, 90, 300, 200));
    const QRect before = w.geometry();
    QVERIFY(!(w.windowFlags() & Qt::Tool) || (w.windowFlags() & Qt::WindowType_Mask) == Qt::Window);
    w.KeepOnTopAction()->trigger();
    QVERIFY(w.KeepOnTop());
    QCOMPARE(w.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QCOMPARE(w.parentWidget(), host.main.get());
    QVERIFY(w.isVisible());
    QCOMPARE(w.geometry(), before);
    w.SetKeepOnTop(false);
    QVERIFY(!w.KeepOnTopAction()->isChecked());
    QCOMPARE(w.windowFlags() & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(w.isVisible());
    QCOMPARE(w.geometry(), before);
    // The switch is not a close: the bag was not written by it.
    QVERIFY(!QFile::exists(qv::configFile(QStringLiteral("quoropt.ini"))));
    // "&Close" closes the window.
    file->actions().first()->trigger();
    QVERIFY(!w.isVisible());
  }

  void chooserListInsertsAndStoresThePair_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("split") << 0 << "<B>\t</B>" << "<B>" << "</B>";
    QTest::newRow("split, no tab") << 0 << "plain" << "" << "plain";
    QTest::newRow("split, second tab kept") << 0 << "<A>\tx\ty" << "<A>" << "x\ty";
    QTest::newRow("whole line") << 1 << "<A HREF=\"x\">x</A>\tnote" << "<A HREF=\"x\">x</A>\tnote" << "";
    QTest::newRow("before tab") << 2 << "&Aacute;\tA, acute accent" << "&Aacute;" << "";
    QTest::newRow("before tab, none") << 2 << "&lt" << "&lt" << "";
  }
  void chooserListInsertsAndStoresThePair() {
    QFETCH(int, style);
    QFETCH(QString, line);
    QFETCH(QString, start);
    QFETCH(QString, end);
    FakeHost host;
    setText(host.editor, QString());
    TQvChooserList list(host);
    const TQvChooserList::PairOf styles[] = {&TQvChooserList::SplitAtTab, &TQvChooserList::WholeLine,
                                             &TQvChooserList::BeforeTab};
    list.SetPairOf(styles[style]);
    list.addItem(QStringLiteral("first\tentry"));
    list.addItem(line);
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QPoint at = list.visualItemRect(list.item(1)).center();
    // A press stores the pair under the mouse, and inserts nothing.
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(host.LastStartTag(), start);
    QCOMPARE(host.LastEndTag(), end);
    QVERIFY(host.insertions.isEmpty());
    // A move shorter than the drag distance starts no drag; the release ends the press.
    QTest::mouseMove(list.viewport(), at + QPoint(1, 0));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at + QPoint(1, 0));
    host.SetLastTag(QString(), QString());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(host.insertions.size(), 1);
    QCOMPARE(host.insertions.first(), std::make_pair(start, end));
    QCOMPARE(host.LastStartTag(), start);
    QCOMPARE(FakeHost::Text(host.editor), start + end);
  }

  void chooserListDoubleClickOnNothingInsertsNothing() {
    FakeHost host;
    TQvChooserList list(host);
    list.resize(300, 200);
    list.show();
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(150, 150));
    list.InsertCurrent();
    QVERIFY(host.insertions.isEmpty());
  }

  void insertTagCaseAndSelection_data() {
    QTest::addColumn<QString>("tagCase");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("expected");
    QTest::newRow("as written, caret") << "W" << false << "ab<Font Size=1>é</Font>cd";
    QTest::newRow("upper, selection") << "U" << true << "a<FONT SIZE=1>bc</FONT>d";
    QTest::newRow("lower, selection") << "L" << true << "a<font size=1>bc</font>d";
  }
  void insertTagCaseAndSelection() {
    QFETCH(QString, tagCase);
    QFETCH(bool, select);
    QFETCH(QString, expected);
    FakeHost host;
    host.ini.WriteString(QStringLiteral("Tags"), QStringLiteral("Case"), tagCase);
    setText(host.editor, QStringLiteral("abcd"));
    if (select)
      host.editor->SetSelection(1, 2, 1, 4, true);
    else
      host.editor->SetCaretPosition(1, 3);
    host.InsertTag(QStringLiteral("<Font Size=1>") + (select ? QString() : QStringLiteral("é")), QStringLiteral("</Font>"));
    QCOMPARE(FakeHost::Text(host.editor), expected);
    QVERIFY(host.editor->Modified());
    // One undo takes the pair back.
    host.editor->Undo();
    QCOMPARE(FakeHost::Text(host.editor), QStringLiteral("abcd"));
  }

  void refusedInsertionLeavesTheDocumentAsItWas_data() {
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // The paragraph may hold 12 characters; "abcd" plus the pair is too long.
    QTest::newRow("start refused first") << false << "<LONGSTART>" << "";
    QTest::newRow("end in, start refused") << false << "<B>" << "</LONGEREND>";
    QTest::newRow("around selection") << true << "<EMPH>" << "</EMPH>";
  }
  void refusedInsertionLeavesTheDocumentAsItWas() {
    QFETCH(bool, select);
    QFETCH(QString, start);
    QFETCH(QString, end);
    FakeHost host;
    setText(host.editor, QStringLiteral("abcd"));
    host.editor->SetParaLengthLimit(12);
    if (select)
      host.editor->SetSelection(1, 2, 1, 4, true);
    int reported = 0;
    host.editor->OnError = [&](int &code) { reported = code; };
    host.InsertTag(start, end);
    QCOMPARE(reported, int(qvErrParaTooLong));
    QCOMPARE(FakeHost::Text(host.editor), QStringLiteral("abcd"));
    QVERIFY(!host.editor->Modified());
    // The refused insertion left no undo step: Undo takes back the text's own insertion.
    host.editor->OnError = {};
    host.editor->Undo();
    QCOMPARE(FakeHost::Text(host.editor), QString());
  }

  void selectSpanWalksTheDocument() {
    FakeHost host;
    setText(host.editor, QStringLiteral("x <a>1</a> y <a>2\n</a> <a>3"));
    QStringList spans;
    for (bool top = true; qv::SelectSpan(host.editor, QStringLiteral("<a>"), QStringLiteral("</a>"), top); top = false)
      spans << host.editor->SelectedText();
    QCOMPARE(spans, QStringList({QStringLiteral("<a>1</a>"), QStringLiteral("<a>2\n</a>")}));
    QVERIFY(host.SelectElement(QStringLiteral("<a>"), QStringLiteral("</a>"), true));
    QCOMPARE(host.editor->SelectedText(), QStringLiteral("<a>1</a>"));
  }

  void escapedErrorsReachTheInstalledHandler() {
    QStringList seen;
    TQvApplication::SetErrorHandler([&](const QString &m) { seen << m; });
    // An event handler that throws, as a button's click handler might.
    struct Thrower : QObject {
      bool event(QEvent *e) override {
        if (e->type() == QEvent::User)
          throw EEditorError(QStringLiteral("from a handler"), 266);
        return QObject::event(e);
      }
    } thrower;
    QEvent ev(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &ev);
    FakeHost host;
    host.Bind(QStringLiteral("Boom1"), [] { throw EQvError(QStringLiteral("from a bound command")); });
    QVERIFY(host.Trigger(QStringLiteral("Boom1")));
    TQvApplication::SetErrorHandler({});
    QCOMPARE(seen, QStringList({QStringLiteral("from a handler"), QStringLiteral("from a bound command")}));
  }
};

QV_TEST_MAIN(TestHost)
#include "tst_host.moc"
