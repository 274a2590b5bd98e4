// The menus as data: every menu row is bound to a handler or belongs to a
// window still to be built (and then stays disabled), toolbar buttons follow
// their items, and binding checks its names.
#include "menurows.h"
#include "shellfixture.h"
#include "tagcatalogue.h"
#include "testmain.h"

#include <QAction>
#include <QMenuBar>

namespace {

// Commands of windows that are not built yet. Each window's issue removes
// its names from here when it binds them.
const QStringList kNotYetBuilt = {
    QStringLiteral("NewfromTemplate1"),    QStringLiteral("NewHomePage1"),
    QStringLiteral("OpenProjectWindow1"),  QStringLiteral("SaveOpenasNewProject1"),
    QStringLiteral("PrintPreview1"),
    QStringLiteral("CheckSpelling1"),      QStringLiteral("BodyWizard1"),
    QStringLiteral("ClientSideImageMapWizard1"), QStringLiteral("FormsWizard1"),
    QStringLiteral("HomePageWizard1"),     QStringLiteral("ImageWizard1"),
    QStringLiteral("JavaWizard1"),         QStringLiteral("TableWizard1"),
    QStringLiteral("URLWizard1"),          QStringLiteral("URLLibrary1"),
    QStringLiteral("NetscapeExtensions1"), QStringLiteral("InternetExplorerExtensions1"),
    QStringLiteral("HTML3Extensions1"),    QStringLiteral("ColorChooser1"),
    QStringLiteral("HTMLTagsChooser1"),    QStringLiteral("PlugIns1"),
    QStringLiteral("FileTools1"),
    QStringLiteral("DisplayNotePad1"),     QStringLiteral("DefineMacros1"),
    QStringLiteral("ExpandMacrosNow1"),    QStringLiteral("ApplicationOptions1"),
    QStringLiteral("SetEditorProperties1"), QStringLiteral("ConfigSpellCheck1"),
    QStringLiteral("Symbol1"),             QStringLiteral("Macro1"),
    QStringLiteral("Object1"),             QStringLiteral("TipOfTheDay1"),
};

// Disabled for a reason of their own although bound.
const QStringList kDisabledByState = {QStringLiteral("FindAgain1"), QStringLiteral("ImageTools1")};

QStringList rowNames() {
  QStringList names;
  for (const qv::MenuRow &r : qv::menuRows())
    if (!(r.flags & (qv::mrSeparator | qv::mrSubmenu | qv::mrCatalogue)))
      names << QString::fromUtf8(r.name);
  for (const qv::TagCommand &c : qv::tagCatalogue())
    names << QString::fromUtf8(c.kind == qv::TagKind::Command ? c.command : c.name);
  names.removeDuplicates();
  return names;
}

} // namespace

class TestMenus : public QObject {
  Q_OBJECT
private slots:
  void init() { Shell::freshDirs(); }

  void everyRowIsBoundOrWaitsForItsWindow() {
    Shell s;
    Shell::quietStart(s);
    QStringList problems;
    for (const QString &name : rowNames()) {
      QAction *a = s.w->Action(name);
      if (!a) {
        problems << name + QStringLiteral(": no action");
        continue;
      }
      const bool waiting = kNotYetBuilt.contains(name);
      if (s.w->IsBound(name) == waiting)
        problems << name + (waiting ? QStringLiteral(": bound but listed as not built") : QStringLiteral(": not bound"));
      else if (waiting && a->isEnabled())
        problems << name + QStringLiteral(": enabled without a handler");
      else if (!waiting && a->isVisible() && !a->isEnabled() && !kDisabledByState.contains(name))
        problems << name + QStringLiteral(": bound but disabled");
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    for (const QString &name : kNotYetBuilt)
      QVERIFY2(rowNames().contains(name), qPrintable(name));
  }

  void buttonsAndAliasesFollowTheirCommand() {
    Shell s;
    Shell::quietStart(s);
    // Unbound: the item, its alias in the Insert menu and its buttons are off.
    for (const char *name : {"TableWizard1", "btnTableWizard", "btnTableWizard2", "BodyWizard1", "BodyWizard2",
                             "tb_BodyWizard2", "btnNewTemplate"})
      QVERIFY2(!s.w->Action(QString::fromUtf8(name))->isEnabled(), name);
    // Binding turns on the item and everything that mirrors it, and each runs the handler.
    int runs = 0;
    s.w->Bind(QStringLiteral("BodyWizard1"), [&] { ++runs; });
    for (const char *name : {"BodyWizard1", "BodyWizard2", "tb_BodyWizard2"}) {
      QAction *a = s.w->Action(QString::fromUtf8(name));
      QVERIFY2(a->isEnabled(), name);
      a->trigger();
    }
    QCOMPARE(runs, 3);
    // Grab URLs is bound by its window; its toolbar button runs it.
    QVERIFY(s.w->Action(QStringLiteral("btnGrabURLs"))->isEnabled());
  }

  void bindRefusesUnknownAndRepeatedNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("unknown") << "NoSuchCommand1";
    QTest::newRow("toolbar button") << "btnSave";
    QTest::newRow("bound already") << "FileSave1";
    QTest::newRow("empty") << "";
  }
  void bindRefusesUnknownAndRepeatedNames() {
    QFETCH(QString, name);
    Shell s;
    Shell::quietStart(s);
    QVERIFY_THROWS_EXCEPTION(EQvError, s.w->Bind(name, [] {}));
  }

  void errorInABoundCommandReachesTheStatusLine() {
    Shell s;
    Shell::quietStart(s);
    s.w->Bind(QStringLiteral("TableWizard1"), [] { throw EQvError(QStringLiteral("broken")); });
    s.w->StatusMessage(QStringLiteral("Ready ..."));
    s.trigger(QStringLiteral("btnTableWizard"));
    QCOMPARE(s.status(), QStringLiteral("   An Internal Error was detected and corrected."));
    QVERIFY(s.w->isVisible());
  }
};

QV_TEST_MAIN(TestMenus)
#include "tst_menus.moc"
