// Whole files as bytes, for tests that check what was written.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace {

// The file's bytes, or "<missing>" when it cannot be read.
inline QByteArray readAll(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return QByteArray("<missing>");
  return f.readAll();
}

// Writes the file anew (a test failure when that fails).
inline void writeAll(const QString &path, const QByteArray &data) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(data), data.size());
}

} // namespace
