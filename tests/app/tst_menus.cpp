// The menus as data: every menu row is bound to a handler or belongs to a
// window still to be built (and then stays disabled), toolbar buttons follow
// their items, and binding checks its names.
#include "menurows.h"
#include "shellfixture.h"
#include "tagcatalogue.h"
#include "testmain.h"

#include <QAction>
#include <QMenuBar>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>

namespace {

// Commands of windows that are not built yet (none now). A command added to
// the menus before its window goes here until the window binds it.
const QStringList kNotYetBuilt = {};

// Hidden and disabled on purpose: never bound.
const QStringList kUnreachable = {QStringLiteral("FileTools1"), QStringLiteral("PrintPreview1"),
                                  QStringLiteral("NetscapeExtensions1"), QStringLiteral("HTML3Extensions1")};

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
      const bool waiting = kNotYetBuilt.contains(name) || kUnreachable.contains(name);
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

  // A command with a menu alias and a toolbar button whose window is not
  // built yet: {menu item, alias, button}; empty when every one is bound.
  void buttonsAndAliasesFollowTheirCommand() {
    Shell s;
    Shell::quietStart(s);
    // The table wizard's item and its two toolbar-only buttons; the
    // Java wizard's item and its alias in the Insert menu with that one's button.
    const QList<QStringList> groups = {
        {QStringLiteral("TableWizard1"), QStringLiteral("btnTableWizard"), QStringLiteral("btnTableWizard2")},
        {QStringLiteral("JavaWizard1"), QStringLiteral("JavaWizard2"), QStringLiteral("tb_JavaWizard2")}};
    for (const QStringList &g : groups) {
      QAction *target = s.w->Action(g.first());
      QVERIFY(target);
      target->setEnabled(false);
      for (const QString &name : g)
        QVERIFY2(!s.w->Action(name)->isEnabled(), qPrintable(name));
      target->setEnabled(true);
      QSignalSpy runs(target, &QAction::triggered);
      // Each mirror runs the command (stopped here before its window opens).
      QObject::connect(target, &QAction::triggered, target, [target] { target->setEnabled(false); });
      for (const QString &name : g.mid(1)) {
        target->setEnabled(true);
        QAction *a = s.w->Action(name);
        QVERIFY2(a->isEnabled(), qPrintable(name));
        a->trigger();
      }
      QCOMPARE(runs.size(), g.size() - 1);
    }
  }

  // Items with a standard meaning show the desktop theme's icon (or Qt's
  // own), also where Qt has none of its own (print, cut, copy, paste): the
  // themes are found with no desktop running. The Edit toolbar shows its
  // buttons' icons with the text as tooltip; the tag toolbars keep labels.
  void standardItemsShowIcons() {
    Shell s;
    Shell::quietStart(s);
    QStringList problems;
    int withIcon = 0;
    auto check = [&](QAction *a, const QString &name, const char *icon) {
      if (!*icon)
        return;
      ++withIcon;
      if (!a)
        problems << name + QStringLiteral(": no action");
      else if (a->icon().isNull())
        problems << name + QStringLiteral(": no icon for ") + QString::fromUtf8(icon);
    };
    for (const qv::MenuRow &r : qv::menuRows()) {
      const QString name = QString::fromUtf8(r.name);
      if (r.flags & qv::mrSubmenu) {
        auto *menu = s.w->findChild<QMenu *>(QString(name).remove(u' ') + QStringLiteral("Menu"));
        check(menu ? menu->menuAction() : nullptr, name, r.icon);
      } else {
        check(s.w->Action(name), name, r.icon);
      }
    }
    for (const qv::TagCommand &c : qv::tagCatalogue())
      check(s.w->Action(QString::fromUtf8(c.name)), QString::fromUtf8(c.name), c.icon);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QVERIFY(withIcon > 0);

    for (const char *name : {"btnNew", "btnOpen", "btnSave", "btnPrint", "btnUndo", "btnCut", "btnCopy", "btnPaste",
                             "btnTile", "btnCascade", "btnArrange", "btnHelp"}) {
      QAction *a = s.w->Action(QString::fromUtf8(name));
      QVERIFY2(a && !a->icon().isNull(), name);
      QVERIFY2(!a->toolTip().isEmpty(), name);
      auto *button = qobject_cast<QToolButton *>(s.w->SpeedBar->widgetForAction(a));
      QVERIFY2(button && button->toolButtonStyle() == Qt::ToolButtonIconOnly, name);
    }
    auto *bold =
        qobject_cast<QToolButton *>(s.w->FormattingBar->widgetForAction(s.w->Action(QStringLiteral("tb_Bold1"))));
    QVERIFY(bold);
    QCOMPARE(bold->toolButtonStyle(), Qt::ToolButtonTextOnly);
    QCOMPARE(bold->text(), QStringLiteral("B"));
    QVERIFY(!s.w->windowIcon().isNull());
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
    // A command no window binds, shown for the test, bound to a failing handler.
    s.w->Action(QStringLiteral("FileTools1"))->setVisible(true);
    s.w->Bind(QStringLiteral("FileTools1"), [] { throw EQvError(QStringLiteral("broken")); });
    s.w->StatusMessage(QStringLiteral("Ready ..."));
    s.trigger(QStringLiteral("FileTools1"));
    QCOMPARE(s.status(), QStringLiteral("   An Internal Error was detected and corrected."));
    QVERIFY(s.w->isVisible());
  }
};

QV_TEST_MAIN(TestMenus)
#include "tst_menus.moc"
