#include "application.h"

#include "error.h"

namespace {
TQvApplication::ErrorHandler &handler() {
  static TQvApplication::ErrorHandler h;
  return h;
}
} // namespace

TQvApplication::TQvApplication(int &argc, char **argv) : QApplication(argc, argv) {}

void TQvApplication::SetErrorHandler(ErrorHandler h) { handler() = std::move(h); }

bool TQvApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception &e) {
    qv::reportEscapedError(qv::errorMessage(e));
  } catch (...) {
    qv::reportEscapedError(QString());
  }
  return false;
}

namespace qv {

void reportEscapedError(const QString &message) {
  if (handler())
    handler()(message);
  else
    QApplication::beep();
}

} // namespace qv
