// Test entry point: each test program runs with its own empty data and
// settings directories so no test sees the user's files or another test's.
// It runs under the program's own application object, so an error escaping
// an event handler takes the same road as in the program.
#pragma once
#include "application.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#define QV_TEST_MAIN(TestClass)                                              \
  int main(int argc, char **argv) {                                          \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                      \
      qputenv("QT_QPA_PLATFORM", "offscreen");                               \
    QTemporaryDir qvDataDir, qvConfigDir;                                    \
    qputenv("QUORVANE_DATA_DIR", qvDataDir.path().toUtf8());                 \
    qputenv("QUORVANE_CONFIG_DIR", qvConfigDir.path().toUtf8());             \
    qv::PrepareWebEngine();                                                  \
    TQvApplication app(argc, argv);                                          \
    app.setAttribute(Qt::AA_Use96Dpi, true);                                 \
    TestClass tc;                                                            \
    QTEST_SET_MAIN_SOURCE_PATH                                               \
    return QTest::qExec(&tc, argc, argv);                                    \
  }
