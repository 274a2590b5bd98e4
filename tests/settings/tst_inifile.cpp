/*
 * Exercises qv::IniFile with Qt Test data-driven cases. Each case writes raw bytes to t.ini in the
 * config directory with putFile, reads or writes through a fresh IniFile, and compares the
 * returned strings or the file's exact bytes from fileBytes. Read cases pin down the parsing
 * rules: case-blind names, blanks, line ends, encodings, duplicates and the 1023-character cut.
 * Write cases require every untouched byte to survive. The last tests cover failed writes,
 * symlinks, and the parse cache shared across instances and counted by parseCount.
 */
#include "inifile.h"
#include "settingstestutil.h"
#include "testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using qv::IniFile;

class TestIniFile : public QObject {
  Q_OBJECT

  QString path() const { return cfgPath(QStringLiteral("t.ini")); }

private slots:
  // Qt Test calls init before every test function and every data row. clearCache is static, so
  // without it a parse cached by one row could answer the next row's reads.
  void init() {
    QFile::remove(path());
    IniFile::clearCache();
  }

  // Each row gives raw file bytes, the names asked for and the string readString must return. A
  // row expecting "<def>" therefore means the lookup found nothing.
  void readRules_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // default is "<def>"

    QTest::newRow("plain") << QByteArray("[A]\nk=v\n") << "A" << "k" << "v";
    QTest::newRow("names ignore case") << QByteArray("[Tags]\nStay Selected=N\n") << "TAGS" << "stay selected" << "N";
    QTest::newRow("blanks around names and value")
        << QByteArray("  [ Editor ]  \n\t Tab Size \t=  4 \t\n") << "Editor" << "Tab Size" << "4";
    QTest::newRow("blanks inside a value stay") << QByteArray("[A]\nk= a  b \n") << "A" << "k" << "a  b";
    QTest::newRow("utf-8 BOM") << QByteArray("\xEF\xBB\xBF[A]\nk=v\n") << "A" << "k" << "v";
    QTest::newRow("CR LF") << QByteArray("[A]\r\nk=v\r\nj=w\r\n") << "A" << "j" << "w";
    // A lone CR also breaks lines. Otherwise the whole file would be one header line and k would
    // not be found.
    QTest::newRow("lone CR") << QByteArray("[A]\rk=v\rj=w") << "A" << "k" << "v";
    QTest::newRow("no final break") << QByteArray("[A]\nk=last") << "A" << "k" << "last";
    QTest::newRow("empty value is not the default") << QByteArray("[A]\nk=\n") << "A" << "k" << "";
    QTest::newRow("missing key") << QByteArray("[A]\nk=v\n") << "A" << "x" << "<def>";
    QTest::newRow("missing section") << QByteArray("[A]\nk=v\n") << "B" << "k" << "<def>";
    QTest::newRow("key of another section") << QByteArray("[A]\nk=v\n[B]\n") << "B" << "k" << "<def>";
    // Duplicates are settled by file order: the earlier key or section answers, and keys under a
    // later header with the same case-blind name are never merged in.
    QTest::newRow("first duplicate key wins") << QByteArray("[A]\nk=1\nK=2\n") << "A" << "k" << "1";
    QTest::newRow("first duplicate section wins") << QByteArray("[A]\nk=1\n[B]\n[a]\nk=2\nj=3\n") << "A" << "k" << "1";
    QTest::newRow("later duplicate section is not read") << QByteArray("[A]\nk=1\n[a]\nj=3\n") << "A" << "j" << "<def>";
    QTest::newRow("value keeps further =") << QByteArray("[A]\nurl=a=b\n") << "A" << "url" << "a=b";
    QTest::newRow("comment is no key") << QByteArray("[A]\n;k=1\n# k=2\n") << "A" << "k" << "<def>";
    QTest::newRow("line without = skipped") << QByteArray("[A]\njunk line\nk=v\n") << "A" << "k" << "v";
    QTest::newRow("line starting with =") << QByteArray("[A]\n=v\n") << "A" << "" << "<def>";
    QTest::newRow("key before any section") << QByteArray("k=v\n[A]\n") << "A" << "k" << "<def>";
    // A line that starts with [ but lacks ] closes the current section without opening one. Its
    // following keys belong to no section until the next complete header.
    QTest::newRow("header without ] ends section") << QByteArray("[A]\nk=1\n[B\nj=2\n") << "A" << "j" << "<def>";
    QTest::newRow("header without ] keeps earlier keys") << QByteArray("[A]\nk=1\n[B\nj=2\n") << "A" << "k" << "1";
    QTest::newRow("keys after bad header and a good one") << QByteArray("[B\nj=2\n[C]\nm=3\n") << "C" << "m" << "3";
    // Bytes that are not valid UTF-8 make the file decode as Windows-1252, here giving é and €.
    // The next row shows valid UTF-8 is read as UTF-8.
    QTest::newRow("windows-1252 bytes") << QByteArray("[A]\nk=caf\xE9 \x80\n") << "A" << "k" << QString::fromUtf8("café €");
    QTest::newRow("utf-8 text") << QByteArray("[A]\nk=caf\xC3\xA9\n") << "A" << "k" << QString::fromUtf8("café");
    // The literal is split before b so b is not read as a further hex digit of \x1A. The length 10
    // leaves out the final line break.
    QTest::newRow("NUL and control bytes kept")
        << QByteArray("[A]\nk=a\x01\x1A" "b\n", 10) << "A" << "k" << QString::fromLatin1("a\x01\x1A" "b");
  }
  // Reads through a newly built IniFile right after putFile, so the answer comes from parsing this
  // row's bytes.
  void readRules() {
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    putFile(path(), file);
    QCOMPARE(IniFile(path()).readString(section, key, QStringLiteral("<def>")), expected);
  }

  // readString cuts values to 1023 characters, so 1024 and 5000 both read back as 1023, while
  // shorter values are untouched.
  void valuesAreCutTo1023Characters_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expected");
    QTest::newRow("1022") << 1022 << 1022;
    QTest::newRow("1023") << 1023 << 1023;
    QTest::newRow("1024") << 1024 << 1023;
    QTest::newRow("5000") << 5000 << 1023;
  }
  void valuesAreCutTo1023Characters() {
    QFETCH(int, length);
    QFETCH(int, expected);
    QByteArray v;
    for (int i = 0; i < length; ++i)
      v.append(char('a' + i % 26));
    putFile(path(), "[A]\nk=" + v + "\n");
    const QString got = IniFile(path()).readString("A", "k");
    QCOMPARE(got.size(), expected);
    QCOMPARE(got, QString::fromLatin1(v.left(expected)));
    // value returns the whole stored text and reports through found whether the key exists.
    bool found = false;
    QCOMPARE(IniFile(path()).value("A", "k", &found).size(), length); // the uncut value
    QVERIFY(found);
  }

  // readSectionKeys lists each key once, in file order, with the spelling of its first appearance
  // and without surrounding blanks. It skips comments, lines without =, the later edit_font and
  // the duplicate section [x], so late never appears under X.
  void sectionKeysInFileOrder() {
    putFile(path(), "[X]\nz=0\n[Edit Window]\nFORM_PLACE=1\n;c=2\nEDIT_FONT=\nedit_font=again\n  Edit_Color = 3\nno equals\n"
                    "[x]\nlate=1\n");
    IniFile ini(path());
    QCOMPARE(ini.readSectionKeys("edit window"), QStringList({"FORM_PLACE", "EDIT_FONT", "Edit_Color"}));
    QCOMPARE(ini.readSectionKeys("X"), QStringList({"z"}));
    QCOMPARE(ini.readSectionKeys("missing"), QStringList());
    QCOMPARE(ini.readSectionNames(), QStringList({"X", "Edit Window"}));
    // sectionExists matches whole names without regard to case; a prefix such as Edit does not
    // count.
    QVERIFY(ini.sectionExists("EDIT WINDOW"));
    QVERIFY(!ini.sectionExists("Edit"));
  }

  // Every write keeps every byte it does not change.
  void writeRules_data() {
    QTest::addColumn<QByteArray>("before"); // "<none>": no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("creates the file") << QByteArray("<none>") << "MRU" << "0" << "/tmp/a.html"
                                      << QByteArray("[MRU]\n0=/tmp/a.html\n");
    QTest::newRow("empty file") << QByteArray("") << "A" << "k" << "v" << QByteArray("[A]\nk=v\n");
    // Replacing rewrites only the matched line. Comments, blank lines and unknown keys survive
    // byte for byte.
    QTest::newRow("replaces in place, keeps foreign lines")
        << QByteArray("; my notes\n[Editor]\nWord Wrap=1\n; keep me\nUnknown=x\nTab Size=8\n\n[Tags]\nCase=W\n")
        << "editor" << "tab size" << "4"
        << QByteArray("; my notes\n[Editor]\nWord Wrap=1\n; keep me\nUnknown=x\nTab Size=4\n\n[Tags]\nCase=W\n");
    // The key's spelling and the blanks around = stay as they were; the old value's trailing
    // blanks go with the value.
    QTest::newRow("keeps spelling and blanks before the value")
        << QByteArray("[A]\n  Home Page =  old  \n") << "a" << "HOME PAGE" << "new"
        << QByteArray("[A]\n  Home Page =  new\n");
    // A new key goes right after the section's last key line, ahead of the blank line and comment
    // that lead into the next header.
    QTest::newRow("adds a key after the section's last key")
        << QByteArray("[A]\nk=1\n\n; about B\n[B]\nj=2\n") << "A" << "n" << "x"
        << QByteArray("[A]\nk=1\nn=x\n\n; about B\n[B]\nj=2\n");
    QTest::newRow("adds a key to a section without keys")
        << QByteArray("[A]\n\n[B]\n") << "A" << "n" << "x" << QByteArray("[A]\nn=x\n\n[B]\n");
    QTest::newRow("adds a section at the end")
        << QByteArray("[A]\nk=1\n") << "Tags" << "Case" << "U" << QByteArray("[A]\nk=1\n[Tags]\nCase=U\n");
    // Appending to a file without a final break first adds one and ends the new line with one.
    // Replacing the last line's value adds none.
    QTest::newRow("missing final break")
        << QByteArray("[A]\nk=1") << "A" << "n" << "2" << QByteArray("[A]\nk=1\nn=2\n");
    QTest::newRow("missing final break, new section")
        << QByteArray("[A]\nk=1") << "B" << "n" << "2" << QByteArray("[A]\nk=1\n[B]\nn=2\n");
    QTest::newRow("missing final break, replace keeps it missing")
        << QByteArray("[A]\nk=1") << "A" << "k" << "22" << QByteArray("[A]\nk=22");
    // New lines take the file's break style. With mixed ends the first break decides, so n=3 gets
    // CR LF although its neighbours end in LF.
    QTest::newRow("CR LF kept for new lines")
        << QByteArray("[A]\r\nk=1\r\n") << "B" << "n" << "2" << QByteArray("[A]\r\nk=1\r\n[B]\r\nn=2\r\n");
    QTest::newRow("CR LF replace")
        << QByteArray("[A]\r\nk=1\r\nj=2\r\n") << "A" << "k" << "" << QByteArray("[A]\r\nk=\r\nj=2\r\n");
    QTest::newRow("mixed line ends: the first style wins")
        << QByteArray("[A]\r\nk=1\nj=2\n") << "A" << "n" << "3" << QByteArray("[A]\r\nk=1\nj=2\nn=3\r\n");
    QTest::newRow("BOM kept") << QByteArray("\xEF\xBB\xBF[A]\nk=1\n") << "a" << "k" << "2"
                              << QByteArray("\xEF\xBB\xBF[A]\nk=2\n");
    QTest::newRow("first duplicate section written")
        << QByteArray("[A]\nk=1\n[a]\nk=9\n") << "A" << "k" << "2" << QByteArray("[A]\nk=2\n[a]\nk=9\n");
    QTest::newRow("first duplicate key written")
        << QByteArray("[A]\nk=1\nk=9\n") << "A" << "K" << "2" << QByteArray("[A]\nk=2\nk=9\n");
    // A value equal to the trimmed stored one leaves the file untouched, odd blanks included.
    QTest::newRow("unchanged value leaves the file alone")
        << QByteArray("[A]\nk = 1  \n") << "A" << "k" << "1" << QByteArray("[A]\nk = 1  \n");
    // A file read as Windows-1252 is written back in that encoding while the new text fits it.
    QTest::newRow("windows-1252 file keeps its bytes")
        << QByteArray("[A]\nname=Jos\xE9\nk=1\n") << "A" << "k" << QString::fromUtf8("€ é")
        << QByteArray("[A]\nname=Jos\xE9\nk=\x80 \xE9\n");
    // When the new text cannot be held, the whole file is re-encoded as UTF-8, so the é already in
    // name also becomes two bytes.
    QTest::newRow("windows-1252 file turns utf-8 for text it cannot hold")
        << QByteArray("[A]\nname=Jos\xE9\nk=1\n") << "A" << "k" << QString::fromUtf8("日本")
        << QByteArray("[A]\nname=Jos\xC3\xA9\nk=\xE6\x97\xA5\xE6\x9C\xAC\n");
    QTest::newRow("utf-8 file") << QByteArray("[A]\nname=Jos\xC3\xA9\n") << "A" << "k" << QString::fromUtf8("é")
                                << QByteArray("[A]\nname=Jos\xC3\xA9\nk=\xC3\xA9\n");
    // Replacing the only invalid byte would leave bytes that read as UTF-8 and change the header's
    // text. So the file is written as UTF-8, and each of the two header characters becomes two
    // bytes.
    QTest::newRow("windows-1252 file whose bytes would turn valid UTF-8")
        << QByteArray("[o\xC3\xA7]\nK=\xE7") << QString::fromUtf8("o\u00c3\u00a7") << "K" << "v"
        << QByteArray("[o\xC3\x83\xC2\xA7]\nK=v");
    // The same re-encoding keeps A's two characters as two characters once B's invalid byte is
    // gone.
    QTest::newRow("windows-1252 file keeps the text of other keys")
        << QByteArray("[S]\nA=\xC3\xA9\nB=\xE9\n") << "S" << "B" << "x"
        << QByteArray("[S]\nA=\xC3\x83\xC2\xA9\nB=x\n");
    // A lone CR placed right before the empty line's LF would merge with it into one CR LF and
    // swallow the blank line. Here the inserted line therefore ends in CR LF.
    QTest::newRow("new line before an empty LF line in a CR file")
        << QByteArray("[A]\r[S]\n\n[T]\nx=1\n") << "S" << "k" << "v" << QByteArray("[A]\r[S]\nk=v\r\n\n[T]\nx=1\n");
    // CR and LF inside a value become blanks, so a value cannot start a new header or key line.
    // The CR LF pair turns into two blanks.
    QTest::newRow("line breaks in a value cannot add lines")
        << QByteArray("[A]\n") << "A" << "k" << "a\n[B]\r\nx=1" << QByteArray("[A]\nk=a [B]  x=1\n");
    // The incomplete [A is not section A, so a well-formed [A] is appended at the end.
    QTest::newRow("bad header is not the section")
        << QByteArray("[A\nk=1\n") << "A" << "k" << "2" << QByteArray("[A\nk=1\n[A]\nk=2\n");
    // Qt's UTF-8 decoder drops EF BB BF at the start of what it decodes; at
    // a line's start it is the character U+FEFF of the key
    QTest::newRow("U+FEFF starting a line is part of its key")
        << QByteArray("[A]\n\xEF\xBB\xBFk=1\n") << "A" << QStringLiteral("\ufeffk") << "2"
        << QByteArray("[A]\n\xEF\xBB\xBFk=2\n");
    QTest::newRow("binary junk kept")
        << QByteArray(1, '\0') + "\xFF\xFE junk\n[A]\nk=1\n" << "A" << "k" << "2"
        << QByteArray(1, '\0') + "\xFF\xFE junk\n[A]\nk=2\n";
  }
  // Writes through a fresh IniFile and compares every byte of the result, so any change outside
  // the target line fails the row.
  void writeRules() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    if (before != "<none>")
      putFile(path(), before);
    IniFile ini(path());
    ini.writeString(section, key, value);
    QCOMPARE(fileBytes(path()), after);
  }

  // Names the format cannot hold are refused on writing and found nowhere
  // on reading; the file stays as it was.
  void namesTheFormatCannotHold_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::newRow("key like a header") << "S" << "[T]";
    QTest::newRow("key with =") << "S" << "a=b";
    QTest::newRow("key like a comment") << "S" << ";k";
    QTest::newRow("key with LF") << "S" << "a\nb";
    QTest::newRow("key with CR") << "S" << "a\rb";
    // A key of only blanks trims to empty and is refused like the others.
    QTest::newRow("empty key") << "S" << "  ";
    QTest::newRow("section with ]") << "x]y" << "k";
    QTest::newRow("section with LF") << "S\nT" << "k";
  }
  // Each refused write must throw ESettingsError before touching the file. The reads then show the
  // name matches nothing and section T still parses.
  void namesTheFormatCannotHold() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    const QByteArray before("[S]\nk=1\n[T]\nx=1\n");
    putFile(path(), before);
    IniFile ini(path());
    QVERIFY_THROWS_EXCEPTION(ESettingsError, ini.writeString(section, key, "v"));
    QCOMPARE(fileBytes(path()), before);
    // found starts true so the check proves value sets it to false.
    bool found = true;
    ini.value(section, key, &found);
    QVERIFY(!found);
    QCOMPARE(ini.readString("T", "x"), QString("1"));
    QCOMPARE(ini.readSectionNames(), QStringList({"S", "T"}));
  }

  // writeStrings sets several keys of one section in one call. The later edit_font write replaces
  // EDIT_FONT in place, keeping the first spelling, rather than adding a key.
  void writeThenReadBack() {
    IniFile ini(path());
    ini.writeStrings("Edit Window", {{"FORM_PLACE", "0,1,-1,-1,-1,-1,10,20,300,400"}, {"EDIT_FONT", "0,2<10>-13;0:COURIER NEW"}});
    ini.writeString("Edit Window", "edit_font", "x");
    QCOMPARE(ini.readString("EDIT WINDOW", "Edit_Font"), QString("x"));
    QCOMPARE(ini.readSectionKeys("Edit Window"), QStringList({"FORM_PLACE", "EDIT_FONT"}));
    QCOMPARE(fileBytes(path()), QByteArray("[Edit Window]\nFORM_PLACE=0,1,-1,-1,-1,-1,10,20,300,400\nEDIT_FONT=x\n"));
  }

  // A name given in another letter case finds the existing file.
  void fileNameWithoutRegardToCase() {
    putFile(cfgPath("QuorOpt.ini"), "[Symbols]\nFORM_PLACE=1\n");
    IniFile ini = IniFile::inConfigDir("quoropt.ini");
    QCOMPARE(ini.readString("Symbols", "FORM_PLACE"), QString("1"));
    ini.writeString("Symbols", "X", "2");
    // The write goes into the existing file; no second file with the asked-for spelling appears.
    QVERIFY(!QFileInfo::exists(cfgPath("quoropt.ini")));
    QCOMPARE(fileBytes(cfgPath("QuorOpt.ini")), QByteArray("[Symbols]\nFORM_PLACE=1\nX=2\n"));
    // Removed here because init deletes only t.ini.
    QFile::remove(cfgPath("QuorOpt.ini"));
  }

  // No malformed file may throw on reading. [A] k gives its value where a well-formed line exists
  // and the default otherwise.
  void malformedFilesReadAsDefaults_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expectedK"); // value of [A] k
    QByteArray binary;
    // Built from a fixed formula, so every run sees the same 4096 bytes.
    for (int i = 0; i < 4096; ++i)
      binary.append(char((i * 37 + 11) & 0xFF));
    QTest::newRow("binary bytes") << binary << "<def>";
    QTest::newRow("binary around good lines") << binary + "\n[A]\nk=ok\n" + binary << "ok";
    // A 10 MB line without = is skipped and parsing resumes on the next line. The 10 MB value row
    // shows the 1023-character cut on huge input.
    QTest::newRow("10 MB line") << QByteArray("[A]\n") + QByteArray(10 * 1024 * 1024, 'x') + "\nk=after\n" << "after";
    QTest::newRow("10 MB value") << QByteArray("[A]\nk=") + QByteArray(10 * 1024 * 1024, 'y') + "\n"
                                 << QString(1023, u'y');
    QTest::newRow("header without ]") << QByteArray("[A\nk=1\n") << "<def>";
    QTest::newRow("only [") << QByteArray("[") << "<def>";
    QTest::newRow("unterminated UTF-8") << QByteArray("[A]\nk=\xE6\x97") << QString::fromUtf8("æ—"); // not UTF-8: Windows-1252
  }
  // After the reads, a write must add the new section while keeping the original bytes as a
  // prefix, and the new key must then read back.
  void malformedFilesReadAsDefaults() {
    QFETCH(QByteArray, file);
    QFETCH(QString, expectedK);
    putFile(path(), file);
    IniFile ini(path());
    QCOMPARE(ini.readString("A", "k", "<def>"), expectedK);
    QCOMPARE(ini.readString("Z", "k", "<def>"), QString("<def>"));
    // Called only to show that listing keys of a malformed file does not throw.
    ini.readSectionKeys("A");
    // and the file can still be written, keeping what was there
    ini.writeString("New", "k", "v");
    QVERIFY(fileBytes(path()).startsWith(file));
    QCOMPARE(ini.readString("New", "k"), QString("v"));
  }

  // A directory, a FIFO and a missing path all read as the default and list no keys. For the FIFO
  // the read must return, although opening a FIFO for reading normally waits for a writer.
  void unreadablePathsReadAsDefaults() {
    const QString dir = cfgPath("isadir.ini");
    QDir().mkpath(dir);
    QCOMPARE(IniFile(dir).readString("A", "k", "d"), QString("d"));
    QCOMPARE(IniFile(dir).readSectionKeys("A"), QStringList());
    const QString fifo = cfgPath("fifo.ini");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QCOMPARE(IniFile(fifo).readString("A", "k", "d"), QString("d")); // never blocks
    QFile::remove(fifo);
    QCOMPARE(IniFile(cfgPath("missing.ini")).readString("A", "k", "d"), QString("d"));
  }

  // The ESettingsError message carries the path as given, both for a directory and for a path
  // whose parent directories do not exist.
  void failedWriteNamesTheFullPath() {
    const QString dir = cfgPath("isadir.ini");
    QDir().mkpath(dir);
    try {
      IniFile(dir).writeString("A", "k", "v");
      QFAIL("no error raised");
    } catch (const ESettingsError &e) {
      QCOMPARE(e.message(), QStringLiteral("Unable to write to %1").arg(dir));
    }
    const QString nowhere = cfgPath("no/such/dir/x.ini");
    try {
      IniFile(nowhere).writeString("A", "k", "v");
      QFAIL("no error raised");
    } catch (const ESettingsError &e) {
      QCOMPARE(e.message(), QStringLiteral("Unable to write to %1").arg(nowhere));
    }
  }

  // The file is replaced as a whole: a write that cannot finish (here: the
  // file-size limit stands in for a full disk) leaves the old file exactly
  // as it was, and no temporary file behind.
  void failedWriteLeavesTheOldFile() {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/x.ini";
    putFile(file, "[A]\nk=1\n");
    // The old limit is saved for restoring. SIGXFSZ is ignored because exceeding RLIMIT_FSIZE
    // otherwise sends a signal that ends the process; ignored, the write fails with an error
    // instead.
    struct rlimit old;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // 4096 bytes is below the 10000-character value, so the write cannot complete.
    small.rlim_cur = 4096;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    QString message;
    try {
      IniFile(file).writeString("A", "big", QString(10000, u'x'));
    } catch (const ESettingsError &e) {
      raised = true;
      message = e.message();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    QVERIFY(raised);
    QCOMPARE(message, QStringLiteral("Unable to write to %1").arg(file));
    QCOMPARE(fileBytes(file), QByteArray("[A]\nk=1\n"));
    // Hidden is included so a leftover temporary file with a leading dot would also be listed.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"x.ini"}));
  }

  // Writing through a symlink must update the target, keep the link a link and keep the target's
  // 0640 bits.
  void writesThroughSymlinkAndKeepsMode() {
    QTemporaryDir tmp;
    const QString real = tmp.path() + "/real.ini";
    putFile(real, "[A]\nk=1\n");
    QVERIFY(::chmod(QFile::encodeName(real).constData(), 0640) == 0);
    const QString link = tmp.path() + "/link.ini";
    QVERIFY(QFile::link(real, link));
    IniFile(link).writeString("A", "k", "2");
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(fileBytes(real), QByteArray("[A]\nk=2\n"));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    QCOMPARE(int(st.st_mode & 07777), 0640);
  }

  // Reads come from a cached parse only while the file is unchanged; any
  // other writer is seen at once.
  void cacheSeesOtherWriters() {
    putFile(path(), "[A]\nk=1\n");
    IniFile ini(path());
    QCOMPARE(ini.readString("A", "k"), QString("1"));
    putFile(path(), "[A]\nk=2\n"); // same size, same second
    // The change must be seen although size and seconds-resolution time match, so change detection
    // cannot rest on those alone.
    QCOMPARE(ini.readString("A", "k"), QString("2"));
    // A write through a different IniFile instance must be seen by ini as well.
    IniFile(path()).writeString("A", "k", "3");
    QCOMPARE(ini.readString("A", "k"), QString("3"));
  }

  // A file whose time stamps are over two seconds old is parsed once for 200 reads. parseCount
  // counts across instances, so only the difference is compared.
  void settledFileIsParsedOnce() {
    QString text = "[A]\n";
    for (int i = 0; i < 200; ++i)
      text += QStringLiteral("k%1=%1\n").arg(i);
    putFile(path(), text.toUtf8());
    QThread::msleep(2200); // let the file's time stamps settle
    IniFile ini(path());
    const int before = IniFile::parseCount();
    for (int i = 0; i < 200; ++i)
      QCOMPARE(ini.readString("A", QStringLiteral("K%1").arg(i)), QString::number(i));
    QCOMPARE(IniFile::parseCount() - before, 1);
    // Rewriting the file still forces a fresh parse.
    putFile(path(), "[A]\nk0=changed\n");
    QCOMPARE(ini.readString("A", "k0"), QString("changed"));
  }
};

QV_TEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
