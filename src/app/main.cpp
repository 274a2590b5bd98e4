// Quorvane: a desktop HTML editor for people who write web pages by hand.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvane"));
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("Quorvane"));
  w.showMaximized();
  return app.exec();
}
