// Web preview: time from the Web Preview command to the view's load signal
// for generated pages of 1 MB and 10 MB, against loading the same bytes from
// an ".html" file into a view of the same kind, in the same run. Prints the
// ratios at the end. Two more rows tell the parts apart: the same file served
// through the preview's URL scheme (File > Open) and loaded by its file: URL,
// both in the preview's own view.
//
// The page is laid out in the engine's own processes, so besides the time
// each row counts the CPU time of this process and every process it started
// (counter "cpu_all", seconds per load, ended processes included): on a busy
// machine that is the steadier measure.
#include "application.h"
#include "fakehost.h"
#include "preview.h"
#include "previewscheme.h"
#include "ratioreporter.h"

#include <QApplication>
#include <QDir>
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
#include <unistd.h>

namespace {

QTemporaryDir *g_dir = nullptr;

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

// CPU seconds (user and system) of this process and all its descendants,
// with the children each one has waited for (the engine ends page processes).
double cpuAll() {
  std::map<long, long> parent;
  std::map<long, double> cpu;
  const long tick = sysconf(_SC_CLK_TCK);
  for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool ok = false;
    const long pid = name.toLong(&ok);
    if (!ok)
      continue;
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
      continue;
    const QByteArray s = f.readAll();
    const qsizetype close = s.lastIndexOf(')');
    if (close < 0)
      continue;
    const QList<QByteArray> fields = s.mid(close + 2).split(' ');
    // after "pid (comm) ": state ppid ...; utime, stime, cutime, cstime are
    // fields 14 to 17 of the whole line
    if (fields.size() < 15)
      continue;
    parent[pid] = fields[1].toLong();
    cpu[pid] =
        double(fields[11].toLongLong() + fields[12].toLongLong() + fields[13].toLongLong() + fields[14].toLongLong()) /
        double(tick);
  }
  const long self = getpid();
  double total = 0;
  for (const auto &[pid, c] : cpu) {
    for (long p = pid; p > 1;) {
      if (p == self) {
        total += c;
        break;
      }
      auto it = parent.find(p);
      if (it == parent.end())
        break;
      p = it->second;
    }
  }
  return total;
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

// Times each load by hand (the wait is in the event loop) and adds up the
// CPU of all processes.
template <typename F> void measure(benchmark::State &state, QWebEngineView *view, F &&start) {
  loadAndWait(view, start); // warm: the engine has the page's process up
  double cpu = 0;
  for (auto _ : state) {
    const double c0 = cpuAll();
    QElapsedTimer t;
    t.start();
    loadAndWait(view, start);
    state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    cpu += cpuAll() - c0;
  }
  state.counters["cpu_all"] = cpu / double(state.iterations());
}

// A host with the preview registered and the generated page of `mb` MB.
struct PreviewHost {
  FakeHost host;
  TfPreview *w;
  QString path;
  explicit PreviewHost(int mb) {
    RegisterPreview(host);
    w = host.main->findChild<TfPreview *>();
    path = page(mb);
  }
};

// The page in the editor, previewed once (which creates the view; not timed).
struct Previewed : PreviewHost {
  explicit Previewed(int mb) : PreviewHost(mb) {
    host.editor->LoadFromFile(path);
    host.activePath = path;
    preview();
    loadAndWait(w->Viewer, [] {});
  }
  void preview() { host.Trigger(QStringLiteral("WebPreview1")); }
};

// The page opened in the preview (File > Open).
struct Opened : PreviewHost {
  explicit Opened(int mb) : PreviewHost(mb) {
    w->OpenFile(path);
    loadAndWait(w->Viewer, [] {});
  }
};

// A plain view of the same kind, shown, with the page's file loaded once.
struct PlainView {
  QWebEngineView view;
  QUrl url;
  explicit PlainView(int mb) : url(QUrl::fromLocalFile(page(mb))) {
    view.resize(720, 500);
    view.show();
    loadAndWait(&view, [&] { load(); });
  }
  void load() { view.load(url); }
};

void BM_Preview(benchmark::State &state) {
  Previewed p(int(state.range(0)));
  measure(state, p.w->Viewer, [&] { p.preview(); });
}

// The same file served by the preview's URL scheme (File > Open): the
// scheme's delivery without the editor's part.
void BM_SchemeFile(benchmark::State &state) {
  Opened o(int(state.range(0)));
  measure(state, o.w->Viewer, [&] { o.w->OpenFile(o.path); });
}

// The file by its file: URL in the preview's own view (its page, settings
// and style sheet): the view's part without the scheme's.
void BM_FileInPreview(benchmark::State &state) {
  Opened o(int(state.range(0)));
  const QUrl url = QUrl::fromLocalFile(o.path);
  measure(state, o.w->Viewer, [&] { o.w->Viewer->load(url); });
}

void BM_FileLoad(benchmark::State &state) {
  PlainView v(int(state.range(0)));
  measure(state, &v.view, [&] { v.load(); });
}

// The preview and the file load in turns, in the same iteration, so that
// whatever else the machine does at the time weighs on both alike: A B B A
// per pair of iterations cancels a steady drift too. Reports the ratio of
// the summed times (real and all-process CPU) as counters; the rows above
// give the same comparison from runs at different times.
void BM_PreviewVsFile(benchmark::State &state) {
  Previewed p(int(state.range(0)));
  PlainView v(int(state.range(0)));
  double real[2] = {0, 0}, cpu[2] = {0, 0};
  const auto once = [&](int which) {
    const double c0 = cpuAll();
    QElapsedTimer t;
    t.start();
    if (which == 0)
      loadAndWait(p.w->Viewer, [&] { p.preview(); });
    else
      loadAndWait(&v.view, [&] { v.load(); });
    const double elapsed = double(t.nsecsElapsed()) / 1e9;
    real[which] += elapsed;
    cpu[which] += cpuAll() - c0;
    return elapsed;
  };
  int k = 0;
  for (auto _ : state) {
    const int first = k++ % 2;
    state.SetIterationTime(once(first) + once(1 - first));
  }
  state.counters["real_ratio"] = real[0] / real[1];
  state.counters["cpu_ratio"] = cpu[0] / cpu[1];
}

} // namespace

BENCHMARK(BM_PreviewVsFile)->Arg(1)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewVsFile)->Arg(10)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Preview)->Arg(1)->Arg(10)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchemeFile)->Arg(1)->Arg(10)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileInPreview)->Arg(1)->Arg(10)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileLoad)->Arg(1)->Arg(10)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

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
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  std::printf("\nRatios to the file load (real: time to the load signal; CPU: all processes)\n");
  for (const char *mb : {"1", "10"}) {
    const std::string base = std::string("BM_FileLoad/") + mb;
    for (const char *row : {"BM_Preview/", "BM_SchemeFile/", "BM_FileInPreview/"}) {
      const std::string name = row + std::string(mb);
      const double a = rep.time(name), b = rep.time(base);
      const double ac = rep.counter(name, "cpu_all"), bc = rep.counter(base, "cpu_all");
      if (a > 0 && b > 0 && bc > 0)
        std::printf("  %-22s %2s MB  real %.2f  CPU %.2f%s\n", row, mb, a / b, ac / bc,
                    std::string(row) == "BM_Preview/" ? "  (limit 1.3)" : "");
    }
  }
  std::printf("\nIn turns, the same iterations (preview / file load; limit 1.3)\n");
  for (const char *mb : {"1", "10"}) {
    const std::string name = std::string("BM_PreviewVsFile/") + mb;
    const double r = rep.counter(name, "real_ratio"), c = rep.counter(name, "cpu_ratio");
    if (r > 0)
      std::printf("  %2s MB  real %.2f  CPU %.2f\n", mb, r, c);
  }
  benchmark::Shutdown();
  return 0;
}
