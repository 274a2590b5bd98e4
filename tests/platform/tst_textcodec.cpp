// The text codec: encodings, byte-order mark, line-break styles, and the
// characters an encoding cannot hold.
#include "breakscan.h"
#include "testmain.h"
#include "textcodec.h"

#include <algorithm>
#include <utility>
#include <vector>

using qv::TextFormat;

namespace {

// `text` placed at every offset up to 140 after `pad` bytes of filler, and
// for each placement the ranges a scan is tried on: all of it, one starting
// and ending inside a 64-byte step, the step from the text on, the bytes up
// to the text, and the empty range at it. Calls f(bytes, at, from, to).
template <typename F> void forEachPlacement(const QByteArray &text, int pad, F &&f) {
  for (int at = 0; at < 140; ++at) {
    QByteArray bytes(200 + pad, 'x');
    bytes.replace(at + pad, text.size(), text);
    const int size = int(bytes.size());
    const std::pair<int, int> ranges[] = {{0, size}, {1, 129}, {at, std::min(at + 64, size)}, {7, at}, {at, at}};
    for (const auto &[from, to] : ranges)
      f(bytes, at, from, to);
  }
}

} // namespace

// Takes the breaks of a number of 64-byte steps, as a loader's walk hands
// them over.
struct CollectBreaks {
  std::vector<qsizetype> *out;
  int roomFor; // steps it takes
  bool room() const { return roomFor > 0; }
  template <typename Bits> void block(qsizetype i, uint64_t m) {
    --roomFor;
    for (; m; m &= m - 1)
      out->push_back(i + qsizetype(Bits::ctz(m)));
  }
};

class TestTextCodec : public QObject {
  Q_OBJECT

private slots:
  // Every CR and LF of a range and whether a byte above 127 lies in it, from
  // each way of scanning this processor has, against a plain loop: breaks,
  // runs of breaks and high bytes at every place around the 64-byte steps,
  // ranges starting and ending inside a step, and the empty range.
  void findLineBreaksAtEveryPlace_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("pad");
    QTest::newRow("LF") << QByteArray("\n") << 0;
    QTest::newRow("CR") << QByteArray("\r") << 0;
    QTest::newRow("CR LF") << QByteArray("\r\n") << 0;
    QTest::newRow("LF CR") << QByteArray("\n\r") << 0;
    QTest::newRow("high byte") << QByteArray("\xC3") << 0;
    QTest::newRow("high byte and LF") << QByteArray("\xE9\n") << 0;
    QTest::newRow("five breaks in a row") << QByteArray("\r\n\n\r\n") << 0;
    QTest::newRow("every byte a break") << QByteArray(70, '\n') << 0;
    QTest::newRow("break after a long line") << QByteArray("\n") << 130;
  }
  void findLineBreaksAtEveryPlace() {
    QFETCH(QByteArray, text);
    QFETCH(int, pad);
    for (const qv::LineBreakFinder &finder : qv::lineBreakFinders())
      forEachPlacement(text, pad, [&](const QByteArray &bytes, int at, int from, int to) {
        std::vector<qsizetype> got(size_t(std::max(to - from, 0)) + qv::kLineBreakSlack);
        bool high = false;
        const qsizetype n = finder.find(bytes.constData(), from, to, got.data(), high);
        std::vector<qsizetype> want;
        bool wantHigh = false;
        for (int i = from; i < to; ++i) {
          if (bytes[i] == '\r' || bytes[i] == '\n')
            want.push_back(i);
          wantHigh = wantHigh || uchar(bytes[i]) >= 0x80;
        }
        got.resize(size_t(n));
        if (got != want || high != wantHigh)
          QFAIL(qPrintable(QStringLiteral("%1: at %2, range %3..%4: %5 breaks, high %6")
                               .arg(QLatin1String(finder.name))
                               .arg(at)
                               .arg(from)
                               .arg(to)
                               .arg(n)
                               .arg(high)));
      });
    // `high` only ever becomes true
    bool high = true;
    qsizetype out[qv::kLineBreakSlack + 1];
    QCOMPARE(qv::findLineBreaks("a\n", 0, 2, out, high), qsizetype(1));
    QVERIFY(high);
  }

  // The walk a loader builds its lines in: each way of scanning hands over
  // the breaks of whole 64-byte steps in order and stops at the first step
  // holding a byte above 127, before the bytes short of a step, or when the
  // receiver has no room for another step.
  void asciiBlockWalkAtEveryPlace_data() { findLineBreaksAtEveryPlace_data(); }
  void asciiBlockWalkAtEveryPlace() {
    QFETCH(QByteArray, text);
    QFETCH(int, pad);
    using Collect = CollectBreaks;
    using Walk = qsizetype (*)(const char *, qsizetype, qsizetype, Collect &);
    std::vector<std::pair<const char *, Walk>> walks{
        {"plain", [](const char *s, qsizetype f, qsizetype t,
                     Collect &c) { return qv::breakscan::asciiBlocks<qv::breakscan::PlainBits>(s, f, t, c); }},
        {"chosen",
         [](const char *s, qsizetype f, qsizetype t, Collect &c) { return qv::forEachAsciiBlock(s, f, t, c); }}};
#if defined(__SSE2__)
    walks.push_back({"SSE2", [](const char *s, qsizetype f, qsizetype t, Collect &c) {
                       return qv::breakscan::asciiBlocks<qv::breakscan::Sse2Bits>(s, f, t, c);
                     }});
#endif
#if defined(QV_HAVE_AVX2_SCAN)
    if (qv::haveAvx2())
      walks.push_back({"AVX2", [](const char *s, qsizetype f, qsizetype t, Collect &c) {
                         return qv::breakscan::asciiBlocksAvx2(s, f, t, c);
                       }});
#endif
    for (const int roomFor : {1, 1000})
      for (const auto &[name, walk] : walks)
        forEachPlacement(text, pad, [&](const QByteArray &bytes, int at, int from, int to) {
          std::vector<qsizetype> got;
          Collect collect{&got, roomFor};
          const qsizetype stop = walk(bytes.constData(), from, to, collect);
          std::vector<qsizetype> want;
          qsizetype wantStop = from;
          for (int steps = 0; wantStop + 64 <= to && steps < roomFor; wantStop += 64, ++steps) {
            const QByteArray step = bytes.mid(wantStop, 64);
            if (std::any_of(step.begin(), step.end(), [](char c) { return uchar(c) >= 0x80; }))
              break;
            for (int i = 0; i < 64; ++i)
              if (step[i] == '\r' || step[i] == '\n')
                want.push_back(wantStop + i);
          }
          if (got != want || stop != wantStop)
            QFAIL(qPrintable(QStringLiteral("%1: at %2, range %3..%4, room for %5: stopped at %6, %7 breaks")
                                 .arg(QLatin1String(name))
                                 .arg(at)
                                 .arg(from)
                                 .arg(to)
                                 .arg(roomFor)
                                 .arg(stop)
                                 .arg(got.size())));
        });
  }

  // Bytes -> lines and format -> the same bytes again.
  void decodeAndEncodeBack_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<int>("lineBreak");
    QTest::addColumn<bool>("finalBreak");
    const int U = TextFormat::Utf8, W = TextFormat::Windows1252;
    const int LF = TextFormat::LF, CRLF = TextFormat::CRLF, CR = TextFormat::CR;
    QTest::newRow("empty") << QByteArray() << QStringList() << U << false << LF << true;
    QTest::newRow("no break is written with LF")
        << QByteArray("abc") << QStringList{"abc"} << U << false << LF << false;
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"} << U << false << LF << true;
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"} << U << false << CRLF << true;
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringList{"a", "b"} << U << false << CR << true;
    QTest::newRow("no final break") << QByteArray("a\r\nb") << QStringList{"a", "b"} << U << false << CRLF << false;
    QTest::newRow("empty lines") << QByteArray("\n\n") << QStringList{"", ""} << U << false << LF << true;
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n")
                           << QStringList{QStringLiteral("caf\u00e9 \u20ac \U0001F600")} << U << false << LF << true;
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFx\xC3\xA9\n") << QStringList{QStringLiteral("x\u00e9")}
                                    << U << true << LF << true;
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x80 \x9F\n")
                                  << QStringList{QStringLiteral("caf\u00e9 \u20ac \u0178")} << W << false << LF << true;
    QTest::newRow("the five unassigned bytes are C1 controls")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringList{QStringLiteral("\u0081\u008d\u008f\u0090\u009d")} << W
        << false << LF << false;
    QTest::newRow("BOM before bytes that are not UTF-8 is text")
        << QByteArray("\xEF\xBB\xBF\xE9") << QStringList{QStringLiteral("\u00ef\u00bb\u00bf\u00e9")} << W << false << LF
        << false;
    QTest::newRow("overlong form is not UTF-8")
        << QByteArray("\xC0\xAF") << QStringList{QStringLiteral("\u00c0\u00af")} << W << false << LF << false;
    QTest::newRow("surrogate is not UTF-8")
        << QByteArray("\xED\xA0\x80") << QStringList{QStringLiteral("\u00ed\u00a0\u20ac")} << W << false << LF << false;
    QTest::newRow("truncated sequence at the end")
        << QByteArray("ab\xE2\x82") << QStringList{QStringLiteral("ab\u00e2\u201a")} << W << false << LF << false;
    // U+FEFF after the BOM, or at the start of a later line, is text
    QTest::newRow("U+FEFF starting a line is kept")
        << QByteArray("a\n\xEF\xBB\xBF"
                      "b\n")
        << QStringList{QStringLiteral("a"), QStringLiteral("\ufeffb")} << U << false << LF << true;
    QTest::newRow("U+FEFF after the BOM is kept") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx")
                                                  << QStringList{QStringLiteral("\ufeffx")} << U << true << LF << false;
    QTest::newRow("U+FEFF twice starting a line is kept twice")
        << QByteArray("a\n\xEF\xBB\xBF\xEF\xBB\xBF") << QStringList{QStringLiteral("a"), QStringLiteral("\ufeff\ufeff")}
        << U << false << LF << false;
    QTest::newRow("NUL and Ctrl-Z are text") << QByteArray("a\0b\x1A"
                                                           "c\n",
                                                           6)
                                             << QStringList{QString::fromLatin1("a\0b\x1A"
                                                                                "c",
                                                                                5)}
                                             << U << false << LF << true;
  }
  void decodeAndEncodeBack() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    const auto d = qv::decodeLines(bytes);
    QCOMPARE(d.lines, lines);
    QTEST(int(d.format.encoding), "encoding");
    QTEST(d.format.bom, "bom");
    QTEST(int(d.format.lineBreak), "lineBreak");
    QTEST(d.format.finalBreak, "finalBreak");
    QCOMPARE(qv::encodeLines(d.lines, d.format), bytes);
  }

  // Mixed breaks: each ends a line, the first one found is written back.
  void mixedBreaks_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("LF first") << QByteArray("a\nb\r\nc\rd\n") << QByteArray("a\nb\nc\nd\n");
    QTest::newRow("CR LF first") << QByteArray("a\r\nb\nc\r\r\n") << QByteArray("a\r\nb\r\nc\r\n\r\n");
    QTest::newRow("CR then CR LF") << QByteArray("a\r\r\nb") << QByteArray("a\r\rb");
    QTest::newRow("lone CR first") << QByteArray("a\rb\n\nc") << QByteArray("a\rb\r\rc");
  }
  void mixedBreaks() {
    QFETCH(QByteArray, bytes);
    const auto d = qv::decodeLines(bytes);
    QTEST(qv::encodeLines(d.lines, d.format), "written");
  }

  // Written lines read back as the same text: a first line starting with
  // U+FEFF gets a BOM before it (else it would be taken for the BOM), and
  // Windows-1252 bytes that would form valid UTF-8 are written in UTF-8.
  void writtenLinesReadBackTheSame_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<int>("readEncoding");
    QTest::addColumn<bool>("readBom");
    const int U = TextFormat::Utf8, W = TextFormat::Windows1252;
    QTest::newRow("U+FEFF first, format without BOM")
        << QStringList{QStringLiteral("\ufeffTitle"), QStringLiteral("b")} << U << false << U << true;
    QTest::newRow("U+FEFF first, format with BOM")
        << QStringList{QStringLiteral("\ufeffTitle")} << U << true << U << true;
    QTest::newRow("U+FEFF alone") << QStringList{QStringLiteral("\ufeff")} << U << false << U << true;
    QTest::newRow("Windows-1252 bytes forming UTF-8")
        << QStringList{QStringLiteral("[\u00c3\u00a9j\u00c3\u00a00")} << W << false << U << false;
    QTest::newRow("Windows-1252 bytes that stay invalid UTF-8")
        << QStringList{QStringLiteral("\u00c3\u00a9"), QStringLiteral("\u00ff")} << W << false << W << false;
  }
  void writtenLinesReadBackTheSame() {
    QFETCH(QStringList, lines);
    QFETCH(int, encoding);
    QFETCH(bool, bom);
    TextFormat f;
    f.encoding = TextFormat::Encoding(encoding);
    f.bom = bom;
    const auto d = qv::decodeLines(qv::encodeLines(lines, f));
    QCOMPARE(d.lines, lines);
    QTEST(int(d.format.encoding), "readEncoding");
    QTEST(d.format.bom, "readBom");
  }

  // Every byte is one character in Windows-1252 and maps back to itself.
  void everyByteRoundTrips() {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
      if (b != '\r' && b != '\n')
        all.append(char(b));
    const auto d = qv::decodeLines(all);
    QCOMPARE(d.format.encoding, TextFormat::Windows1252);
    QCOMPARE(d.lines.size(), 1);
    QCOMPARE(d.lines.first().size(), all.size());
    QCOMPARE(qv::encode(d.lines.first(), TextFormat::Windows1252), all);
  }

  void unencodableCharacterIsRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("CJK") << QStringLiteral("ok\n\u4e2d") << QStringLiteral("U+4E2D");
    QTest::newRow("outside the BMP") << QStringLiteral("\U0001F600") << QStringLiteral("U+1F600");
    QTest::newRow("Latin Extended") << QStringLiteral("\u0101") << QStringLiteral("U+0101");
  }
  void unencodableCharacterIsRefused() {
    QFETCH(QString, text);
    QFETCH(QString, named);
    try {
      qv::encode(text, TextFormat::Windows1252);
      QFAIL("encoding should fail");
    } catch (const qv::ETextEncodeError &e) {
      QVERIFY2(e.message().contains(named), qPrintable(e.message()));
    }
    TextFormat f;
    f.encoding = TextFormat::Windows1252;
    try {
      qv::encodeLines(text.split(QLatin1Char('\n')), f);
      QFAIL("encoding should fail");
    } catch (const qv::ETextEncodeError &e) {
      QVERIFY(e.message().contains(named));
      QCOMPARE(e.line(), int(text.count(QLatin1Char('\n'))) + 1);
    }
    QCOMPARE(qv::decode(qv::encode(text, TextFormat::Utf8), TextFormat::Utf8), text);
  }

  // The word-at-a-time validation agrees with Qt's decoder at every offset
  // of a multi-byte character and at word boundaries.
  void validationAtEveryAlignment() {
    const QByteArray good("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    for (int pad = 0; pad < 40; ++pad) {
      const QByteArray ascii(pad, 'a');
      const QByteArray ok = ascii + good + ascii;
      QVERIFY(qv::isValidUtf8(reinterpret_cast<const uint8_t *>(ok.data()), ok.size()));
      for (int cut = 1; cut < good.size(); ++cut) {
        const QByteArray bad = ascii + good.left(cut) + ascii;
        const bool expected = QString::fromUtf8(bad).toUtf8() == bad;
        QCOMPARE(qv::isValidUtf8(reinterpret_cast<const uint8_t *>(bad.data()), bad.size()), expected);
      }
    }
  }
};

QV_TEST_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
