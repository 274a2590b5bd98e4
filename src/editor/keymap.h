// Maps Qt key events onto the virtual key codes and shift states that the
// command tables are written in, so stored tables keep their numbers.
#pragma once
#include <QtGlobal>
#include <Qt>

class QKeyEvent;

// Virtual key codes used by the command tables.
enum : quint8 {
  vkNone = 0,
  vkBack = 8,
  vkTab = 9,
  vkReturn = 13,
  vkShift = 16,
  vkControl = 17,
  vkAlt = 18,
  vkPause = 19,
  vkCapsLock = 20,
  vkEscape = 27,
  vkSpace = 32,
  vkPageUp = 33,
  vkPageDown = 34,
  vkEnd = 35,
  vkHome = 36,
  vkLeft = 37,
  vkUp = 38,
  vkRight = 39,
  vkDown = 40,
  vkPrint = 44,
  vkInsert = 45,
  vkDelete = 46,
  vk0 = 48, // '0'..'9' are 48..57
  vkA = 65, // 'A'..'Z' are 65..90
  vkMeta = 91,
  vkMenu = 93,
  vkNumpad0 = 96, // keypad digits 96..105
  vkMultiply = 106,
  vkAdd = 107,
  vkSubtract = 109,
  vkDecimal = 110,
  vkDivide = 111,
  vkF1 = 112, // F1..F24 are 112..135
  vkNumLock = 144,
  vkScrollLock = 145,
  vkSemicolon = 186,
  vkEquals = 187,
  vkComma = 188,
  vkMinus = 189,
  vkPeriod = 190,
  vkSlash = 191,
  vkBackquote = 192,
  vkLeftBracket = 219,
  vkBackslash = 220,
  vkRightBracket = 221,
  vkQuote = 222,
};

// Shift states; a key press carries the sum of the modifiers held.
enum : quint8 {
  ssNone = 0,
  ssShift = 2,
  ssCtrl = 4,
  ssAlt = 8,
  // Second key of a two-key sequence: pressed alone or with Ctrl only.
  ssNoneOrCtrl = 128,
};

struct TQvKey {
  quint8 Key = vkNone;  // 0 when the key has no virtual key code
  quint8 Shift = ssNone;
  friend bool operator==(const TQvKey &, const TQvKey &) = default;
};

// The shift state of a set of Qt modifiers (Shift 2, Ctrl 4, Alt 8).
quint8 QvShiftState(Qt::KeyboardModifiers modifiers);

// Maps a Qt key with its modifiers. `scanCode` is the XKB key code of the
// physical key (as xcb and Wayland report it in nativeScanCode) or 0 when
// unknown; with it the digit row is mapped by physical key whatever symbol the
// layout or the Shift key puts on it. Without it, the shifted US-layout
// symbols ")!@#$%^&*(" pressed with Shift map back to their digits.
TQvKey QvMapKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 scanCode = 0);

// Maps a key event; the native scan code is used only on platforms that
// report XKB key codes (xcb, Wayland).
TQvKey QvMapKeyEvent(const QKeyEvent &event);
