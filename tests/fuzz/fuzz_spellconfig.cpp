// The spelling configuration ("spell.dat"): what is read (or made on first
// use) saves and reads back the same: every dictionary entry with its state
// and name, the receiving user dictionary and the switches. A main
// dictionary whose file is missing is read as inactive, and reported once.
#include "configuration.h"
#include "fuzzhelp.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const QString path = fuzz::writeScratch(QStringLiteral("spell.dat"), bytes);
  const QString dir = fuzz::scratchDir() + QStringLiteral("/dictionaries");

  QStringList missing;
  const TConfiguration read = TConfiguration::Load(path, dir, &missing);
  for (const TDictEntry &e : read.Mains)
    FUZZ_CHECK(!e.Active || QFileInfo(e.Path).isFile());
  FUZZ_CHECK(read.UserIndex >= -1 && read.UserIndex < read.Users.size());
  read.Save(path);

  QStringList again;
  const TConfiguration back = TConfiguration::Load(path, dir, &again);
  FUZZ_CHECK(back == read);
  FUZZ_CHECK(again.isEmpty());
  return 0;
}
