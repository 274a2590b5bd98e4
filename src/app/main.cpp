// Quorvane: a desktop HTML editor for people who write web pages by hand.
#include "busycursor.h"
#include "directories.h"
#include "mdimain.h"
#include "application.h"
#include "previewscheme.h"

#include <QFileInfo>

int main(int argc, char **argv) {
  qv::PrepareWebEngine();
  // The preview's URL scheme must be known before the application exists.
  qv::RegisterPreviewScheme();
  TQvApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvane"));

  // Paths from the command line become absolute before start-up may change
  // the current directory, so Save writes the file that was opened.
  QStringList files;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i)
    files << QFileInfo(args[i]).absoluteFilePath();

  // Shipped defaults (template, help pages) fill in what the data directory lacks.
  const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
  if (QFileInfo(beside).isDir())
    qv::installShippedDefaults(beside);
  qv::installShippedDefaults(QStringLiteral(QV_SHIPPED_DATA_DIR));

  TmdiMain *mainWindow = nullptr;
  {
    qv::BusyCursor busy;
    mainWindow = new TmdiMain;
  }
  mainWindow->SetCommandLine(files);
  mainWindow->show();
  const int rc = app.exec();
  delete mainWindow;
  return rc;
}
