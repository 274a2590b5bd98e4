// Project files: a file the reader accepts, opened in the project window and
// saved from it as Open Project and Save Project do, shows and reads back as
// the same title and tree, in the same encoding, with its BOM when it had
// one (or its title starts with U+FEFF) and CR LF after every line.
#include "fakehost.h"
#include "fuzzapp.h"
#include "proj.h"
#include "scriptedprompter.h"

namespace {

bool sameProject(const TQvProject &a, const TQvProject &b) { return a.title == b.title && a.items == b.items; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::app();
  static ScriptedPrompter &prompter = *new ScriptedPrompter;
  static FakeHost &host = *new FakeHost;
  static TfProj *window = new TfProj(host);

  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const QString path = fuzz::writeScratch(QStringLiteral("in.qpr"), bytes);
  TQvProject read;
  try {
    read = TQvProject::Read(path);
  } catch (const EQvError &) {
    return 0; // refused with a message naming the file and line: fine
  }

  prompter.shown.clear();
  prompter.answers << QStringList{path};
  window->OpenProject();
  FUZZ_CHECK(prompter.shown.size() == 1); // the file dialog, no error
  FUZZ_CHECK(sameProject(window->Project(), read));

  prompter.answers << int(QMessageBox::Yes);
  window->SaveProject();
  FUZZ_CHECK(prompter.shown.size() == 2); // the save question, no error
  const TQvProject back = TQvProject::Read(path);
  FUZZ_CHECK(sameProject(back, read));
  FUZZ_CHECK(back.format.encoding == read.format.encoding);
  // a title starting with U+FEFF needs a BOM before it
  FUZZ_CHECK(back.format.bom == (read.format.bom || read.title.startsWith(QChar(0xFEFF))));
  FUZZ_CHECK(back.format.lineBreak == qv::TextFormat::CRLF && back.format.finalBreak);
  return 0;
}
