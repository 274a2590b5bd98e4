/*
 * Tests TQvRegistry, which keeps settings either in the INI file named by SetIniName or in a
 * registry back end whose file is named from company and app. setUp sets the names and preference
 * and calls OpenStore; changing any of them closes the store again. rpAuto picks the back end from
 * the platform version, which VersionedRegistry fixes through its PlatformVersion override. Cases
 * cover opening rules, byte-exact encodings, lenient INI parsing of integers and bools, and the
 * registry back end's strict conversions, length limits and silent failures.
 */
#include "registry.h"
#include "settingstestutil.h"
#include "testmain.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A store whose platform version is fixed by the test.
class VersionedRegistry : public TQvRegistry {
public:
  // Returned by PlatformVersion, so each test row sets the version rpAuto sees.
  int major = 0, minor = 0;

protected:
  void PlatformVersion(int &ma, int &mi) const override {
    ma = major;
    mi = minor;
  }
};

// Sets all three names and the preference before OpenStore, since a store opens only when every
// name is set. ini defaults to the upper-case name the INI tests check.
void setUp(TQvRegistry &r, TRegPreference pref, const QString &ini = QStringLiteral("QUORVANE.INI")) {
  r.SetApp(QStringLiteral("Quorvane HTML Editor Version 2"));
  r.SetCompany(QStringLiteral("Quorvane Software"));
  r.SetIniName(ini);
  r.SetPreference(pref);
  r.OpenStore();
}

// Registry back end's file name: company, " - ", then app, as setUp sets them.
const char *kRegFile = "Quorvane Software - Quorvane HTML Editor Version 2.ini";

} // namespace

class TestQvRegistry : public QObject {
  Q_OBJECT
private slots:
  // Empties the config directory before each test, so files from earlier cases cannot answer
  // reads.
  void init() { clearConfigDir(); }

  // An empty app, company or INI name leaves the store closed.
  void storeOpensOnlyWithAllNames_data() {
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("ini");
    QTest::addColumn<bool>("opens");
    QTest::newRow("all set") << "App" << "Maker" << "x.ini" << true;
    QTest::newRow("no App") << "" << "Maker" << "x.ini" << false;
    QTest::newRow("no Company") << "App" << "" << "x.ini" << false;
    QTest::newRow("no IniName") << "App" << "Maker" << "" << false;
  }
  void storeOpensOnlyWithAllNames() {
    QFETCH(QString, app);
    QFETCH(QString, company);
    QFETCH(QString, ini);
    QFETCH(bool, opens);
    TQvRegistry r;
    QCOMPARE(r.Kind(), TQvRegistry::beClosed);
    r.SetApp(app);
    r.SetCompany(company);
    r.SetIniName(ini);
    r.SetPreference(rpIni);
    r.OpenStore();
    QCOMPARE(r.IsOpen(), opens);
    // A closed store still answers reads with the default. Only writes throw, and they create no
    // file.
    QCOMPARE(r.ReadString("A", "k", "def"), QString("def"));
    if (!opens) {
      QVERIFY_THROWS_EXCEPTION(ESettingsError, r.WriteString("A", "k", "v"));
      QVERIFY(QDir(qv::configDir()).entryList(QDir::Files).isEmpty());
    }
  }

  // Each setter closes an open store, so OpenStore must be called again after any change. The kind
  // then follows the new preference.
  void propertyChangeClosesStore() {
    TQvRegistry r;
    setUp(r, rpIni);
    QVERIFY(r.IsOpen());
    r.SetIniName("other.ini");
    QVERIFY(!r.IsOpen());
    r.OpenStore();
    QVERIFY(r.IsOpen());
    r.SetPreference(rpRegistry);
    QVERIFY(!r.IsOpen());
    r.OpenStore();
    QCOMPARE(r.Kind(), TQvRegistry::beRegistry);
    r.CloseStore();
    QVERIFY(!r.IsOpen());
  }

  // rpAuto chooses beIni up to 3.20 and beRegistry from 3.21, comparing major first. So 2.99 stays
  // INI because 2 < 3, and 4.0 is registry although its minor is 0.
  void autoChoosesByPlatformVersion_data() {
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("kind");
    QTest::newRow("3.10") << 3 << 10 << int(TQvRegistry::beIni);
    QTest::newRow("3.20") << 3 << 20 << int(TQvRegistry::beIni);
    QTest::newRow("3.21") << 3 << 21 << int(TQvRegistry::beRegistry);
    QTest::newRow("4.0") << 4 << 0 << int(TQvRegistry::beRegistry);
    QTest::newRow("2.99") << 2 << 99 << int(TQvRegistry::beIni);
  }
  void autoChoosesByPlatformVersion() {
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, kind);
    VersionedRegistry r;
    r.major = major;
    r.minor = minor;
    setUp(r, rpAuto);
    QCOMPARE(int(r.Kind()), kind);
  }

  // What the store writes, byte for byte.
  void valueEncodings() {
    // Sections appear in the order first written and new keys join their section, so Word Wrap
    // lands in [Editor] even though MDI Left was written in between. Bools are stored as 1 and 0,
    // and INT_MIN in full decimal.
    TQvRegistry r;
    setUp(r, rpIni);
    r.WriteString("Application Header", "User Name", "Ann Author");
    r.WriteInteger("Editor", "Tab Size", 4);
    r.WriteInteger("Application Options", "MDI Left", -8);
    r.WriteBool("Editor", "Word Wrap", true);
    r.WriteBool("Editor", "Smart Tabs", false);
    r.WriteInteger("Application Options", "MDI Top", INT_MIN);
    QCOMPARE(r.StorePath(), cfgPath("QUORVANE.INI"));
    QCOMPARE(fileBytes(cfgPath("QUORVANE.INI")),
             QByteArray("[Application Header]\nUser Name=Ann Author\n"
                        "[Editor]\nTab Size=4\nWord Wrap=1\nSmart Tabs=0\n"
                        "[Application Options]\nMDI Left=-8\nMDI Top=-2147483648\n"));
    QCOMPARE(r.ReadInteger("Application Options", "MDI Top", 1), INT_MIN);
    QCOMPARE(r.ReadBool("Editor", "Word Wrap", false), true);
    QCOMPARE(r.ReadBool("Editor", "Smart Tabs", true), false);
  }

  // Stored text is read with default 77. It may be decimal with one sign and outer blanks, or
  // 0x/0X hex with leading zeros allowed but at most 32 significant bits; anything else gives the
  // default.
  void iniIntegerParsing_data() {
    QTest::addColumn<QByteArray>("stored"); // "<none>": key missing
    QTest::addColumn<int>("expected");      // with default 77
    QTest::newRow("decimal") << QByteArray("42") << 42;
    QTest::newRow("negative") << QByteArray("-42") << -42;
    QTest::newRow("plus sign") << QByteArray("+42") << 42;
    QTest::newRow("blanks around") << QByteArray("  42  ") << 42;
    QTest::newRow("hex 0x1F") << QByteArray("0x1F") << 31;
    QTest::newRow("hex 0X1f") << QByteArray("0X1f") << 31;
    // Hex keeps the 32 bits as they are, so all ones read as -1.
    QTest::newRow("hex full 32 bits") << QByteArray("0xFFFFFFFF") << -1;
    QTest::newRow("hex too long") << QByteArray("0x100000000") << 77;
    QTest::newRow("hex leading zeros") << QByteArray("0x000000001") << 1;
    QTest::newRow("hex twice") << QByteArray("0x0x1F") << 77;
    QTest::newRow("hex with blank") << QByteArray("0x 1F") << 77;
    QTest::newRow("0x alone") << QByteArray("0x") << 77;
    QTest::newRow("0x bad digit") << QByteArray("0x1G") << 77;
    QTest::newRow("0x with sign") << QByteArray("0x-1") << 77;
    QTest::newRow("trailing letters") << QByteArray("12abc") << 77;
    QTest::newRow("inner blank") << QByteArray("1 2") << 77;
    QTest::newRow("letters") << QByteArray("abc") << 77;
    QTest::newRow("sign only") << QByteArray("-") << 77;
    QTest::newRow("empty") << QByteArray("") << 77;
    // Decimal beyond int range gives the default instead of wrapping, while INT_MIN itself is
    // accepted.
    QTest::newRow("too big") << QByteArray("2147483648") << 77;
    QTest::newRow("smallest") << QByteArray("-2147483648") << INT_MIN;
    QTest::newRow("missing") << QByteArray("<none>") << 77;
  }
  void iniIntegerParsing() {
    QFETCH(QByteArray, stored);
    QFETCH(int, expected);
    putFile(cfgPath("QUORVANE.INI"), stored == "<none>" ? QByteArray("[Editor]\n") : "[Editor]\nTab Size=" + stored + "\n");
    TQvRegistry r;
    setUp(r, rpIni);
    QCOMPARE(r.ReadInteger("Editor", "Tab Size", 77), expected);
  }

  // Bools use the integer rules: any nonzero integer is true, zero is false, and text that is no
  // integer gives the default.
  void iniBoolParsing_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("def");
    QTest::addColumn<bool>("expected");
    QTest::newRow("1") << QByteArray("1") << false << true;
    QTest::newRow("0") << QByteArray("0") << true << false;
    QTest::newRow("2 is true") << QByteArray("2") << false << true;
    QTest::newRow("-1 is true") << QByteArray("-1") << false << true;
    QTest::newRow("hex 0x0") << QByteArray("0x0") << true << false;
    QTest::newRow("letters give default true") << QByteArray("yes") << true << true;
    QTest::newRow("letters give default false") << QByteArray("true") << false << false;
    QTest::newRow("empty gives default") << QByteArray("") << true << true;
  }
  void iniBoolParsing() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, def);
    QFETCH(bool, expected);
    putFile(cfgPath("QUORVANE.INI"), "[System]\nOpen Template=" + stored + "\n");
    TQvRegistry r;
    setUp(r, rpIni);
    QCOMPARE(r.ReadBool("System", "Open Template", def), expected);
    QCOMPARE(r.ReadBool("System", "Create Backup", def), def); // missing key
  }

  // An empty stored value comes back empty, not as the default; a missing key gives the default;
  // the 1100-character value is cut to 1023.
  void iniStrings() {
    putFile(cfgPath("quorvane.ini"), "[Application Header]\nOrganisation=\nEMail=old@example.org\n"
                                     "[MRU]\n0=" + QByteArray(1100, 'p') + "\n");
    TQvRegistry r;
    setUp(r, rpIni); // "QUORVANE.INI" finds "quorvane.ini"
    QCOMPARE(r.StorePath(), cfgPath("quorvane.ini"));
    QCOMPARE(r.ReadString("Application Header", "Organisation", "Org"), QString(""));
    QCOMPARE(r.ReadString("Application Header", "Home Page", "http://"), QString("http://"));
    QCOMPARE(r.ReadString("MRU", "0", ""), QString(1023, u'p'));
    // read as "EMail", written as "Email": one key
    r.WriteString("Application Header", "Email", "new@example.org");
    QCOMPARE(r.ReadString("Application Header", "EMail", ""), QString("new@example.org"));
    // The key keeps its stored spelling EMail, and no second file with the upper-case INI name
    // appears.
    QVERIFY(fileBytes(cfgPath("quorvane.ini")).contains("\nEMail=new@example.org\n"));
    QVERIFY(!QFileInfo::exists(cfgPath("QUORVANE.INI")));
  }

  // The INI name given is matched without regard to case against the file on disk, which is
  // spelled differently.
  void netscapeStore() {
    putFile(cfgPath("Netscape.INI"), "[Bookmark List]\nFile TTTLocation=/home/u/bookmark.htm\n");
    TQvRegistry net;
    net.SetApp("Netscape");
    net.SetCompany("Netscape Corp");
    net.SetIniName("netscape.ini");
    net.SetPreference(rpIni);
    net.OpenStore();
    QCOMPARE(net.ReadString("Bookmark List", "File TTTLocation", "???"), QString("/home/u/bookmark.htm"));
    QCOMPARE(net.ReadString("Bookmark List", "Other", "???"), QString("???"));
  }

  // A directory at the INI path makes reads give defaults, while writes throw with the full path.
  void failedIniWriteRaises() {
    QDir().mkpath(cfgPath("QUORVANE.INI")); // a directory where the file should be
    TQvRegistry r;
    setUp(r, rpIni);
    QCOMPARE(r.ReadInteger("Editor", "Tab Size", 8), 8);
    try {
      r.WriteBool("Editor", "Word Wrap", true);
      QFAIL("no error raised");
    } catch (const ESettingsError &e) {
      QCOMPARE(e.message(), "Unable to write to " + cfgPath("QUORVANE.INI"));
    }
    QDir().rmdir(cfgPath("QUORVANE.INI"));
  }

  // The registry back end keeps its entries in a file of its own.
  void registryBackEnd() {
    // The registry back end writes the same INI layout into its own file and leaves the INI name
    // unused. Section and key lookups ignore case here too.
    TQvRegistry r;
    setUp(r, rpRegistry);
    QCOMPARE(r.Kind(), TQvRegistry::beRegistry);
    QCOMPARE(r.StorePath(), cfgPath(kRegFile));
    r.WriteString("Tags", "Case", "U");
    r.WriteInteger("Editor", "Tab Size", -3);
    r.WriteBool("Editor", "Word Wrap", false);
    QVERIFY(!QFileInfo::exists(cfgPath("QUORVANE.INI")));
    QCOMPARE(fileBytes(cfgPath(kRegFile)), QByteArray("[Tags]\nCase=U\n[Editor]\nTab Size=-3\nWord Wrap=0\n"));
    QCOMPARE(r.ReadString("tags", "CASE", "W"), QString("U"));
    QCOMPARE(r.ReadInteger("Editor", "Tab Size", 8), -3);
    QCOMPARE(r.ReadBool("Editor", "Word Wrap", true), false);
    QCOMPARE(r.ReadBool("Editor", "Smart Tabs", true), true);
    QCOMPARE(r.ReadInteger("Editor", "Missing", 8), 8);
  }

  // Strings over 255 characters do not read back from the registry back end, and reads give the
  // default; 255 itself reads back.
  void registryValueLimit_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("readsBack");
    QTest::newRow("255") << 255 << true;
    QTest::newRow("256") << 256 << false;
    QTest::newRow("2000") << 2000 << false;
  }
  void registryValueLimit() {
    QFETCH(int, length);
    QFETCH(bool, readsBack);
    TQvRegistry r;
    setUp(r, rpRegistry);
    const QString v(length, u'v');
    r.WriteString("MRU", "0", v);
    QCOMPARE(r.ReadString("MRU", "0", "def"), readsBack ? v : QString("def"));
    // names longer than a registry key name allows are neither written nor read
    const QString longKey(256, u'k');
    r.WriteString("MRU", longKey, "x");
    QCOMPARE(r.ReadString("MRU", longKey, "def"), QString("def"));
    // The file check shows the long key was never written, not just hidden from reads.
    QVERIFY(!fileBytes(cfgPath(kRegFile)).contains(longKey.toLatin1()));
  }

  // Unlike the INI store, the registry back end accepts only decimal integers. For letters, hex
  // and empty text it throws EConversionError quoting the stored text.
  void registryConversionErrors_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("letters") << QByteArray("abc");
    QTest::newRow("trailing letters") << QByteArray("12abc");
    QTest::newRow("hex is not decimal") << QByteArray("0x1F");
    QTest::newRow("empty") << QByteArray("");
  }
  void registryConversionErrors() {
    QFETCH(QByteArray, stored);
    putFile(cfgPath(kRegFile), "[Editor]\nTab Size=" + stored + "\n");
    TQvRegistry r;
    setUp(r, rpRegistry);
    const QString expected = QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(stored));
    // Round 0 reads as integer and round 1 as bool; both must throw the same message.
    for (int round = 0; round < 2; ++round) {
      try {
        if (round == 0)
          r.ReadInteger("Editor", "Tab Size", 8);
        else
          r.ReadBool("Editor", "Tab Size", true);
        QFAIL("no error raised");
      } catch (const EConversionError &e) {
        QCOMPARE(e.message(), expected);
      }
    }
  }

  // When the registry back end's file cannot be opened, the store still counts as open and
  // StorePath is empty. Writes are dropped without error and reads give defaults.
  void registryFailuresAreSilent() {
    QDir().mkpath(cfgPath(kRegFile)); // the store cannot be opened
    TQvRegistry r;
    setUp(r, rpRegistry);
    QVERIFY(r.IsOpen());
    QCOMPARE(r.StorePath(), QString());
    r.WriteString("Tags", "Case", "U"); // no error
    QCOMPARE(r.ReadString("Tags", "Case", "W"), QString("W"));
    QCOMPARE(r.ReadInteger("Editor", "Tab Size", 8), 8);
    QDir().rmdir(cfgPath(kRegFile));
  }
};

QV_TEST_MAIN(TestQvRegistry)
#include "tst_registry.moc"
