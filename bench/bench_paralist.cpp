// Text engine benchmarks: loading, wrapping at 80 columns, searching, saving
// and typing into the paragraph list, against Qt's QTextDocument and
// QScintilla's document on the same generated inputs, in the same run.
// The ratios (ours / theirs, and ours / raw file I/O) are printed at the end.
#include "benchpages.h"
#include "paralist.h"
#include "ratioreporter.h"
#include "textfile.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QTemporaryDir *g_dir = nullptr;

struct Input {
  const char *name;
  QString path;
  qint64 size;
};

QString makeInput(const char *name, qint64 bytes, bool singleLine) {
  return benchPage(g_dir->path(), name, bytes, singleLine);
}

Input inputFor(int which) {
  switch (which) {
  case 0: return {"1MB", makeInput("in1mb", 1 << 20, false), 1 << 20};
  case 1: return {"50MB", makeInput("in50mb", 50 << 20, false), 50 << 20};
  default: return {"5MBline", makeInput("in5mbline", 5 << 20, true), 5 << 20};
  }
}

QByteArray readBytes(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    std::abort();
  return f.readAll();
}

QsciScintilla *newScintilla() {
  auto *s = new QsciScintilla;
  s->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
  s->SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 65001UL);
  return s;
}

void sciLoad(QsciScintilla *s, const QByteArray &bytes) {
  s->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
  s->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, (unsigned long)bytes.size(), bytes.constData());
}

const std::u32string kNeedle = U"</TD>";

// --- raw file I/O baselines ------------------------------------------------

void BM_ReadBytes(benchmark::State &st) {
  const Input in = inputFor(int(st.range(0)));
  for (auto _ : st)
    benchmark::DoNotOptimize(readBytes(in.path));
  st.SetLabel(in.name);
  st.SetBytesProcessed(st.iterations() * in.size);
}

void BM_WriteBytes(benchmark::State &st) {
  const Input in = inputFor(int(st.range(0)));
  const QByteArray bytes = readBytes(in.path);
  const QString out = g_dir->path() + QStringLiteral("/raw-out.html");
  for (auto _ : st) {
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly))
      std::abort();
    f.write(bytes);
  }
  st.SetLabel(in.name);
}

// The honest baseline of a save: the same bytes through QSaveFile, which
// writes a temporary file, flushes it to disk and renames it over the target.
void BM_WriteBytesSaveFile(benchmark::State &st) {
  const Input in = inputFor(int(st.range(0)));
  const QByteArray bytes = readBytes(in.path);
  const QString out = g_dir->path() + QStringLiteral("/savefile-out.html");
  for (auto _ : st) {
    QSaveFile f(out);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
      std::abort();
  }
  st.SetLabel(in.name);
}

// --- load --------------------------------------------------------------------

void BM_Load_TParaList(benchmark::State &st) {
  const Input in = inputFor(int(st.range(0)));
  for (auto _ : st) {
    TQvTextFile t;
    t.LoadFromFile(in.path);
    benchmark::DoNotOptimize(t.ParaCount());
  }
  st.SetLabel(in.name);
}

void BM_Load_QTextDocument(benchmark::State &st) {
  const Input in = inputFor(int(st.range(0)));
  for (auto _ : st) {
    QTextDocument doc;
    doc.setPlainText(QString::fromUtf8(readBytes(in.path)));
    benchmark::DoNotOptimize(doc.blockCount());
  }
  st.SetLabel(in.name);
}

void BM_Load_QScintilla(benchmark::State &st) {
  const Input in = inputFor(int(st.range(0)));
  std::unique_ptr<QsciScintilla> s(newScintilla());
  for (auto _ : st) {
    sciLoad(s.get(), readBytes(in.path));
    benchmark::DoNotOptimize(s->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
  }
  st.SetLabel(in.name);
}

// --- wrap at 80 columns --------------------------------------------------------

void BM_Wrap80_TParaList(benchmark::State &st) {
  const Input in = inputFor(int(st.range(0)));
  TQvTextFile t;
  t.LoadFromFile(in.path);
  for (auto _ : st) {
    t.List().SetWrapColumn(80);
    t.List().SetWordWrap(true);
    benchmark::DoNotOptimize(t.LineCount());
    st.PauseTiming();
    t.List().SetWordWrap(false);
    st.ResumeTiming();
  }
  st.SetLabel(in.name);
}

void BM_Wrap80_QTextDocument(benchmark::State &st) {
  const Input in = inputFor(int(st.range(0)));
  QTextDocument doc;
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  doc.setDefaultFont(font);
  doc.setPlainText(QString::fromUtf8(readBytes(in.path)));
  const qreal width = QFontMetricsF(font).horizontalAdvance(QLatin1Char('x')) * 80 + doc.documentMargin() * 2;
  for (auto _ : st) {
    doc.setTextWidth(width);
    benchmark::DoNotOptimize(doc.size()); // lays out every block
    st.PauseTiming();
    doc.setTextWidth(-1);
    st.ResumeTiming();
  }
  st.SetLabel(in.name);
}

// --- search every occurrence -----------------------------------------------------

void BM_Search_TParaList(benchmark::State &st) {
  const Input in = inputFor(int(st.range(0)));
  TQvTextFile t;
  t.LoadFromFile(in.path);
  for (auto _ : st) {
    long hits = 0;
    for (TParaNode *n = t.List().First(); n; n = n->next)
      for (int i = n->indexOf(kNeedle, 0, true); i >= 0; i = n->indexOf(kNeedle, i + 1, true))
        ++hits;
    benchmark::DoNotOptimize(hits);
  }
  st.SetLabel(in.name);
}

void BM_Search_QTextDocument(benchmark::State &st) {
  const Input in = inputFor(int(st.range(0)));
  QTextDocument doc;
  doc.setPlainText(QString::fromUtf8(readBytes(in.path)));
  const QString needle = QStringLiteral("</TD>");
  for (auto _ : st) {
    long hits = 0;
    QTextCursor c(&doc);
    while (!(c = doc.find(needle, c, QTextDocument::FindCaseSensitively)).isNull())
      ++hits;
    benchmark::DoNotOptimize(hits);
  }
  st.SetLabel(in.name);
}

void BM_Search_QScintilla(benchmark::State &st) {
  const Input in = inputFor(int(st.range(0)));
  std::unique_ptr<QsciScintilla> s(newScintilla());
  sciLoad(s.get(), readBytes(in.path));
  const long len = s->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  s->SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, (unsigned long)QsciScintillaBase::SCFIND_MATCHCASE);
  for (auto _ : st) {
    long hits = 0, from = 0;
    for (;;) {
      s->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, (unsigned long)from);
      s->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, (unsigned long)len);
      const long at = s->SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, 5UL, "</TD>");
      if (at < 0)
        break;
      ++hits;
      from = at + 1;
    }
    benchmark::DoNotOptimize(hits);
  }
  st.SetLabel(in.name);
}

// --- save ------------------------------------------------------------------------

void BM_Save_TParaList(benchmark::State &st) {
  const Input in = inputFor(int(st.range(0)));
  TQvTextFile t;
  t.LoadFromFile(in.path);
  const QString out = g_dir->path() + QStringLiteral("/ours-out.html");
  for (auto _ : st)
    t.SaveToFile(out);
  st.SetLabel(in.name);
}

void BM_Save_QTextDocument(benchmark::State &st) {
  const Input in = inputFor(int(st.range(0)));
  QTextDocument doc;
  doc.setPlainText(QString::fromUtf8(readBytes(in.path)));
  const QString out = g_dir->path() + QStringLiteral("/qtd-out.html");
  for (auto _ : st) {
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly))
      std::abort();
    f.write(doc.toPlainText().toUtf8());
  }
  st.SetLabel(in.name);
}

void BM_Save_QScintilla(benchmark::State &st) {
  const Input in = inputFor(int(st.range(0)));
  std::unique_ptr<QsciScintilla> s(newScintilla());
  sciLoad(s.get(), readBytes(in.path));
  const QString out = g_dir->path() + QStringLiteral("/sci-out.html");
  for (auto _ : st) {
    const long len = s->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const char *p = reinterpret_cast<const char *>(s->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly))
      std::abort();
    f.write(p, len);
  }
  st.SetLabel(in.name);
}

// --- a keystroke in a 1-million-paragraph text -------------------------------------

TParaList &millionParas() {
  static std::unique_ptr<TQvTextFile> t;
  if (!t) {
    const QString path = g_dir->path() + QStringLiteral("/million.txt");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
      std::abort();
    QByteArray line("<TR><TD>cell</TD><TD>another cell of text</TD></TR>\n");
    QByteArray all;
    all.reserve(line.size() * 1000000);
    for (int i = 0; i < 1000000; ++i)
      all += line;
    f.write(all);
    f.close();
    t = std::make_unique<TQvTextFile>();
    t->SetWordWrap(true);
    t->LoadFromFile(path);
  }
  return t->List();
}

// range(0): 0 start, 1 middle, 2 end
void BM_Keystroke_TParaList(benchmark::State &st) {
  TParaList &l = millionParas();
  const int p = st.range(0) == 0 ? 1 : st.range(0) == 1 ? l.ParaCount() / 2 : l.ParaCount() - 1;
  l.Para(p);
  for (auto _ : st) {
    if (l.InsertChars(p, 10, U"x", 1) != 0) {
      st.SkipWithError("insertion refused");
      break;
    }
    l.DeleteChars(p, 10, 1);
  }
  st.SetLabel(st.range(0) == 0 ? "start" : st.range(0) == 1 ? "middle" : "end");
}

void BM_Keystroke_QTextDocument(benchmark::State &st) {
  static std::unique_ptr<QTextDocument> doc;
  if (!doc) {
    doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    QString all;
    const QString line = QStringLiteral("<TR><TD>cell</TD><TD>another cell of text</TD></TR>\n");
    for (int i = 0; i < 1000000; ++i)
      all += line;
    doc->setPlainText(all);
  }
  const int block = st.range(0) == 0 ? 0 : st.range(0) == 1 ? doc->blockCount() / 2 : doc->blockCount() - 2;
  for (auto _ : st) {
    QTextCursor c(doc->findBlockByNumber(block));
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 9);
    c.insertText(QStringLiteral("x"));
    c.deletePreviousChar();
  }
  st.SetLabel(st.range(0) == 0 ? "start" : st.range(0) == 1 ? "middle" : "end");
}

// --- memory --------------------------------------------------------------------------

long statusKb(const char *field) {
  std::ifstream f("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(f, line))
    if (line.rfind(key, 0) == 0)
      return std::stol(line.substr(key.size()));
  return 0;
}

// Peak memory of loading the 50 MB file, measured in a fresh process (this
// one has memory of earlier runs to reuse): the program runs itself with
// --load-memory FILE, which loads the file and prints peak / file size.
double loadMemoryRatio(const QString &path) {
  const long before = statusKb("VmRSS");
  {
    TQvTextFile t;
    t.LoadFromFile(path);
  }
  const long peak = statusKb("VmHWM");
  return double(peak - before) * 1024.0 / double(QFileInfo(path).size());
}

void BM_Memory50MB_TParaList(benchmark::State &st) {
  const Input in = inputFor(1);
  for (auto _ : st) {
    const std::string cmd = "/proc/" + std::to_string(::getpid()) + "/exe --load-memory '" +
                            in.path.toStdString() + "'";
    double ratio = 0;
    if (FILE *p = ::popen(cmd.c_str(), "r")) {
      if (std::fscanf(p, "%lf", &ratio) != 1)
        ratio = 0;
      ::pclose(p);
    }
    st.counters["peak_over_file"] = ratio;
  }
}

// Collects the real and CPU time of every run to print ratios at the end:
// the median over repetitions (--benchmark_repetitions) when there are any.
// On a shared machine the CPU-time ratio is the steadier one; the real-time
// ratio also counts waiting for the disk.
void printRatios(const RatioReporter &rep) {
  std::printf("\nRatios (below 1: ours is faster)                         real    cpu\n");
  const char *inputs[] = {"1", "0", "2"};
  const char *names[] = {"50MB", "1MB", "5MB single line"};
  (void)inputs;
  for (int i = 0; i < 3; ++i) {
    const std::string arg = "/" + std::to_string(i == 0 ? 1 : i == 1 ? 0 : 2);
    auto t = [&](const char *bm) { return std::string(bm) + arg; };
    auto ratio = [&](const char *what, const std::string &ours, const std::string &theirs) {
      const double o = rep.time(ours, false), th = rep.time(theirs, false);
      const double oc = rep.time(ours, true), thc = rep.time(theirs, true);
      if (o > 0 && th > 0)
        std::printf("  %-16s %-34s %6.2f %6.2f\n", names[i], what, o / th, thc > 0 ? oc / thc : 0.0);
    };
    ratio("load / read bytes", t("BM_Load_TParaList"), t("BM_ReadBytes"));
    ratio("load / QTextDocument", t("BM_Load_TParaList"), t("BM_Load_QTextDocument"));
    ratio("load / QScintilla", t("BM_Load_TParaList"), t("BM_Load_QScintilla"));
    ratio("wrap80 / QTextDocument", t("BM_Wrap80_TParaList"), t("BM_Wrap80_QTextDocument"));
    ratio("search / QTextDocument", t("BM_Search_TParaList"), t("BM_Search_QTextDocument"));
    ratio("search / QScintilla", t("BM_Search_TParaList"), t("BM_Search_QScintilla"));
    ratio("save / write bytes", t("BM_Save_TParaList"), t("BM_WriteBytes"));
    ratio("save / QSaveFile write", t("BM_Save_TParaList"), t("BM_WriteBytesSaveFile"));
    ratio("save / QTextDocument", t("BM_Save_TParaList"), t("BM_Save_QTextDocument"));
    ratio("save / QScintilla", t("BM_Save_TParaList"), t("BM_Save_QScintilla"));
  }
  const double ks0 = rep.time("BM_Keystroke_TParaList/0", false), ks1 = rep.time("BM_Keystroke_TParaList/1", false),
               ks2 = rep.time("BM_Keystroke_TParaList/2", false);
  if (ks0 > 0)
    std::printf("  keystroke in 1M paragraphs: middle/start %.2f, end/start %.2f\n", ks1 / ks0, ks2 / ks0);
  const double mem = rep.counter("BM_Memory50MB_TParaList", "peak_over_file");
  if (mem > 0)
    std::printf("  peak resident memory for the 50 MB file: %.2f x its size\n", mem);
}

} // namespace

#define INPUTS ->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ReadBytes) INPUTS;
BENCHMARK(BM_WriteBytes) INPUTS;
BENCHMARK(BM_WriteBytesSaveFile) INPUTS;
BENCHMARK(BM_Load_TParaList) INPUTS;
BENCHMARK(BM_Load_QTextDocument) INPUTS->Iterations(2);
BENCHMARK(BM_Load_QScintilla) INPUTS;
BENCHMARK(BM_Wrap80_TParaList) INPUTS;
BENCHMARK(BM_Wrap80_QTextDocument)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Search_TParaList) INPUTS;
// QTextDocument's find slows down with the length of the block it searches:
// on the 5 MB single line one pass took minutes, so that input is left out.
BENCHMARK(BM_Search_QTextDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Search_QScintilla) INPUTS;
BENCHMARK(BM_Save_TParaList) INPUTS;
BENCHMARK(BM_Save_QTextDocument) INPUTS->Iterations(2);
BENCHMARK(BM_Save_QScintilla) INPUTS;
BENCHMARK(BM_Keystroke_TParaList)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke_QTextDocument)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memory50MB_TParaList)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  if (argc == 3 && std::string(argv[1]) == "--load-memory") {
    std::printf("%f\n", loadMemoryRatio(QString::fromLocal8Bit(argv[2])));
    return 0;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  g_dir = &dir;
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  printRatios(rep);
  benchmark::Shutdown();
  return 0;
}
