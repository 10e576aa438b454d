// The level network's adjustment from 1,000 to 20,000 lines: a grid of new
// points with a benchmark at each corner, each point levelled to its
// neighbours east and south, realistic noise. Timed from the file's bytes
// to the CSV report (read, adjust with every mH, r and w, the routes'
// closures, the CSV), the median of several runs; the budget is 0.5 s for
// 10,000 lines on one core.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "levelling/level_csv.h"
#include "levelling/level_file.h"
#include "levelling/level_report.h"

namespace {

using namespace kestavo;
using namespace kestavo::level;

constexpr double kBudgetSeconds = 0.5;  // for 10,000 lines
constexpr int kBudgetLines = 10000;
constexpr int kRuns = 5;
constexpr double kMmPerKm = 2;  // a priori error of one km, mm

std::string name(int row, int column) { return "P" + std::to_string(row) + "_" + std::to_string(column); }

// About `lines` lines: a side × side grid has 2·side·(side − 1) of them.
std::string gridNetwork(int lines, int& actual) {
  const int side = static_cast<int>(std::ceil((1 + std::sqrt(1 + 2.0 * lines)) / 2));
  std::mt19937 random(42);
  std::normal_distribution<double> unit(0, 1);
  std::uniform_real_distribution<double> terrain(50, 150), length(0.3, 2.5);
  std::vector<double> height(side * side);
  for (double& h : height) h = terrain(random);
  std::string file = "2,L\n";
  const int corners[][2] = {{0, 0}, {0, side - 1}, {side - 1, 0}, {side - 1, side - 1}};
  for (const auto& c : corners) {
    char line[64];
    std::snprintf(line, sizeof line, "%s,%.4f\n", name(c[0], c[1]).c_str(), height[c[0] * side + c[1]]);
    file += line;
  }
  actual = 0;
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c)
      for (const auto& [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
        if (r + dr >= side || c + dc >= side || actual >= lines) continue;
        const double km = length(random);
        const double dh = height[(r + dr) * side + c + dc] - height[r * side + c] +
                          unit(random) * kMmPerKm * std::sqrt(km) / 1000;
        char line[96];
        std::snprintf(line, sizeof line, "%s,%s,%.5f,%.3f\n", name(r, c).c_str(), name(r + dr, c + dc).c_str(), dh,
                      km);
        file += line;
        ++actual;
      }
  return file;
}

}  // namespace

int main() {
  std::printf("水准网平差（读文件、平差与全部 mH、r、w、路线闭合差、CSV），%d 次的中位数：\n", kRuns);
  std::printf("%8s %8s %10s %10s\n", "lines", "points", "seconds", "csv bytes");
  bool withinBudget = true;
  for (int lines : {1000, 2500, 5000, 10000, 20000}) {
    int actual = 0;
    const std::string file = gridNetwork(lines, actual);
    std::vector<double> seconds;
    std::size_t points = 0, bytes = 0;
    for (int run = 0; run < kRuns; ++run) {
      const auto start = std::chrono::steady_clock::now();
      LevelFileRead read = readLevelFile(file);
      if (!read.network) {
        std::fprintf(stderr, "%s\n", read.problem.c_str());
        return 1;
      }
      const LevelReport report = buildLevelReport(std::move(*read.network), LevelGrade::Third, "", "");
      const std::string csv = levelCsv(report);
      seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      points = report.adjustment.points.size();
      bytes = csv.size();
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[kRuns / 2];
    std::printf("%8d %8zu %10.3f %10zu\n", actual, points, median, bytes);
    if (actual == kBudgetLines) withinBudget = median < kBudgetSeconds;
  }
  std::printf("10,000 条观测：%s 0.5 s 的预算\n", withinBudget ? "在" : "超出");
  return withinBudget ? 0 : 1;
}
