#include "keymap.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <cstring>

namespace {

// XKB key codes of the digit row: 10 is "1" ... 18 is "9", 19 is "0".
constexpr quint32 kScanDigit1 = 10;
constexpr quint32 kScanDigit0 = 19;

// The symbols Shift puts on the digits 0..9 of a US keyboard.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

quint8 keypadKey(int qtKey) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return quint8(vkNumpad0 + (qtKey - Qt::Key_0));
  switch (qtKey) {
  case Qt::Key_Asterisk: return vkMultiply;
  case Qt::Key_Plus: return vkAdd;
  case Qt::Key_Minus: return vkSubtract;
  case Qt::Key_Period:
  case Qt::Key_Comma: return vkDecimal;
  case Qt::Key_Slash: return vkDivide;
  default: return vkNone;
  }
}

// Punctuation keys of a US keyboard, by either of their two symbols.
quint8 punctuationKey(int qtKey) {
  switch (qtKey) {
  case Qt::Key_Semicolon: case Qt::Key_Colon: return vkSemicolon;
  case Qt::Key_Equal: case Qt::Key_Plus: return vkEquals;
  case Qt::Key_Comma: case Qt::Key_Less: return vkComma;
  case Qt::Key_Minus: case Qt::Key_Underscore: return vkMinus;
  case Qt::Key_Period: case Qt::Key_Greater: return vkPeriod;
  case Qt::Key_Slash: case Qt::Key_Question: return vkSlash;
  case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return vkBackquote;
  case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return vkLeftBracket;
  case Qt::Key_Backslash: case Qt::Key_Bar: return vkBackslash;
  case Qt::Key_BracketRight: case Qt::Key_BraceRight: return vkRightBracket;
  case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return vkQuote;
  default: return vkNone;
  }
}

quint8 namedKey(int qtKey) {
  switch (qtKey) {
  case Qt::Key_Backspace: return vkBack;
  case Qt::Key_Tab:
  case Qt::Key_Backtab: return vkTab;
  case Qt::Key_Return:
  case Qt::Key_Enter: return vkReturn;
  case Qt::Key_Shift: return vkShift;
  case Qt::Key_Control: return vkControl;
  case Qt::Key_Alt:
  case Qt::Key_AltGr: return vkAlt;
  case Qt::Key_Pause: return vkPause;
  case Qt::Key_CapsLock: return vkCapsLock;
  case Qt::Key_Escape: return vkEscape;
  case Qt::Key_Space: return vkSpace;
  case Qt::Key_PageUp: return vkPageUp;
  case Qt::Key_PageDown: return vkPageDown;
  case Qt::Key_End: return vkEnd;
  case Qt::Key_Home: return vkHome;
  case Qt::Key_Left: return vkLeft;
  case Qt::Key_Up: return vkUp;
  case Qt::Key_Right: return vkRight;
  case Qt::Key_Down: return vkDown;
  case Qt::Key_Print: return vkPrint;
  case Qt::Key_Insert: return vkInsert;
  case Qt::Key_Delete: return vkDelete;
  case Qt::Key_Meta:
  case Qt::Key_Super_L:
  case Qt::Key_Super_R: return vkMeta;
  case Qt::Key_Menu: return vkMenu;
  case Qt::Key_NumLock: return vkNumLock;
  case Qt::Key_ScrollLock: return vkScrollLock;
  default: return vkNone;
  }
}

} // namespace

quint8 QvShiftState(Qt::KeyboardModifiers modifiers) {
  quint8 s = ssNone;
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  return s;
}

TQvKey QvMapKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 scanCode) {
  TQvKey result;
  result.Shift = QvShiftState(modifiers);
  const bool keypad = modifiers & Qt::KeypadModifier;

  // The digit row by physical key: Shift or the layout may have put another
  // symbol on it, but the tables bind the digit.
  if (!keypad && scanCode >= kScanDigit1 && scanCode <= kScanDigit0) {
    result.Key = scanCode == kScanDigit0 ? quint8('0') : quint8('1' + (scanCode - kScanDigit1));
    return result;
  }
  if (keypad) {
    if (quint8 k = keypadKey(qtKey)) {
      result.Key = k;
      return result;
    }
  }
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
    result.Key = quint8(qtKey);
    return result;
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
    result.Key = quint8(vkF1 + (qtKey - Qt::Key_F1));
    return result;
  }
  if (quint8 k = namedKey(qtKey)) {
    result.Key = k;
    return result;
  }
  if ((modifiers & Qt::ShiftModifier) && qtKey > 0 && qtKey < 128) {
    if (const char *p = strchr(kShiftedDigits, char(qtKey)); p && *p) {
      result.Key = quint8('0' + (p - kShiftedDigits));
      return result;
    }
  }
  result.Key = punctuationKey(qtKey);
  return result;
}

TQvKey QvMapKeyEvent(const QKeyEvent &event) {
  // Only xcb and Wayland are known to report XKB key codes as scan codes.
  const QString platform = QGuiApplication::platformName();
  const bool xkbScanCodes = platform.startsWith(QLatin1String("xcb")) || platform.startsWith(QLatin1String("wayland"));
  return QvMapKey(event.key(), event.modifiers(), xkbScanCodes ? event.nativeScanCode() : 0);
}
