// Editor control benchmarks: keystrokes, Backspace, Enter and page moves at
// the start, middle and end of a 1-million-line document (with and without
// word wrap), jumping to the last line with a repaint, and replace-all of
// 100 000 matches in 50 MB against QTextDocument and QScintilla. The HTML
// colouring rows run each case with the colouring on and off in the same
// run and print the ratios on / off.
#include "benchpages.h"
#include "commandtable.h"
#include "htmlcolouring.h"
#include "ratioreporter.h"
#include "textfileeditor.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

QTemporaryDir *g_dir = nullptr;

QString millionLines() {
  const QString path = g_dir->path() + QStringLiteral("/million.html");
  if (QFile::exists(path))
    return path;
  QByteArray line("<TR><TD>cell</TD><TD>another cell of text that runs past the wrap column, yes</TD></TR>\n");
  QByteArray all;
  all.reserve(line.size() * 1000000);
  for (int i = 0; i < 1000000; ++i)
    all += line;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    std::abort();
  f.write(all);
  return path;
}

// `hits` blocks of six plain lines and one holding "NEEDLE": 100 000 hits
// make about 50 MB.
QByteArray replaceInput(int hits) {
  static std::map<int, QByteArray> cache;
  QByteArray &all = cache[hits];
  if (all.isEmpty()) {
    const QByteArray plain("<P>Plain text of a paragraph with nothing to find in it at all, none.</P>\n");
    const QByteArray hit("<P>This line holds the NEEDLE word once, and that is all it has.</P>\n");
    all.reserve(qsizetype(hits) * (6 * plain.size() + hit.size()));
    for (int h = 0; h < hits; ++h) {
      for (int i = 0; i < 6; ++i)
        all += plain;
      all += hit;
    }
  }
  return all;
}

struct Editor {
  std::unique_ptr<TQvTextFileEditor> ed;
  explicit Editor(bool wrap) : ed(std::make_unique<TQvTextFileEditor>()) {
    ed->resize(800, 600);
    ed->SetWordWrap(wrap);
    ed->SetUndoBufferSize(8192);
    ed->LoadFromFile(millionLines());
    ed->show();
  }
};

// The shared editors; main() empties this before the application goes, since
// a widget must not outlive it.
std::map<bool, std::unique_ptr<Editor>> g_editors;

Editor &editor(bool wrap) {
  auto &e = g_editors[wrap];
  if (!e)
    e = std::make_unique<Editor>(wrap);
  return *e;
}

int lineFor(TQvTextFileEditor &ed, int where) {
  return where == 0 ? 2 : where == 1 ? ed.LineCount() / 2 : ed.LineCount() - 2;
}

const char *whereName(int64_t w) { return w == 0 ? "start" : w == 1 ? "middle" : "end"; }

// range(0): 0 start, 1 middle, 2 end; range(1): word wrap
void BM_TypeAndBackspace(benchmark::State &st) {
  auto &ed = *editor(st.range(1) != 0).ed;
  ed.SetCaretPosition(lineFor(ed, int(st.range(0))), 5);
  for (auto _ : st) {
    ed.ExecuteCommand(ccChar, U'x');
    ed.ExecuteCommand(ccBack);
  }
  st.SetLabel(std::string(whereName(st.range(0))) + (st.range(1) ? " wrap" : " nowrap"));
}

void BM_EnterAndBackspace(benchmark::State &st) {
  auto &ed = *editor(st.range(1) != 0).ed;
  ed.SetCaretPosition(lineFor(ed, int(st.range(0))), 5);
  for (auto _ : st) {
    ed.ExecuteCommand(ccNewLine);
    ed.ExecuteCommand(ccBack);
  }
  st.SetLabel(std::string(whereName(st.range(0))) + (st.range(1) ? " wrap" : " nowrap"));
}

void BM_PageDownUp(benchmark::State &st) {
  auto &ed = *editor(st.range(1) != 0).ed;
  ed.SetCaretPosition(std::max(1, lineFor(ed, int(st.range(0))) - 200), 1);
  for (auto _ : st) {
    ed.ExecuteCommand(ccNextPage);
    ed.ExecuteCommand(ccPrevPage);
  }
  st.SetLabel(std::string(whereName(st.range(0))) + (st.range(1) ? " wrap" : " nowrap"));
}

// ccLastPage from the top, then a full repaint of the view.
void BM_LastPageAndPaint(benchmark::State &st) {
  auto &ed = *editor(st.range(0) != 0).ed;
  for (auto _ : st) {
    st.PauseTiming();
    ed.SetCaretPosition(1, 1);
    st.ResumeTiming();
    ed.ExecuteCommand(ccLastPage);
    benchmark::DoNotOptimize(ed.viewport()->grab()); // renders the visible lines
  }
  st.SetLabel(st.range(0) ? "wrap" : "nowrap");
}

// range(0): the number of matches (and so the size of the text)
void BM_ReplaceAll_Ours(benchmark::State &st) {
  const int hits = int(st.range(0));
  const QString path = g_dir->path() + QStringLiteral("/replace%1.html").arg(hits);
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
      std::abort();
    f.write(replaceInput(hits));
  }
  for (auto _ : st) {
    st.PauseTiming();
    auto ed = std::make_unique<TQvTextFileEditor>();
    ed->LoadFromFile(path);
    st.ResumeTiming();
    const int n = ed->Replace(QStringLiteral("NEEDLE"), QStringLiteral("pin"),
                              sfPlain | sfFromEnd | sfReplaceAll | sfMatchCase);
    st.PauseTiming();
    ed.reset();
    st.ResumeTiming();
    if (n != st.range(0))
      st.SkipWithError("wrong count");
  }
}

void BM_ReplaceAll_QTextDocument(benchmark::State &st) {
  for (auto _ : st) {
    st.PauseTiming();
    QTextDocument doc;
    doc.setPlainText(QString::fromUtf8(replaceInput(int(st.range(0)))));
    st.ResumeTiming();
    int n = 0;
    QTextCursor c(&doc);
    c.beginEditBlock();
    while (!(c = doc.find(QStringLiteral("NEEDLE"), c, QTextDocument::FindCaseSensitively)).isNull()) {
      c.insertText(QStringLiteral("pin"));
      ++n;
    }
    if (n != st.range(0))
      st.SkipWithError("wrong count");
  }
}

void BM_ReplaceAll_QScintilla(benchmark::State &st) {
  for (auto _ : st) {
    st.PauseTiming();
    QsciScintilla s;
    s.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 65001UL);
    const QByteArray bytes = replaceInput(int(st.range(0)));
    s.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, (unsigned long)bytes.size(), bytes.constData());
    s.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, (unsigned long)QsciScintillaBase::SCFIND_MATCHCASE);
    st.ResumeTiming();
    int n = 0;
    long from = 0;
    s.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    for (;;) {
      const long len = s.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
      s.SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, (unsigned long)from);
      s.SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, (unsigned long)len);
      const long at = s.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, 6UL, "NEEDLE");
      if (at < 0)
        break;
      s.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, 3UL, "pin");
      from = at + 3;
      ++n;
    }
    s.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    if (n != st.range(0))
      st.SkipWithError("wrong count");
  }
}

// ------------------------------------------------------------ HTML colouring
// The editor as a document window has it: word wrap on, the colouring
// attached; range(last) switches the colouring on (1) or off (0). Each row
// paints once at its place before timing, as the screen had been shown there,
// so it measures the steady cost; BM_Colour_FirstPaintAtEnd measures the one
// lex of everything before the end that the first look there costs.

THtmlColouring *colouring(TQvTextFileEditor &ed) {
  THtmlColouring *c = THtmlColouring::Of(&ed);
  return c ? c : new THtmlColouring(&ed);
}

// The shared word-wrapped editor with its colouring switched as asked (its
// states stay cached from one call to the next while it stays on).
TQvTextFileEditor &colourEditor(bool on) {
  auto &ed = *editor(true).ed;
  colouring(ed)->SetEnabled(on);
  return ed;
}

void paint(TQvTextFileEditor &ed) { benchmark::DoNotOptimize(ed.viewport()->grab()); }

// range(0): 0 start, 1 middle, 2 end. A character typed and taken back, the
// view repainted after each.
void BM_Colour_Keystroke(benchmark::State &st) {
  auto &ed = colourEditor(st.range(1) != 0);
  ed.SetCaretPosition(lineFor(ed, int(st.range(0))), 5);
  paint(ed);
  for (auto _ : st) {
    ed.ExecuteCommand(ccChar, U'x');
    paint(ed);
    ed.ExecuteCommand(ccBack);
    paint(ed);
  }
  st.SetLabel(std::string(whereName(st.range(0))) + (st.range(1) ? " on" : " off"));
}

void BM_Colour_Repaint(benchmark::State &st) {
  auto &ed = colourEditor(st.range(1) != 0);
  ed.SetCaretPosition(lineFor(ed, int(st.range(0))), 5);
  paint(ed);
  for (auto _ : st)
    paint(ed);
  st.SetLabel(std::string(whereName(st.range(0))) + (st.range(1) ? " on" : " off"));
}

void BM_Colour_LastPageAndPaint(benchmark::State &st) {
  auto &ed = colourEditor(st.range(0) != 0);
  ed.ExecuteCommand(ccLastPage);
  paint(ed);
  for (auto _ : st) {
    st.PauseTiming();
    ed.SetCaretPosition(1, 1);
    st.ResumeTiming();
    ed.ExecuteCommand(ccLastPage);
    paint(ed);
  }
  st.SetLabel(st.range(0) ? "on" : "off");
}

// The first paint at the end after switching the colouring on: everything
// before it is lexed once.
void BM_Colour_FirstPaintAtEnd(benchmark::State &st) {
  auto &ed = *editor(true).ed;
  for (auto _ : st) {
    st.PauseTiming();
    colouring(ed)->SetEnabled(false);
    ed.SetCaretPosition(1, 1);
    paint(ed);
    colouring(ed)->SetEnabled(st.range(0) != 0);
    st.ResumeTiming();
    ed.ExecuteCommand(ccLastPage);
    paint(ed);
  }
  st.SetLabel(st.range(0) ? "on" : "off");
  colouring(ed)->SetEnabled(false);
}

// The editors of the 5 MB line by word wrap; main() empties it too.
std::map<bool, std::unique_ptr<TQvTextFileEditor>> g_longLine;

// A repaint in the middle of a 5 MB page of one line; range(0): word wrap.
void BM_Colour_LongLineRepaint(benchmark::State &st) {
  auto &slot = g_longLine[st.range(0) != 0];
  if (!slot) {
    slot = std::make_unique<TQvTextFileEditor>();
    slot->resize(800, 600);
    slot->SetWordWrap(st.range(0) != 0);
    slot->LoadFromFile(benchPage(g_dir->path(), "in5mbline", 5 << 20, true));
    slot->show();
  }
  auto &ed = *slot;
  colouring(ed)->SetEnabled(st.range(1) != 0);
  const int middle = ed.List().Para(1)->len / 2;
  int line = 0, col = 0;
  ed.List().ParaToLine(1, middle + 1, line, col);
  ed.SetCaretPosition(line, col);
  paint(ed);
  for (auto _ : st)
    paint(ed);
  st.SetLabel(std::string(st.range(0) ? "wrap" : "nowrap") + (st.range(1) ? " on" : " off"));
}

// Opening the 50 MB page in a document-like editor and showing its first screen.
void BM_Colour_Open50MB(benchmark::State &st) {
  const QString path = benchPage(g_dir->path(), "in50mb", 50 << 20, false);
  for (auto _ : st) {
    st.PauseTiming();
    auto ed = std::make_unique<TQvTextFileEditor>();
    ed->resize(800, 600);
    ed->SetWordWrap(true);
    colouring(*ed)->SetEnabled(st.range(0) != 0);
    ed->show();
    st.ResumeTiming();
    ed->LoadFromFile(path);
    paint(*ed);
    st.PauseTiming();
    ed.reset();
    st.ResumeTiming();
  }
  st.SetLabel(st.range(0) ? "on" : "off");
}

void printColourRatios(const RatioReporter &r) {
  std::printf("\nHTML colouring on / off (CPU time; goal beside each)\n");
  auto row = [&](const std::string &label, const std::string &base, double goal) {
    const double off = r.cpu(base + "/0"), on = r.cpu(base + "/1");
    if (off > 0 && on > 0)
      std::printf("  %-34s %6.2f  (goal <= %.1f)%s\n", label.c_str(), on / off, goal,
                  on / off <= goal ? "" : "  NOT MET");
  };
  for (int w = 0; w < 3; ++w)
    row(std::string("keystroke + repaint, ") + whereName(w), "BM_Colour_Keystroke/" + std::to_string(w), 1.3);
  for (int w = 0; w < 3; ++w)
    row(std::string("repaint, ") + whereName(w), "BM_Colour_Repaint/" + std::to_string(w), 1.3);
  row("ccLastPage + repaint", "BM_Colour_LastPageAndPaint", 1.3);
  row("5 MB line, repaint mid (wrap)", "BM_Colour_LongLineRepaint/1", 1.3);
  row("5 MB line, repaint mid (nowrap)", "BM_Colour_LongLineRepaint/0", 1.3);
  row("open 50 MB + first screen", "BM_Colour_Open50MB", 1.1);
  const double off = r.cpu("BM_Colour_FirstPaintAtEnd/0"), on = r.cpu("BM_Colour_FirstPaintAtEnd/1");
  if (off > 0 && on > 0)
    std::printf("  %-34s %6.2f  (%.1f ms on, %.1f ms off; no goal: lexes all before the end once)\n",
                "first paint at the end", on / off, on, off);
}

void printRatios(const RatioReporter &r) {
  std::printf("\nCost at the middle / end relative to the start (1.00: the same)\n");
  for (const char *bm : {"BM_TypeAndBackspace", "BM_EnterAndBackspace", "BM_PageDownUp"}) {
    for (int wrap = 0; wrap < 2; ++wrap) {
      const std::string w = "/" + std::to_string(wrap);
      const double s = r.time(std::string(bm) + "/0" + w), m = r.time(std::string(bm) + "/1" + w),
                   e = r.time(std::string(bm) + "/2" + w);
      if (s > 0)
        std::printf("  %-22s %-7s middle %.2f  end %.2f\n", bm + 3, wrap ? "wrap" : "nowrap", m / s, e / s);
    }
  }
  for (const char *hits : {"100000", "1000"}) {
    const std::string h = std::string("/") + hits;
    auto find = [&](const char *bm) { return r.time(std::string(bm) + h); };
    const double ours = find("BM_ReplaceAll_Ours"), qtd = find("BM_ReplaceAll_QTextDocument"),
                 sci = find("BM_ReplaceAll_QScintilla");
    if (ours > 0 && qtd > 0)
      std::printf("  replace-all of %s matches: ours / QTextDocument %.4f\n", hits, ours / qtd);
    if (ours > 0 && sci > 0)
      std::printf("  replace-all of %s matches: ours / QScintilla    %.4f\n", hits, ours / sci);
  }
  printColourRatios(r);
}

} // namespace

BENCHMARK(BM_ReplaceAll_Ours)->Arg(100000)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll_QTextDocument)->Arg(100000)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
// QScintilla's replace loop slows down with the size of the text (1000 matches
// in 0.5 MB take seconds here), so it runs at 1000 matches only.
BENCHMARK(BM_ReplaceAll_QScintilla)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_TypeAndBackspace)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterAndBackspace)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDownUp)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LastPageAndPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Colour_Keystroke)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Colour_Repaint)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Colour_LastPageAndPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Colour_FirstPaintAtEnd)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Colour_LongLineRepaint)->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Colour_Open50MB)->Arg(0)->Arg(1)->Iterations(6)->Unit(benchmark::kMillisecond);
int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  g_dir = &dir;
  TQvBase::SetDefaultController(TQvBase::SharedController());
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  printRatios(rep);
  g_editors.clear();
  g_longLine.clear();
  benchmark::Shutdown();
  return 0;
}
