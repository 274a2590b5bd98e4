// Expand Macros Now against the editor's own Replace All making the same
// number of replacements in the same text size (5 MB, 50 000 bracketed
// spans of which 10 000 name one of 200 macros), as 100 000 lines and as a
// single line; and the image browser's reading of an 8000 x 8000 JPEG
// (figures and preview) against a bare QImageReader read scaled to the
// preview box.
#include "ratioreporter.h"
#include "commandtable.h"
#include "imageinfo.h"
#include "macros.h"
#include "textfileeditor.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

QTemporaryDir *g_dir = nullptr;
constexpr int kLines = 100000;
constexpr int kSpans = 50000;
constexpr int kHits = 10000;
constexpr int kMacros = 200;

QString macroName(int k) { return QStringLiteral("[M%1]").arg(k); }
QString expansionOf(int k) { return QStringLiteral("<B>expansion number %1</B>").arg(k, 3, 10, QLatin1Char('0')); }

QStringList macroEntries() {
  QStringList entries;
  for (int k = 0; k < kMacros; ++k)
    entries << macroName(k) + u'\t' + expansionOf(k);
  return entries;
}

// The input: every second line holds a span, every fifth span a macro name
// (or, for Replace All, the one search text). Lines are about 50 bytes.
QString input(bool singleLine, bool forReplace) {
  const QString path = g_dir->path() + QStringLiteral("/macros%1%2.html").arg(singleLine).arg(forReplace);
  if (QFile::exists(path))
    return path;
  QByteArray all;
  all.reserve(kLines * 52);
  int span = 0;
  for (int i = 0; i < kLines; ++i) {
    QByteArray line("<P>Some text of a paragraph ");
    if (i % 2 == 0) {
      if (span % 5 == 0)
        line += forReplace ? QByteArray("[MAC]") : macroName((span / 5) % kMacros).toLatin1();
      else
        line += "[N" + QByteArray::number(span) + "]";
      ++span;
    }
    while (line.size() < 50)
      line += '.';
    all += line;
    all += singleLine ? ' ' : '\n';
  }
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    std::abort();
  f.write(all);
  return path;
}

void BM_ExpandMacros(benchmark::State &st) {
  const bool single = st.range(0) == 1;
  const QString path = input(single, false);
  const qv::MacroTable table(macroEntries());
  for (auto _ : st) {
    st.PauseTiming();
    auto ed = std::make_unique<TQvTextFileEditor>();
    ed->LoadFromFile(path);
    st.ResumeTiming();
    const qv::MacroRun run = qv::ExpandMacros(ed.get(), table);
    st.PauseTiming();
    ed.reset();
    st.ResumeTiming();
    if (run.spans != kSpans || run.expanded != kHits)
      st.SkipWithError("wrong count");
  }
}

void BM_ReplaceAllSameCount(benchmark::State &st) {
  const bool single = st.range(0) == 1;
  const QString path = input(single, true);
  for (auto _ : st) {
    st.PauseTiming();
    auto ed = std::make_unique<TQvTextFileEditor>();
    ed->LoadFromFile(path);
    st.ResumeTiming();
    const int n = ed->Replace(QStringLiteral("[MAC]"), expansionOf(100), sfPlain | sfFromEnd | sfReplaceAll);
    st.PauseTiming();
    ed.reset();
    st.ResumeTiming();
    if (n != kHits)
      st.SkipWithError("wrong count");
  }
}

QString bigJpeg() {
  const QString path = g_dir->path() + QStringLiteral("/big.jpg");
  if (QFile::exists(path))
    return path;
  QImage image(8000, 8000, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      row[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
  }
  QImageWriter w(path, "jpeg");
  w.setQuality(85);
  if (!w.write(image))
    std::abort();
  return path;
}

const QSize kBox(150, 150);

void BM_BrowseJpeg(benchmark::State &st) {
  const QString path = bigJpeg();
  for (auto _ : st) {
    const qv::ImageInfo info = qv::ReadImageInfo(path);
    const QImage preview = qv::ReadImagePreview(path, kBox);
    if (!info.ok || preview.isNull())
      st.SkipWithError("not read");
    benchmark::DoNotOptimize(preview.constBits());
  }
}

void BM_BareReaderJpeg(benchmark::State &st) {
  const QString path = bigJpeg();
  for (auto _ : st) {
    QImageReader reader(path);
    reader.setAllocationLimit(512);
    reader.setScaledSize(reader.size().scaled(kBox, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
      st.SkipWithError("not read");
    benchmark::DoNotOptimize(image.constBits());
  }
}

} // namespace

BENCHMARK(BM_ExpandMacros)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllSameCount)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowseJpeg)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReaderJpeg)->Iterations(5)->Unit(benchmark::kMillisecond);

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
  std::printf("\nRatios (goal: macros within 3x of Replace All, browse within 1.5x of a bare read)\n");
  for (const char *arg : {"/0", "/1"}) {
    const double ours = rep.time(std::string("BM_ExpandMacros") + arg);
    const double base = rep.time(std::string("BM_ReplaceAllSameCount") + arg);
    if (ours > 0 && base > 0)
      std::printf("  Expand Macros Now / Replace All, %s: %.2f\n", arg[1] == '0' ? "100 000 lines" : "one line",
                  ours / base);
  }
  const double browse = rep.time("BM_BrowseJpeg"), bare = rep.time("BM_BareReaderJpeg");
  if (browse > 0 && bare > 0)
    std::printf("  Browse of an 8000 x 8000 JPEG / bare QImageReader: %.2f\n", browse / bare);
  benchmark::Shutdown();
  return 0;
}
