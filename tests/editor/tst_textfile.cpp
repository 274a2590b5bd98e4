// Loading and saving documents: line breaks, encodings, trimming, limits,
// backups, atomic saves and files that are not text files.
#include "filebytes.h"
#include "testmain.h"
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The paragraphs of a text by the plain rules, one step at a time: a BOM
// counts only before valid UTF-8, the text is UTF-8 when valid and else
// Windows-1252, CR LF, LF and a lone CR each end a line, trailing blanks go
// when trimming. `written` receives the bytes saving gives back: every break
// in the first style.
QStringList plainParagraphs(QByteArray bytes, bool trim, QByteArray &written) {
  // ConvertInitialBom keeps a leading U+FEFF as a character, so the check judges the bytes alone.
  // hasError is set by any sequence the decoder rejects.
  const auto validUtf8 = [](const QByteArray &b) {
    QStringDecoder d(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString s = d.decode(b);
    return !d.hasError();
  };
  written.clear();
  // The BOM counts only when the rest is valid UTF-8. Otherwise its three bytes stay and are read
  // as Windows-1252 text like the rest, and saving writes them back unchanged.
  if (bytes.startsWith("\xEF\xBB\xBF") && validUtf8(bytes.mid(3))) {
    bytes = bytes.mid(3);
    written = "\xEF\xBB\xBF";
  }
  // The encoding is decided once for the whole text, so a single invalid line makes every line
  // Windows-1252.
  const bool utf8 = validUtf8(bytes);
  QList<QByteArray> lines;
  QByteArray style;
  qsizetype start = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n')
      continue;
    // CR LF is one break of two bytes, and a lone CR or LF is one byte. So LF CR counts as two
    // breaks.
    const qsizetype brk = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
    // Only the first break sets the style that every break is written in.
    if (style.isEmpty())
      style = bytes.mid(i, brk);
    lines << bytes.mid(start, i - start);
    // Skips the LF of a CR LF so it is not seen again as a break of its own.
    i += brk - 1;
    start = i + 1;
  }
  // When the bytes end in a break, nothing follows it. For 'a' LF 'b', 'b' is added here and later
  // written without a break after it.
  const bool finalBreak = start == bytes.size();
  if (!finalBreak)
    lines << bytes.mid(start);
  if (style.isEmpty())
    style = "\n";
  QStringList out;
  for (QByteArray &l : lines) {
    // Trimming works on the raw bytes before decoding and removes blanks and tabs only.
    if (trim)
      while (l.endsWith(' ') || l.endsWith('\t'))
        l.chop(1);
    QString text;
    // Otherwise each byte maps to exactly one character through qv::cp1252ToUnicode.
    if (utf8) {
      text = QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom).decode(l);
    } else {
      for (char c : l)
        text += QChar(char16_t(qv::cp1252ToUnicode(uint8_t(c))));
    }
    out << text;
    written += l;
    // Every line but the last is followed by the style; the last one is followed by it only when
    // the bytes ended in a break.
    if (&l != &lines.last() || finalBreak)
      written += style;
  }
  out << QString(); // the list always ends with an empty paragraph
  return out;
}

QString paras(TParaList &l) {
  QStringList out;
  for (int p = 1; p <= l.ParaCount(); ++p)
    out << l.ParaText(p);
  return out.join(QLatin1Char('|'));
}

} // namespace

class TestTextFile : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  // Each test's files live in the temporary folder, which QTemporaryDir removes when the test
  // object is destroyed.
  QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

private slots:
  // File bytes -> paragraphs -> saved bytes. ByteCount always equals the
  // size of what is saved.
  void roundTrip_data() {
    // Each row holds the file bytes, the paragraphs joined by '|' (ending in the empty last one),
    // and the bytes saving must give back.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("paragraphs");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("empty") << QByteArray() << "" << QByteArray();
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << "a|b|" << QByteArray("a\r\nb\r\n");
    QTest::newRow("no final break kept") << QByteArray("a\r\nb") << "a|b|" << QByteArray("a\r\nb");
    QTest::newRow("empty line kept") << QByteArray("a\r\n\r\n") << "a||" << QByteArray("a\r\n\r\n");
    QTest::newRow("lf only") << QByteArray("a\nb\nc\n") << "a|b|c|" << QByteArray("a\nb\nc\n");
    QTest::newRow("lone cr") << QByteArray("a\rb\r") << "a|b|" << QByteArray("a\rb\r");
    // LF comes first, so the CR LF and the lone CR are both written as LF.
    QTest::newRow("mixed: first style wins") << QByteArray("a\nb\r\nc\rd") << "a|b|c|d|" << QByteArray("a\nb\nc\nd");
    // Loading trims trailing blanks and tabs, so they do not come back on saving.
    QTest::newRow("trailing blanks trimmed") << QByteArray("a  \t\r\n b \r\n") << "a| b|" << QByteArray("a\r\n b\r\n");
    QTest::newRow("nul and ctrl-z are text")
        << QByteArray("a\0b\x1a" "c\r\nd\r\n", 10) << QString::fromUtf16(u"a\0b\x1a" "c|d|", 8)
        << QByteArray("a\0b\x1a" "c\r\nd\r\n", 10);
    QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n")
                                    << QStringLiteral("\u00e9\u20ac\U0001F600|")
                                    << QByteArray("\xEF\xBB\xBF\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n");
    // Bytes that Windows-1252 leaves unassigned, such as 0x81, load as the character of the same
    // value and save back unchanged.
    QTest::newRow("windows-1252 bytes round trip")
        << QByteArray("\x80\x81\x8D\x9D\xE9\xFF\n") << QStringLiteral("\u20ac\u0081\u008d\u009d\u00e9\u00ff|")
        << QByteArray("\x80\x81\x8D\x9D\xE9\xFF\n");
    // A BOM followed by invalid UTF-8 counts as no BOM: its three bytes become three characters of
    // the Windows-1252 text.
    QTest::newRow("bom then invalid utf-8") << QByteArray("\xEF\xBB\xBF\xFF\n")
                                            << QStringLiteral("\u00ef\u00bb\u00bf\u00ff|")
                                            << QByteArray("\xEF\xBB\xBF\xFF\n");
    QTest::newRow("overlong utf-8 is not utf-8") << QByteArray("\xC0\xAF\n") << QStringLiteral("\u00c0\u00af|")
                                                 << QByteArray("\xC0\xAF\n");
  }
  void roundTrip() {
    QFETCH(QByteArray, input);
    QFETCH(QString, paragraphs);
    QFETCH(QByteArray, saved);
    const QString file = path(QStringLiteral("rt.txt"));
    writeAll(file, input);
    TQvTextFile t;
    t.LoadFromFile(file);
    QVERIFY(t.IsOpen());
    QVERIFY(!t.Modified());
    QCOMPARE(paras(t.List()), paragraphs);
    // ByteCount must already match the saved size before the save.
    QCOMPARE(t.ByteCount(), qint64(saved.size()));
    t.SaveToFile(file);
    QCOMPARE(readAll(file), saved);
  }

  // Loading reads the bytes 64 at a time in chunks of a few thousand; what
  // lies across those edges (a CR LF, a character of several bytes, the
  // byte that makes a text Windows-1252, a line begun in a chunk with bytes
  // above 127 and ended in one without) decodes as anywhere else, with and
  // without limits and trimming. A line found not to be UTF-8 after earlier
  // ones (or a BOM) were read as UTF-8 makes the whole text Windows-1252.
  void decodesAcrossEveryEdge_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("feature");
    QTest::addColumn<bool>("early"); // at the start of the long line, not near its end
    QTest::addColumn<QByteArray>("eol"); // the file's own line break
    const QByteArray none;
    QTest::newRow("CR LF") << none << QByteArray("\r\n") << false << QByteArray("\n");
    QTest::newRow("lone CR") << none << QByteArray("\r") << false << QByteArray("\n");
    QTest::newRow("LF CR") << none << QByteArray("\n\r") << false << QByteArray("\n");
    QTest::newRow("blanks before the break") << none << QByteArray(" \t \r\n") << false << QByteArray("\n");
    QTest::newRow("two-byte UTF-8") << none << QByteArray("\xC3\xA9") << false << QByteArray("\n");
    QTest::newRow("four-byte UTF-8") << none << QByteArray("\xF0\x9F\x98\x80") << false << QByteArray("\n");
    QTest::newRow("truncated UTF-8") << none << QByteArray("\xE2\x82") << false << QByteArray("\n");
    QTest::newRow("Windows-1252 byte") << none << QByteArray("\x80") << false << QByteArray("\n");
    QTest::newRow("Latin-1 byte") << none << QByteArray("\xE9") << false << QByteArray("\n");
    QTest::newRow("UTF-8 at the start of a line over chunks")
        << none << QByteArray("\xE2\x82\xAC") << true << QByteArray("\n");
    QTest::newRow("Latin-1 at the start of a line over chunks")
        << none << QByteArray("\xE9") << true << QByteArray("\n");
    QTest::newRow("invalid after a UTF-8 line")
        << QByteArray("caf\xC3\xA9\n") << QByteArray("\xE9") << false << QByteArray("\n");
    QTest::newRow("invalid after a BOM") << QByteArray("\xEF\xBB\xBF") << QByteArray("\x9D") << false
                                         << QByteArray("\n");
    QTest::newRow("UTF-8 after a BOM") << QByteArray("\xEF\xBB\xBF") << QByteArray("\xE2\x82\xAC") << false
                                       << QByteArray("\n");
    QTest::newRow("CRLF file") << none << QByteArray("x") << false << QByteArray("\r\n");
    QTest::newRow("CRLF file, lone LF") << none << QByteArray("\n") << false << QByteArray("\r\n");
    QTest::newRow("CRLF file, lone CR") << none << QByteArray("\r") << false << QByteArray("\r\n");
    QTest::newRow("CRLF file, LF CR") << none << QByteArray("\n\r") << false << QByteArray("\r\n");
    QTest::newRow("CRLF file, blanks before the break")
        << none << QByteArray(" \t \r\n") << false << QByteArray("\r\n");
    QTest::newRow("CRLF file, UTF-8") << none << QByteArray("\xC3\xA9") << false << QByteArray("\r\n");
    QTest::newRow("CR file, CR LF") << none << QByteArray("\r\n") << false << QByteArray("\r");
  }
  void decodesAcrossEveryEdge() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, feature);
    QFETCH(bool, early);
    QFETCH(QByteArray, eol);
    // Seventy filler lines of 60 to 68 'b's, every tenth with two trailing blanks, carry the text
    // across several chunks and give trimming work far from the feature.
    QByteArray tail;
    for (int i = 0; i < 70; ++i)
      tail += QByteArray(60 + i % 9, 'b') + (i % 10 == 9 ? "  " : "") + eol;
    // Positions cluster around multiples of 64 and around 4096 and 8192, so the feature lands just
    // before, on and just after those edges.
    for (const int pos : {0, 1, 60, 62, 63, 64, 65, 127, 128, 4030, 4090, 4093, 4094, 4095, 4096, 4097, 8190, 8191}) {
      // The feature goes after a long run of 'a's, or before it when early, and ten 'z's follow
      // before the line's break.
      const QByteArray run(pos, 'a');
      const QByteArray bytes =
          head + "<p>" + eol + (early ? feature + run : run + feature) + QByteArray(10, 'z') + eol + tail + "end";
      for (const bool trim : {false, true})
        for (const bool limits : {false, true}) {
          QByteArray written;
          // The expected paragraphs and saved bytes come from the simple model above, which reads
          // the whole text at once.
          const QStringList want = plainParagraphs(bytes, trim, written);
          TParaList list;
          if (limits)
            list.SetParaLimit(TParaList::MaxLimit - 1); // every line goes the checked way
          TQvTextFile::DecodeInto(list, bytes, trim);
          QStringList got;
          // Walking the nodes directly includes the empty last paragraph that the model also
          // appends.
          for (TParaNode *n = list.First(); n; n = n->next)
            got << n->text();
          const QString where = QStringLiteral("at %1, trim %2, limits %3").arg(pos).arg(trim).arg(limits);
          // QFAIL with the position, trim and limits named tells which of the many combinations
          // failed.
          if (got != want)
            QFAIL(qPrintable(where + QStringLiteral(": paragraphs differ")));
          const QByteArray saved = TQvTextFile::Encode(list);
          if (saved != written)
            QFAIL(qPrintable(where + QStringLiteral(": saved bytes differ")));
          QCOMPARE(list.ByteCount(), qint64(saved.size()));
        }
    }
  }

  void emptyFileIsOneEmptyParagraph() {
    const QString file = path(QStringLiteral("empty.txt"));
    writeAll(file, QByteArray());
    TQvTextFile t;
    t.LoadFromFile(file);
    QCOMPARE(t.ParaCount(), 1);
    QCOMPARE(t.LineCount(), 1);
    // A file with no bytes saves as no bytes, so ByteCount counts no break for its one paragraph.
    QCOMPARE(t.ByteCount(), 0);
  }

  void editedTextSavesInTheFilesStyle() {
    const QString file = path(QStringLiteral("style.txt"));
    writeAll(file, "one\r\ntwo\r\n");
    TQvTextFile t;
    t.LoadFromFile(file);
    QCOMPARE(t.List().InsertChars(3, 1, QStringLiteral("three")), 0);
    QCOMPARE(t.List().SplitPara(1, 2), 0);
    // The split and the new text each add breaks in the file's CR LF style, and ByteCount reflects
    // them before saving: 3 + 4 + 5 + 7 = 19 bytes.
    QCOMPARE(t.ByteCount(), qint64(QByteArray("o\r\nne\r\ntwo\r\nthree\r\n").size()));
    t.SaveToFile(file);
    QCOMPARE(readAll(file), QByteArray("o\r\nne\r\ntwo\r\nthree\r\n"));
    // A successful save clears Modified.
    QVERIFY(!t.Modified());
  }

  // A text that starts with U+FEFF, saved in UTF-8, reads back with it:
  // written without a BOM those bytes would be taken for one.
  void leadingByteOrderMarkCharacterSurvivesSaving_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("file without a BOM") << QByteArray("abc\n");
    QTest::newRow("file with a BOM") << QByteArray("\xEF\xBB\xBF" "abc\n");
  }
  void leadingByteOrderMarkCharacterSurvivesSaving() {
    QFETCH(QByteArray, file);
    const QString name = path(QStringLiteral("feff.txt"));
    writeAll(name, file);
    TQvTextFile t;
    t.LoadFromFile(name);
    QCOMPARE(t.List().InsertChars(1, 1, QStringLiteral("\uFEFF")), 0);
    const QString want = paras(t.List());
    t.SaveToFile(name);
    // ByteCount must also count any BOM written ahead of the text.
    QCOMPARE(t.ByteCount(), qint64(readAll(name).size()));
    TQvTextFile back;
    back.LoadFromFile(name);
    QCOMPARE(paras(back.List()), want);
  }

  void longLinesLoadWhole() {
    const QString file = path(QStringLiteral("long.txt"));
    QByteArray line(100000, 'x');
    line[40000] = 'y';
    writeAll(file, line + "\r\n");
    TQvTextFile t;
    t.LoadFromFile(file);
    QCOMPARE(t.List().ParaLength(1), 100000);
    // at() is 0-based here, as the QByteArray index was, so index 40000 must be the 'y'.
    QCOMPARE(t.List().Para(1)->at(40000), U'y');
    t.SaveToFile(file);
    QCOMPARE(readAll(file), line + "\r\n");
  }

  // A lowered ParaLengthLimit splits long lines after their last blank.
  void lowParaLengthLimitSplitsAtBlanks() {
    const QString file = path(QStringLiteral("words.txt"));
    QByteArray words;
    // Pieces 'wordN ' are added until there are 250 bytes, N being the current size mod 97. The
    // result is then cut to exactly 250, so the last word may be cut short.
    while (words.size() < 250)
      words += "word" + QByteArray::number(words.size() % 97) + ' ';
    words = words.left(250);
    writeAll(file, words + "\n");
    TQvTextFile t;
    t.SetParaLengthLimit(100);
    t.LoadFromFile(file);
    QVERIFY(t.ParaCount() >= 4); // three or more pieces and the empty last paragraph
    QString joined;
    for (int p = 1; p < t.ParaCount(); ++p) {
      const QString piece = t.List().ParaText(p);
      QVERIFY(piece.size() <= 100);
      QVERIFY(!piece.endsWith(QLatin1Char(' '))); // trimmed
      joined += piece + QLatin1Char(' ');
    }
    // Joined with blanks and compared after simplified(), the pieces must hold every word in
    // order, so a split may fall only at a blank.
    QCOMPARE(joined.simplified(), QString::fromLatin1(words).simplified());
  }

  void loadLimitErrors_data() {
    QTest::addColumn<int>("paraLimit");
    QTest::addColumn<int>("byteLimit");
    QTest::addColumn<int>("code");
    // The file has four lines, so with the final empty paragraph it needs five paragraphs, over 2.
    // Its 8 bytes exceed a byte limit of 5.
    QTest::newRow("paragraphs") << 2 << INT_MAX << int(qvErrTooManyParas);
    QTest::newRow("bytes") << INT_MAX << 5 << int(qvErrTextTooLarge);
  }
  void loadLimitErrors() {
    QFETCH(int, paraLimit);
    QFETCH(int, byteLimit);
    QFETCH(int, code);
    const QString file = path(QStringLiteral("many.txt"));
    writeAll(file, "a\nb\nc\nd\n");
    TQvTextFile t;
    t.SetParaLimit(paraLimit);
    t.SetByteLimit(byteLimit);
    try {
      t.LoadFromFile(file);
      QFAIL("load should fail");
    } catch (const EEditorError &e) {
      QCOMPARE(e.code(), code);
      QCOMPARE(e.message(), QvErrorMessage(code));
    }
    QVERIFY(!t.IsOpen());
    QCOMPARE(t.ByteCount(), 0); // nothing half-loaded to save over the file
    QCOMPARE(readAll(file), QByteArray("a\nb\nc\nd\n"));
  }

  void filesThatCannotLoad_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // Each kind must fail with a message naming the file and containing the reason. The empty
    // reason of the unreadable row leaves only the file name to check.
    QTest::newRow("missing") << "missing" << "No such file";
    QTest::newRow("directory") << "directory" << "folder";
    QTest::newRow("fifo") << "fifo" << "not a regular file";
    QTest::newRow("unreadable") << "unreadable" << "";
  }
  void filesThatCannotLoad() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString file = path(QStringLiteral("bad-") + kind);
    if (kind == QLatin1String("directory"))
      QVERIFY(QDir().mkpath(file));
    if (kind == QLatin1String("fifo"))
      QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    if (kind == QLatin1String("unreadable")) {
      if (::geteuid() == 0)
        QSKIP("root reads every file");
      writeAll(file, "secret");
      // Only the owner's write permission is left, so opening the file for reading fails for a
      // user who is not root.
      QFile::setPermissions(file, QFileDevice::WriteOwner);
    }
    TQvTextFile t;
    QCOMPARE(t.List().InsertChars(1, 1, QStringLiteral("keep")), 0);
    try {
      t.LoadFromFile(file);
      QFAIL("load should fail");
    } catch (const EInOutError &e) {
      QVERIFY2(e.message().contains(file), qPrintable(e.message()));
      QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
    QVERIFY(!t.IsOpen());
    QCOMPARE(t.List().ParaText(1), QStringLiteral("keep")); // nothing read, nothing cleared
  }

  void backupNames_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("backup");
    // The part after the file name's last dot is replaced by the given extension. A name without a
    // dot, or whose only dot leads, gets the extension appended.
    QTest::newRow("extension replaced") << "/w/page.htm" << "/w/page.BAK";
    QTest::newRow("last dot") << "/w/a.b.html" << "/w/a.b.BAK";
    QTest::newRow("no extension") << "/w/README" << "/w/README.BAK";
    QTest::newRow("leading dot") << "/w/.htaccess" << "/w/.htaccess.BAK";
    // Dots in folder names do not count.
    QTest::newRow("dot in folder only") << "/w.d/file" << "/w.d/file.BAK";
    QTest::newRow("trailing dot kept") << "/w/page." << "/w/page.BAK";
    // The name keeps its case; only the extension is replaced.
    QTest::newRow("case kept") << "/W/Index.HTM" << "/W/Index.BAK";
  }
  void backupNames() {
    QFETCH(QString, file);
    QFETCH(QString, backup);
    QCOMPARE(TQvTextFile::BackupFileName(file, QStringLiteral("BAK")), backup);
  }

  void saveMakesBackupOfPreviousFile() {
    const QString file = path(QStringLiteral("x.htm"));
    const QString bak = path(QStringLiteral("x.BAK"));
    writeAll(file, "old\n");
    writeAll(bak, "older\n");
    TQvTextFile t;
    t.SetMakeBackup(true);
    t.LoadFromFile(file);
    QCOMPARE(t.List().InsertChars(1, 1, QStringLiteral("new ")), 0);
    // The previous file content becomes the backup, replacing what x.BAK held.
    t.SaveToFile(file);
    QCOMPARE(readAll(file), QByteArray("new old\n"));
    QCOMPARE(readAll(bak), QByteArray("old\n"));
    // No temporary file whose name contains qvtmp may be left behind.
    QCOMPARE(QDir(dir.path()).entryList(QStringList{QStringLiteral("*qvtmp*")}, QDir::Files).size(), 0);
  }

  // A save that cannot complete (here: the disk fills up) leaves the file,
  // its backup, the text and Modified as they were.
  void failedSaveChangesNothing() {
    const QString file = path(QStringLiteral("full.htm"));
    const QString bak = path(QStringLiteral("full.BAK"));
    writeAll(file, "disk\n");
    writeAll(bak, "bak\n");
    TQvTextFile t;
    t.SetMakeBackup(true);
    t.LoadFromFile(file);
    QCOMPARE(t.List().InsertChars(1, 1, QString(200000, QLatin1Char('x'))), 0);
    struct rlimit old {};
    // The current limit is read so it can be restored. SIGXFSZ, which a write past RLIMIT_FSIZE
    // raises and which ends the process by default, is then ignored, so the write fails with an
    // error the save must report.
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // 4096 bytes is far below the 200000 characters inserted, so writing the new content fails
    // partway.
    small.rlim_cur = 4096;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
      t.SaveToFile(file);
    } catch (const EInOutError &e) {
      failed = e.message().contains(file);
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The old limit was restored before any check, since a failing QVERIFY returns from the test
    // at once and would leave the limit in place.
    QVERIFY(failed);
    QCOMPARE(readAll(file), QByteArray("disk\n"));
    QCOMPARE(readAll(bak), QByteArray("bak\n"));
    QVERIFY(t.Modified());
    // The 200000 inserted 'x's plus the 4 characters of 'disk' make 200004.
    QCOMPARE(t.List().ParaLength(1), 200004);
    // Only full.htm and full.BAK remain, so no partly written temporary file is left.
    QCOMPARE(QDir(dir.path()).entryList(QStringList{QStringLiteral("full*")}, QDir::Files).size(), 2);
  }

  void saveIntoMissingFolderNamesTheFile() {
    TQvTextFile t;
    const QString file = path(QStringLiteral("no/such/folder/page.htm"));
    QCOMPARE(t.List().InsertChars(1, 1, QStringLiteral("x")), 0);
    try {
      t.SaveToFile(file);
      QFAIL("save should fail");
    } catch (const EInOutError &e) {
      QVERIFY(e.message().contains(file));
    }
    QVERIFY(t.Modified());
  }

  // A character the file's encoding cannot hold is never dropped silently.
  void unencodableCharacterRefusesSave() {
    const QString file = path(QStringLiteral("latin.txt"));
    writeAll(file, "caf\xE9\n"); // not UTF-8: Windows-1252
    TQvTextFile t;
    t.LoadFromFile(file);
    QCOMPARE(t.List().Format().encoding, TTextFormat::Windows1252);
    // Position 5 is just after the four characters of the first line, so a blank and U+4E2D are
    // appended; Windows-1252 has no byte for U+4E2D.
    QCOMPARE(t.List().InsertChars(1, 5, QStringLiteral(" \u4e2d")), 0);
    try {
      t.SaveToFile(file);
      QFAIL("save should fail");
    } catch (const EEncodingError &e) {
      QVERIFY(e.message().contains(QStringLiteral("U+4E2D")));
      QVERIFY(e.message().contains(file));
    }
    QCOMPARE(readAll(file), QByteArray("caf\xE9\n"));
    QVERIFY(t.Modified());
    // switching the document to UTF-8 keeps every character
    TTextFormat f = t.List().Format();
    f.encoding = TTextFormat::Utf8;
    t.List().SetFormat(f);
    t.SaveToFile(file);
    // Saved as UTF-8, the old accented letter becomes two bytes and the new character three.
    QCOMPARE(readAll(file), QByteArray("caf\xC3\xA9 \xE4\xB8\xAD\n"));
  }

  void fileNameKeepsCaseAndDots() {
    TQvTextFile t;
    const QString file = path(QStringLiteral("Page."));
    writeAll(file, "x\n");
    t.LoadFromFile(file);
    QCOMPARE(t.FileName(), file);
    QVERIFY(t.IsOpen());
    t.SetFileName(path(QStringLiteral("page.")));
    QVERIFY(!t.IsOpen()); // another file, even if it differs only in case
    t.SetFileName(file);
    // Setting the loaded name back and marking the file open again shows the loaded text still
    // there.
    t.SetIsOpen(true);
    QCOMPARE(t.List().ParaText(1), QStringLiteral("x"));
    t.SetIsOpen(false);
    // Marked closed, the document counts no bytes even though the text was loaded.
    QCOMPARE(t.ByteCount(), 0);
  }

  // Saving writes unchanged stretches straight from the bytes the text was
  // read from; edits made in place there, removed paragraphs and a changed
  // encoding must still come out as the text says.
  void savedEditsOfALoadedText_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("unedited") << QByteArray("one two\nthree\n\nfour") << "none" << QByteArray("one two\nthree\n\nfour");
    // DeleteChars(1, 4, 4) removes ' two', so the saved line must be built from the edited text,
    // not from the loaded bytes for that line.
    QTest::newRow("characters deleted in place")
        << QByteArray("one two\nthree\nfour\n") << "delete" << QByteArray("one\nthree\nfour\n");
    QTest::newRow("last character deleted")
        << QByteArray("one\r\ntwo\r\n") << "delete-last" << QByteArray("on\r\ntwo\r\n");
    QTest::newRow("paragraph removed") << QByteArray("a\nb\nc\n") << "remove" << QByteArray("a\nc\n");
    QTest::newRow("empty paragraph removed") << QByteArray("a\n\nc\n") << "remove" << QByteArray("a\nc\n");
    QTest::newRow("windows-1252 text saved as UTF-8")
        << QByteArray("caf\xE9\nx\n") << "to-utf8" << QByteArray("caf\xC3\xA9\nx\n");
    QTest::newRow("trimmed blanks, breaks of another style")
        << QByteArray("a  \nb\r\nc\rd\n") << "none" << QByteArray("a\nb\nc\nd\n");
    // 'abc ' loads trimmed to 'abc'. Deleting position 3 leaves 'ab', and the trimmed blank from
    // the file bytes must not come back.
    QTest::newRow("trimmed blanks, then the last character deleted")
        << QByteArray("abc \ncd\n") << "delete-last" << QByteArray("ab\ncd\n");
    QTest::newRow("break style changed to CR") << QByteArray("a\nb\nc\n") << "to-cr" << QByteArray("a\rb\rc\r");
    QTest::newRow("CR LF changed to LF") << QByteArray("a\r\nb\r\n") << "to-lf" << QByteArray("a\nb\n");
    // With ParaLengthLimit 4 set before loading, 'aaa bb' splits after its blank into two
    // paragraphs.
    QTest::newRow("lines split at a blank by the length limit")
        << QByteArray("aaa bb\ncc\n") << "split" << QByteArray("aaa\nbb\ncc\n");
    // Undo puts the removed paragraph back, and the saved result must match the file exactly.
    QTest::newRow("paragraphs moved apart and back by undo")
        << QByteArray("a\nb\nc\n") << "remove-undo" << QByteArray("a\nb\nc\n");
  }
  void savedEditsOfALoadedText() {
    QFETCH(QByteArray, input);
    QFETCH(QString, edit);
    const QString file = path(QStringLiteral("edits.txt"));
    writeAll(file, input);
    TQvTextFile t;
    if (edit == QLatin1String("split"))
      t.SetParaLengthLimit(4);
    t.LoadFromFile(file);
    TParaList &l = t.List();
    // Undo reports where the caret goes; the test does not use it.
    int caretPara = 0, caretPos = 0;
    if (edit == QLatin1String("delete"))
      l.DeleteChars(1, 4, 4);
    else if (edit == QLatin1String("delete-last"))
      l.DeleteChars(1, 3, 1);
    else if (edit == QLatin1String("remove"))
      l.RemovePara(2);
    else if (edit == QLatin1String("remove-undo")) {
      l.RemovePara(2);
      QVERIFY(l.Undo(caretPara, caretPos));
    } else if (edit.startsWith(QLatin1String("to-"))) {
      TTextFormat f = l.Format();
      if (edit == QLatin1String("to-utf8"))
        f.encoding = TTextFormat::Utf8;
      else
        f.lineBreak = edit == QLatin1String("to-cr") ? TTextFormat::CR : TTextFormat::LF;
      l.SetFormat(f);
    }
    t.SaveToFile(file);
    QTEST(readAll(file), "saved");
    QCOMPARE(t.ByteCount(), qint64(readAll(file).size()));
  }

  void millionEmptyLines() {
    const QString file = path(QStringLiteral("empty-lines.txt"));
    writeAll(file, QByteArray(1000000, '\n'));
    TQvTextFile t;
    // Word wrap is on, yet each empty paragraph still takes exactly one line.
    t.SetWordWrap(true);
    t.LoadFromFile(file);
    // A million breaks make a million paragraphs plus the empty last one.
    QCOMPARE(t.ParaCount(), 1000001);
    QCOMPARE(t.LineCount(), 1000001);
    QCOMPARE(t.ByteCount(), qint64(1000000));
    QCOMPARE(t.List().LineText(1000000), QString());
  }
};

QV_TEST_MAIN(TestTextFile)
#include "tst_textfile.moc"
