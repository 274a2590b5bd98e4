// The link grabber: registered through its Register function and driven
// through the test host, as the main window drives it.
#include "fakehost.h"
#include "testmain.h"
#include "urlgrab.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>

#include "scriptedprompter.h"

namespace {
void setText(TQvCustomEditor *e, const QString &text) {
  e->ClearText();
  e->SetWordWrap(false);
  QCOMPARE(e->InsertText(text), 0);
  e->SetModified(false);
}
} // namespace

class TestURLGrab : public QObject {
  Q_OBJECT
private slots:
  void registeredWindowRunsItsBoundCommand() {
    FakeHost host;
    RegisterURLGrab(host);
    QVERIFY(host.bound.contains(QStringLiteral("GrabURLs1")));
    auto *w = host.main->findChild<TfURLGrab *>();
    QVERIFY(w);
    QVERIFY(!w->isVisible());
    setText(host.editor, QStringLiteral("<P><A HREF=\"a.htm\">A</A> and\n<A HREF=\"b.htm\">B</A></P>"));
    QVERIFY(host.Trigger(QStringLiteral("GrabURLs1")));
    QCOMPARE(w->Items(), QStringList({QStringLiteral("<A HREF=\"a.htm\">A</A>"), QStringLiteral("<A HREF=\"b.htm\">B</A>")}));
    QVERIFY(w->isVisible());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("<A HREF=\"b.htm\">B</A>"));
    QCOMPARE(host.statuses.last(), QStringLiteral("Ready ..."));
    w->close();
    // A second grab starts from an empty list.
    setText(host.editor, QStringLiteral("<A HREF=\"c.htm\">C</A>"));
    host.Trigger(QStringLiteral("GrabURLs1"));
    QCOMPARE(w->Items(), QStringList({QStringLiteral("<A HREF=\"c.htm\">C</A>")}));
  }

  void noLinksIsReported() {
    ScriptedPrompter prompter;
    FakeHost host;
    RegisterURLGrab(host);
    setText(host.editor, QStringLiteral("<P>no links</P>"));
    host.Trigger(QStringLiteral("GrabURLs1"));
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown.first().text, QStringLiteral("No URLs found !"));
    QVERIFY(!host.main->findChild<TfURLGrab *>()->isVisible());
    // Without a document the command does nothing.
    host.editor = nullptr;
    QVERIFY(host.Trigger(QStringLiteral("GrabURLs1")));
    QCOMPARE(prompter.shown.size(), 1);
  }
};

QV_TEST_MAIN(TestURLGrab)
#include "tst_urlgrab.moc"
