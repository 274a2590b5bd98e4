// Plug-in files ("*.plg"): the plug-in window lists every line of the file,
// sorted without regard to case, and inserting an entry hands over the texts
// after its first and second TAB.
#include "chooserlist.h"
#include "directories.h"
#include "fakehost.h"
#include "fuzzapp.h"
#include "plugin.h"
#include "savefile.h"
#include "scriptedprompter.h"

#include <algorithm>

namespace {

// The left and right text by the rule of the format, written out plainly.
std::pair<QString, QString> reference(const QString &line) {
  const QStringList f = line.split(u'\t');
  if (f.size() == 1)
    return {QString(), line};
  if (f.size() == 2)
    return {QString(), f[1]};
  return {f[1], f.mid(2).join(u'\t')};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::app();
  static ScriptedPrompter &prompter = *new ScriptedPrompter;
  static FakeHost &host = *new FakeHost;
  static TfPlugIn *window = [] {
    host.editor = nullptr; // inserting into a document is the editor's own target
    return new TfPlugIn(host);
  }();
  static std::pair<QString, QString> inserted;
  static const bool connected = QObject::connect(
      window->lPlug, &TQvChooserList::inserted, [](const QString &l, const QString &r) { inserted = {l, r}; });
  FUZZ_CHECK(connected);

  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  QFile f(qv::dataDir() + QStringLiteral("/fuzz.plg"));
  FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
  f.close();
  prompter.shown.clear();

  window->LoadFile(QStringLiteral("fuzz.plg"));
  FUZZ_CHECK(prompter.shown.isEmpty());
  const QStringList entries = window->Entries();
  QStringList lines = qv::LineFile::read(f.fileName()).lines, sorted = entries;
  std::sort(lines.begin(), lines.end());
  std::sort(sorted.begin(), sorted.end());
  FUZZ_CHECK(sorted == lines);
  FUZZ_CHECK(std::is_sorted(entries.begin(), entries.end(), [](const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  }));

  if (!entries.isEmpty()) {
    const int row = int((size ? data[0] : 0) % entries.size());
    window->lPlug->setCurrentRow(row);
    inserted = {};
    window->Insert();
    FUZZ_CHECK(inserted == reference(entries[row]));
  }
  return 0;
}
