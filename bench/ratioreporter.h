// A console reporter that keeps every result, so that a benchmark program can
// print the ratios between its rows after the run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run> &list) override {
    ConsoleReporter::ReportRuns(list);
    for (const Run &r : list) {
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name == "median") {
          add(medians_[r.run_name.str()], r);
          for (const auto &[name, c] : r.counters)
            medianCounters_[r.run_name.str()][name] = c;
        }
        continue;
      }
      add(runs_[r.benchmark_name()], r);
      for (const auto &[name, c] : r.counters)
        counters_[r.benchmark_name()][name] = c;
    }
  }

  // The real (or CPU) time of the first benchmark named `name` or `name/...`:
  // its median aggregate when it was repeated (the median shrugs off runs
  // that other work on a shared machine slowed down), else the median of its
  // runs; 0 when it did not run.
  double time(const std::string &name, bool cpu = false) const {
    for (const auto *m : {&medians_, &runs_})
      for (const auto &[k, v] : *m)
        if (matches(k, name)) {
          std::vector<double> t = cpu ? v.cpu : v.real;
          if (t.empty())
            continue;
          std::sort(t.begin(), t.end());
          return t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
        }
    return 0;
  }
  double cpu(const std::string &name) const { return time(name, true); }

  // The user counter `counter` of the first benchmark matching `name`: its
  // median over the repetitions when repeated, else its last value; 0 when none.
  double counter(const std::string &name, const std::string &counter) const {
    for (const auto *m : {&medianCounters_, &counters_})
      for (const auto &[k, v] : *m)
        if (matches(k, name)) {
          auto it = v.find(counter);
          if (it != v.end())
            return it->second;
        }
    return 0;
  }

private:
  struct Times {
    std::vector<double> real, cpu;
  };
  static void add(Times &t, const Run &r) {
    t.real.push_back(r.GetAdjustedRealTime());
    t.cpu.push_back(r.GetAdjustedCPUTime());
  }
  // "BM_X/1000" matches "BM_X/1000" and "BM_X/1000/iterations:3", not "BM_X/100000".
  static bool matches(const std::string &key, const std::string &name) {
    return key.compare(0, name.size(), name) == 0 && (key.size() == name.size() || key[name.size()] == '/');
  }
  std::map<std::string, Times> runs_, medians_;
  std::map<std::string, std::map<std::string, double>> counters_, medianCounters_;
};
