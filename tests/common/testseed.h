// A random generator for randomised tests. Its seed comes from the
// environment (QV_TEST_SEED=<number>) or is drawn fresh, and is printed when
// the test function fails, so any failure can be replayed.
#pragma once
#include <QRandomGenerator>
#include <QTest>

class QvTestSeed {
public:
  QvTestSeed() {
    bool ok = false;
    seed = qEnvironmentVariable("QV_TEST_SEED").toUInt(&ok);
    if (!ok)
      seed = QRandomGenerator::system()->generate();
    rng.seed(seed);
  }
  ~QvTestSeed() {
    if (QTest::currentTestFailed())
      qWarning("%s: replay with QV_TEST_SEED=%u", QTest::currentTestFunction(), seed);
  }
  QvTestSeed(const QvTestSeed &) = delete;
  QvTestSeed &operator=(const QvTestSeed &) = delete;

  quint32 seed = 0;
  QRandomGenerator rng;
};
