// The grid's text store against a plain table of strings: every operation
// must leave the two holding the same texts, through the store's compaction.
#include "celltexts.h"
#include "testmain.h"

#include <QRandomGenerator>

namespace {

// The plain reference: rows of strings.
struct Reference {
  QList<QStringList> rows;
  int cols = 0;
};

// Compares every cell; `context` names the step that went wrong.
bool same(const TCellTexts &s, const Reference &ref, const QString &context) {
  if (s.Rows() != ref.rows.size() || s.Cols() != ref.cols) {
    qWarning("%s: %dx%d against %dx%d", qPrintable(context), s.Rows(), s.Cols(), int(ref.rows.size()), ref.cols);
    return false;
  }
  qsizetype total = 0;
  for (int r = 0; r < s.Rows(); ++r)
    for (int c = 0; c < s.Cols(); ++c) {
      const QByteArray want = ref.rows[r][c].toUtf8();
      total += want.size();
      const TCellTexts::Cell &cell = s.Cells()[qsizetype(r) * s.Cols() + c];
      bool ascii = true;
      for (char ch : want)
        ascii = ascii && uchar(ch) < 0x80;
      if (s.Bytes(r, c) != want || s.Data() + cell.at != s.Bytes(r, c).data() || cell.ascii() != ascii) {
        qWarning("%s: cell %d,%d is \"%s\", not \"%s\"", qPrintable(context), r, c, s.Bytes(r, c).toByteArray().constData(),
                 want.constData());
        return false;
      }
    }
  if (s.TotalSize() != total) {
    qWarning("%s: %lld bytes of text, not %lld", qPrintable(context), qlonglong(s.TotalSize()), qlonglong(total));
    return false;
  }
  return true;
}

} // namespace

class TestCellTexts : public QObject {
  Q_OBJECT
private slots:
  void copyAsciiStopsAtTheFirstOtherCharacter_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("other"); // position of a non-ASCII unit, -1 for none
    for (int n : {0, 1, 7, 8, 9, 15, 16, 17, 20, 33})
      for (int at : {-1, 0, n / 2, n - 1})
        if (at < n)
          QTest::addRow("%d units, other at %d", n, at) << n << at;
  }
  void copyAsciiStopsAtTheFirstOtherCharacter() {
    QFETCH(int, length);
    QFETCH(int, other);
    QString in;
    for (int i = 0; i < length; ++i)
      in += QChar(u'a' + i % 26);
    if (other >= 0)
      in[other] = QChar(0x100 + other); // a unit with only a high byte set
    QByteArray out(length + 1, '#');
    const qsizetype copied = qv::CopyAscii(out.data(), QStringView(in).utf16(), in.size());
    QCOMPARE(copied, other < 0 ? qsizetype(length) : qsizetype(other));
    QCOMPARE(out.left(copied), in.left(copied).toLatin1());
    if (other < 0)
      QCOMPARE(out.at(length), '#'); // nothing written past the end
  }

  void followsAPlainTableThroughEveryOperation() {
    // A fixed walk of random steps, long enough to compact the store many times.
    QRandomGenerator rng(20240611);
    const QStringList samples = {QString(),
                                 QStringLiteral("a"),
                                 QStringLiteral("twenty characters ok"),
                                 QStringLiteral("a|b|c with the delimiter inside"),
                                 QStringLiteral("Zo\u00eb caf\u00e9"),
                                 QStringLiteral("\u20ac \u4e2d\u6587 \U0001F600"),
                                 QString(40, u'x'),
                                 QString(70000, u'y')};
    TCellTexts s;
    Reference ref;
    auto reset = [&](int rows, int cols) {
      s.Reset(rows, cols);
      ref.rows = QList<QStringList>(rows, QStringList(cols));
      ref.cols = cols;
    };
    reset(3, 4);
    QVERIFY(same(s, ref, QStringLiteral("reset")));
    for (int step = 0; step < 4000; ++step) {
      const int rows = ref.rows.size(), cols = ref.cols;
      QString what;
      switch (rng.bounded(10)) {
      case 0: {
        const int at = rng.bounded(rows + 1), n = 1 + rng.bounded(2);
        s.InsertRows(at, n);
        for (int i = 0; i < n; ++i)
          ref.rows.insert(at, QStringList(cols));
        what = QStringLiteral("insert rows");
        break;
      }
      case 1: {
        if (rows < 2)
          continue; // at least one row stays
        const int n = rows > 2 ? 1 + int(rng.bounded(2)) : 1, at = rng.bounded(rows - n + 1);
        s.RemoveRows(at, n);
        ref.rows.remove(at, n);
        what = QStringLiteral("remove rows");
        break;
      }
      case 2: {
        const int at = rng.bounded(cols + 1), n = 1 + rng.bounded(2);
        s.InsertCols(at, n);
        for (QStringList &row : ref.rows)
          for (int i = 0; i < n; ++i)
            row.insert(at, QString());
        ref.cols += n;
        what = QStringLiteral("insert columns");
        break;
      }
      case 3: {
        if (cols < 2)
          continue;
        const int n = cols > 2 ? 1 + int(rng.bounded(2)) : 1, at = rng.bounded(cols - n + 1);
        s.RemoveCols(at, n);
        for (QStringList &row : ref.rows)
          row.remove(at, n);
        ref.cols -= n;
        what = QStringLiteral("remove columns");
        break;
      }
      default: {
        const int r = rng.bounded(rows), c = rng.bounded(cols);
        const QString text = samples[rng.bounded(samples.size())];
        s.Set(r, c, text);
        ref.rows[r][c] = text;
        what = QStringLiteral("set");
        break;
      }
      }
      if (!same(s, ref, QStringLiteral("step %1 (%2)").arg(step).arg(what)))
        QFAIL("the store and the plain table differ");
      if (ref.rows.size() > 12 || ref.cols > 12)
        reset(2 + rng.bounded(4), 2 + rng.bounded(4));
    }
  }

  void textsTheEncodingCannotHoldAreReplacedNotCarriedOver() {
    // A lone high surrogate at the end of one text must not join the next.
    TCellTexts s;
    s.Reset(1, 2);
    s.Set(0, 0, QString(QChar(0xD83D)));
    s.Set(0, 1, QString(QChar(0xDE00)) + u'x');
    QCOMPARE(s.Text(0, 0), QString(QChar::ReplacementCharacter));
    QCOMPARE(s.Text(0, 1), QString(QChar::ReplacementCharacter) + u'x');
    // Outside the table nothing is stored.
    s.Set(1, 0, QStringLiteral("no"));
    s.Set(0, 2, QStringLiteral("no"));
    QCOMPARE(s.TotalSize(), qsizetype(3 + 4));
  }
};

QV_TEST_MAIN(TestCellTexts)
#include "tst_celltexts.moc"
