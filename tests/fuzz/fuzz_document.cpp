// Documents: bytes -> paragraph list -> saved bytes. Loaded with trimming off
// and no limits, the saved bytes must be the file's own bytes with every line
// break in the file's first style; the paragraphs must be its lines. Loaded
// again with trimming, a small paragraph length limit and word wrap, the
// counts must agree with what is saved and no character but blanks may go.
#include "fuzzhelp.h"
#include "textcodec.h"
#include "textfile.h"

#include <QStringDecoder>

namespace {

QString decodeLine(const QByteArray &b, bool utf8) {
  if (utf8) // keeping a leading EF BB BF as U+FEFF, as text
    return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom).decode(b);
  QString s;
  for (char c : b) {
    const char32_t u = qv::cp1252ToUnicode(uint8_t(c));
    s += QChar(char16_t(u));
  }
  return s;
}

QString withoutBlanks(QString s) {
  s.remove(QLatin1Char(' '));
  s.remove(QLatin1Char('\t'));
  return s;
}

void checkWrapTables(TParaList &list) {
  int lines = 0;
  for (TParaNode *n = list.First(); n; n = n->next) {
    FUZZ_CHECK(n->lineCount >= 1);
    FUZZ_CHECK(n->lineStart(0) == 0);
    for (int i = 1; i < n->lineCount; ++i)
      // a full line ending in a blank or hyphen at the paragraph's end
      // starts an empty last line, so the last start may equal the length
      FUZZ_CHECK(n->lineStart(i) > n->lineStart(i - 1) &&
                 (n->lineStart(i) < n->len || (i == n->lineCount - 1 && n->lineStart(i) == n->len)));
    lines += n->lineCount;
  }
  FUZZ_CHECK(lines == list.LineCount());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const fuzz::ReferenceText ref(bytes);

  {
    TParaList list;
    TQvTextFile::DecodeInto(list, bytes, false);
    FUZZ_CHECK(list.ParaCount() == ref.lines.size() + 1);
    FUZZ_CHECK(list.Last()->len == 0);
    int p = 1;
    for (TParaNode *n = list.First(); n && p <= ref.lines.size(); n = n->next, ++p)
      FUZZ_CHECK(n->text() == decodeLine(ref.lines[p - 1], ref.utf8));
    const QByteArray saved = TQvTextFile::Encode(list);
    FUZZ_CHECK(saved == ref.written());
    FUZZ_CHECK(list.ByteCount() == saved.size());

    // what was saved loads to the same text and saves the same again
    TParaList again;
    TQvTextFile::DecodeInto(again, saved, false);
    FUZZ_CHECK(again.ParaCount() == list.ParaCount());
    FUZZ_CHECK(TQvTextFile::Encode(again) == saved);
  }

  {
    TParaList list;
    list.SetParaLengthLimit(1 + int(size % 61));
    list.SetTabSize(1 + int(size % 7));
    list.SetWrapColumn(1 + int(size % 13));
    list.SetWordWrap(true);
    TQvTextFile::DecodeInto(list, bytes, true);
    checkWrapTables(list);
    QString loaded;
    for (TParaNode *n = list.First(); n; n = n->next) {
      FUZZ_CHECK(n->len <= list.ParaLengthLimit());
      FUZZ_CHECK(n->len == 0 || (n->at(n->len - 1) != U' ' && n->at(n->len - 1) != U'\t'));
      loaded += n->text();
    }
    QString original;
    for (const QByteArray &l : ref.lines)
      original += decodeLine(l, ref.utf8);
    FUZZ_CHECK(withoutBlanks(loaded) == withoutBlanks(original));
    FUZZ_CHECK(list.ByteCount() == TQvTextFile::Encode(list).size());
  }
  return 0;
}
