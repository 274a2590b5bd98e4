// For the targets whose readers live in widgets: one application object,
// offscreen, made on first use, with the program's data and settings folders
// inside the scratch folder. Widgets, hosts and prompters of a target are
// made with new and never deleted: at exit Qt's own state goes first.
#pragma once
#include "fuzzhelp.h"

#include <QApplication>

// The font library keeps what it loads for the life of the process.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace fuzz {

inline QApplication &app() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char *argv[] = {name, nullptr};
  static QApplication *a = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUORVANE_DATA_DIR", (scratchDir() + QStringLiteral("/data")).toUtf8());
    qputenv("QUORVANE_CONFIG_DIR", (scratchDir() + QStringLiteral("/config")).toUtf8());
    return new QApplication(argc, argv);
  }();
  return *a;
}

} // namespace fuzz
