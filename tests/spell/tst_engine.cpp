// The spelling engine without widgets: the word parser with markup skipping,
// the acceptance rules, suggestions, "spell.dat" and user dictionaries.
#include "inifile.h"
#include "paralist.h"
#include "savefile.h"
#include "spellengine.h"
#include "spellfixture.h"
#include "testmain.h"
#include "wordparser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace spellfixture;

namespace {

// Paragraphs and positions are 1-based. The first line goes into paragraph 1 at position 1, and
// each later line is added after the paragraph before it. Zero means success.
void fill(TParaList &l, const QString &text) {
  const QStringList lines = text.split(u'\n');
  QVERIFY(l.InsertChars(1, 1, lines[0]) == 0);
  for (int i = 1; i < lines.size(); ++i)
    QVERIFY(l.InsertParaAfter(i, lines[i]) == 0);
}

// Word characters are ASCII letters, digits and the apostrophe, so accented letters and entities
// end a word.
bool asciiWordChar(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'\'';
}

// Joining with '|' lets each row compare the whole word sequence as one string.
QString words(const QString &text, bool markup = true) {
  TParaList l;
  fill(l, text);
  TWordParser p(l, asciiWordChar, markup);
  QStringList out;
  while (p.Next())
    out << p.Word();
  return out.join(u'|');
}

// "Boston" is capitalised for the one-way case rule, and "tis" and "dog" serve the apostrophe
// rules.
const QStringList kSmallWords = QStringLiteral("the cat sat on a mat dog tis then there receive Boston")
                                     .split(u' ');

} // namespace

class TestEngine : public QObject {
  Q_OBJECT
private slots:
  void parserSkipsMarkup_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Thsi is a tset" << "Thsi|is|a|tset";
    QTest::newRow("tags") << "<B>teh</B> <td align=left>x" << "teh|x";
    QTest::newRow("tag across lines") << "a <img\nsrc=\"x.gif\"\nalt=\"b\"> c" << "a|c";
    // A '>' inside a quoted attribute does not end the tag.
    QTest::newRow("> in a quoted value") << "<a title=\"1 > 2 word\">in</a>" << "in";
    QTest::newRow("single quotes") << "<a title='x>y'>in</a>" << "in";
    QTest::newRow("apostrophe in a tag is no quote") << "<p don't>in" << "in";
    QTest::newRow("comment across lines") << "a <!-- hidden\nwords --> b" << "a|b";
    QTest::newRow("declaration") << "<!DOCTYPE html>hi" << "hi";
    QTest::newRow("processing") << "<?xml version=\"1\"?>hi" << "hi";
    // Script text is skipped up to the closing tag, matched in any case and across lines. A '<'
    // inside the script does not end it.
    QTest::newRow("script") << "a<SCRIPT type=x>var teh = 1;\nif (a<b) c();</Script>b" << "a|b";
    QTest::newRow("style") << "<style>p { colr: red }</style>ok" << "ok";
    // The tag name must be exactly "script" for its content to be skipped.
    QTest::newRow("scripts is no script") << "<scripts>in</scripts>" << "in";
    // Complete entities vanish and split the word, so "caf&eacute;" yields "caf". In "AT&T", "&T"
    // is not an entity, and the 'T' remains a word.
    QTest::newRow("entities") << "caf&eacute; &amp;&#169;&#xA9; AT&T" << "caf|AT|T";
    // A '<' followed by a space or a digit is plain text.
    QTest::newRow("less-than as text") << "a < b <3 c" << "a|b|3|c";
    // An unclosed tag swallows the rest of the text, later lines included.
    QTest::newRow("unbalanced tag") << "a <b never closed\nmore" << "a";
    QTest::newRow("unbalanced quote") << "a <a href=\"x>b\nc" << "a";
    QTest::newRow("quote closed on a later line") << "<a title=\"x\ny\">in</a>" << "in";
    QTest::newRow("TAB and NUL") << QStringLiteral("a\tb") + QChar(0) + QStringLiteral("c") << "a|b|c";
    QTest::newRow("words never cross lines") << "ab\ncd" << "ab|cd";
    QTest::newRow("apostrophes belong to words") << "'tis dog's" << "'tis|dog's";
  }
  void parserSkipsMarkup() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(words(text), expected);
  }

  void parserWithoutMarkupSkippingAndPositions() {
    QCOMPARE(words(QStringLiteral("<B>x</B>"), false), QStringLiteral("B|x|B"));
    TParaList l;
    // Positions are 1-based: TAB is 1, '<' is 2, and "ab" starts at 5. "cd" starts at 13, after
    // "</i>" and two spaces. The empty second line makes "ef" paragraph 3.
    fill(l, QStringLiteral("\t<i>ab</i>  cd\n\nef"));
    TWordParser p(l, asciiWordChar);
    QVERIFY(p.Next());
    QCOMPARE(p.Para(), 1);
    QCOMPARE(p.Pos(), 5); // the TAB is one character
    QCOMPARE(p.Length(), 2);
    QVERIFY(p.Next());
    QCOMPARE(p.Pos(), 13);
    QVERIFY(p.Next());
    QCOMPARE(p.Para(), 3);
    QCOMPARE(p.Pos(), 1);
    // Once ended, the parser keeps returning false.
    QVERIFY(!p.Next());
    QVERIFY(p.Ended());
    QVERIFY(!p.Next());
    // Moving back starts in text again.
    p.MoveTo(1, 13);
    QVERIFY(p.Next());
    QCOMPARE(p.Word(), QStringLiteral("cd"));
  }

  void repeatedWords() {
    TParaList l;
    // RepeatGapStart is the position just after the first word, 4 in "the  The". Case is ignored.
    // A line break or a tag between two words clears the flag, so no later "cat" is marked.
    fill(l, QStringLiteral("the  The cat\ncat <b>cat</b> cat"));
    TWordParser p(l, asciiWordChar);
    QStringList flags;
    while (p.Next())
      flags << p.Word() + (p.Repeated() ? QStringLiteral("*%1").arg(p.RepeatGapStart()) : QString());
    QCOMPARE(flags.join(u' '), QStringLiteral("the The*4 cat cat cat cat"));
  }

  void longLineAndManyTags() {
    // One line of about 1 MB: words and tags alternate; every word is found once.
    QString line;
    // A tag sits between every two words. So "word0" can recur without being flagged as repeated,
    // and each of the 60000 words must still be counted.
    for (int i = 0; i < 60000; ++i)
      line += QStringLiteral("<td class=\"c\">word%1</td> ").arg(i % 10);
    TParaList l;
    fill(l, line);
    TWordParser p(l, asciiWordChar);
    int n = 0;
    while (p.Next())
      ++n;
    QCOMPARE(n, 60000);
  }

  void acceptanceRules_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("upcase");
    QTest::addColumn<bool>("numbers");
    QTest::addColumn<int>("verdict");
    // Each row sets the two switches and names the verdict Check must return.
    const int A = TSpellEngine::Accepted, N = TSpellEngine::NotFound, R = TSpellEngine::Replace;
    QTest::newRow("rule 1") << "cat" << false << false << A;
    QTest::newRow("rule 2: lower case") << "Cat" << false << false << A;
    // Case folds only toward lower: "Cat" matches "cat", but "boston" does not match "Boston".
    QTest::newRow("case is exact the other way") << "boston" << false << false << N;
    QTest::newRow("rule 3: prefix") << "'tis" << false << false << A;
    QTest::newRow("rule 3: suffix") << "dog's" << false << false << A;
    // Apostrophes are stripped from both ends before lookup. "''" leaves nothing to look up.
    QTest::newRow("rule 3: quoted") << "'cat'" << false << false << A;
    QTest::newRow("rule 4") << "'Dog's" << false << false << A;
    QTest::newRow("only apostrophes") << "''" << false << false << N;
    QTest::newRow("rule 5: change all") << "teh" << false << false << R;
    QTest::newRow("rule 6: digits") << "1996" << false << false << A;
    // Plain numbers are accepted whether the switches are on or off.
    QTest::newRow("digits, switches on") << "1996" << true << true << A;
    QTest::newRow("rule 7 on") << "NASA" << true << false << A;
    QTest::newRow("rule 7 off") << "NASA" << false << false << N;
    QTest::newRow("rule 8 on") << "abc1" << false << true << A;
    QTest::newRow("rule 8 off") << "abc1" << false << false << N;
    QTest::newRow("unknown") << "dgo" << true << true << N;
    QTest::newRow("ignore all") << "zorp" << false << false << A;
  }
  void acceptanceRules() {
    QFETCH(QString, word);
    QFETCH(bool, upcase);
    QFETCH(bool, numbers);
    QFETCH(int, verdict);
    TSpellEngine e;
    e.AddMainDictionary(TDictionary::FromBytes(smallEnglish(kSmallWords), QStringLiteral("s.dct")));
    e.Config().Options.Upcase = upcase;
    e.Config().Options.Numbers = numbers;
    e.AddChangeAll(QStringLiteral("teh"), QStringLiteral("the"));
    e.AddIgnoreAll(QStringLiteral("zorp"));
    QString r;
    // Check returns the verdict and, for a change-all word, writes the replacement into r.
    QCOMPARE(int(e.Check(word, &r)), verdict);
    if (verdict == TSpellEngine::Replace) {
      QCOMPARE(r, QStringLiteral("the"));
      // With the third argument false, the change-all list is not consulted, and "teh" is just
      // unknown.
      QCOMPARE(int(e.Check(word, &r, false)), int(TSpellEngine::NotFound));
    }
  }

  // "HTML" gets no special treatment: it follows the same Upcase switch as any all-capital word.
  void htmlAsTextFollowsUpcase() {
    TSpellEngine e;
    e.AddMainDictionary(TDictionary::FromBytes(smallEnglish({QStringLiteral("cat")}), QStringLiteral("s.dct")));
    e.Config().Options.Upcase = true;
    QCOMPARE(e.Check(QStringLiteral("HTML"), nullptr), TSpellEngine::Accepted);
    e.Config().Options.Upcase = false;
    QCOMPARE(e.Check(QStringLiteral("HTML"), nullptr), TSpellEngine::NotFound);
  }

  void suggestionsOfTheEngine() {
    TSpellEngine e;
    e.AddMainDictionary(TDictionary::Load(builtEnglish()));
    QVERIFY(e.Suggest(QStringLiteral("teh")).contains(QStringLiteral("the")));
    QVERIFY(e.Suggest(QStringLiteral("recieve")).contains(QStringLiteral("receive")));
    QVERIFY(e.Suggest(QStringLiteral("thecat")).contains(QStringLiteral("the cat")));
    // The stripped form is looked at first.
    QCOMPARE(e.Suggest(QStringLiteral("'teh'")).value(0), QStringLiteral("the"));
    // A run of 200 letters gets no suggestions at all.
    QVERIFY(e.Suggest(QString(200, u'a')).isEmpty());

    // "Teh" gets "The" in the background, in W's letter case, and the list
    // never grows past 50.
    QStringList first = e.Suggest(QStringLiteral("Teh"));
    QVERIFY(!first.contains(QStringLiteral("The")));
    // Each Step does up to 500 units of work and appends its finds to added. It returns true while
    // work remains. Starting from first keeps it from offering the same words again.
    TBackgroundSuggest bg(e, QStringLiteral("Teh"), first);
    QStringList added;
    int steps = 0;
    while (bg.Step(500, added))
      ++steps;
    QVERIFY(steps > 1); // it works in slices
    QVERIFY2(added.contains(QStringLiteral("The")), qPrintable(added.join(u',')));
    QVERIFY(first.size() + added.size() <= TSpellEngine::MaxSuggestions);
    for (const QString &a : added)
      QVERIFY(!first.contains(a));
    // A dictionary where nearly every edit is a word: the cap holds.
    QStringList dense;
    // The list holds every 2- to 4-letter string over a..j: 100 + 1000 + 10000 = 11100 words. The
    // digits of n map to letters, least significant first, so n = 12 with length 2 gives "cb".
    for (int len = 2; len <= 4; ++len)
      for (int n = 0, count = int(std::pow(10, len)); n < count; ++n) {
        QByteArray w;
        for (int i = 0, v = n; i < len; ++i, v /= 10)
          w += char('a' + v % 10);
        dense << QString::fromLatin1(w);
      }
    TSpellEngine d;
    d.AddMainDictionary(TDictionary::FromBytes(smallEnglish(dense), QStringLiteral("d.dct")));
    // Even when nearly every edit is a word, the foreground list stops at SuggestStopIndex + 2.
    QCOMPARE(d.Suggest(QStringLiteral("abc")).size(), TDictionary::SuggestStopIndex + 2);
    // Starting from an empty list, the background pass fills exactly MaxSuggestions.
    TBackgroundSuggest many(d, QStringLiteral("Abc"), {});
    QStringList all;
    while (many.Step(1000, all)) {
    }
    QVERIFY2(all.size() == TSpellEngine::MaxSuggestions, qPrintable(all.join(u',')));
    // With automatic suggestions off, the background pass runs the first groups too.
    e.Config().Options.AutoSuggest = false;
    TBackgroundSuggest off(e, QStringLiteral("teh"), {});
    QStringList got;
    while (off.Step(1000, got)) {
    }
    QVERIFY(got.contains(QStringLiteral("the")));
  }

  void undoListKeepsTheNewestTwenty() {
    QTemporaryDir dir;
    TSpellEngine e;
    // The directory must be set before LoadConfiguration, which creates the first-use
    // configuration there.
    e.SetDirectory(dir.path());
    e.LoadConfiguration(); // first use: "default.udt" receives words
    TUserDictionary *u = e.Receiving();
    QVERIFY(u);
    // 25 records are pushed. Only the newest MaxUndo are kept, so records 0..4 are dropped and
    // popping runs from "24" down to "5".
    for (int i = 0; i < 25; ++i) {
      TSpellUndo rec;
      rec.kind = TSpellUndo::IgnoreAll;
      rec.word = QString::number(i);
      e.AddIgnoreAll(rec.word);
      e.PushUndo(rec);
    }
    QStringList popped;
    while (e.HasUndo()) {
      const TSpellUndo rec = e.PopUndo();
      // Undoing an ignore-all record removes its word from the ignore-all list, so "5" is no
      // longer ignored.
      e.UndoListChange(rec);
      popped << rec.word;
    }
    QCOMPARE(popped.size(), TSpellEngine::MaxUndo);
    QCOMPARE(popped.first(), QStringLiteral("24"));
    QCOMPARE(popped.last(), QStringLiteral("5"));
    QVERIFY(!e.IgnoredAll(QStringLiteral("5")));
    QVERIFY(e.IgnoredAll(QStringLiteral("4"))); // its record was dropped
    // Add and Auto-Correct records take back their dictionary change; an
    // auto-correct pair that existed gets its old replacement back.
    u->AddWord(QStringLiteral("zorp"));
    u->SetAutoCorrect(QStringLiteral("teh"), QStringLiteral("the"));
    TSpellUndo add;
    add.kind = TSpellUndo::Add;
    add.word = QStringLiteral("zorp");
    add.userIndex = e.ReceivingIndex();
    e.UndoListChange(add);
    QVERIFY(!u->Contains(QStringLiteral("zorp")));
    TSpellUndo ac;
    ac.kind = TSpellUndo::AutoCorrect;
    ac.word = QStringLiteral("teh");
    ac.userIndex = e.ReceivingIndex();
    // SetAutoCorrect returns the pair it replaced and sets hadPair. Undo uses these to restore
    // "the" rather than delete the entry.
    ac.oldPair = u->SetAutoCorrect(QStringLiteral("teh"), QStringLiteral("ten"), &ac.hadPair);
    e.UndoListChange(ac);
    bool found = false;
    QCOMPARE(u->Replacement(QStringLiteral("teh"), &found), QStringLiteral("the"));
  }

  // With no spell.dat present, Load scans the folder. Every .dct file is entered, but only
  // "English.DCT" is active. A "default.udt" becomes the receiving dictionary.
  void firstUseOfSpellDat() {
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("English.DCT")), handBuilt()));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("b.dct")), handBuilt()));
    const QString dat = dir.filePath(QStringLiteral("spell.dat"));
    TConfiguration c = TConfiguration::Load(dat, dir.path());
    QCOMPARE(c.Mains.size(), 2);
    QCOMPARE(c.Mains[0].Path, dir.filePath(QStringLiteral("b.dct")));
    QVERIFY(!c.Mains[0].Active);
    QVERIFY(c.Mains[1].Active); // "English.DCT" is the default main dictionary
    QCOMPARE(c.Users.size(), 1);
    QCOMPARE(c.Users[0].Path, dir.filePath(QStringLiteral("default.udt")));
    QCOMPARE(c.UserIndex, 0);
    QCOMPARE(c.Options, (TSpellOptions{false, false, true, true, true, true}));
    // Written with the exact keys.
    const qv::IniFile ini(dat);
    const QString s = QStringLiteral("zmohdu");
    QCOMPARE(ini.value(s, QStringLiteral("U_MU_DCT_ListCount")), QStringLiteral("2"));
    // List items carry a "T" prefix for active and "F" for inactive. English.DCT sits at index 1.
    QCOMPARE(ini.value(s, QStringLiteral("U_MU_DCT_1")), QStringLiteral("T") + dir.filePath(QStringLiteral("English.DCT")));
    QCOMPARE(ini.value(s, QStringLiteral("U_MU_DCT_0")), QStringLiteral("F") + dir.filePath(QStringLiteral("b.dct")));
    QCOMPARE(ini.value(s, QStringLiteral("M_DCT_ListCount")), QStringLiteral("2"));
    QCOMPARE(ini.value(s, QStringLiteral("U_DCT_ListCount")), QStringLiteral("1"));
    QCOMPARE(ini.value(s, QStringLiteral("U_DCT_0")), QStringLiteral("T") + dir.filePath(QStringLiteral("default.udt")));
    QCOMPARE(ini.value(s, QStringLiteral("ID")), QStringLiteral("1"));
    QCOMPARE(ini.value(s, QStringLiteral("UserIndex")), QStringLiteral("0"));
    // Boolean options are stored as 0 and 1.
    QCOMPARE(ini.value(s, QStringLiteral("soUpcase")), QStringLiteral("0"));
    QCOMPARE(ini.value(s, QStringLiteral("soRepeated")), QStringLiteral("1"));
    // Read back: the same configuration.
    QCOMPARE(TConfiguration::Load(dat, dir.path()), c);
    // Existing user dictionaries: "default.udt" (any case) is the one that is active.
    QTemporaryDir dir2;
    QVERIFY(writeFile(dir2.filePath(QStringLiteral("a.udt")), ""));
    QVERIFY(writeFile(dir2.filePath(QStringLiteral("Default.UDT")), ""));
    const TConfiguration c2 = TConfiguration::Load(dir2.filePath(QStringLiteral("spell.dat")), dir2.path());
    QCOMPARE(c2.Users.size(), 2);
    QVERIFY(!c2.Users[0].Active);
    QVERIFY(c2.Users[1].Active);
    QCOMPARE(c2.UserIndex, 1);
  }

  void spellDatRoundTripAndBadInput() {
    QTemporaryDir dir;
    const QString dct = dir.filePath(QStringLiteral("x.dct"));
    QVERIFY(writeFile(dct, handBuilt()));
    const QString dat = dir.filePath(QStringLiteral("spell.dat"));
    TConfiguration c;
    // gone.dct does not exist. The rest must survive a save and load unchanged.
    c.Mains << TDictEntry{dct, true, QStringLiteral("Fixture")} << TDictEntry{dir.filePath(QStringLiteral("gone.dct")), true, QStringLiteral("G")};
    c.Users << TDictEntry{dir.filePath(QStringLiteral("u.udt")), false, {}} << TDictEntry{dir.filePath(QStringLiteral("w.dic")), true, {}};
    c.UserIndex = 1;
    c.Options = TSpellOptions{false, true, false, true, false, true};
    c.Save(dat);
    TConfiguration back = TConfiguration::Load(dat, dir.path());
    QVERIFY(!back.Mains[1].Active); // the missing file is made inactive
    back.Mains[1].Active = true;
    QCOMPARE(back, c);
    // Defaults of a configured section: the first column.
    qv::IniFile(dat).writeString(QStringLiteral("zmohdu"), QStringLiteral("soUpcase"), QStringLiteral("x"));
    QVERIFY(TConfiguration::Load(dat, dir.path()).Options.Upcase);

    // Bad lists: a huge count, missing items, items without "T"/"F", a folder.
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("folder.dct"))));
    QFile f(dat);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The count of 2000000000 reads only the items that exist. Item 0 is kept active. Item 1 is
    // absent. Item 2 lacks "T" or "F" and is dropped. Item 3 is a folder and is entered inactive.
    // The negative user count gives no users, and the out-of-range UserIndex becomes -1.
    f.write("[zmohdu]\nU_MU_DCT_ListCount=2000000000\nU_MU_DCT_0=T" + dct.toUtf8() +
            "\nU_MU_DCT_2=Xbad\nU_MU_DCT_3=T" + dir.filePath(QStringLiteral("folder.dct")).toUtf8() +
            "\nU_DCT_ListCount=-5\nUserIndex=7\n");
    f.close();
    const TConfiguration bad = TConfiguration::Load(dat, dir.path());
    QCOMPARE(bad.Mains.size(), 2);
    QVERIFY(bad.Mains[0].Active);
    QVERIFY(!bad.Mains[1].Active);
    QVERIFY(bad.Users.isEmpty());
    QCOMPARE(bad.UserIndex, -1);
  }

  void userDictionaries() {
    QTemporaryDir dir;
    const QString udt = dir.filePath(QStringLiteral("my.udt"));
    {
      TUserDictionary u(udt);
      u.Load(); // missing: empty
      QVERIFY(u.Words().isEmpty());
      // Save on an unchanged dictionary writes nothing, so the file still does not exist.
      u.Save(); // unchanged: nothing written
      QVERIFY(!QFile::exists(udt));
      u.AddWord(QStringLiteral("Quorvane"));
      u.AddWord(QStringLiteral("zorp"));
      u.SetAutoCorrect(QStringLiteral("teh"), QStringLiteral("the"));
      u.Save();
    }
    const qv::IniFile ini(udt);
    QCOMPARE(ini.value(QStringLiteral("Added"), QStringLiteral("IGN_ListCount")), QStringLiteral("2"));
    QCOMPARE(ini.value(QStringLiteral("Added"), QStringLiteral("IGN_1")), QStringLiteral("zorp"));
    // An auto-correct pair is stored as the word and its replacement joined by "@@@".
    QCOMPARE(ini.value(QStringLiteral("Auto Correct"), QStringLiteral("AC_0")), QStringLiteral("teh@@@the"));
    TUserDictionary u(udt);
    u.Load();
    QVERIFY(u.Contains(QStringLiteral("Quorvane")));
    bool found = false;
    QCOMPARE(u.Replacement(QStringLiteral("teh"), &found), QStringLiteral("the"));
    QVERIFY(found);
    u.RemoveWord(QStringLiteral("Quorvane"));
    u.Save();
    TUserDictionary again(udt);
    again.Load();
    QCOMPARE(again.Words(), QStringList{QStringLiteral("zorp")});

    // Items without "@@@" are skipped; a huge count reads what is there.
    QVERIFY(writeFile(udt, "[Added]\nIGN_ListCount=2000000000\nIGN_0=a\n[Auto Correct]\nAC_ListCount=3\n"
                           "AC_0=nosep\nAC_1=@@@x\nAC_2=hte@@@the\n"));
    TUserDictionary odd(udt);
    odd.Load();
    QCOMPARE(odd.Words(), QStringList{QStringLiteral("a")});
    QCOMPARE(odd.Pairs().size(), 1);
    // Gaps in the numbering (a hand-edited file) hide no item within the
    // count.
    QVERIFY(writeFile(udt, "[Added]\nIGN_ListCount=5\nIGN_4=e\nIGN_0=a\n"));
    TUserDictionary gaps(udt);
    gaps.Load();
    QCOMPARE(gaps.Words(), (QStringList{QStringLiteral("a"), QStringLiteral("e")}));

    // A ".dic" word list, and a binary file read as text without harm.
    const QString dic = dir.filePath(QStringLiteral("w.DIC"));
    TUserDictionary list(dic);
    // An upper-case ".DIC" extension still marks a plain word list, written one word per line.
    QVERIFY(list.IsWordList());
    list.AddWord(QStringLiteral("alpha"));
    list.AddWord(QStringLiteral("beta"));
    list.Save();
    QCOMPARE(qv::LineFile::read(dic).lines.mid(0, 2), (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
    QByteArray binary;
    // 4096 bytes of every value, loaded as text, must not throw.
    for (int i = 0; i < 4096; ++i)
      binary += char(i * 37);
    QVERIFY(writeFile(dic, binary));
    TUserDictionary bin(dic);
    bin.Load();

    // A path that is not a regular file is never written over.
    const QString folder = dir.filePath(QStringLiteral("f.udt"));
    QVERIFY(QDir().mkdir(folder));
    TUserDictionary f(folder);
    f.Load();
    f.AddWord(QStringLiteral("x"));
    // Save on a path that is a folder throws, and the folder is left as it was.
    QVERIFY_THROWS_EXCEPTION(ESpellError, f.Save());
    QVERIFY(QFileInfo(folder).isDir());
  }

  // A Windows-1252 word list keeps its encoding while its words fit it; a
  // word it cannot hold makes the list UTF-8 rather than fail the save.
  void wordListInWindows1252() {
    QTemporaryDir dir;
    const QString dic = dir.filePath(QStringLiteral("w.dic"));
    QVERIFY(writeFile(dic, "caf\xE9\r\n"));
    TUserDictionary u(dic);
    u.Load();
    QCOMPARE(u.Words(), QStringList{QStringLiteral("caf\u00e9")});
    u.AddWord(QStringLiteral("na\u00efve"));
    u.Save();
    // The CRLF line endings and the one-byte encoding are kept while every word fits.
    QCOMPARE(readFile(dic), QByteArray("caf\xE9\r\nna\xEFve\r\n"));
    u.AddWord(QStringLiteral("\u03a9mega"));
    u.Save();
    // After "Ωmega" is added, the whole file is rewritten in UTF-8, earlier words included.
    // Reading it back gives the same words.
    QCOMPARE(readFile(dic), QByteArray("caf\xC3\xA9\r\nna\xC3\xAFve\r\n\xCE\xA9mega\r\n"));
    TUserDictionary back(dic);
    back.Load();
    QCOMPARE(back.Words(), u.Words());
  }

  // The list has a million lines, and its last word must be found after loading.
  void aMillionWords() {
    QTemporaryDir dir;
    const QString dic = dir.filePath(QStringLiteral("big.dic"));
    QByteArray bytes;
    for (int i = 0; i < 1000000; ++i)
      bytes += "w" + QByteArray::number(i) + "\n";
    QVERIFY(writeFile(dic, bytes));
    TUserDictionary u(dic);
    u.Load();
    QCOMPARE(u.Words().size(), 1000000);
    QVERIFY(u.Contains(QStringLiteral("w999999")));
  }
};

QV_TEST_MAIN(TestEngine)
#include "tst_engine.moc"
