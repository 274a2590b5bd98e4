// The image map editor on a large picture, against baselines in the same
// run: opening an 8000 x 8000 PNG against QImageReader::read of the same
// file, and one rubber-band step on it with 1000 areas against the same
// step on a 640 x 480 picture with none. The ratios are printed at the end.
#include "ratioreporter.h"
#include "application.h"
#include "csim.h"
#include "fakehost.h"
#include "scriptedprompter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>

namespace {

QTemporaryDir *g_dir = nullptr;

// A photo-like picture: smooth colour ramps with fine texture.
QString picture(int w, int h) {
  const QString path = g_dir->path() + QStringLiteral("/pic-%1x%2.png").arg(w).arg(h);
  if (QFileInfo::exists(path))
    return path;
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
    for (int x = 0; x < w; ++x)
      line[x] = qRgb(x * 255 / w, y * 255 / h, ((x ^ y) & 31) + 100);
  }
  QImageWriter(path).write(img);
  return path;
}

void BM_Open_QImageReader(benchmark::State &st) {
  const QString path = picture(8000, 8000);
  for (auto _ : st) {
    QImageReader reader(path);
    reader.setAllocationLimit(512);
    QImage img = reader.read();
    benchmark::DoNotOptimize(img.bits());
  }
}

void BM_Open_TfCSIM(benchmark::State &st) {
  const QString path = picture(8000, 8000);
  FakeHost host;
  RegisterCSIM(host);
  auto *w = host.main->findChild<TfCSIM *>();
  for (auto _ : st) {
    if (!w->OpenImage(path))
      st.SkipWithError("the picture did not open");
  }
}

void move(QWidget *w, const QPoint &pos, Qt::MouseButtons buttons) {
  QMouseEvent e(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton, buttons,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// One mouse move of a drag and the repaint it causes. Arg 0: 640 x 480 with
// no areas; arg 1: 8000 x 8000 with 1000 areas, scrolled to the middle;
// arg 2: the same without areas, to tell the two costs apart.
void BM_BandStep(benchmark::State &st) {
  const bool large = st.range(0) >= 1;
  const bool withAreas = st.range(0) == 1;
  FakeHost host;
  RegisterCSIM(host);
  auto *w = host.main->findChild<TfCSIM *>();
  w->resize(900, 700);
  w->show();
  QApplication::processEvents();
  if (!w->OpenImage(large ? picture(8000, 8000) : picture(640, 480))) {
    st.SkipWithError("the picture did not open");
    return;
  }
  QPoint origin(100, 100);
  if (large) {
    ScriptedPrompter prompter;
    for (int i = 0; i < (withAreas ? 1000 : 0); ++i) {
      prompter.answers.enqueue(QStringLiteral("a.htm"));
      const int x = (i * 7919) % 7900, y = (i * 104729) % 7900;
      w->AddRect(x, y, x + 90, y + 60);
    }
    w->scrPic->horizontalScrollBar()->setValue(3800);
    w->scrPic->verticalScrollBar()->setValue(3800);
    origin = QPoint(4000, 4000);
  }
  QApplication::processEvents();
  QWidget *view = w->imgPic;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(origin), QPointF(view->mapToGlobal(origin)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  int i = 0;
  for (auto _ : st) {
    const int d = 150 + (i++ % 2) * 7;
    move(view, origin + QPoint(d, d), Qt::LeftButton);
    QApplication::processEvents();
  }
  w->hide();
}

} // namespace

BENCHMARK(BM_Open_QImageReader)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Open_TfCSIM)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_BandStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir dataDir, configDir, dir;
  qputenv("QUORVANE_DATA_DIR", dataDir.path().toUtf8());
  qputenv("QUORVANE_CONFIG_DIR", configDir.path().toUtf8());
  g_dir = &dir;
  qv::PrepareWebEngine();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  std::printf("\nRatios of CPU time (target in brackets)\n");
  const double open = rep.cpu("BM_Open_TfCSIM"), read = rep.cpu("BM_Open_QImageReader");
  if (open > 0 && read > 0)
    std::printf("  open 8000x8000 PNG / QImageReader::read          %6.2f  (<= 1.3)\n", open / read);
  const double big = rep.cpu("BM_BandStep/1"), small = rep.cpu("BM_BandStep/0"), bigEmpty = rep.cpu("BM_BandStep/2");
  if (big > 0 && small > 0)
    std::printf("  band step 8000x8000, 1000 areas / 640x480, none  %6.2f  (<= 1.5)\n", big / small);
  if (bigEmpty > 0 && small > 0)
    std::printf("  band step 8000x8000, no areas / 640x480, none    %6.2f\n", bigEmpty / small);
  benchmark::Shutdown();
  return 0;
}
