// Exceptions of the settings subsystem. Every one carries a message;
// ESettingsError is the common base so callers can catch them in one place.
#pragma once
#include <QString>
#include <stdexcept>

class ESettingsError : public std::runtime_error {
public:
  explicit ESettingsError(const QString &message)
      : std::runtime_error(message.toStdString()), m_message(message) {}
  const QString &message() const noexcept { return m_message; }

private:
  QString m_message;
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
