// Speed of the job file with 10,000 figures, and of the table route
// against the same calculation answered from a script.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/calculation.h"
#include "job/job_file.h"
#include "job/table_route.h"

namespace {

using kestavo::Column;

kestavo::Figure workedFigure() {
  kestavo::Figure f;
  const char* values[] = {
      "东山 三角网", "3512345.678", "39487654.321", "3513537.903", "39488602.660",
      "P1",          "B",           "P2",           "A",           "52.00021",
      "36.54357",    "25.05259",    "65.59592",     "48.00017",    "40.54345",
      "56.05238",    "35.00022"};
  for (int c = 0; c < kestavo::kColumnCount; ++c) f.values[c] = values[c];
  return f;
}

kestavo::Job bigJob() {
  kestavo::Job job;
  job.figures.assign(kestavo::kMaxJobFigures, workedFigure());
  return job;
}

void BM_WriteJob10000(benchmark::State& state) {
  const kestavo::Job job = bigJob();
  for (auto _ : state) benchmark::DoNotOptimize(kestavo::writeJobFile(job));
}
BENCHMARK(BM_WriteJob10000)->Unit(benchmark::kMillisecond);

// 10,000 such figures pass the 1 MiB that a file to open may have: read as
// the kept job is, with its own limit.
void BM_ReadJob10000(benchmark::State& state) {
  const std::string file = kestavo::writeJobFile(bigJob());
  for (auto _ : state) {
    const kestavo::JobFileRead read = kestavo::readJobFile(file, kestavo::kMaxKeptJobBytes);
    if (!read.job || read.job->figures.size() != kestavo::kMaxJobFigures)
      state.SkipWithError("the job was not read");
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_ReadJob10000)->Unit(benchmark::kMillisecond);

// Keeps nothing: the cost measured is the calculation's and the route's.
class NullWindow : public kestavo::FormPort {
 public:
  std::string ask(const std::string&) override { return {}; }
  void setText(kestavo::Field, const std::string&) override {}
  void setCaption(int, const std::string&) override {}
  void endProgram() override {}
};

// The same figure answered from a script, as the prompts would be.
class ScriptPort : public NullWindow {
 public:
  explicit ScriptPort(const kestavo::Figure& f) {
    for (int k = 0; k < 4; ++k)
      replies_.insert(replies_.end(), {f[kestavo::coordinateColumn(k)], ""});
    for (int i = 1; i <= 4; ++i) replies_.push_back(f[kestavo::nameColumn(i)]);
    for (int i = 1; i <= 8; ++i) replies_.insert(replies_.end(), {f[kestavo::angleColumn(i)], ""});
  }
  void rewind() { next_ = 0; }
  std::string ask(const std::string&) override { return replies_[next_++]; }

 private:
  std::vector<std::string> replies_;
  std::size_t next_ = 0;
};

void BM_CalculationFromScript(benchmark::State& state) {
  ScriptPort port(workedFigure());
  for (auto _ : state) {
    port.rewind();
    kestavo::runCalculation(port);
  }
}
BENCHMARK(BM_CalculationFromScript);

void BM_CalculationFromTable(benchmark::State& state) {
  NullWindow window;
  const kestavo::TableCheck check = kestavo::checkFigure(workedFigure());
  for (auto _ : state) {
    kestavo::TableFormPort port(window, check.figure);
    kestavo::runCalculation(port);
  }
}
BENCHMARK(BM_CalculationFromTable);

// The check of every cell that comes before a table calculation.
void BM_CheckFigure(benchmark::State& state) {
  const kestavo::Figure figure = workedFigure();
  for (auto _ : state) benchmark::DoNotOptimize(kestavo::checkFigure(figure));
}
BENCHMARK(BM_CheckFigure);

}  // namespace
