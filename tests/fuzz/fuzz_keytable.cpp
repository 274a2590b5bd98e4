// Key tables: a file the processor accepts saves and loads back as the same
// table (name and every entry), and the loaded table translates keys without
// fault.
#include "commandtable.h"
#include "fuzzhelp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const QString in = fuzz::writeScratch(QStringLiteral("table.in"), bytes);
  const QString out = fuzz::scratchDir() + QStringLiteral("/table.out");

  TQvCommandProcessor first;
  first.Clear();
  TQvCommandTable *t = nullptr;
  try {
    t = first.LoadTable(in);
  } catch (const ECmdProcessorError &) {
    return 0; // refused with a message: fine
  }
  FUZZ_CHECK(t && first.TableCount() == 1);
  first.SaveTable(t->TableName(), out);

  TQvCommandProcessor second;
  second.Clear();
  const TQvCommandTable *back = second.LoadTable(out);
  FUZZ_CHECK(back->TableName() == t->TableName());
  FUZZ_CHECK(back->Commands() == t->Commands());

  // the table in use: every key of the input through it
  t->SetActive(true);
  for (size_t i = 0; i + 1 < size && i < 64; i += 2)
    (void)first.Translate(data[i], data[i + 1]);
  return 0;
}
