// The application object: an error that escapes the handling of any event
// goes to the installed handler (the main window's) instead of ending the
// program. Tests run under the same object, so they take the same path.
// It also makes the desktop's icon themes reachable (icons.h).
#pragma once
#include <QApplication>
#include <functional>

class TQvApplication : public QApplication {
  Q_OBJECT
public:
  using ErrorHandler = std::function<void(const QString &message)>;

  TQvApplication(int &argc, char **argv);
  bool notify(QObject *receiver, QEvent *event) override;

  // Installs the handler escaped errors reach; an empty one only beeps.
  static void SetErrorHandler(ErrorHandler handler);
};

namespace qv {
// Settings the embedded browser engine needs, made before the application
// object exists: shared GL contexts, and (unless the user set them) no
// sandbox when running as root and no GPU.
void PrepareWebEngine();
// Hands an escaped error to the installed handler (or beeps without one).
void reportEscapedError(const QString &message);
} // namespace qv
