// Exceptions of the text editor engine. Every one carries a message and a
// code; EQvException is the common base so callers can catch the engine's
// errors in one place.
#pragma once
#include "error.h"

// Error codes the engine reports for limit violations and memory trouble.
enum : int {
  qvErrNone = 0,
  qvErrNoMemory = 263,
  qvErrRegionTooLarge = 264,
  qvErrTooManyParas = 265,
  qvErrJoinTooLong = 266,
  qvErrTextTooLarge = 267,
  qvErrParaTooLong = 268,
};

// The message for an error code ("Unknown Error condition" for unknown ones).
QString QvErrorMessage(int code);

class EQvException : public EQvError {
public:
  explicit EQvException(const QString &message, int code = 0) : EQvError(message), m_code(code) {}
  int code() const noexcept { return m_code; }

private:
  int m_code;
};

class EEditorError : public EQvException {
public:
  using EQvException::EQvException;
  // The error for a code, with its standard message.
  static EEditorError fromCode(int code) { return EEditorError(QvErrorMessage(code), code); }
};

class EInvalidLineOrPara : public EEditorError {
public:
  EInvalidLineOrPara() : EEditorError(QStringLiteral("Invalid line or paragraph index"), 0) {}
};

class EInvalidLineOrCol : public EEditorError {
public:
  EInvalidLineOrCol() : EEditorError(QStringLiteral("Invalid line or column"), 0) {}
};

// A file could not be read or written; the message names the file and the
// system's reason.
class EInOutError : public EQvException {
public:
  using EQvException::EQvException;
};
