// The application object: an error that escapes the handling of any event
// reaches the main window's handler instead of ending the program.
#pragma once
#include <QApplication>

class TQvApplication : public QApplication {
  Q_OBJECT
public:
  TQvApplication(int &argc, char **argv);
  bool notify(QObject *receiver, QEvent *event) override;
};

namespace qv {
// Hands an escaped error to the main window (status line and beep); used by
// TQvApplication::notify and by tests.
void reportEscapedError(const QString &message);
} // namespace qv
