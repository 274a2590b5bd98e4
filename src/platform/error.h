// The one error base of the program: every subsystem's exceptions derive
// from EQvError, and every catch site reports message().
#pragma once
#include <QByteArray>
#include <QString>
#include <exception>

class EQvError : public std::exception {
public:
  explicit EQvError(const QString &message) : m_message(message), m_what(message.toUtf8()) {}
  const QString &message() const noexcept { return m_message; }
  const char *what() const noexcept override { return m_what.constData(); }

private:
  QString m_message;
  QByteArray m_what;
};

namespace qv {
// The message of any exception: message() for ours, what() for others.
QString errorMessage(const std::exception &e);
} // namespace qv
