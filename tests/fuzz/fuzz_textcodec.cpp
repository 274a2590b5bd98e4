// The text codec: the ASCII and UTF-8 checks and the line-break scans
// against plain references, each encoding's decode -> encode round trip, and
// whole texts as lines -> the same bytes with every break in the first style.
#include "fuzzhelp.h"
#include "textcodec.h"

#include <QStringList>

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const qsizetype n = bytes.size();

  bool ascii = true;
  for (char c : bytes)
    ascii = ascii && uchar(c) < 0x80;
  // every start and length, so the word-at-a-time paths meet every alignment
  for (qsizetype from = 0; from < std::min<qsizetype>(n, 9); ++from) {
    bool a = true;
    for (qsizetype i = from; i < n; ++i)
      a = a && uchar(bytes[i]) < 0x80;
    FUZZ_CHECK(qv::isAscii(bytes.constData() + from, n - from) == a);
    FUZZ_CHECK(qv::isValidUtf8(reinterpret_cast<const uint8_t *>(bytes.constData()) + from, n - from) ==
               fuzz::referenceValidUtf8(bytes.mid(from)));
  }
  const bool valid = fuzz::referenceValidUtf8(bytes);

  // the breaks of a range and whether a byte above 127 lies in it, from every
  // way of scanning, for ranges starting and ending at every place near the
  // beginning and then a sample
  {
    const QList<qv::LineBreakFinder> finders = qv::lineBreakFinders();
    std::vector<qsizetype> got(size_t(n) + qv::kLineBreakSlack);
    for (qsizetype from = 0; from <= n; from += from < 70 ? 1 : 61)
      for (const qsizetype to : {n, std::min(n, from + 1 + (n - from) / 2), from}) {
        std::vector<qsizetype> want;
        bool wantHigh = false;
        for (qsizetype i = from; i < to; ++i) {
          if (bytes[i] == '\r' || bytes[i] == '\n')
            want.push_back(i);
          wantHigh = wantHigh || uchar(bytes[i]) >= 0x80;
        }
        for (const qv::LineBreakFinder &finder : finders) {
          bool high = false;
          const qsizetype count = finder.find(bytes.constData(), from, to, got.data(), high);
          FUZZ_CHECK(count == qsizetype(want.size()));
          FUZZ_CHECK(std::equal(want.begin(), want.end(), got.begin()));
          FUZZ_CHECK(high == wantHigh);
        }
      }
  }

  // Windows-1252: every byte is one character and comes back
  const QString w = qv::decode(bytes, qv::TextFormat::Windows1252);
  FUZZ_CHECK(w.size() == n);
  FUZZ_CHECK(qv::encode(w, qv::TextFormat::Windows1252) == bytes);

  if (valid) {
    const QString u = qv::decode(bytes, qv::TextFormat::Utf8);
    FUZZ_CHECK(qv::encode(u, qv::TextFormat::Utf8) == bytes);
    std::vector<char32_t> cps(size_t(n) + 1);
    const qsizetype count = qv::decodeValidUtf8(reinterpret_cast<const uint8_t *>(bytes.constData()), n, cps.data());
    const QList<uint> ucs4 = u.toUcs4();
    FUZZ_CHECK(count == ucs4.size());
    for (qsizetype i = 0; i < count; ++i)
      FUZZ_CHECK(cps[size_t(i)] == ucs4[i]);
    std::string back;
    for (qsizetype i = 0; i < count; ++i)
      qv::appendUtf8(back, cps[size_t(i)]);
    FUZZ_CHECK(QByteArray::fromStdString(back) == bytes);
  }

  // a whole text as lines and back
  const fuzz::ReferenceText ref(bytes);
  qsizetype body = -1;
  bool detectedAscii = false;
  const qv::TextFormat fmt = qv::detectFormat(bytes, &body, &detectedAscii);
  FUZZ_CHECK(fmt.bom == ref.bom);
  FUZZ_CHECK(body == (ref.bom ? 3 : 0));
  FUZZ_CHECK((fmt.encoding == qv::TextFormat::Utf8) == ref.utf8);
  FUZZ_CHECK(QByteArray(fmt.breakBytes()) == ref.style);
  FUZZ_CHECK(fmt.finalBreak == ref.finalBreak);
  if (!ref.bom)
    FUZZ_CHECK(detectedAscii == ascii);
  const qv::DecodedLines d = qv::decodeLines(bytes);
  FUZZ_CHECK(d.format == fmt);
  FUZZ_CHECK(d.lines.size() == ref.lines.size());
  for (qsizetype i = 0; i < d.lines.size(); ++i)
    FUZZ_CHECK(d.lines[i] == qv::decode(ref.lines[i], fmt.encoding));
  FUZZ_CHECK(qv::encodeLines(d.lines, d.format) == ref.written());
  return 0;
}
