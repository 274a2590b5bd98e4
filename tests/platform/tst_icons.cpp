// Icons by their freedesktop names: the desktop's theme first, found in the
// XDG data folders; Qt's standard icon where no theme has the name; none
// (so a button shows its label) where neither has it.
#include "icons.h"
#include "testmain.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

QColor centre(const QIcon &icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8); }

} // namespace

class TestIcons : public QObject {
  Q_OBJECT
  QTemporaryDir tmp;
  QString icons; // <tmp>/share/icons, holding the theme "qvtest"
  QStringList savedPaths;
  QString savedTheme, savedFallback;
  QByteArray savedDataDirs;

private slots:
  void initTestCase() {
    // A theme with a single icon, document-new, plain red.
    icons = tmp.path() + "/share/icons";
    const QString actions = icons + "/qvtest/16x16/actions";
    QVERIFY(QDir().mkpath(actions));
    QFile index(icons + "/qvtest/index.theme");
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=QvTest\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(actions + "/document-new.png"));
    savedPaths = QIcon::themeSearchPaths();
    savedTheme = QIcon::themeName();
    savedFallback = QIcon::fallbackThemeName();
    savedDataDirs = qgetenv("XDG_DATA_DIRS");
  }
  void cleanup() {
    QIcon::setThemeSearchPaths(savedPaths);
    QIcon::setThemeName(savedTheme);
    QIcon::setFallbackThemeName(savedFallback);
    qputenv("XDG_DATA_DIRS", savedDataDirs);
  }

  void desktopThemeFoundInTheDataFoldersAndKept() {
    qputenv("XDG_DATA_DIRS", (tmp.path() + "/share").toUtf8());
    QIcon::setThemeName("qvtest"); // the desktop's choice
    qv::PrepareIconTheme();
    QCOMPARE(QIcon::themeName(), QStringLiteral("qvtest"));
    QVERIFY2(QIcon::themeSearchPaths().contains(icons), qPrintable(QIcon::themeSearchPaths().join(':')));
    QCOMPARE(centre(qv::themeIcon("document-new")), QColor(Qt::red));
  }

  // Only the test theme is reachable.
  void fallbackWhereNoThemeHasTheName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("from");
    QTest::newRow("theme has it") << "document-new"
                                  << "theme";
    QTest::newRow("Qt has the same meaning") << "edit-undo"
                                             << "qt";
    QTest::newRow("nobody has it") << "edit-cut"
                                   << "none";
    QTest::newRow("no name") << ""
                             << "none";
  }
  void fallbackWhereNoThemeHasTheName() {
    QFETCH(QString, name);
    QFETCH(QString, from);
    QIcon::setThemeSearchPaths({icons});
    QIcon::setThemeName("qvtest");
    QIcon::setFallbackThemeName("qvtest");
    const QIcon icon = qv::themeIcon(name);
    if (from == "none") {
      QVERIFY(icon.isNull());
    } else {
      QVERIFY(!icon.isNull());
      QCOMPARE(centre(icon) == QColor(Qt::red), from == "theme");
    }
  }
};

QV_TEST_MAIN(TestIcons)
#include "tst_icons.moc"
