// The element writer: every worked example, check and warning.
#include "htmlwriter.h"
#include "testmain.h"

#include <QDir>
#include <QFile>

namespace {
// An empty set turns off every check and warning, so even an empty URL is written out.
const THTMLErrorSet kNone;
// Only errors: invalid input raises, but browser-specific elements raise no warning.
const THTMLErrorSet kChecks{erErrors};
// Only the IExplorer flag: errors are off, but IExplorer-only elements raise a warning.
const THTMLErrorSet kIE{erIExplorer};
} // namespace

// Lets THTMLErrorSet sit in a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(THTMLErrorSet)

class TestHTMLWriter : public QObject {
  Q_OBJECT
private slots:
  void defaultsAndNoFile() {
    // The file name is only kept: making writers, even with a name that
    // exists in the current folder, leaves that file alone.
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    // Working in a temporary folder lets the test check files by bare name without touching the
    // real current folder.
    QDir::setCurrent(dir.path());
    {
      QFile f(QStringLiteral("htmlwrtr.htm"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("keep me");
    }
    {
      THTMLWriter w;
      // A new writer's default file name matches the file made above, yet that file is unchanged
      // after the writer is gone.
      QCOMPARE(w.Filename, QStringLiteral("htmlwrtr.htm"));
      // By default errors and warnings are on and every browser-specific flag is off.
      QVERIFY(w.Errors.contains(erErrors) && w.Errors.contains(erWarnings));
      QVERIFY(!w.Errors.contains(erIExplorer) && !w.Errors.contains(erNetscape) && !w.Errors.contains(erHTML3));
      w.Filename = QStringLiteral("quor.ctl");
      QCOMPARE(w.BGSound(QStringLiteral("a.wav"), 1), QStringLiteral("<bgsound src=\"a.wav\" loop=1>"));
    }
    QFile f(QStringLiteral("htmlwrtr.htm"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me"));
    // Setting Filename and writing an element creates no file either.
    QVERIFY(!QFile::exists(QStringLiteral("quor.ctl")));
    QDir::setCurrent(old);
  }

  void bgsound_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("loops");
    QTest::addColumn<QString>("expected");
    QTest::newRow("example") << "sounds/ding.wav" << 1 << "<bgsound src=\"sounds/ding.wav\" loop=1>";
    QTest::newRow("endless") << "x.au" << 0 << "<bgsound src=\"x.au\" loop=infinite>";
    QTest::newRow("255") << "x.au" << 255 << "<bgsound src=\"x.au\" loop=255>";
    // The count is cast to uint8_t before the call. 256 becomes 0, which is written as
    // loop=infinite, and 257 becomes 1.
    QTest::newRow("256 is a byte 0") << "x.au" << 256 << "<bgsound src=\"x.au\" loop=infinite>";
    QTest::newRow("257 is a byte 1") << "x.au" << 257 << "<bgsound src=\"x.au\" loop=1>";
    // With checks off, an empty URL is written as an empty src.
    QTest::newRow("empty url, no checks") << "" << 1 << "<bgsound src=\"\" loop=1>";
  }
  void bgsound() {
    QFETCH(QString, url);
    QFETCH(int, loops);
    QFETCH(QString, expected);
    THTMLWriter w;
    w.Errors = kNone;
    QCOMPARE(w.BGSound(url, uint8_t(loops)), expected);
  }

  void area_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<QList<int>>("coords");
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<THTMLErrorSet>("errors");
    QTest::addColumn<QString>("expected"); // or the error message after "!"
    QTest::newRow("rect") << int(asRect) << QList<int>{10, 20, 110, 70} << "a.htm" << "Home" << kChecks
                          << "<area shape=rect coords=\"10,20,110,70\" href=\"a.htm\" alt=\"Home\">";
    // An empty href writes nohref, and an empty alt is left out.
    QTest::newRow("circle no link") << int(asCircle) << QList<int>{50, 50, 25} << "" << "" << kChecks
                                    << "<area shape=circle coords=\"50,50,25\" nohref>";
    // The default shape writes no coords even when some are given.
    QTest::newRow("default ignores coords") << int(asDefault) << QList<int>{1, 2, 3} << "x" << "" << kChecks
                                            << "<area shape=default href=\"x\">";
    QTest::newRow("polygon of 6") << int(asPolygon) << QList<int>{0, 0, 9, 0, 9, 9} << "p" << "" << kChecks
                                  << "<area shape=polygon coords=\"0,0,9,0,9,9\" href=\"p\">";
    // With checks on, polygons of 7 and 4 coordinates are rejected while 6 passes. A circle needs
    // 3 coordinates and a rect needs 4.
    QTest::newRow("polygon of 7 checked") << int(asPolygon) << QList<int>{1, 2, 3, 4, 5, 6, 7} << "p" << "" << kChecks
                                          << "!Invalid number of coordinates for polygon";
    // With checks off, the same 7 coordinates are written unchanged.
    QTest::newRow("polygon of 7 unchecked") << int(asPolygon) << QList<int>{1, 2, 3, 4, 5, 6, 7} << "p" << ""
                                            << kNone << "<area shape=polygon coords=\"1,2,3,4,5,6,7\" href=\"p\">";
    QTest::newRow("polygon of 4") << int(asPolygon) << QList<int>{1, 2, 3, 4} << "" << "" << kChecks
                                  << "!Invalid number of coordinates for polygon";
    QTest::newRow("circle of 4") << int(asCircle) << QList<int>{1, 2, 3, 4} << "" << "" << kChecks
                                 << "!Invalid number of coordinates for circle";
    QTest::newRow("rect of 3") << int(asRect) << QList<int>{1, 2, 3} << "" << "" << kChecks
                               << "!Invalid number of coordinates for rect";
    // Coordinates are written as signed ints with no range check, up to the int maximum.
    QTest::newRow("negative coords") << int(asRect) << QList<int>{-5, 0, 1000, 2147483647} << "" << "a b" << kNone
                                     << "<area shape=rect coords=\"-5,0,1000,2147483647\" nohref alt=\"a b\">";
  }
  void area() {
    QFETCH(int, shape);
    QFETCH(QList<int>, coords);
    QFETCH(QString, href);
    QFETCH(QString, alt);
    QFETCH(THTMLErrorSet, errors);
    QFETCH(QString, expected);
    THTMLWriter w;
    w.Errors = errors;
    // A leading '!' marks a row where the call must throw. Every coordinate error carries code 10.
    if (expected.startsWith(u'!')) {
      try {
        w.Area(TAreaShape(shape), coords, href, alt);
        QFAIL("no error raised");
      } catch (const EHTMLError &e) {
        QCOMPARE(e.message(), expected.mid(1));
        QCOMPARE(int(e.ErrorCode), 10);
      }
    } else {
      QCOMPARE(w.Area(TAreaShape(shape), coords, href, alt), expected);
    }
  }

  void marquee_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("args"); // align height width hspace vspace amount delay behaviour direction loop
    QTest::addColumn<uint>("color");
    QTest::addColumn<QString>("expected");
    // These arguments match the browser-extensions wizard's defaults. Width -100 writes
    // width=100%, alignment 0 writes no align, and loop 0 writes infinite.
    QTest::newRow("wizard defaults")
        << "Quorvane Pro Sample Text" << QList<int>{0, 20, -100, 0, 0, 5, 1, 0, 0, 0} << uint(kHTMLNoColor)
        << "<marquee behaviour=scroll direction=left height=20 width=100% scrollamount=5 scrolldelay=1 "
           "loop=infinite>Quorvane Pro Sample Text</marquee>";
    // Alignment 2 is middle, behaviour 2 is alternate and direction 1 is right. Colour 0x0080FF
    // writes #FF8000 because its low byte is printed first.
    QTest::newRow("everything") << "t" << QList<int>{2, -50, 300, 3, 4, 6, 85, 2, 1, 7} << 0x0080FFu
                                << "<marquee behaviour=alternate direction=right align=middle height=50% width=300 "
                                   "hspace=3 vspace=4 scrollamount=6 scrolldelay=85 loop=7 bgcolor=#FF8000>t</marquee>";
    // Zero height, width, spaces, amount and delay are all left out, and colour 0 is written as
    // #000000. Alignment 3 is bottom and behaviour 1 is slide.
    QTest::newRow("empty text, zeros") << "" << QList<int>{3, 0, 0, 0, 0, 0, 0, 1, 0, 0} << 0u
                                       << "<marquee behaviour=slide direction=left align=bottom loop=infinite "
                                          "bgcolor=#000000></marquee>";
    // The four byte arguments wrap. Hspace 256 becomes 0 and is left out, vspace 257 becomes 1,
    // amount 511 becomes 255, and loop 256 becomes 0, which is infinite. Delay is an int, so -3 is
    // written as is.
    QTest::newRow("byte arguments") << "b" << QList<int>{1, 1, 1, 256, 257, 511, -3, 0, 0, 256} << uint(kHTMLNoColor)
                                    << "<marquee behaviour=scroll direction=left align=top height=1 width=1 "
                                       "vspace=1 scrollamount=255 scrolldelay=-3 loop=infinite>b</marquee>";
  }
  void marquee() {
    QFETCH(QString, text);
    QFETCH(QList<int>, args);
    QFETCH(uint, color);
    QFETCH(QString, expected);
    THTMLWriter w;
    // The int list is converted to enums and bytes here, so each byte value has already wrapped
    // when the writer sees it.
    QCOMPARE(w.Marquee(text, TMarqueeAlign(args[0]), args[1], args[2], uint8_t(args[3]), uint8_t(args[4]),
                       uint8_t(args[5]), args[6], TMarqueeBehaviour(args[7]), TMarqueeDirection(args[8]),
                       uint8_t(args[9]), color),
             expected);
    QCOMPARE(THTMLWriter::MarqueeEnd(), QStringLiteral("</marquee>"));
  }

  void attributes() {
    // A negative size means a percentage of its magnitude. For the int minimum the full 2147483648
    // is written, so the negation must not overflow.
    QCOMPARE(THTMLWriter::SizeAttr(QStringLiteral("width"), -50), QStringLiteral(" width=50%"));
    QCOMPARE(THTMLWriter::SizeAttr(QStringLiteral("height"), 20), QStringLiteral(" height=20"));
    QCOMPARE(THTMLWriter::SizeAttr(QStringLiteral("width"), std::numeric_limits<int>::min()),
             QStringLiteral(" width=2147483648%"));
    // The colour's low byte comes first, so 0x0A0B0C gives #0C0B0A. The top byte of 0xFFFFFFFF is
    // dropped.
    QCOMPARE(THTMLWriter::ColorAttr(255 | (128 << 8) | (0 << 16)), QStringLiteral("#FF8000"));
    QCOMPARE(THTMLWriter::ColorAttr(0x0A0B0C), QStringLiteral("#0C0B0A"));
    QCOMPARE(THTMLWriter::ColorAttr(0xFFFFFFFF), QStringLiteral("#FFFFFF"));
  }

  void errorsAndWarnings() {
    THTMLWriter w; // checks on by default
    try {
      // With checks on, an empty URL raises an error with code 6.
      w.BGSound(QString(), 1);
      QFAIL("no error");
    } catch (const EHTMLError &e) {
      QCOMPARE(e.message(), QStringLiteral("Missing URL for background sound"));
      QCOMPARE(int(e.ErrorCode), 6);
    }
    // Every one is a wizard error and a program error.
    try {
      // A rect with one coordinate raises an error that can be caught as each of the three error
      // types.
      w.Area(asRect, {1}, QString(), QString());
      QFAIL("no error");
    } catch (const EWizardError &e) {
      QVERIFY(dynamic_cast<const EHTMLException *>(&e));
      QVERIFY(dynamic_cast<const EQvError *>(&e));
    }
    // With only the IExplorer flag set, BGSOUND raises a warning. The warning still carries the
    // generated element in HTML, so the output is not lost.
    w.Errors = kIE;
    try {
      w.BGSound(QStringLiteral("s.wav"), 0);
      QFAIL("no warning");
    } catch (const EHTMLWarning &e) {
      QCOMPARE(e.message(), QStringLiteral("BGSOUND is IExplorer extension"));
      QCOMPARE(int(e.ErrorCode), 6);
      QCOMPARE(e.HTML, QStringLiteral("<bgsound src=\"s.wav\" loop=infinite>"));
    }
    try {
      // MarqueeStart warns with code 13, and its HTML holds only the opening tag.
      w.MarqueeStart(maNone, 0, 0, 0, 0, 0, 0, mbScroll, mdLeft, 2, kHTMLNoColor);
      QFAIL("no warning");
    } catch (const EHTMLWarning &e) {
      QCOMPARE(e.message(), QStringLiteral("MARQUEE is IExplorer extension"));
      QCOMPARE(int(e.ErrorCode), 13);
      QCOMPARE(e.HTML, QStringLiteral("<marquee behaviour=scroll direction=left loop=2>"));
    }
    // The whole marquee's warning carries the whole element.
    try {
      w.Marquee(QStringLiteral("hi"), maNone, 0, 0, 0, 0, 0, 0, mbScroll, mdLeft, 2, kHTMLNoColor);
      QFAIL("no warning");
    } catch (const EHTMLWarning &e) {
      QCOMPARE(e.HTML, QStringLiteral("<marquee behaviour=scroll direction=left loop=2>hi</marquee>"));
    }
    // AREA is not browser-specific: no warning.
    QCOMPARE(w.Area(asDefault, {}, QString(), QString()), QStringLiteral("<area shape=default nohref>"));
  }
};

QV_TEST_MAIN(TestHTMLWriter)
#include "tst_htmlwriter.moc"
