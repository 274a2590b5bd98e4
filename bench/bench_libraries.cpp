// Content-library benchmarks in the real main window: Grab URLs, ">>", Save
// and the grabber shown again on 2 000 and 20 000 anchors (one per line and
// all on one line), and Insert as Text of a 200 000-line object against one
// InsertText of the same text. The ratios show whether the cost per anchor
// (or per line) stays flat as the input grows.
#include "ratioreporter.h"
#include "application.h"
#include "mdimain.h"
#include "modal.h"
#include "objlib.h"
#include "prompter.h"
#include "textfileeditor.h"
#include "urlgrab.h"
#include "urllist.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Answers every prompt at once, so nothing waits for a user.
class QuietPrompter : public qv::Prompter {
public:
  QMessageBox::StandardButton message(QWidget *, QMessageBox::Icon, const QString &, const QString &text,
                                      QMessageBox::StandardButtons, QMessageBox::StandardButton) override {
    std::fprintf(stderr, "prompt: %s\n", qPrintable(text));
    return QMessageBox::Ok;
  }
  bool input(QWidget *, const QString &, const QString &, QString &) override { return false; }
  QStringList openFiles(QWidget *, const QString &, const QString &, const QString &, bool) override { return {}; }
  QString saveFile(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
  QString folder(QWidget *, const QString &, const QString &) override { return {}; }
  bool color(QWidget *, const QString &, QColor &) override { return false; }
  bool font(QWidget *, const QString &, QFont &, bool) override { return false; }
};

TmdiMain *g_main = nullptr;

TQvTextFileEditor *document(const QString &text) {
  static TQvTextFileEditor *e = nullptr;
  if (!e) {
    e = g_main->NewDocument();
    e->SetWordWrap(false);
  }
  e->ClearText();
  if (e->InsertText(text) != 0)
    std::abort();
  e->SetModified(false);
  return e;
}

QString anchors(int n, bool oneLine) {
  QString text;
  for (int i = 0; i < n; ++i) {
    text += QStringLiteral("<A HREF=\"page%1.htm\">Page number %1</A>").arg(i);
    text += oneLine ? u' ' : u'\n';
  }
  return text;
}

// range(0): anchors; range(1): 1 when all stand on one line.
void BM_GrabMoveSaveReopen(benchmark::State &st) {
  const int n = int(st.range(0));
  auto *grab = g_main->findChild<TfURLGrab *>();
  document(anchors(n, st.range(1) != 0));
  for (auto _ : st) {
    st.PauseTiming();
    QFile::remove(qv::LibraryFile());
    grab->close();
    grab->dstList->clear();
    st.ResumeTiming();
    g_main->RunCommand(QStringLiteral("GrabURLs1"));
    grab->IncAllBtnClick();
    if (!grab->OKBtnClick() || grab->dstList->count() != n)
      st.SkipWithError("the library was not written");
    grab->show(); // reloads the library
    if (grab->dstList->count() != n)
      st.SkipWithError("the library did not come back");
  }
  st.counters["per_anchor_us"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

QString objectText(int lines) {
  QString text;
  for (int i = 0; i < lines; ++i)
    text += QStringLiteral("<P>Object line %1 with a little text in it.</P>\n").arg(i);
  return text;
}

void BM_InsertObject(benchmark::State &st) {
  const QString text = objectText(int(st.range(0)));
  const QString path = TfObjLib::ObjectsDir() + QStringLiteral("/big.htm");
  QDir().mkpath(TfObjLib::ObjectsDir());
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
      std::abort();
    f.write(text.toUtf8());
  }
  auto *obj = g_main->findChild<TfObjLib *>();
  g_main->RunCommand(QStringLiteral("Object1"));
  obj->ShowFile(QStringLiteral("big.htm"));
  for (auto _ : st) {
    st.PauseTiming();
    TQvTextFileEditor *e = document(QString());
    st.ResumeTiming();
    obj->OKBtnClick();
    if (e->ParaCount() != st.range(0) + 1)
      st.SkipWithError("wrong line count");
  }
}

void BM_InsertTextReference(benchmark::State &st) {
  const QString text = objectText(int(st.range(0)));
  for (auto _ : st) {
    st.PauseTiming();
    TQvTextFileEditor *e = document(QString());
    st.ResumeTiming();
    if (e->InsertText(text) != 0)
      st.SkipWithError("refused");
  }
}

void printRatios(const RatioReporter &r) {
  std::printf("\nPer-anchor cost at 20 000 relative to 2 000 (goal: at most 1.5)\n");
  for (int oneLine = 0; oneLine < 2; ++oneLine) {
    const std::string l = "/" + std::to_string(oneLine);
    const double small = r.time("BM_GrabMoveSaveReopen/2000" + l), big = r.time("BM_GrabMoveSaveReopen/20000" + l);
    if (small > 0 && big > 0)
      std::printf("  %-22s %.2f\n", oneLine ? "all on one line" : "one per line", (big / 20000) / (small / 2000));
  }
  const double insert = r.time("BM_InsertObject/200000"), ref = r.time("BM_InsertTextReference/200000");
  if (insert > 0 && ref > 0)
    std::printf("Insert as Text of 200 000 lines / one InsertText (goal: at most 2): %.2f\n", insert / ref);
}

} // namespace

BENCHMARK(BM_GrabMoveSaveReopen)->ArgsProduct({{2000, 20000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertObject)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertTextReference)->Arg(200000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir data, config;
  qputenv("QUORVANE_DATA_DIR", data.path().toUtf8());
  qputenv("QUORVANE_CONFIG_DIR", config.path().toUtf8());
  TQvApplication app(argc, argv);
  QuietPrompter prompter;
  qv::setPrompter(&prompter);
  // Start-up runs as usual, its modal windows answered at once.
  qv::setModalRunner([](QDialog *) { return int(QDialog::Accepted); });
  auto main = std::make_unique<TmdiMain>();
  g_main = main.get();
  main->resize(1000, 700);
  main->show();
  QCoreApplication::processEvents();
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  printRatios(rep);
  benchmark::Shutdown();
  main.reset();
  qv::setPrompter(nullptr);
  return 0;
}
