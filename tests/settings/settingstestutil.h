// Small helpers shared by the settings tests: raw file access in the
// settings directory.
#pragma once
#include "directories.h"

#include <QDir>
#include <QFile>
#include <QTest>

inline QString cfgPath(const QString &name) { return qv::configDir() + QLatin1Char('/') + name; }

inline void putFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  QCOMPARE(f.write(bytes), bytes.size());
}

inline QByteArray fileBytes(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return QByteArray("<unreadable>");
  return f.readAll();
}

inline void removeCfg(const QString &name) { QFile::remove(cfgPath(name)); }

// Empties the settings directory (each test starts without settings files).
inline void clearConfigDir() {
  const QStringList all = QDir(qv::configDir()).entryList(QDir::Files);
  for (const QString &f : all)
    QFile::remove(cfgPath(f));
}
