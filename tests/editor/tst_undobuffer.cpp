// The undo buffer: merging of keystroke runs, groups, the Modified bit,
// discarding old groups when full, and undo/redo replay.
#include "paralist.h"
#include "testmain.h"
#include "undobuffer.h"

#include "testseed.h"

namespace {

QString text(TParaList &l) {
  QStringList out;
  for (int p = 1; p <= l.ParaCount(); ++p)
    out << l.ParaText(p);
  return out.join(QLatin1Char('|'));
}

// Types s one character at a time from (p, pos), as the keyboard does.
void type(TParaList &l, int p, int pos, const QString &s) {
  for (int i = 0; i < s.size(); ++i)
    QCOMPARE(l.InsertChars(p, pos + i, s.mid(i, 1)), 0);
}

int undoAll(TParaList &l) {
  int n = 0, p, c;
  while (l.Undo(p, c))
    ++n;
  return n;
}

} // namespace

class TestUndoBuffer : public QObject {
  Q_OBJECT
private slots:
  void typingRunIsOneUndo() {
    TParaList l;
    type(l, 1, 1, QStringLiteral("abc"));
    QCOMPARE(l.UndoBuffer().UndoCount(), 1);
    int p, c;
    QVERIFY(l.Undo(p, c));
    QCOMPARE(text(l), QString());
    QCOMPARE(p, 1);
    QCOMPARE(c, 1);
    QVERIFY(!l.Undo(p, c));
  }

  void typingElsewhereNeedsTwoUndos() {
    TParaList l;
    type(l, 1, 1, QStringLiteral("ab"));
    type(l, 1, 1, QStringLiteral("x"));
    QCOMPARE(text(l), QStringLiteral("xab"));
    QCOMPARE(undoAll(l), 2);
    QCOMPARE(text(l), QString());
  }

  void deleteAndBackspaceRunsMerge_data() {
    QTest::addColumn<bool>("backspace");
    QTest::newRow("delete key") << false;
    QTest::newRow("backspace") << true;
  }
  void deleteAndBackspaceRunsMerge() {
    QFETCH(bool, backspace);
    TParaList l;
    QCOMPARE(l.InsertChars(1, 1, QStringLiteral("abcdef")), 0);
    l.UndoBuffer().Clear();
    for (int i = 0; i < 3; ++i)
      QCOMPARE(l.DeleteChars(1, backspace ? 6 - i : 2, 1), 0);
    QCOMPARE(text(l), backspace ? QStringLiteral("abc") : QStringLiteral("aef"));
    QCOMPARE(l.UndoBuffer().UndoCount(), 1);
    int p, c;
    QVERIFY(l.Undo(p, c));
    QCOMPARE(text(l), QStringLiteral("abcdef"));
    QCOMPARE(c, backspace ? 4 : 2);
  }

  void groupsUndoTogether() {
    TParaList l;
    QCOMPARE(l.InsertChars(1, 1, QStringLiteral("hello world")), 0);
    {
      TUndoGroup g(l);
      QCOMPARE(l.DeleteChars(1, 1, 5), 0);
      QCOMPARE(l.InsertChars(1, 1, QStringLiteral("bye")), 0);
      QCOMPARE(l.SplitPara(1, 4), 0);
    }
    QCOMPARE(text(l), QStringLiteral("bye| world"));
    int p, c;
    QVERIFY(l.Undo(p, c));
    QCOMPARE(text(l), QStringLiteral("hello world"));
    QVERIFY(l.Redo(p, c));
    QCOMPARE(text(l), QStringLiteral("bye| world"));
    QCOMPARE(p, 2);
    QCOMPARE(c, 1);
  }

  // Modified follows the records: undo back to the save point is clean.
  void modifiedAfterSave() {
    TParaList l;
    type(l, 1, 1, QStringLiteral("ab"));
    QCOMPARE(l.SplitPara(1, 2), 0); // group 2
    l.SetModified(false);            // as after saving
    type(l, 2, 2, QStringLiteral("xy"));
    QVERIFY(l.Modified());
    int p, c;
    QVERIFY(l.Undo(p, c));
    QVERIFY(!l.Modified()); // back at the saved text
    QVERIFY(l.Undo(p, c));
    QVERIFY(l.Modified()); // before the save point
    // redone changes count as changes again
    QVERIFY(l.Redo(p, c));
    QVERIFY(l.Modified());
    QCOMPARE(text(l), QStringLiteral("a|b"));
  }

  void newChangeAfterUndoDropsRedo() {
    TParaList l;
    type(l, 1, 1, QStringLiteral("ab"));
    type(l, 1, 1, QStringLiteral("x"));
    int p, c;
    QVERIFY(l.Undo(p, c));
    QCOMPARE(l.UndoBuffer().RedoCount(), 1);
    type(l, 1, 3, QStringLiteral("c")); // merges into "ab"
    QCOMPARE(l.UndoBuffer().RedoCount(), 0);
    QVERIFY(!l.Redo(p, c));
    QCOMPARE(text(l), QStringLiteral("abc"));
  }

  void textLargerThanBufferEmptiesHistory() {
    TParaList l(256);
    type(l, 1, 1, QStringLiteral("abc"));
    QCOMPARE(l.UndoBuffer().UndoCount(), 1);
    QCOMPARE(l.InsertChars(1, 4, QString(1000, QLatin1Char('z'))), 0);
    QCOMPARE(l.UndoBuffer().UndoCount(), 0);
    int p, c;
    QVERIFY(!l.Undo(p, c));
    QCOMPARE(l.ParaLength(1), 1003);
  }

  void zeroSizeRecordsNothing() {
    TParaList l(0);
    type(l, 1, 1, QStringLiteral("abc"));
    QCOMPARE(l.UndoBuffer().Size(), 0);
    int p, c;
    QVERIFY(!l.Undo(p, c));
    QCOMPARE(text(l), QStringLiteral("abc"));
  }

  // A full buffer drops its oldest groups; the newest stay undoable and the
  // text stays consistent.
  void fullBufferDropsOldestGroups() {
    TParaList l(512);
    QStringList states{text(l)};
    for (int i = 0; i < 60; ++i) {
      QCOMPARE(l.InsertChars(1, 1, QStringLiteral("w%1 ").arg(i)), 0); // each its own group (position moves)
      states << text(l);
    }
    const int kept = l.UndoBuffer().UndoCount();
    QVERIFY(kept > 5 && kept < 60);
    QVERIFY(l.UndoBuffer().FreeBytes() >= 0);
    int p, c;
    for (int k = 1; k <= kept; ++k) {
      QVERIFY(l.Undo(p, c));
      QCOMPARE(text(l), states[60 - k]);
    }
    QVERIFY(!l.Undo(p, c));
  }

  // An oversized group inside a group is not recorded at all: undo must not
  // take back half of it.
  void overflowInsideGroupSkipsWholeGroup() {
    TParaList l(128);
    type(l, 1, 1, QStringLiteral("keep"));
    {
      TUndoGroup g(l);
      QCOMPARE(l.InsertChars(1, 5, QStringLiteral("12")), 0);
      QCOMPARE(l.InsertChars(1, 1, QString(300, QLatin1Char('x'))), 0);
      QCOMPARE(l.InsertChars(1, 1, QStringLiteral("y")), 0);
      QVERIFY(l.UndoBuffer().Overflow());
    }
    QVERIFY(!l.UndoBuffer().Overflow());
    int p, c;
    QVERIFY(!l.Undo(p, c));
    QCOMPARE(l.ParaLength(1), 1 + 300 + 4 + 2);
  }

  // Overwriting past the end of a paragraph and then overwriting on: undo
  // must give back exactly the old text.
  void overwriteRunPastTheEnd() {
    TParaList l;
    QCOMPARE(l.InsertChars(1, 1, QStringLiteral("abc")), 0);
    l.UndoBuffer().Clear();
    QCOMPARE(l.OverwriteChars(1, 3, QStringLiteral("XY")), 0); // c -> XY, one character added
    QCOMPARE(l.OverwriteChars(1, 4, QStringLiteral("Z")), 0);  // overwrites the Y
    QCOMPARE(text(l), QStringLiteral("abXZ"));
    QCOMPARE(undoAll(l), 2);
    QCOMPARE(text(l), QStringLiteral("abc"));
    TParaList m;
    QCOMPARE(m.InsertChars(1, 1, QStringLiteral("abcd")), 0);
    m.UndoBuffer().Clear();
    for (int i = 0; i < 3; ++i) // a run of one-for-one overwrites is one record
      QCOMPARE(m.OverwriteChars(1, 1 + i, QStringLiteral("x")), 0);
    QCOMPARE(text(m), QStringLiteral("xxxd"));
    QCOMPARE(undoAll(m), 1);
    QCOMPARE(text(m), QStringLiteral("abcd"));
  }

  // A paragraph that undo or redo brings back is wrapped under the wrap
  // settings in force now, not those of when it left the text.
  void restoredParagraphIsWrappedNow() {
    {
      TParaList l;
      l.SetWrapColumn(1);
      l.SetWordWrap(true);
      QCOMPARE(l.InsertParaBefore(2, QStringLiteral("aa")), 0);
      QCOMPARE(l.LineCount(), 3);
      int p, c;
      QVERIFY(l.Undo(p, c));
      l.SetWordWrap(false);
      QVERIFY(l.Redo(p, c));
      QCOMPARE(l.ParaCount(), 2);
      QCOMPARE(l.LineCount(), 2);
    }
    {
      TParaList l;
      l.SetWrapColumn(5);
      l.SetWordWrap(true);
      QCOMPARE(l.InsertChars(1, 1, QStringLiteral("hello world")), 0);
      QCOMPARE(l.InsertParaAfter(1, QString()), 0);
      QCOMPARE(l.LineCount(), 3);
      QCOMPARE(l.RemovePara(1), 0);
      l.SetWrapColumn(40);
      int p, c;
      QVERIFY(l.Undo(p, c));
      QCOMPARE(l.LineText(1), QStringLiteral("hello world"));
      QCOMPARE(l.LineCount(), 2);
    }
  }

  // Random edits of every kind: undoing everything gives the original text
  // back, redoing everything the final text, at every step in between.
  void randomEditsReplay() {
    QvTestSeed seed;
    auto *rng = &seed.rng;
    for (int round = 0; round < 20; ++round) {
      TParaList l(65535);
      QCOMPARE(l.InsertChars(1, 1, QStringLiteral("first line")), 0);
      QCOMPARE(l.InsertParaAfter(1, QStringLiteral("second \u00e9 line")), 0);
      l.UndoBuffer().Clear();
      l.SetModified(false);
      QStringList states{text(l)};
      for (int step = 0; step < 40; ++step) {
        const int p = rng->bounded(l.ParaCount()) + 1;
        const int len = l.ParaLength(p);
        const int c = rng->bounded(len + 2) + 1;
        int code = 0;
        switch (rng->bounded(8)) {
        case 0: code = l.InsertChars(p, c, QStringLiteral("ab\u20ac")); break;
        case 1: code = l.DeleteChars(p, c, rng->bounded(1, 4)); break;
        case 2: code = l.SplitPara(p, c, rng->bounded(2), rng->bounded(3), true); break;
        case 3: code = l.JoinPara(p, c); break;
        case 4: code = l.InsertParaBefore(p, QStringLiteral("new")); break;
        case 5: code = l.RemovePara(p); break;
        case 6: code = l.OverwriteChars(p, c, QStringLiteral("OV")); break;
        case 7:
          if (p < l.ParaCount())
            code = l.DeleteRegion(p, c, p + 1, rng->bounded(3) + 1);
          break;
        }
        QCOMPARE(code, 0);
        if (text(l) != states.last())
          states << text(l);
      }
      // Each undo step goes back to an earlier state of this round; each
      // redo step retraces the undo steps in reverse.
      const QString finalText = text(l);
      QStringList trail{finalText};
      int p, c, at = int(states.size()) - 1;
      while (l.Undo(p, c)) {
        int k = at;
        while (k >= 0 && states[k] != text(l))
          --k;
        QVERIFY2(k >= 0, qPrintable(QStringLiteral("undo step %1 reached a text never seen").arg(trail.size())));
        at = k;
        trail << text(l);
      }
      QCOMPARE(at, 0);
      QCOMPARE(text(l), states.first());
      QVERIFY(!l.Modified());
      for (int i = int(trail.size()) - 2; i >= 0; --i) {
        QVERIFY(l.Redo(p, c));
        QCOMPARE(text(l), trail[i]);
      }
      QVERIFY(!l.Redo(p, c));
      QCOMPARE(text(l), finalText);
      QVERIFY(l.Modified());
    }
  }
};

QV_TEST_MAIN(TestUndoBuffer)
#include "tst_undobuffer.moc"
