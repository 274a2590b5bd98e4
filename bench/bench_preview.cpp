// Web preview: time from the Web Preview command to the view's load signal
// for generated pages of 1 MB and 10 MB, against loading the same bytes from
// an ".html" file into a view of the same kind, in the same run. Prints the
// ratios at the end.
#include "application.h"
#include "fakehost.h"
#include "preview.h"
#include "previewscheme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

QTemporaryDir *g_dir = nullptr;
std::map<int, double> g_preview, g_scheme, g_file; // MB -> seconds per load

QString page(int mb) {
  const QString path = g_dir->path() + QStringLiteral("/page%1.html").arg(mb);
  if (QFile::exists(path))
    return path;
  QByteArray all("<HTML><HEAD><TITLE>Generated page</TITLE></HEAD><BODY>\n");
  const QByteArray row("<P>A paragraph of generated text with <B>some</B> <A HREF=\"x.htm\">markup</A> in it.</P>\n");
  while (all.size() < qsizetype(mb) * 1024 * 1024)
    all += row;
  all += "</BODY></HTML>\n";
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(all) != all.size())
    std::abort();
  return path;
}

// Runs `start` and waits for the view's load signal.
template <typename F> void loadAndWait(QWebEngineView *view, F &&start) {
  QEventLoop loop;
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
  QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
    std::fprintf(stderr, "load timed out\n");
    std::abort();
  });
  timeout.start(300000);
  start();
  loop.exec();
}

void BM_Preview(benchmark::State &state) {
  const int mb = int(state.range(0));
  FakeHost host;
  RegisterPreview(host);
  auto *w = host.main->findChild<TfPreview *>();
  const QString path = page(mb);
  host.editor->LoadFromFile(path);
  host.activePath = path;
  host.Trigger(QStringLiteral("WebPreview1")); // creates the view; not timed
  loadAndWait(w->Viewer, [] {});
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    loadAndWait(w->Viewer, [&] { host.Trigger(QStringLiteral("WebPreview1")); });
    total += t.nsecsElapsed() / 1e9;
  }
  g_preview[mb] = total / double(state.iterations());
}

// The same file served by the preview's URL scheme (File > Open): the
// scheme's delivery without the editor's part.
void BM_SchemeFile(benchmark::State &state) {
  const int mb = int(state.range(0));
  FakeHost host;
  RegisterPreview(host);
  auto *w = host.main->findChild<TfPreview *>();
  const QString path = page(mb);
  w->OpenFile(path);
  loadAndWait(w->Viewer, [] {});
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    loadAndWait(w->Viewer, [&] { w->OpenFile(path); });
    total += t.nsecsElapsed() / 1e9;
  }
  g_scheme[mb] = total / double(state.iterations());
}

void BM_FileLoad(benchmark::State &state) {
  const int mb = int(state.range(0));
  const QUrl url = QUrl::fromLocalFile(page(mb));
  QWebEngineView view;
  view.resize(720, 500);
  view.show();
  loadAndWait(&view, [&] { view.load(url); });
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    loadAndWait(&view, [&] { view.load(url); });
    total += t.nsecsElapsed() / 1e9;
  }
  g_file[mb] = total / double(state.iterations());
}

} // namespace

BENCHMARK(BM_Preview)->Arg(1)->Arg(10)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchemeFile)->Arg(1)->Arg(10)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileLoad)->Arg(1)->Arg(10)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir data, config, dir;
  qputenv("QUORVANE_DATA_DIR", data.path().toUtf8());
  qputenv("QUORVANE_CONFIG_DIR", config.path().toUtf8());
  g_dir = &dir;
  qv::PrepareWebEngine();
  qv::RegisterPreviewScheme();
  TQvApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto &[mb, preview] : g_preview)
    if (g_file.count(mb))
      std::printf("preview / file load, %d MB: %.3f s / %.3f s = %.2fx\n", mb, preview, g_file[mb],
                  preview / g_file[mb]);
  for (const auto &[mb, scheme] : g_scheme)
    if (g_file.count(mb))
      std::printf("file through the preview's scheme / file load, %d MB: %.3f s / %.3f s = %.2fx\n", mb, scheme,
                  g_file[mb], scheme / g_file[mb]);
  return 0;
}
