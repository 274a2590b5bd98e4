/*
 * Checks the conversion of Qt key codes, keyboard modifiers and native scan codes into TQvKey
 * values of key number and shift state. mapsKeys runs a table of cases straight through QvMapKey.
 * keyEventsReachTheTables first sends real clicks to KeyRecorder, which maps each event with
 * QvMapKeyEvent. It then passes hand-built events to TQvCommandProcessor::Translate. Shifted
 * digits, which Qt reports by their symbol, must still come out as the digit, and a known scan
 * code outweighs whatever symbol the layout produced.
 */
#include "commandtable.h"
#include "keymap.h"
#include "testmain.h"

#include <QKeyEvent>
#include <QWidget>

// QTest::addColumn and QFETCH can only hold types registered with Qt's meta-type system, and the
// mods column stores Qt::KeyboardModifiers.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {
// Records the mapping of every key press it receives, apart from the
// modifier keys that QTest presses around each click.
class KeyRecorder : public QWidget {
public:
  // Entries are appended in the order the events are delivered, so the test's indexes follow the
  // order of its clicks.
  QList<TQvKey> keys;

protected:
  void keyPressEvent(QKeyEvent *e) override {
    const TQvKey k = QvMapKeyEvent(*e);
    // The check is on the mapped key, so it relies on QvMapKeyEvent turning the modifier key
    // presses into these values. Without it each modified click would add extra entries and the
    // count of 3 would fail.
    if (k.Key != vkShift && k.Key != vkControl && k.Key != vkAlt)
      keys.append(k);
  }
};
} // namespace

class TestKeyMap : public QObject {
  Q_OBJECT
private slots:
  // Rows with scan code 0 map from the Qt key and modifiers alone. In the expected shift column
  // Shift counts 2, Control 4 and Alt 8, so ctrlShift rows expect 6.
  void mapsKeys_data() {
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shift");
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
                                alt = Qt::AltModifier, ctrlShift = ctrl | shift;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << none << 0 << 8 << 0;
    QTest::newRow("alt+backspace") << int(Qt::Key_Backspace) << alt << 0 << 8 << 8;
    QTest::newRow("tab") << int(Qt::Key_Tab) << none << 0 << 9 << 0;
    // Qt reports Shift+Tab as Key_Backtab; it must come back as the same key number as the tab
    // row, 9, with Shift still set.
    QTest::newRow("shift+tab is backtab") << int(Qt::Key_Backtab) << shift << 0 << 9 << 2;
    QTest::newRow("return") << int(Qt::Key_Return) << ctrl << 0 << 13 << 4;
    // The keypad flag adds nothing to the shift state, and keypad Enter gives the same key number
    // as Return.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0 << 13 << 0;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << none << 0 << 33 << 0;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << ctrlShift << 0 << 34 << 6;
    QTest::newRow("end") << int(Qt::Key_End) << none << 0 << 35 << 0;
    QTest::newRow("home") << int(Qt::Key_Home) << none << 0 << 36 << 0;
    QTest::newRow("left") << int(Qt::Key_Left) << none << 0 << 37 << 0;
    QTest::newRow("up") << int(Qt::Key_Up) << none << 0 << 38 << 0;
    QTest::newRow("right") << int(Qt::Key_Right) << none << 0 << 39 << 0;
    QTest::newRow("down") << int(Qt::Key_Down) << none << 0 << 40 << 0;
    QTest::newRow("insert") << int(Qt::Key_Insert) << none << 0 << 45 << 0;
    QTest::newRow("delete") << int(Qt::Key_Delete) << shift << 0 << 46 << 2;
    QTest::newRow("keypad home without num lock") << int(Qt::Key_Home)
                                                  << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0 << 36 << 0;
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << 0 << 27 << 0;
    QTest::newRow("space") << int(Qt::Key_Space) << none << 0 << 32 << 0;
    QTest::newRow("ctrl+3") << int(Qt::Key_3) << ctrl << 0 << 51 << 4;
    QTest::newRow("ctrl+0") << int(Qt::Key_0) << ctrl << 0 << 48 << 4;
    // Shift turns the digit into its symbol; the tables still want the digit.
    QTest::newRow("ctrl+shift+3 reported as #") << int(Qt::Key_NumberSign) << ctrlShift << 0 << 51 << 6;
    QTest::newRow("shift+0 reported as )") << int(Qt::Key_ParenRight) << shift << 0 << 48 << 2;
    QTest::newRow("shift+9 reported as (") << int(Qt::Key_ParenLeft) << shift << 0 << 57 << 2;
    QTest::newRow("shift+2 reported as @") << int(Qt::Key_At) << ctrlShift << 0 << 50 << 6;
    // A '#' typed without Shift is its own key on other layouts, not a digit.
    QTest::newRow("# without shift") << int(Qt::Key_NumberSign) << ctrl << 0 << 0 << 4;
    // With the physical key known, the layout's symbol does not matter.
    QTest::newRow("scan code 12 is 3 (US, shifted)") << int(Qt::Key_NumberSign) << ctrlShift << 12 << 51 << 6;
    QTest::newRow("scan code 12 is 3 (AZERTY quote)") << int(Qt::Key_QuoteDbl) << ctrl << 12 << 51 << 4;
    QTest::newRow("scan code 10 is 1") << int(Qt::Key_Ampersand) << none << 10 << 49 << 0;
    QTest::newRow("scan code 19 is 0") << int(Qt::Key_Agrave) << ctrlShift << 19 << 48 << 6;
    // Scan codes outside the digit rows change nothing: 113 with Key_Left still gives 37.
    QTest::newRow("other scan codes keep the key") << int(Qt::Key_Left) << none << 113 << 37 << 0;
    // A keypad digit with its scan code gets a key number of its own, 99, not the 51 of the
    // main-row 3.
    QTest::newRow("keypad 3") << int(Qt::Key_3) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 89 << 99 << 0;
    QTest::newRow("ctrl+a") << int(Qt::Key_A) << ctrl << 0 << 65 << 4;
    QTest::newRow("ctrl+shift+z") << int(Qt::Key_Z) << ctrlShift << 0 << 90 << 6;
    QTest::newRow("alt+q") << int(Qt::Key_Q) << alt << 0 << 81 << 8;
    QTest::newRow("meta is no shift state") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::MetaModifier) << 0 << 65
                                            << 0;
    QTest::newRow("f1") << int(Qt::Key_F1) << none << 0 << 112 << 0;
    QTest::newRow("f2") << int(Qt::Key_F2) << none << 0 << 113 << 0;
    QTest::newRow("f12") << int(Qt::Key_F12) << none << 0 << 123 << 0;
    // A modifier key pressed on its own still reports its own modifier in the shift state.
    QTest::newRow("shift key") << int(Qt::Key_Shift) << shift << 0 << 16 << 2;
    QTest::newRow("control key") << int(Qt::Key_Control) << ctrl << 0 << 17 << 4;
    QTest::newRow("alt key") << int(Qt::Key_Alt) << alt << 0 << 18 << 8;
    QTest::newRow("caps lock") << int(Qt::Key_CapsLock) << none << 0 << 20 << 0;
    QTest::newRow("num lock") << int(Qt::Key_NumLock) << none << 0 << 144 << 0;
    QTest::newRow("scroll lock") << int(Qt::Key_ScrollLock) << none << 0 << 145 << 0;
    QTest::newRow("unknown key") << int(Qt::Key_unknown) << none << 0 << 0 << 0;
  }
  void mapsKeys() {
    QFETCH(int, qtKey);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(int, scanCode);
    QFETCH(int, key);
    QFETCH(int, shift);
    const TQvKey k = QvMapKey(qtKey, mods, quint32(scanCode));
    QCOMPARE(int(k.Key), key);
    QCOMPARE(int(k.Shift), shift);
  }

  // Real key events as the widget receives them, and the way from an event
  // to a command through the built-in table.
  void keyEventsReachTheTables() {
    KeyRecorder w;
    QTest::keyClick(&w, 'a', Qt::ControlModifier);
    QTest::keyClick(&w, '#', Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&w, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(w.keys.size(), 3);
    // The '#' clicked with Ctrl+Shift arrives as 51 with shift 6, matching the table's
    // shifted-digit row rather than its unshifted '#' row.
    QCOMPARE(w.keys[0], (TQvKey{65, 4}));
    QCOMPARE(w.keys[1], (TQvKey{51, 6}));
    QCOMPARE(w.keys[2], (TQvKey{37, 2}));

    // Translate takes the whole QKeyEvent, so this pair shows Ctrl+Shift+# and Ctrl+3 reaching the
    // two marker-3 commands through the same key mapping.
    TQvCommandProcessor p;
    QKeyEvent setMark(QEvent::KeyPress, Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier, "#");
    QCOMPARE(int(p.Translate(setMark)), int(ccSetMarker3));
    QKeyEvent gotoMark(QEvent::KeyPress, Qt::Key_3, Qt::ControlModifier, "3");
    QCOMPARE(int(p.Translate(gotoMark)), int(ccGotoMarker3));
  }
};

QV_TEST_MAIN(TestKeyMap)
#include "tst_keymap.moc"
