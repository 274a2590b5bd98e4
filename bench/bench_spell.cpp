// The spelling engine on a generated 1 MB HTML page against a QSet<QString>
// of the same word list: checking (each unknown word ignored after its
// first-phase suggestions), loading, and memory. Ratios are printed at the end.
#include "ratioreporter.h"
#include "dictionary.h"
#include "paralist.h"
#include "savefile.h"
#include "spellengine.h"
#include "wordparser.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

namespace {

const QString kList = QStringLiteral("/usr/share/dict/american-english");
const QString kDct = QStringLiteral(QV_BUILT_DATA_DIR "/english.dct");

QStringList listWords() {
  QStringList out;
  for (const QString &l : qv::LineFile::read(kList).lines)
    if (!l.isEmpty())
      out << l;
  return out;
}

QSet<QString> buildSet() {
  const QStringList words = listWords();
  return QSet<QString>(words.cbegin(), words.cend());
}

// About 1 MB of HTML: list words with about 1 % misspelt, tags with
// attributes, entities, comments and scripts.
const QStringList &page() {
  static const QStringList lines = [] {
    const QStringList words = listWords();
    const QSet<QString> set(words.cbegin(), words.cend());
    std::mt19937 rng(1996);
    QStringList out;
    qint64 size = 0;
    int misspelt = 0, total = 0;
    for (int n = 0; size < 1000000; ++n) {
      QString line = QStringLiteral("<p class=\"para%1\" style=\"margin: 0\">").arg(n % 7);
      for (int i = 0; i < 10; ++i) {
        QString w = words[int(rng() % words.size())];
        ++total;
        if (rng() % 100 == 0 && w.size() > 3) {
          std::swap(w[1], w[2]);
          if (set.contains(w))
            w += u'q';
          ++misspelt;
        }
        line += w + (i == 4 ? QStringLiteral(" &amp; <b>") : i == 6 ? QStringLiteral("</b> &#169; ") : QStringLiteral(" "));
      }
      line += QStringLiteral("</p>");
      if (n % 40 == 0)
        line += QStringLiteral("<!-- section %1 notes -->").arg(n);
      if (n % 100 == 0)
        line += QStringLiteral("<script type=\"text/javascript\">var x = document.getElementById('a%1');</script>").arg(n);
      out << line;
      size += line.size() + 1;
    }
    std::fprintf(stderr, "page: %lld characters, %d words, %d misspelt\n", size, total, misspelt);
    return out;
  }();
  return lines;
}

std::unique_ptr<TParaList> pageList() {
  auto l = std::make_unique<TParaList>(0);
  const QStringList &lines = page();
  if (l->InsertChars(1, 1, lines[0]) != 0)
    std::abort();
  for (int i = 1; i < lines.size(); ++i)
    if (l->InsertParaAfter(i, lines[i]) != 0)
      std::abort();
  return l;
}

void BM_Check_Engine(benchmark::State &st) {
  TSpellEngine e;
  e.AddMainDictionary(TDictionary::Load(kDct));
  const auto list = pageList();
  long unknown = 0;
  for (auto _ : st) {
    TWordParser p(*list, [&e](char32_t c) { return e.IsWordChar(c); });
    unknown = 0;
    QString r;
    while (p.Next()) {
      const QString w = p.Word();
      if (e.Check(w, &r) == TSpellEngine::NotFound) {
        ++unknown;
        benchmark::DoNotOptimize(e.Suggest(w));
      }
    }
  }
  st.counters["unknown"] = double(unknown);
}

void BM_Check_QSet(benchmark::State &st) {
  const QSet<QString> set = buildSet();
  const QString alphabet = TDictionary::Load(kDct)->Alphabet();
  QSet<char32_t> alpha;
  for (QChar c : alphabet)
    alpha.insert(c.unicode());
  const auto list = pageList();
  long unknown = 0;
  std::vector<QString> cands;
  for (auto _ : st) {
    TWordParser p(*list, [&alpha](char32_t c) { return alpha.contains(c); });
    unknown = 0;
    while (p.Next()) {
      const QString w = p.Word();
      if (set.contains(w))
        continue;
      ++unknown;
      for (int g = 0; g < 8; ++g) {
        cands.clear();
        qv::EditCandidates(g, w, alphabet, cands);
        for (const QString &c : cands) {
          if (g == 7) {
            const qsizetype sp = c.indexOf(u' ');
            benchmark::DoNotOptimize(set.contains(c.left(sp)) && set.contains(c.mid(sp + 1)));
          } else {
            benchmark::DoNotOptimize(set.contains(c));
          }
        }
      }
    }
  }
  st.counters["unknown"] = double(unknown);
}

void BM_Load_Dictionary(benchmark::State &st) {
  for (auto _ : st)
    benchmark::DoNotOptimize(TDictionary::Load(kDct));
}

void BM_Load_QSet(benchmark::State &st) {
  for (auto _ : st)
    benchmark::DoNotOptimize(buildSet());
}

long statusKb(const char *field) {
  std::ifstream f("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(f, line))
    if (line.rfind(key, 0) == 0)
      return std::stol(line.substr(key.size()));
  return 0;
}

// Resident memory the loaded structure adds, measured in a fresh process:
// the program runs itself with --memory dct|qset.
long memoryOf(const char *what) {
  const long before = statusKb("VmRSS");
  if (std::string(what) == "dct") {
    static auto d = TDictionary::Load(kDct);
    benchmark::DoNotOptimize(d);
  } else {
    static QSet<QString> s = buildSet();
    benchmark::DoNotOptimize(s);
  }
  return statusKb("VmRSS") - before;
}

void BM_Memory(benchmark::State &st) {
  for (auto _ : st) {
    for (const char *what : {"dct", "qset"}) {
      const std::string cmd = "/proc/" + std::to_string(::getpid()) + "/exe --memory " + what;
      long kb = 0;
      if (FILE *p = ::popen(cmd.c_str(), "r")) {
        if (std::fscanf(p, "%ld", &kb) != 1)
          kb = 0;
        ::pclose(p);
      }
      st.counters[std::string(what) + "_kb"] = double(kb);
    }
  }
}

} // namespace

BENCHMARK(BM_Check_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check_QSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_Dictionary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_QSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  if (argc == 3 && std::string(argv[1]) == "--memory") {
    QCoreApplication app(argc, argv);
    std::printf("%ld\n", memoryOf(argv[2]));
    return 0;
  }
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  std::printf("\nRatios (below 1: the engine is better)\n");
  auto ratio = [](const char *what, double ours, double theirs, const char *goal) {
    if (ours > 0 && theirs > 0)
      std::printf("  %-40s %6.2f   (goal: %s)\n", what, ours / theirs, goal);
  };
  ratio("check 1 MB page / QSet baseline", rep.time("BM_Check_Engine"), rep.time("BM_Check_QSet"), "3 at most");
  ratio("load english.dct / build QSet", rep.time("BM_Load_Dictionary"), rep.time("BM_Load_QSet"), "below 1");
  ratio("memory english.dct / QSet", rep.counter("BM_Memory", "dct_kb"), rep.counter("BM_Memory", "qset_kb"),
        "0.25 at most");
  benchmark::Shutdown();
  return 0;
}
