// Entry point of the preview tests: as main() does, the preview's URL scheme
// is declared before the application object exists; otherwise the same
// fresh data and settings directories as every test.
#pragma once
#include "application.h"
#include "previewscheme.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#define QV_PREVIEW_TEST_MAIN(TestClass)                                                                                \
  int main(int argc, char **argv) {                                                                                    \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                                \
      qputenv("QT_QPA_PLATFORM", "offscreen");                                                                         \
    QTemporaryDir qvDataDir, qvConfigDir;                                                                              \
    qputenv("QUORVANE_DATA_DIR", qvDataDir.path().toUtf8());                                                           \
    qputenv("QUORVANE_CONFIG_DIR", qvConfigDir.path().toUtf8());                                                       \
    qv::PrepareWebEngine();                                                                                            \
    qv::RegisterPreviewScheme();                                                                                       \
    TQvApplication app(argc, argv);                                                                                    \
    app.setAttribute(Qt::AA_Use96Dpi, true);                                                                           \
    TestClass tc;                                                                                                      \
    QTEST_SET_MAIN_SOURCE_PATH                                                                                         \
    return QTest::qExec(&tc, argc, argv);                                                                              \
  }
