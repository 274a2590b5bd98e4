// Quorvane: a desktop HTML editor for people who write web pages by hand.
#include "application.h"
#include "busycursor.h"
#include "directories.h"
#include "mdimain.h"
#include "previewscheme.h"
#include "singleinstance.h"

#include <QDir>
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
    "  --prepare-data  copy the shipped files (templates, help pages, dictionary)\n"
    "                  that the data folder lacks, print the folders, and exit\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n";

// Fills the data directory with the shipped default files it lacks (never
// overwriting one) and returns the folders they came from.
QStringList installShippedData() {
  const QStringList dirs = qv::shippedDataDirs(
      QCoreApplication::applicationDirPath(), {QStringLiteral(QV_SHIPPED_DATA_DIR), QStringLiteral(QV_BUILT_DATA_DIR)});
  for (const QString &d : dirs)
    qv::installShippedDefaults(d);
  return dirs;
}

} // namespace

int main(int argc, char **argv) {
  // Options first, before a display is needed.
  bool newInstance = false;
  bool prepareData = false;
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
    } else if (!optionsEnded && std::strcmp(a, "--prepare-data") == 0) {
      prepareData = true;
    } else if (!optionsEnded && a[0] == '-' && a[1] == '-') {
      std::fprintf(stderr, "quorvane: unknown option %s\nTry 'quorvane --help'.\n", a);
      return 2;
    } else {
      names << QFile::decodeName(a);
    }
  }

  if (prepareData) {
    // No window and no display: only the data step of start-up.
    QCoreApplication core(argc, argv);
    const QStringList dirs = installShippedData();
    if (dirs.isEmpty()) {
      std::fputs("quorvane: no shipped data found beside the program\n", stderr);
      return 1;
    }
    for (const QString &d : dirs)
      std::printf("shipped data: %s\n", qPrintable(QDir::toNativeSeparators(d)));
    std::printf("data folder: %s\n", qPrintable(QDir::toNativeSeparators(qv::dataDir())));
    return 0;
  }

  qv::PrepareWebEngine();
  // The preview's URL scheme must be known before the application exists.
  qv::RegisterPreviewScheme();
  TQvApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvane"));
  QApplication::setApplicationVersion(QStringLiteral(QV_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("quorvane"));

  // Paths from the command line become absolute before start-up may change
  // the current directory, so Save writes the file that was opened.
  QStringList files;
  for (const QString &n : std::as_const(names))
    files << QFileInfo(n).absoluteFilePath();

  // A program already running for this user takes the files and comes forward.
  if (!newInstance && qv::SingleInstance::HandOver(files))
    return 0;

  // Shipped defaults (template, help pages, the English dictionary) fill in
  // what the data directory lacks.
  installShippedData();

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
