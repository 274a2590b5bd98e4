// Exceptions of the settings subsystem. Every one carries a message;
// ESettingsError is the common base so callers can catch them in one place.
#pragma once
#include "error.h"

class ESettingsError : public EQvError {
public:
  using EQvError::EQvError;
};

// A stored text that should be a decimal integer is not one. The message is
// "'<text>' is not a valid integer value".
class EConversionError : public ESettingsError {
public:
  explicit EConversionError(const QString &text)
      : ESettingsError(QStringLiteral("'%1' is not a valid integer value").arg(text)) {}
};

// Errors of the preference bags ("No item specified", ...).
class EBagError : public ESettingsError {
public:
  using ESettingsError::ESettingsError;
};
