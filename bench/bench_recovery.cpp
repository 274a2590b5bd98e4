// Never losing a page, measured:
//   the recovery copy of a 50 MB document (one Tick after an edit) against
//     writing the same bytes through QSaveFile;
//   the changed-on-disk check of 100 open documents (a stat each), per document.
#include "ratioreporter.h"
#include "fakehost.h"
#include "html.h"
#include "recovery.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

QTemporaryDir *g_dir = nullptr;
FakeHost *g_host = nullptr;
TfHTML *g_big = nullptr;
QByteArray g_bigBytes;
std::vector<std::unique_ptr<TfHTML>> g_docs;

QByteArray page(qint64 size) {
  QByteArray out;
  out.reserve(size + 100);
  for (int i = 0; out.size() < size; ++i)
    out += "<p class=\"line\">Line " + QByteArray::number(i) + " of a large page, &amp; more text.</p>\n";
  return out;
}

void BM_RecoveryCopy50MB(benchmark::State &state) {
  TRecovery recovery;
  recovery.IntervalMs = 0;
  const QList<TfHTML *> docs{g_big};
  for (auto _ : state) {
    state.PauseTiming();
    g_big->txtHTML->SetCaretPosition(1, 1);
    (void)g_big->txtHTML->InsertText(QStringLiteral("x"));
    state.ResumeTiming();
    const QStringList problems = recovery.Tick(docs);
    if (!problems.isEmpty())
      state.SkipWithError(qPrintable(problems.first()));
  }
  recovery.End();
}

void BM_QSaveFile50MB(benchmark::State &state) {
  const QString path = g_dir->path() + QStringLiteral("/baseline.bin");
  for (auto _ : state) {
    QSaveFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(g_bigBytes);
    f.commit();
  }
}

void BM_ChangeCheck100Docs(benchmark::State &state) {
  for (auto _ : state)
    for (auto &d : g_docs)
      d->CheckDisk();
  state.SetItemsProcessed(state.iterations() * qint64(g_docs.size()));
}

BENCHMARK(BM_RecoveryCopy50MB)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSaveFile50MB)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeCheck100Docs)->Unit(benchmark::kMicrosecond);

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
  g_bigBytes = page(50 * 1024 * 1024);
  auto big = std::make_unique<TfHTML>(host);
  g_big = big.get();
  g_big->txtHTML->SetWordWrap(false);
  g_big->txtHTML->LoadFromBytes(g_bigBytes, QString());
  g_big->txtHTML->SetModified(true);
  for (int i = 0; i < 100; ++i) {
    const QString path = dir.path() + QStringLiteral("/doc%1.htm").arg(i);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("<p>small</p>\n");
    f.close();
    auto d = std::make_unique<TfHTML>(host);
    d->SetCaption(path);
    d->txtHTML->LoadFromFile(path);
    d->RememberDisk();
    g_docs.push_back(std::move(d));
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  const double copy = rep.time("BM_RecoveryCopy50MB"), copyCpu = rep.cpu("BM_RecoveryCopy50MB");
  const double save = rep.time("BM_QSaveFile50MB"), saveCpu = rep.cpu("BM_QSaveFile50MB");
  const double check = rep.time("BM_ChangeCheck100Docs");
  std::printf("\nRecovery copy of 50 MB / QSaveFile of the same bytes: real %.2f  CPU %.2f  (goal 1.5)\n",
              save > 0 ? copy / save : 0.0, saveCpu > 0 ? copyCpu / saveCpu : 0.0);
  std::printf("Changed-on-disk check: %.2f us per document (goal under 1000 us)\n", check / 100.0);
  g_docs.clear();
  big.reset();
  benchmark::Shutdown();
  return 0;
}
