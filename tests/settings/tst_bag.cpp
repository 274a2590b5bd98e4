/*
 * Checks TBag, a store of named string items with upper-cased names, against its rules for INI
 * files, fonts, window placement and colour numbers. Each slot builds a fresh TBag and gives it
 * items directly or through an INI file written into the settings directory. It then compares the
 * result with exact strings, geometries or error messages. The init slot empties that directory
 * before every slot, so no slot sees another's files. Data-driven slots pair a _data method, whose
 * rows can carry a BagAction callable, with a method that fetches each row and runs it.
 */
#include "bag.h"
#include "settingstestutil.h"
#include "testmain.h"

#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include <functional>

using BagAction = std::function<void(TBag &)>;
// Registering the callable type lets QTest rows carry a BagAction column and lets QFETCH copy it
// back out.
Q_DECLARE_METATYPE(BagAction)

namespace {

// Joins the numbers with commas, so {0,1,-1} becomes "0,1,-1", to build placement item text.
QString placement(const QList<int> &v) {
  QStringList s;
  for (int n : v)
    s.append(QString::number(n));
  return s.join(u',');
}

} // namespace

class TestBag : public QObject {
  Q_OBJECT
private slots:
  // Runs before every slot and removes only files, so a slot that creates a directory in the
  // settings directory must remove it itself.
  void init() { clearConfigDir(); }

  // The expected messages fix the order of checks: an empty file name is reported before an empty
  // section, and saving needs at least one item.
  void errorMessages_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sect");
    QTest::addColumn<BagAction>("action");
    QTest::addColumn<QString>("message");
    const BagAction load = [](TBag &b) { b.LoadFromIni(); };
    const BagAction save = [](TBag &b) { b.SaveToIni(); };
    QTest::newRow("GetItem no name") << "quoropt.ini" << "S" << BagAction([](TBag &b) { b.GetItem(""); })
                                     << "No item specified";
    QTest::newRow("SetItem no name") << "quoropt.ini" << "S" << BagAction([](TBag &b) { b.SetItem("", "v"); })
                                     << "No item specified";
    QTest::newRow("SetIntItem no name") << "quoropt.ini" << "S" << BagAction([](TBag &b) { b.SetIntItem("", 1); })
                                        << "No item specified";
    QTest::newRow("load, no file") << "" << "S" << load << "No INI file specified";
    QTest::newRow("load, no section") << "quoropt.ini" << "" << load << "No INI file section specified";
    QTest::newRow("load, neither: file first") << "" << "" << load << "No INI file specified";
    QTest::newRow("save, no file") << "" << "S" << save << "No INI file specified";
    QTest::newRow("save, no section") << "quoropt.ini" << "" << save << "No INI file section specified";
    QTest::newRow("save, no items") << "quoropt.ini" << "S" << save << "No items to write to INI file";
    // After init the file does not exist, so loading adds no items and the save still finds the
    // bag empty.
    QTest::newRow("save, loaded from a missing section")
        << "quoropt.ini" << "Missing" << BagAction([](TBag &b) {
             b.LoadFromIni();
             b.SaveToIni();
           })
        << "No items to write to INI file";
  }
  void errorMessages() {
    QFETCH(QString, file);
    QFETCH(QString, sect);
    QFETCH(BagAction, action);
    QFETCH(QString, message);
    TBag bag;
    bag.SetIniFile(file);
    bag.SetIniSect(sect);
    // Each action must throw EBagError; reaching QFAIL means it returned normally.
    try {
      action(bag);
      QFAIL("no error raised");
    } catch (const EBagError &e) {
      QCOMPARE(e.message(), message);
    }
    // No failing call may leave a settings file behind, including the row that loads and then
    // saves.
    QVERIFY(!QFileInfo::exists(cfgPath("quoropt.ini")));
  }

  // Names match without regard to case and are stored upper-cased, while values are kept as given.
  // Setting EDIT_FONT after Edit_Font replaces "a" with "b" in its first position, so two keys
  // remain. Asking for a missing name returns an empty string and adds nothing. SetIntItem stores
  // the decimal text of the number.
  void itemsAreUpperCaseNames() {
    TBag bag;
    QCOMPARE(bag.GetItem("FORM_PLACE"), QString());
    bag.SetItem("Edit_Font", "a");
    bag.SetIntItem("edit_color", -16777208);
    bag.SetItem("EDIT_FONT", "b");
    QCOMPARE(bag.Count(), 2);
    QCOMPARE(bag.Keys(), QStringList({"EDIT_FONT", "EDIT_COLOR"}));
    QCOMPARE(bag.GetItem("edit_font"), QString("b"));
    QCOMPARE(bag.GetItem("Edit_Color"), QString("-16777208"));
    QCOMPARE(bag.GetItem("form_place"), QString());
  }

  // Loading merges the section into the bag: names and values upper-cased,
  // values cut to 255 characters, empty values skipped, other items kept.
  void loadMergesSection() {
    // 300 characters, so the cut to 255 shows in the result.
    const QByteArray longValue = QByteArray(300, 'a');
    // The file name differs in case from the one the bag is given, and the section appears twice.
    // Only the first [Symbols] section is read, so LATE is absent. Blanks around '=' are trimmed,
    // and the first Lower line wins over the later one. Lines with no name or no '=' are ignored.
    putFile(cfgPath("QuorOpt.ini"), "[Other]\nX=1\n[Symbols]\nform_place=0,1,-1,-1,-1,-1,1,2,3,4\n"
                                    "Lower = mixed Case value\nEmpty=\nLong=" + longValue + "\nLower=second\n"
                                    "=skipped\nno equals\n[symbols]\nLate=1\n");
    TBag bag;
    bag.SetIniFile("quoropt.ini");
    bag.SetIniSect("SYMBOLS");
    bag.SetItem("Keep", "me");
    bag.SetItem("Lower", "old");
    bag.LoadFromIni();
    // KEEP stays first, and LOWER keeps its earlier position while its value is replaced; new
    // names follow in file order.
    QCOMPARE(bag.Keys(), QStringList({"KEEP", "LOWER", "FORM_PLACE", "LONG"}));
    QCOMPARE(bag.Values(), QStringList({"me", "MIXED CASE VALUE", "0,1,-1,-1,-1,-1,1,2,3,4", QString(255, u'A')}));
    QCOMPARE(bag.Count(), 4);
    // A second load of the same section replaces values rather than adding duplicates.
    bag.LoadFromIni();
    QCOMPARE(bag.Count(), 4);
    QCOMPARE(bag.Keys().size(), 4);
  }

  // Saving writes every item in the bag's order into its section, in place,
  // and leaves every other line of the file as it was.
  void saveWritesInPlace() {
    // The CRLF line ends and the comment line must survive unchanged.
    putFile(cfgPath("quoropt.ini"), "; preferences\r\n[Edit Window]\r\nFORM_PLACE=old\r\nForeign=kept\r\n\r\n"
                                    "[Symbols]\r\nFORM_PLACE=1\r\n");
    TBag bag;
    bag.SetIniFile("QuorOpt.ini");
    bag.SetIniSect("Edit Window");
    bag.SetItem("Edit_Font", "2,0<10>-13;0:Courier New");
    bag.SetItem("form_place", "0,1,-1,-1,-1,-1,10,20,30,40");
    bag.SaveToIni();
    // The existing FORM_PLACE line is rewritten where it stands and Foreign is untouched. The new
    // EDIT_FONT goes after the section's last item line, before the blank line, and the [Symbols]
    // section keeps its own FORM_PLACE.
    QCOMPARE(fileBytes(cfgPath("quoropt.ini")),
             QByteArray("; preferences\r\n[Edit Window]\r\nFORM_PLACE=0,1,-1,-1,-1,-1,10,20,30,40\r\nForeign=kept\r\n"
                        "EDIT_FONT=2,0<10>-13;0:Courier New\r\n\r\n[Symbols]\r\nFORM_PLACE=1\r\n"));
    // Section names match without regard to case, and loaded values come back upper-cased,
    // including the font's family.
    TBag other;
    other.SetIniFile("quoropt.ini");
    other.SetIniSect("edit window");
    other.LoadFromIni();
    QCOMPARE(other.Keys(), QStringList({"FORM_PLACE", "FOREIGN", "EDIT_FONT"}));
    QCOMPARE(other.GetItem("Foreign"), QString("KEPT"));
    QCOMPARE(other.GetItem("edit_font"), QString("2,0<10>-13;0:COURIER NEW"));
  }

  void saveFailureNamesTheFile() {
    // A directory with the file's name makes the write fail.
    QDir().mkpath(cfgPath("quoropt.ini"));
    TBag bag;
    bag.SetIniFile("quoropt.ini");
    bag.SetIniSect("Notepad");
    bag.SetItem("FORM_PLACE", "1");
    try {
      bag.SaveToIni();
      QFAIL("no error raised");
    } catch (const ESettingsError &e) {
      // The message carries the full path inside the settings directory.
      QCOMPARE(e.message(), "Unable to write to " + cfgPath("quoropt.ini"));
    }
    // Loading from the directory reads no items, and the item set before stays.
    bag.LoadFromIni(); // reads as empty
    QCOMPARE(bag.Count(), 1);
    // init removes only files, so the directory must be removed here.
    QDir().rmdir(cfgPath("quoropt.ini"));
  }

  // The text form is style,pitch<points>height;colour:family. Style adds bold 1, italic 2,
  // underline 4 and strike-out 8, so all four give 15. In these rows pitch is 2 when fixed pitch
  // is set, 1 when it is set off and 0 when never set. The height is the negative pixel size at 96
  // per 72: 10 pt gives 13.3, written -13. The colour is red + green*256 + blue*65536, so (1,2,3)
  // gives 197121.
  void fontText_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("text");
    QFont italic("Courier New", 10);
    italic.setItalic(true);
    QTest::newRow("italic 10 pt") << italic << QColor(Qt::black) << "2,0<10>-13;0:Courier New";
    QFont all("Times New Roman", 12);
    all.setBold(true);
    all.setItalic(true);
    all.setUnderline(true);
    all.setStrikeOut(true);
    all.setFixedPitch(true);
    QTest::newRow("every style, fixed pitch") << all << QColor(255, 0, 0) << "15,2<12>-16;255:Times New Roman";
    QFont variable("Arial", 9);
    variable.setFixedPitch(false);
    variable.setUnderline(true);
    QTest::newRow("underline, variable pitch") << variable << QColor(0, 0, 255) << "4,1<9>-12;16711680:Arial";
    QFont pixels("Courier New");
    pixels.setPixelSize(20);
    pixels.setBold(true);
    // A 20-pixel font has no point size, so points are derived: 20*72/96 = 15.
    QTest::newRow("pixel size") << pixels << QColor(1, 2, 3) << "1,0<15>-20;197121:Courier New";
  }
  void fontText() {
    QFETCH(QFont, font);
    QFETCH(QColor, color);
    QFETCH(QString, text);
    TBag bag;
    bag.SetFontItem("Edit_Font", font, color);
    QCOMPARE(bag.GetItem("EDIT_FONT"), text);
    // and back
    const TBagFont &got = bag.GetFontItem("Edit_Font", QFont("Other", 30), QColor(Qt::green));
    QCOMPARE(got.Font.family(), font.family());
    QCOMPARE(got.Font.bold(), font.bold());
    QCOMPARE(got.Font.italic(), font.italic());
    QCOMPARE(got.Font.underline(), font.underline());
    QCOMPARE(got.Font.strikeOut(), font.strikeOut());
    QCOMPARE(got.Font.fixedPitch(), font.fixedPitch());
    QCOMPARE(got.Color, color);
    // Converting the read-back font again must give the same text.
    QCOMPARE(TBag::FontToText(got.Font, got.Color), text);
  }

  // A font stored, saved and loaded comes back with its name upper-cased.
  void fontRoundTripThroughFile() {
    QFont f("Courier New", 11);
    f.setBold(true);
    TBag bag;
    bag.SetIniFile("quoropt.ini");
    bag.SetIniSect("Editor Colors");
    bag.SetFontItem("Edit_Font", f, QColor(0x12, 0x34, 0x56));
    bag.SaveToIni();
    TBag loaded;
    loaded.SetIniFile("quoropt.ini");
    loaded.SetIniSect("Editor Colors");
    loaded.LoadFromIni();
    // Called without a colour; the colour still comes from the stored text.
    const TBagFont &got = loaded.GetFontItem("EDIT_FONT", QFont("Other", 30));
    // The family was upper-cased when loaded.
    QCOMPARE(got.Font.family(), QString("COURIER NEW"));
    QCOMPARE(got.Font.pointSize(), 11);
    QVERIFY(got.Font.bold());
    QVERIFY(!got.Font.italic());
    QCOMPARE(got.Color, QColor(0x12, 0x34, 0x56));
  }

  void fontFieldsDecode() {
    TBag bag;
    QFont def("Default", 30);
    def.setItalic(true);
    // With points 0 the font takes pixel size 20 from height -20, style 0 clears the default's
    // italic, and 16711680 is blue.
    bag.SetItem("F", "0,1<0>-20;16711680:Arial"); // no point size: the height decides
    const TBagFont &a = bag.GetFontItem("F", def);
    QCOMPARE(a.Font.pixelSize(), 20);
    QVERIFY(!a.Font.italic());
    QCOMPARE(a.Color, QColor(0, 0, 255));
    // Pitch 2 sets fixed pitch. Only the first ':' ends the colour field, so the family "X:Y"
    // keeps its colon. -16777208 maps to the palette's Text colour.
    bag.SetItem("F", "-1,2<9>-40;-16777208:X:Y"); // negative style clears; a system colour
    const TBagFont &b = bag.GetFontItem("F", def);
    QCOMPARE(b.Font.pointSize(), 9); // the size beats the height
    QVERIFY(!b.Font.italic());
    QVERIFY(b.Font.fixedPitch());
    QCOMPARE(b.Font.family(), QString("X:Y"));
    QCOMPARE(b.Color, QGuiApplication::palette().color(QPalette::Text));
    // A 150-character family is cut to 99 characters.
    bag.SetItem("F", "0,0<10>-13;0:" + QString(150, u'n'));
    QCOMPARE(bag.GetFontItem("F", def).Font.family(), QString(99, u'n'));
    // missing item: the default
    const TBagFont &d = bag.GetFontItem("None", def, QColor(Qt::red));
    QCOMPARE(d.Font, def);
    QCOMPARE(d.Color, QColor(Qt::red));
  }

  // Rows whose separators are missing or out of order, or whose family is empty, give one general
  // message. Fields in the right places that are not integers give a message quoting the field.
  // 99999999999 fails because it is larger than an int can hold.
  void invalidFonts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString invalid = "Invalid font in INI file";
    QTest::newRow("no name after :") << "2,0<10>-13;0:" << invalid;
    QTest::newRow("< before ,") << "2<0,10>-13;0:Arial" << invalid;
    QTest::newRow(", first") << ",0<10>-13;0:Arial" << invalid;
    QTest::newRow("no :") << "2,0<10>-13;0 Arial" << invalid;
    QTest::newRow(": before ;") << "2,0<10>-13:0;Arial" << invalid;
    QTest::newRow("> missing") << "2,0<10-13;0:Arial" << invalid;
    QTest::newRow("plain text") << "Courier New" << invalid;
    QTest::newRow("letters in style") << "b,0<10>-13;0:Arial" << "'b' is not a valid integer value";
    QTest::newRow("empty pitch") << "2,<10>-13;0:Arial" << "'' is not a valid integer value";
    QTest::newRow("blank in size") << "2,0<1 0>-13;0:Arial" << "'1 0' is not a valid integer value";
    QTest::newRow("colour too big") << "2,0<10>-13;99999999999:Arial" << "'99999999999' is not a valid integer value";
  }
  void invalidFonts() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    TBag bag;
    bag.SetItem("EDIT_FONT", text);
    const QFont def("Default", 30);
    try {
      bag.GetFontItem("Edit_Font", def);
      QFAIL("no error raised");
    } catch (const ESettingsError &e) {
      QCOMPARE(e.message(), message);
    }
  }

  // Placement text holds ten numbers. The second is the show state, and the last four are left,
  // top, right and bottom, with right = left + width. So position 100,120 with size 300x200 gives
  // 400,320.
  void placementRoundTrip() {
    QWidget w;
    w.setGeometry(100, 120, 300, 200);
    w.show();
    // Waiting for exposure means the window is shown with its geometry applied before its
    // placement is read.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TBag bag;
    bag.SavePlacement("FORM_PLACE", &w);
    QCOMPARE(bag.GetItem("FORM_PLACE"), QString("0,1,-1,-1,-1,-1,100,120,400,320"));
    QWidget other;
    bag.RestorePlacement("form_place", &other);
    QCOMPARE(other.geometry(), QRect(100, 120, 300, 200));
    QVERIFY(!other.isMaximized());
  }

  // Show states 1, 2 and 3 map to normal, minimised and maximised, and 0 is taken as normal.
  void placementShowState_data() {
    QTest::addColumn<int>("show");
    QTest::addColumn<int>("state");
    QTest::newRow("normal") << 1 << int(Qt::WindowNoState);
    QTest::newRow("minimised") << 2 << int(Qt::WindowMinimized);
    QTest::newRow("maximised") << 3 << int(Qt::WindowMaximized);
    QTest::newRow("hidden is normal") << 0 << int(Qt::WindowNoState);
  }
  void placementShowState() {
    QFETCH(int, show);
    QFETCH(int, state);
    TBag bag;
    bag.SetItem("FORM_PLACE", placement({0, show, -1, -1, -1, -1, 10, 20, 210, 170}));
    QWidget w;
    // Starting maximised shows that states 1 and 0 actively return the window to normal.
    w.setWindowState(Qt::WindowMaximized);
    bag.RestorePlacement("FORM_PLACE", &w);
    QCOMPARE(int(w.windowState()), state);
    // A maximised or minimised widget holds the stored rectangle as its normal geometry: 10,20 to
    // 210,170 is 200x150.
    QCOMPARE(w.normalGeometry().isValid() ? w.normalGeometry() : w.geometry(), QRect(10, 20, 200, 150));
    // and saved back with the same state
    bag.SavePlacement("FORM_PLACE", &w);
    // Show state 0 is written back as 1, and the other states unchanged.
    QCOMPARE(bag.GetItem("FORM_PLACE").section(u',', 1, 1).toInt(), show == 0 ? 1 : show);
  }

  // Each row leaves the widget where it was: a missing item, fewer than ten numbers, an empty
  // field, or a rectangle with no width or height.
  void placementNotApplied_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("missing") << "";
    QTest::newRow("nine numbers") << "0,1,-1,-1,-1,-1,10,20,210";
    QTest::newRow("empty field") << "0,1,,-1,-1,-1,10,20,210,170";
    QTest::newRow("left after right") << "0,1,-1,-1,-1,-1,500,20,100,170";
    QTest::newRow("left equals right") << "0,1,-1,-1,-1,-1,100,20,100,170";
    QTest::newRow("top after bottom") << "0,1,-1,-1,-1,-1,10,300,210,170";
  }
  void placementNotApplied() {
    QFETCH(QString, text);
    TBag bag;
    if (!text.isEmpty())
      bag.SetItem("FORM_PLACE", text);
    QWidget w;
    w.setGeometry(50, 60, 70, 80);
    bag.RestorePlacement("FORM_PLACE", &w);
    QCOMPARE(w.geometry(), QRect(50, 60, 70, 80));
  }

  // Unlike an empty field, a field with letters raises EConversionError, and the widget still
  // keeps its geometry.
  void placementWithNonNumberRaises() {
    TBag bag;
    bag.SetItem("FORM_PLACE", "0,1,-1,-1,x1,-1,10,20,210,170");
    QWidget w;
    w.setGeometry(50, 60, 70, 80);
    try {
      bag.RestorePlacement("FORM_PLACE", &w);
      QFAIL("no error raised");
    } catch (const EConversionError &e) {
      QCOMPARE(e.message(), QString("'x1' is not a valid integer value"));
    }
    QCOMPARE(w.geometry(), QRect(50, 60, 70, 80));
  }

  // A placement from a screen that is gone is moved where it can be seen.
  void placementOffScreenIsBroughtBack() {
    TBag bag;
    // A 300x200 rectangle far to the right of and below the primary screen.
    bag.SetItem("FORM_PLACE", placement({0, 1, -1, -1, -1, -1, 20000, 20000, 20300, 20200}));
    QWidget w;
    bag.RestorePlacement("FORM_PLACE", &w);
    QCOMPARE(w.geometry().size(), QSize(300, 200));
    // The size is kept, and the window is moved to overlap the primary screen's available area.
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().intersects(w.geometry()));
  }

  // Each number is red + green*256 + blue*65536: green 255 gives 65280, and blue 255 gives
  // 16711680.
  void colourNumbers_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("number");
    QTest::newRow("black") << QColor(0, 0, 0) << 0;
    QTest::newRow("red") << QColor(255, 0, 0) << 255;
    QTest::newRow("green") << QColor(0, 255, 0) << 65280;
    QTest::newRow("blue") << QColor(0, 0, 255) << 16711680;
    QTest::newRow("white") << QColor(255, 255, 255) << 16777215;
  }
  void colourNumbers() {
    QFETCH(QColor, color);
    QFETCH(int, number);
    QCOMPARE(TBag::ColorToNumber(color), number);
    // Both directions must agree, so for these colours the mapping goes back and forth exactly.
    QCOMPARE(TBag::NumberToColor(number), color);
  }
};

QV_TEST_MAIN(TestBag)
#include "tst_bag.moc"
