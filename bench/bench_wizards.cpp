// Table wizard benchmarks on a 500x500 grid of 20-character cells, each
// against its baseline in the same run:
//   OK (render and insert) into an empty and a 1-million-line document
//     vs. the editor's InsertText of the finished text;
//   SaveTableFile vs. writing the same bytes with QSaveFile;
//   LoadTableFile vs. setting the same cells through the grid's API.
#include "ratioreporter.h"
#include "fakehost.h"
#include "htmlstringgrid.h"
#include "prompter.h"
#include "tablewiz.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kSize = 500;
QTemporaryDir *g_dir = nullptr;
FakeHost *g_host = nullptr;
TfTableWiz *g_wiz = nullptr;

QString cellText(int c, int r) {
  return QStringLiteral("c%1r%2")
      .arg(c, 4, 10, QLatin1Char('0'))
      .arg(r, 4, 10, QLatin1Char('0'))
      .leftJustified(20, u'x');
}

void fill(tHTMLStringGrid *g) {
  g->SetRowCount(kSize);
  g->SetColCount(kSize);
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c)
      g->SetCell(c, r, cellText(c, r));
}

QString millionLines() {
  const QString path = g_dir->path() + QStringLiteral("/million.html");
  if (QFile::exists(path))
    return path;
  const QByteArray line("<TR><TD>cell</TD><TD>another cell of text in a long document</TD></TR>\n");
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

// An editor in the state the measured step starts from: empty, or the
// million-line document with the caret in its middle.
void prepare(TQvTextFileEditor *e, bool big) {
  if (big) {
    e->LoadFromFile(millionLines());
    e->SetCaretPosition(500000, 1);
  } else {
    e->ClearText();
  }
}

void BM_TableOK(benchmark::State &state) {
  const bool big = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    prepare(g_host->editor, big);
    state.ResumeTiming();
    g_wiz->OKBtn->click();
  }
}

void BM_InsertText(benchmark::State &state) {
  const bool big = state.range(0);
  const QString text = g_wiz->RenderedText();
  for (auto _ : state) {
    state.PauseTiming();
    prepare(g_host->editor, big);
    state.ResumeTiming();
    if (g_host->editor->InsertText(text) != 0)
      state.SkipWithError("insertion refused");
  }
}

// The rendering alone, to show where OK's time goes.
void BM_Render(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(g_wiz->RenderedText());
}

void BM_SaveTableFile(benchmark::State &state) {
  const QString path = g_dir->path() + QStringLiteral("/t.qtb");
  g_wiz->grdTable->AutoBackup = false;
  for (auto _ : state)
    if (!g_wiz->grdTable->SaveTableFile(path))
      state.SkipWithError("save failed");
}

void BM_QSaveFile(benchmark::State &state) {
  const QString path = g_dir->path() + QStringLiteral("/t.qtb");
  g_wiz->grdTable->SaveTableFile(path);
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly))
    std::abort();
  const QByteArray bytes = in.readAll();
  const QString out = g_dir->path() + QStringLiteral("/q.qtb");
  for (auto _ : state) {
    QSaveFile f(out);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
      state.SkipWithError("QSaveFile failed");
  }
}

void BM_LoadTableFile(benchmark::State &state) {
  const QString path = g_dir->path() + QStringLiteral("/t.qtb");
  g_wiz->grdTable->SaveTableFile(path);
  tHTMLStringGrid grid;
  for (auto _ : state) {
    state.PauseTiming();
    grid.ClearCells();
    state.ResumeTiming();
    grid.LoadTableFile(path);
  }
}

void BM_SetCells(benchmark::State &state) {
  tHTMLStringGrid grid;
  for (auto _ : state) {
    state.PauseTiming();
    grid.ClearCells();
    state.ResumeTiming();
    fill(&grid);
  }
}

BENCHMARK(BM_TableOK)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertText)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTableFile)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSaveFile)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTableFile)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetCells)->Iterations(3)->Unit(benchmark::kMillisecond);

void ratio(const RatioReporter &r, const char *what, const std::string &ours, const std::string &base, double limit) {
  const double a = r.time(ours), ac = r.cpu(ours);
  const double b = r.time(base), bc = r.cpu(base);
  if (a > 0 && b > 0 && bc > 0)
    std::printf("  %-44s real %.2f  CPU %.2f  (limit %.1f)\n", what, a / b, ac / bc, limit);
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  g_dir = &dir;
  qputenv("QUORVANE_DATA_DIR", dir.path().toUtf8());
  qputenv("QUORVANE_CONFIG_DIR", dir.path().toUtf8());
  FakeHost host;
  g_host = &host;
  host.editor->SetWordWrap(false);
  RegisterTableWiz(host);
  g_wiz = host.main->findChild<TfTableWiz *>();
  g_wiz->optUseTitle1->setChecked(false);
  fill(g_wiz->grdTable);
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  std::printf("\nRatios (ours / baseline; on a busy machine the CPU ratio is the steadier one)\n");
  ratio(rep, "table OK into an empty document", "BM_TableOK/0", "BM_InsertText/0", 1.5);
  ratio(rep, "table OK into a 1-million-line document", "BM_TableOK/1", "BM_InsertText/1", 1.5);
  ratio(rep, "SaveTableFile / QSaveFile of the same bytes", "BM_SaveTableFile", "BM_QSaveFile", 2.0);
  ratio(rep, "LoadTableFile / setting the cells", "BM_LoadTableFile", "BM_SetCells", 2.0);
  benchmark::Shutdown();
  return 0;
}
