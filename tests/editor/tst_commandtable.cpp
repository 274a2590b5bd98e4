#include "commandtable.h"
#include "controller.h"
#include "testmain.h"

#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

using KeyList = QList<QPair<int, int>>; // (key, shift) presses
using PairList = QList<QPair<qint32, int>>; // stored (sequence, command)
Q_DECLARE_METATYPE(TQvCommandEntry)

char *toString(const TQvCommandEntry &e) {
  return qstrdup(QByteArray::number(e.Key1) + "/" + QByteArray::number(e.Shift1) + " " + QByteArray::number(e.Key2) +
                 "/" + QByteArray::number(e.Shift2) + " -> " + QvCommandName(e.Cmd).toLatin1());
}

namespace {
TQvCommandEntry entry(int k1, int s1, int k2, int s2, int cmd) {
  return {quint8(k1), quint8(s1), quint8(k2), quint8(s2), quint16(cmd)};
}
qint32 seq(int k1, int s1, int k2 = 0, int s2 = 0) { return entry(k1, s1, k2, s2, 0).Sequence(); }

// Activates exactly the named tables.
void activate(TQvCommandProcessor &p, const QStringList &names) {
  for (int i = 0; i < p.TableCount(); ++i)
    p.Table(i)->SetActive(names.contains(p.Table(i)->TableName()));
}

QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeFile(const QString &path, const QByteArray &data) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(data);
}
} // namespace

class TestCommandTable : public QObject {
  Q_OBJECT
private slots:
  // The codes are stored in tables and files, so their numbers are fixed.
  void commandCodes_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("ccBack") << int(ccBack) << 1 << "ccBack";
    QTest::newRow("ccCtrlChar") << int(ccCtrlChar) << 7 << "ccCtrlChar";
    QTest::newRow("ccFirstPage") << int(ccFirstPage) << 31 << "ccFirstPage";
    QTest::newRow("ccGotoMarker0") << int(ccGotoMarker0) << 32 << "ccGotoMarker0";
    QTest::newRow("ccGotoMarker9") << int(ccGotoMarker9) << 41 << "ccGotoMarker9";
    QTest::newRow("ccHome") << int(ccHome) << 42 << "ccHome";
    QTest::newRow("ccSetMarker0") << int(ccSetMarker0) << 58 << "ccSetMarker0";
    QTest::newRow("ccTab") << int(ccTab) << 68 << "ccTab";
    QTest::newRow("ccUndo") << int(ccUndo) << 72 << "ccUndo";
    QTest::newRow("ccWordRight") << int(ccWordRight) << 75 << "ccWordRight";
    QTest::newRow("user command") << 300 << 300 << "ccUser44";
    QTest::newRow("unnamed") << int(ccNotFound) << 252 << "";
  }
  void commandCodes() {
    QFETCH(int, code);
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(code, number);
    QCOMPARE(QvCommandName(code), name);
  }

  void builtInTablesOnCreate() {
    TQvCommandProcessor p;
    QCOMPARE(p.TableCount(), 3);
    const QStringList names = {"Default", "WordStar", "Grid"};
    const QList<int> counts = {64, 40, 38};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(p.Table(i)->TableName(), names[i]);
      QCOMPARE(p.Table(i)->IsActive(), i == 0);
      QCOMPARE(p.Table(i)->Count(), counts[i]);
      // No key sequence may be bound twice: the later one could never fire.
      QSet<qint32> seen;
      for (const TQvCommandEntry &e : p.Table(i)->Commands())
        QVERIFY2(!seen.contains(e.Sequence()), qPrintable(names[i] + " " + QvCommandName(e.Cmd)));
      for (const TQvCommandEntry &e : p.Table(i)->Commands())
        seen.insert(e.Sequence());
    }
    QCOMPARE(p.TranslateState(), TQvCommandProcessor::Idle);
  }

  void builtInEntriesInOrder_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("index");
    QTest::addColumn<TQvCommandEntry>("expected");
    QTest::newRow("Default Left") << "Default" << 0 << entry(37, 0, 0, 0, ccLeft);
    QTest::newRow("Default Shift+Backspace") << "Default" << 8 << entry(8, 2, 0, 0, ccBack);
    QTest::newRow("Default Ctrl+Z") << "Default" << 12 << entry('Z', 4, 0, 0, ccUndo);
    QTest::newRow("Default Alt+Backspace") << "Default" << 13 << entry(8, 8, 0, 0, ccRestore);
    QTest::newRow("Default Ctrl+Enter") << "Default" << 16 << entry(13, 4, 0, 0, ccNewLine);
    QTest::newRow("Default Ctrl+Shift+PageDown") << "Default" << 30 << entry(34, 6, 0, 0, ccExtBotOfPage);
    QTest::newRow("Default Ctrl+V") << "Default" << 36 << entry('V', 4, 0, 0, ccPaste);
    QTest::newRow("Default Ctrl+Shift+Z") << "Default" << 43 << entry('Z', 6, 0, 0, ccRedo);
    QTest::newRow("Default Ctrl+0") << "Default" << 44 << entry('0', 4, 0, 0, ccGotoMarker0);
    QTest::newRow("Default Ctrl+Shift+9") << "Default" << 63 << entry('9', 6, 0, 0, ccSetMarker9);
    QTest::newRow("WordStar Ctrl+S") << "WordStar" << 0 << entry('S', 4, 0, 0, ccLeft);
    QTest::newRow("WordStar Ctrl+Q S") << "WordStar" << 10 << entry('Q', 4, 'S', 128, ccHome);
    QTest::newRow("WordStar Ctrl+Y") << "WordStar" << 14 << entry('Y', 4, 0, 0, ccDelLine);
    QTest::newRow("WordStar Ctrl+Q Y") << "WordStar" << 15 << entry('Q', 4, 'Y', 128, ccDelEol);
    QTest::newRow("WordStar Ctrl+P") << "WordStar" << 18 << entry('P', 4, 0, 0, ccCtrlChar);
    QTest::newRow("WordStar Ctrl+Q L") << "WordStar" << 19 << entry('Q', 4, 'L', 128, ccRestore);
    QTest::newRow("WordStar Ctrl+Q 0") << "WordStar" << 20 << entry('Q', 4, '0', 128, ccGotoMarker0);
    QTest::newRow("WordStar Ctrl+K 0") << "WordStar" << 30 << entry('K', 4, '0', 128, ccSetMarker0);
    QTest::newRow("WordStar Ctrl+K 9") << "WordStar" << 39 << entry('K', 4, '9', 128, ccSetMarker9);
    QTest::newRow("Grid Ctrl+Left") << "Grid" << 2 << entry(37, 4, 0, 0, ccPageLeft);
    QTest::newRow("Grid Ctrl+PageDown") << "Grid" << 8 << entry(34, 4, 0, 0, ccBotOfPage);
    QTest::newRow("Grid Ctrl+Z") << "Grid" << 11 << entry('Z', 4, 0, 0, ccRestore);
    QTest::newRow("Grid Ctrl+Home") << "Grid" << 32 << entry(36, 4, 0, 0, ccFirstPage);
    QTest::newRow("Grid Ctrl+Up") << "Grid" << 35 << entry(38, 4, 0, 0, ccTopLeftCell);
    QTest::newRow("Grid F2") << "Grid" << 37 << entry(113, 0, 0, 0, ccTableEdit);
  }
  void builtInEntriesInOrder() {
    QFETCH(QString, table);
    QFETCH(int, index);
    QFETCH(TQvCommandEntry, expected);
    TQvCommandProcessor p;
    QCOMPARE(p.FindTable(table)->Commands().at(index), expected);
  }

  void sequenceIsLittleEndian() {
    QCOMPARE(entry('Q', 4, 'S', 128, 0).Sequence(), qint32(0x80530451u));
    QCOMPARE(TQvCommandEntry::FromSequence(qint32(0x80530451u), ccHome), entry('Q', 4, 'S', 128, ccHome));
  }

  void translate_data() {
    QTest::addColumn<QStringList>("active");
    QTest::addColumn<KeyList>("keys");
    QTest::addColumn<QList<int>>("answers");
    const QStringList def = {"Default"}, ws = {"WordStar"};
    QTest::newRow("Ctrl+Shift+3 sets, Ctrl+3 goes to bookmark 3")
        << def << KeyList{{'3', 6}, {'3', 4}} << QList<int>{ccSetMarker3, ccGotoMarker3};
    QTest::newRow("unbound key") << def << KeyList{{'A', 0}, {'A', 2}} << QList<int>{252, 252};
    QTest::newRow("key code taken as one byte") << def << KeyList{{256 + 37, 0}} << QList<int>{ccLeft};
    QTest::newRow("Ctrl+Q then Ctrl+S") << ws << KeyList{{'Q', 4}, {'S', 4}} << QList<int>{255, ccHome};
    QTest::newRow("Ctrl+Q then S") << ws << KeyList{{'Q', 4}, {'S', 0}} << QList<int>{255, ccHome};
    QTest::newRow("Ctrl+Q then Shift+S fails, then state is idle")
        << ws << KeyList{{'Q', 4}, {'S', 2}, {'S', 4}} << QList<int>{255, 254, ccLeft};
    QTest::newRow("Ctrl+Q then Alt+D fails") << ws << KeyList{{'Q', 4}, {'D', 8}} << QList<int>{255, 254};
    QTest::newRow("Ctrl+Q then unbound key") << ws << KeyList{{'Q', 4}, {'Z', 0}} << QList<int>{255, 254};
    QTest::newRow("Shift between Ctrl+K and 5 keeps the sequence")
        << ws << KeyList{{'K', 4}, {16, 2}, {'5', 0}} << QList<int>{255, 255, ccSetMarker5};
    QTest::newRow("every modifier key while waiting")
        << ws << KeyList{{'K', 4}, {17, 4}, {18, 8}, {20, 0}, {144, 0}, {145, 0}, {'0', 4}}
        << QList<int>{255, 255, 255, 255, 255, 255, ccSetMarker0};
    QTest::newRow("modifier keys when idle")
        << def << KeyList{{16, 2}, {17, 4}, {18, 8}, {20, 0}, {144, 0}, {145, 0}, {37, 0}}
        << QList<int>{252, 252, 252, 252, 252, 252, ccLeft};
    QTest::newRow("Ctrl+P passes the next key through")
        << ws << KeyList{{'P', 4}, {'S', 4}, {'S', 4}} << QList<int>{ccCtrlChar, 252, ccLeft};
    QTest::newRow("modifier keys do not end the pass-through")
        << ws << KeyList{{'P', 4}, {16, 2}, {17, 4}, {'S', 4}, {'S', 4}}
        << QList<int>{ccCtrlChar, 252, 252, 252, ccLeft};
    QTest::newRow("Default answers before WordStar")
        << QStringList{"Default", "WordStar"} << KeyList{{'Z', 4}, {'W', 4}, {'Q', 4}, {'Y', 0}}
        << QList<int>{ccUndo, ccScrollUp, 255, ccDelEol};
    QTest::newRow("tables answer in list order, not activation")
        << QStringList{"WordStar", "Default"} << KeyList{{'V', 4}} << QList<int>{ccPaste};
    QTest::newRow("Grid") << QStringList{"Grid"} << KeyList{{113, 0}, {'Z', 4}, {38, 4}}
                          << QList<int>{ccTableEdit, ccRestore, ccTopLeftCell};
    QTest::newRow("no active table") << QStringList{} << KeyList{{37, 0}} << QList<int>{252};
  }
  void translate() {
    QFETCH(QStringList, active);
    QFETCH(KeyList, keys);
    QFETCH(QList<int>, answers);
    TQvCommandProcessor p;
    activate(p, active);
    QList<int> got;
    for (const auto &[key, shift] : keys)
      got.append(p.Translate(key, quint8(shift)));
    QCOMPARE(got, answers);
  }

  // The pass-through state also follows a two-key ccCtrlChar, and a table
  // whose entry decides with a two-key sequence wins over later tables.
  void userTablesTranslate() {
    TQvCommandProcessor p;
    activate(p, {"Default"});
    p.CreateTable("Mine", true);
    p.AddCommand("mine", entry(113, 0, 0, 0, 300));          // F2: a user command
    p.AddCommand("MINE", entry('Q', 2, 'P', 128, ccCtrlChar)); // Shift+Q then P
    QCOMPARE(int(p.Translate(113, 0)), 300);
    QCOMPARE(int(p.Translate('Q', 2)), 255);
    QCOMPARE(int(p.Translate('P', 4)), int(ccCtrlChar));
    QCOMPARE(p.TranslateState(), TQvCommandProcessor::PassThrough);
    QCOMPARE(int(p.Translate(37, 0)), 252);
    QCOMPARE(int(p.Translate(37, 0)), int(ccLeft));
  }

  // The state belongs to the processor: one controller's editors share it,
  // another controller's do not see it.
  void stateIsSharedPerController() {
    TQvController a, b;
    activate(*a.EntryCommands(), {"WordStar"});
    activate(*b.EntryCommands(), {"WordStar"});
    TQvCommandProcessor *editor1 = a.EntryCommands(), *editor2 = a.EntryCommands();
    QCOMPARE(int(editor1->Translate('Q', 4)), 255);
    QCOMPARE(int(b.EntryCommands()->Translate('D', 0)), 252);
    QCOMPARE(int(editor2->Translate('D', 0)), int(ccEnd));
  }

  void addTableNaming_data() {
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Default twice") << QStringList{"Default"} << QStringList{"Default1"};
    QTest::newRow("then Default1") << QStringList{"Default", "Default1"} << QStringList{"Default1", "Default2"};
    QTest::newRow("case-insensitive") << QStringList{"grid"} << QStringList{"grid1"};
    QTest::newRow("free name") << QStringList{"Mine"} << QStringList{"Mine"};
    QTest::newRow("free name with digits") << QStringList{"Mine2"} << QStringList{"Mine2"};
    QTest::newRow("taken base numbers from 1") << QStringList{"WordStar7"} << QStringList{"WordStar1"};
    QTest::newRow("free base, taken name") << QStringList{"Mine2", "Mine2"} << QStringList{"Mine2", "Mine1"};
    QTest::newRow("one-character names keep their digit") << QStringList{"7", "7"} << QStringList{"7", "71"};
    QTest::newRow("unnamed tables") << QStringList{"(Unknown)", "(Unknown)", "(Unknown)"}
                                    << QStringList{"(Unknown)", "(Unknown)1", "(Unknown)2"};
  }
  void addTableNaming() {
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);
    TQvCommandProcessor p;
    QStringList got;
    for (const QString &name : added)
      got.append(p.AddTable(std::make_unique<TQvCommandTable>(name))->TableName());
    QCOMPARE(got, expected);
    QCOMPARE(p.TableCount(), 3 + added.size());
    QCOMPARE(p.Table(p.TableCount() - 1)->TableName(), expected.last());
  }

  void newTables() {
    QCOMPARE(TQvCommandTable().TableName(), QString("(Unknown)"));
    TQvCommandProcessor p;
    TQvCommandTable *t = p.CreateTable("Keys", true);
    QCOMPARE(t->Count(), 0);
    QVERIFY(t->IsActive());
    QCOMPARE(p.FindTable("keys"), t);
    QCOMPARE(p.FindTable("nothing"), nullptr);
  }

  void addCommandErrors() {
    TQvCommandProcessor p;
    try {
      p.AddCommand("Nothing", entry(113, 0, 0, 0, 300));
      QFAIL("no exception for an unknown table");
    } catch (const ETableNotFound &e) {
      QCOMPARE(e.message(), QString("Command table not found or command table index out of range"));
    }
    try {
      p.AddCommand("default", entry('Z', 4, 0, 0, ccRedo));
      QFAIL("no exception for a duplicate sequence");
    } catch (const EDuplicateCommand &e) {
      QCOMPARE(e.message(), QString("Duplicate command found while adding a new command to the table"));
    }
    QCOMPARE(p.FindTable("Default")->Count(), 64);
    // Both derive from the processor's error and the engine's base.
    QVERIFY_THROWS_EXCEPTION(ECmdProcessorError, p.AddCommand("x", {}));
    QVERIFY_THROWS_EXCEPTION(EQvException, p.AddCommand("Default", entry(37, 0, 0, 0, 1)));
    QVERIFY_THROWS_EXCEPTION(ETableNotFound, p.Table(3));
    QVERIFY_THROWS_EXCEPTION(ETableNotFound, p.Table(-1));
    // A different second shift state is a different sequence.
    p.AddCommand("WordStar", entry('Q', 4, 'S', 2, ccExtendHome));
    QCOMPARE(p.FindTable("WordStar")->Count(), 41);
  }

  void saveFormat() {
    QTemporaryDir dir;
    TQvCommandProcessor p;
    p.SaveTable("wordstar", dir.filePath("ws.txt"));
    const QList<QByteArray> lines = readFile(dir.filePath("ws.txt")).split('\n');
    QCOMPARE(lines.size(), 1 + 40 + 1); // name, entries, empty after the last line end
    QCOMPARE(lines[0], QByteArray("WordStar"));
    QCOMPARE(lines[1], QByteArray("  83   4   0   0    46"));
    QCOMPARE(lines[11], QByteArray("  81   4  83 128    42"));
    QCOMPARE(lines[40], QByteArray("  75   4  57 128    67"));
    p.CreateTable("Big", false);
    p.AddCommand("Big", entry(255, 14, 0, 0, 65535));
    p.SaveTable("Big", dir.filePath("big.txt"));
    QCOMPARE(readFile(dir.filePath("big.txt")), QByteArray("Big\n 255  14   0   0 65535\n"));
    QVERIFY_THROWS_EXCEPTION(ETableNotFound, p.SaveTable("Nothing", dir.filePath("x.txt")));
    QVERIFY(!QFile::exists(dir.filePath("x.txt")));
  }

  void loadRoundTrip() {
    QTemporaryDir dir;
    TQvCommandProcessor p;
    p.SaveTable("WordStar", dir.filePath("ws.txt"));
    TQvCommandTable *t = p.LoadTable(dir.filePath("ws.txt"));
    QCOMPARE(t->TableName(), QString("WordStar1"));
    QCOMPARE(t->Commands(), QvWordStarCommands());
    QCOMPARE(p.Table(3), t);

    // Free spacing, CR LF line ends and blank lines are accepted.
    writeFile(dir.filePath("mine.txt"), "Mine\r\n\t113 0 0 0 300\r\n\r\n81  4   76  128 54\r\n");
    TQvCommandTable *m = p.LoadTable(dir.filePath("mine.txt"));
    QCOMPARE(m->TableName(), QString("Mine"));
    QCOMPARE(m->Commands(), (QList<TQvCommandEntry>{entry(113, 0, 0, 0, 300), entry('Q', 4, 'L', 128, ccRestore)}));
  }

  // A saved table loads back with its name and entries.
  void saveLoadKeepsTheName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("loaded");
    QTest::newRow("accented") << QStringLiteral("Caf\u00e9 \u20ac") << QStringLiteral("Caf\u00e9 \u20ac");
    QTest::newRow("leading U+FEFF") << QStringLiteral("\ufeffKeys") << QStringLiteral("\ufeffKeys");
    QTest::newRow("line breaks become spaces") << QStringLiteral("two\nlines\r") << QStringLiteral("two lines ");
  }
  void saveLoadKeepsTheName() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    TQvCommandProcessor p;
    p.CreateTable(name, false);
    p.AddCommand(name, entry(37, 0, 0, 0, 46));
    p.SaveTable(name, dir.filePath("t.txt"));
    TQvCommandProcessor q;
    q.Clear();
    TQvCommandTable *t = q.LoadTable(dir.filePath("t.txt"));
    QTEST(t->TableName(), "loaded");
    QCOMPARE(t->Commands(), (QList<TQvCommandEntry>{entry(37, 0, 0, 0, 46)}));
  }

  // The table name is text in the file's encoding: UTF-8 when valid, else
  // Windows-1252 (0x80 is the euro sign there, not a C1 control).
  void loadTableNameEncodings_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9 \xE2\x82\xAC\n37 0 0 0 46\n") << QStringLiteral("Caf\u00e9 \u20ac");
    QTest::newRow("Windows-1252") << QByteArray("Caf\xE9 \x80\r37 0 0 0 46\r") << QStringLiteral("Caf\u00e9 \u20ac");
  }
  void loadTableNameEncodings() {
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    writeFile(dir.filePath("t.txt"), content);
    TQvCommandProcessor p;
    TQvCommandTable *t = p.LoadTable(dir.filePath("t.txt"));
    QTEST(t->TableName(), "name");
    QCOMPARE(t->Commands(), (QList<TQvCommandEntry>{entry(37, 0, 0, 0, 46)}));
  }

  void loadRejectsBadFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("four numbers") << QByteArray("T\n37 0 0 0\n");
    QTest::newRow("six numbers") << QByteArray("T\n37 0 0 0 46 1\n");
    QTest::newRow("not a number") << QByteArray("T\n37 0 x 0 46\n");
    QTest::newRow("key above a byte") << QByteArray("T\n256 0 0 0 46\n");
    QTest::newRow("negative shift") << QByteArray("T\n37 -1 0 0 46\n");
    QTest::newRow("command above 16 bits") << QByteArray("T\n37 0 0 0 65536\n");
  }
  void loadRejectsBadFiles() {
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    writeFile(dir.filePath("bad.txt"), content);
    TQvCommandProcessor p;
    QVERIFY_THROWS_EXCEPTION(ECmdProcessorError, p.LoadTable(dir.filePath("bad.txt")));
    QCOMPARE(p.TableCount(), 3);
  }

  void loadMissingFile() {
    TQvCommandProcessor p;
    try {
      p.LoadTable("/nonexistent/dir/table.txt");
      QFAIL("no exception for a missing file");
    } catch (const EInOutError &e) {
      QVERIFY(e.message().contains("/nonexistent/dir/table.txt"));
    }
  }

  void storedFormOfUnchangedTables() {
    TQvCommandProcessor p;
    p.FindTable("Grid")->SetActive(true);
    const QList<TQvStoredTable> stored = QvWriteTableList(p);
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored[0], (TQvStoredTable{"Default", true, {}}));
    QCOMPARE(stored[1], (TQvStoredTable{"WordStar", false, {}}));
    QCOMPARE(stored[2], (TQvStoredTable{"Grid", true, {}}));

    TQvCommandProcessor q;
    q.CreateTable("Extra", true);
    QvReadTableList(q, stored);
    QCOMPARE(q.TableCount(), 3);
    QCOMPARE(q.Table(0)->Commands(), QvDefaultCommands());
    QCOMPARE(q.Table(1)->Commands(), QvWordStarCommands());
    QVERIFY(q.Table(2)->IsActive());
  }

  void storedPairsAreApplied_data() {
    QTest::addColumn<PairList>("pairs");
    QTest::addColumn<int>("count");
    QTest::addColumn<KeyList>("keys");
    QTest::addColumn<QList<int>>("answers");
    QTest::newRow("no pairs") << QList<QPair<qint32, int>>{} << 64 << KeyList{{'Z', 4}} << QList<int>{ccUndo};
    QTest::newRow("(Ctrl+Z, 0) removes undo")
        << QList<QPair<qint32, int>>{{seq('Z', 4), 0}} << 63 << KeyList{{'Z', 4}, {'Z', 6}}
        << QList<int>{252, ccRedo};
    QTest::newRow("known sequence gets a new command")
        << QList<QPair<qint32, int>>{{seq(37, 0), ccWordLeft}} << 64 << KeyList{{37, 0}} << QList<int>{ccWordLeft};
    QTest::newRow("unknown sequence is added")
        << QList<QPair<qint32, int>>{{seq('Q', 4, 'S', 128), ccHome}} << 65 << KeyList{{'Q', 4}, {'S', 0}}
        << QList<int>{255, ccHome};
  }
  void storedPairsAreApplied() {
    QFETCH(PairList, pairs);
    QFETCH(int, count);
    QFETCH(KeyList, keys);
    QFETCH(QList<int>, answers);
    TQvCommandProcessor p;
    QvReadTableList(p, {{"Default", true, pairs}});
    QCOMPARE(p.TableCount(), 1);
    QCOMPARE(p.Table(0)->Count(), count);
    QList<int> got;
    for (const auto &[key, shift] : keys)
      got.append(p.Translate(key, quint8(shift)));
    QCOMPARE(got, answers);
  }

  void storedFormWritesDifferences() {
    TQvCommandProcessor p;
    TQvCommandTable *def = p.FindTable("Default");
    QList<TQvCommandEntry> &e = def->Commands();
    e.removeAt(def->IndexOfSequence(seq('Z', 4)));       // Ctrl+Z removed
    e[def->IndexOfSequence(seq(37, 0))].Cmd = ccWordLeft; // Left rebound
    e.append(entry(116, 0, 0, 0, 300));                   // F5 added
    p.CreateTable("Mine", false);
    p.AddCommand("Mine", entry(37, 0, 0, 0, ccLeft));
    p.AddCommand("Mine", entry('K', 4, 'B', 128, 301));

    const QList<TQvStoredTable> stored = QvWriteTableList(p);
    QCOMPARE(stored.size(), 4);
    // Removals first, then the entries that differ from the built-in ones.
    QCOMPARE(stored[0].Pairs,
             (QList<QPair<qint32, int>>{{seq('Z', 4), 0}, {seq(37, 0), ccWordLeft}, {seq(116, 0), 300}}));
    // Other names store every entry.
    QCOMPARE(stored[3], (TQvStoredTable{"Mine", false, {{seq(37, 0), ccLeft}, {seq('K', 4, 'B', 128), 301}}}));

    TQvCommandProcessor q;
    QvReadTableList(q, stored);
    QCOMPARE(q.TableCount(), 4);
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(q.Table(i)->TableName(), p.Table(i)->TableName());
      QCOMPARE(q.Table(i)->IsActive(), p.Table(i)->IsActive());
      QCOMPARE(q.Table(i)->Commands(), p.Table(i)->Commands());
    }
  }

  void controller() {
    TQvController c;
    QCOMPARE(c.Epoch, 1900);
    QCOMPARE(c.EntryCommands()->TableCount(), 3);
    QVERIFY(c.EntryCommands()->FindTable("Default")->IsActive());

    QMainWindow form;
    auto *central = new QWidget(&form);
    auto *editorHost = new QWidget(central);
    form.setCentralWidget(central);
    try {
      TQvController::FindForWidget(editorHost);
      QFAIL("no exception without a controller");
    } catch (const EControllerError &e) {
      QCOMPARE(e.message(), QString("No Controller assigned"));
    }
    QVERIFY_THROWS_EXCEPTION(ENoControllerAssigned, TQvController::FindForWidget(nullptr));
    auto *first = new TQvController(&form);
    new TQvController(&form);
    QCOMPARE(TQvController::FindForWidget(editorHost), first);
  }
};

QV_TEST_MAIN(TestCommandTable)
#include "tst_commandtable.moc"
