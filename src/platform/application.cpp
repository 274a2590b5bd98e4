#include "application.h"

#include "error.h"
#include "icons.h"

#include <unistd.h>

namespace {
TQvApplication::ErrorHandler &handler() {
  static TQvApplication::ErrorHandler h;
  return h;
}
} // namespace

TQvApplication::TQvApplication(int &argc, char **argv) : QApplication(argc, argv) {
  // Before any window asks for an icon: the theme lookup is cached.
  qv::PrepareIconTheme();
}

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

void PrepareWebEngine() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
}

void reportEscapedError(const QString &message) {
  if (handler())
    handler()(message);
  else
    QApplication::beep();
}

} // namespace qv
