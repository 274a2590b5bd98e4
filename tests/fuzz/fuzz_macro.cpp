// Macro files ("user.mcr"): the macro window and the palette list the lines
// the lookup reads; saving from the window writes them back in the file's
// encoding, BOM and line breaks, and they read back the same. Every entry's
// bracketed name finds the expansion of the first entry of that name.
#include "addmac.h"
#include "chooserlist.h"
#include "directories.h"
#include "fakehost.h"
#include "fuzzapp.h"
#include "macros.h"
#include "savefile.h"
#include "scriptedprompter.h"

#include <QHash>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::app();
  static ScriptedPrompter &prompter = *new ScriptedPrompter;
  static FakeHost &host = *new FakeHost;
  static TfMacros *window = new TfMacros(host);
  static TfAddMac *palette = new TfAddMac(host);

  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const QString path = qv::dataFile(QStringLiteral("user.mcr"));
  QFile f(path);
  FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
  f.close();
  prompter.shown.clear();

  const QStringList lines = qv::ReadMacroFile(QStringLiteral("user.mcr"));
  const qv::TextFormat format = qv::LineFile::read(path).format;
  window->LoadLists();
  FUZZ_CHECK(window->UserMacros() == lines);
  palette->RebuildList();
  QStringList listed;
  for (int i = 0; i < palette->lMac->count(); ++i)
    listed << palette->lMac->item(i)->data(Qt::UserRole).toString();
  FUZZ_CHECK(listed == lines + window->SystemMacros());

  window->cmdOKClick();
  FUZZ_CHECK(prompter.shown.isEmpty());
  const qv::LineFile back = qv::LineFile::read(path);
  FUZZ_CHECK(back.lines == lines);
  FUZZ_CHECK(back.format.encoding == format.encoding && back.format.bom == format.bom);
  FUZZ_CHECK(back.format.lineBreak == format.lineBreak && back.format.finalBreak);

  const qv::MacroTable table(lines);
  QHash<QString, QString> first; // folded name -> expansion of its first entry
  for (const QString &line : lines) {
    const qsizetype close = line.indexOf(u']');
    if (close < 0)
      continue;
    const QString name = line.left(close + 1);
    if (!first.contains(name.toCaseFolded()))
      first.insert(name.toCaseFolded(), line.mid(close + 2));
    QString expansion;
    FUZZ_CHECK(table.Find(name, expansion) && expansion == first.value(name.toCaseFolded()));
  }
  return 0;
}
