#include "qvapplication.h"

#include "mdimain.h"

TQvApplication::TQvApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TQvApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception &e) {
    qv::reportEscapedError(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    qv::reportEscapedError(QString());
  }
  return false;
}

namespace qv {
void reportEscapedError(const QString &message) {
  if (TmdiMain *m = TmdiMain::instance())
    m->AppException(message);
  else
    QApplication::beep();
}
} // namespace qv
