// Quorvane: a desktop HTML editor for people who write web pages by hand.
#include "application.h"
#include "busycursor.h"
#include "directories.h"
#include "mdimain.h"
#include "previewscheme.h"
#include "singleinstance.h"

#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

const char *const kUsage =
    "Usage: quorvane [OPTION]... [FILE]...\n"
    "A desktop HTML editor for people who write web pages by hand.\n"
    "\n"
    "Opens each FILE in a document window. When Quorvane is already running for\n"
    "this user (and settings folder), the files open in that program instead.\n"
    "\n"
    "  --new-instance  start a program of its own, even when one is running\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n";

} // namespace

int main(int argc, char **argv) {
  // Options first, before a display is needed.
  bool newInstance = false;
  bool optionsEnded = false;
  QStringList names;
  for (int i = 1; i < argc; ++i) {
    const char *a = argv[i];
    if (!optionsEnded && std::strcmp(a, "--") == 0) {
      optionsEnded = true;
    } else if (!optionsEnded && std::strcmp(a, "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!optionsEnded && std::strcmp(a, "--version") == 0) {
      std::printf("quorvane %s\n", QV_VERSION);
      return 0;
    } else if (!optionsEnded && std::strcmp(a, "--new-instance") == 0) {
      newInstance = true;
    } else if (!optionsEnded && a[0] == '-' && a[1] == '-') {
      std::fprintf(stderr, "quorvane: unknown option %s\nTry 'quorvane --help'.\n", a);
      return 2;
    } else {
      names << QFile::decodeName(a);
    }
  }

  qv::PrepareWebEngine();
  // The preview's URL scheme must be known before the application exists.
  qv::RegisterPreviewScheme();
  TQvApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvane"));
  QApplication::setApplicationVersion(QStringLiteral(QV_VERSION));

  // Paths from the command line become absolute before start-up may change
  // the current directory, so Save writes the file that was opened.
  QStringList files;
  for (const QString &n : std::as_const(names))
    files << QFileInfo(n).absoluteFilePath();

  // A program already running for this user takes the files and comes forward.
  if (!newInstance && qv::SingleInstance::HandOver(files))
    return 0;

  // Shipped defaults (template, help pages) fill in what the data directory lacks.
  const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
  if (QFileInfo(beside).isDir())
    qv::installShippedDefaults(beside);
  qv::installShippedDefaults(QStringLiteral(QV_SHIPPED_DATA_DIR));
  // Data generated at build time (the English dictionary).
  qv::installShippedDefaults(QStringLiteral(QV_BUILT_DATA_DIR));

  TmdiMain *mainWindow = nullptr;
  {
    qv::BusyCursor busy;
    mainWindow = new TmdiMain;
  }
  qv::SingleInstance instance;
  if (!newInstance && instance.Listen())
    QObject::connect(&instance, &qv::SingleInstance::filesReceived, mainWindow, &TmdiMain::OpenHandedFiles);
  mainWindow->SetCommandLine(files);
  mainWindow->show();
  const int rc = app.exec();
  delete mainWindow;
  return rc;
}
