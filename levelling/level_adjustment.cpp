#include "levelling/level_adjustment.h"

#include <cmath>
#include <deque>
#include <unordered_map>

#include "adjustment/chi_square.h"
#include "adjustment/least_squares.h"
#include "geometry/units.h"

namespace kestavo::level {
namespace {

// Approximate heights of every point, carried from the benchmarks along
// the lines, so that the unknowns are small corrections (mm) and the
// misclosures keep their digits.
std::unordered_map<std::string, double> approximateHeights(const LevelNetwork& network) {
  std::unordered_map<std::string, double> height;
  std::unordered_map<std::string, std::vector<const HeightDifference*>> touching;
  for (const HeightDifference& d : network.lines) {
    touching[d.from].push_back(&d);
    touching[d.to].push_back(&d);
  }
  std::deque<std::string> reached;
  for (const Benchmark& b : network.benchmarks) {
    height[b.name] = b.height;
    reached.push_back(b.name);
  }
  while (!reached.empty()) {
    const std::string at = std::move(reached.front());
    reached.pop_front();
    for (const HeightDifference* d : touching[at]) {
      const bool forward = d->from == at;
      const std::string& other = forward ? d->to : d->from;
      if (height.count(other)) continue;
      height[other] = height[at] + (forward ? d->dh : -d->dh);
      reached.push_back(other);
    }
  }
  return height;
}

}  // namespace

const LevelPoint* LevelAdjustment::point(const std::string& name) const {
  for (const LevelPoint& p : points)
    if (p.name == name) return &p;
  return nullptr;
}

const LevelLine* LevelAdjustment::line(int number) const {
  for (const LevelLine& l : lines)
    if (l.number == number) return &l;
  return nullptr;
}

LevelAdjustment adjustLevelNetwork(const LevelNetwork& network) {
  LevelAdjustment out;
  const std::vector<std::string> fresh = network.newPoints();
  std::unordered_map<std::string, int> unknown;  // new point → index from 0
  for (std::size_t i = 0; i < fresh.size(); ++i) unknown[fresh[i]] = static_cast<int>(i);
  const auto start = approximateHeights(network);
  out.unknowns = static_cast<int>(fresh.size());

  // One row a line; a line between two benchmarks has no unknown and keeps
  // its misclosure as its residual, outside the solver.
  std::vector<adjustment::EquationRow> rows;
  std::vector<int> rowOf(network.lines.size(), -1);
  rows.reserve(network.lines.size());
  for (std::size_t i = 0; i < network.lines.size(); ++i) {
    const HeightDifference& d = network.lines[i];
    adjustment::EquationRow row;
    if (const auto at = unknown.find(d.from); at != unknown.end()) row.coefficients.push_back({at->second, -1});
    if (const auto at = unknown.find(d.to); at != unknown.end()) row.coefficients.push_back({at->second, 1});
    row.misclosure = (d.dh - (start.at(d.to) - start.at(d.from))) * units::kMillimetresPerMetre;
    row.weight = d.weight();
    if (row.coefficients.empty()) continue;
    rowOf[i] = static_cast<int>(rows.size());
    rows.push_back(std::move(row));
  }
  // Lines between benchmarks alone leave nothing to solve for.
  std::string why;
  const auto solution =
      out.unknowns > 0 ? adjustment::solveLeastSquares(out.unknowns, rows, {true}, why) : adjustment::LeastSquaresSolution{};
  if (!solution) {
    out.problem = "无法平差：" + why;
    return out;
  }
  out.dof = static_cast<int>(network.lines.size()) - out.unknowns;

  // Residuals, vᵀPv and the cofactors of the adjusted height differences.
  std::vector<double> qll(network.lines.size(), 0);  // aᵢ Q aᵢᵀ, mm² per unit weight
  out.vtpv = 0;
  out.lines.resize(network.lines.size());
  for (std::size_t i = 0; i < network.lines.size(); ++i) {
    const HeightDifference& d = network.lines[i];
    LevelLine& line = out.lines[i];
    line.number = d.number;
    line.from = d.from, line.to = d.to;
    line.size = d.size;
    line.observed = d.dh;
    line.sigma = network.apriori.lineError(d);
    if (rowOf[i] < 0) {
      line.v = -(d.dh - (start.at(d.to) - start.at(d.from))) * units::kMillimetresPerMetre;
    } else {
      const adjustment::EquationRow& row = rows[rowOf[i]];
      line.v = solution->residual[rowOf[i]];
      double q = 0;
      for (const auto& [a, ca] : row.coefficients)
        for (const auto& [b, cb] : row.coefficients) q += ca * cb * solution->cofactor(a, b);
      qll[i] = q;
    }
    out.vtpv += line.v * line.v * d.weight();
    line.adjusted = d.dh + line.v / units::kMillimetresPerMetre;
    line.r = 1 - qll[i] * d.weight();
  }
  if (out.dof > 0) {
    out.s0 = std::sqrt(out.vtpv / out.dof);
    const double m2 = network.apriori.m * network.apriori.m;
    out.chi2 = {true, out.vtpv / m2, adjustment::chiSquareQuantile(kChiSquareAlpha / 2, out.dof),
                adjustment::chiSquareQuantile(1 - kChiSquareAlpha / 2, out.dof), false};
    out.chi2.passed = out.chi2.statistic >= out.chi2.lower && out.chi2.statistic <= out.chi2.upper;
  }

  // Baarda's w-test with the a priori σ of each line; a line with no
  // redundancy (r = 0, a line no other observation checks) is not tested.
  constexpr double kNoRedundancy = 1e-10;
  double largest = 0;
  for (LevelLine& line : out.lines) {
    if (line.r <= kNoRedundancy) {
      line.r = std::max(line.r, 0.0);
      line.w = 0;
      continue;
    }
    line.w = line.v / (line.sigma * std::sqrt(line.r));
    if (std::fabs(line.w) > kCriticalW && std::fabs(line.w) > largest) {
      largest = std::fabs(line.w);
      out.suspect = line.number;
      out.suspectError = -line.v / line.r;
    }
  }
  for (const LevelLine& line : out.lines)
    if (out.suspect && std::fabs(line.w) >= largest * (1 - kTiedW)) out.undistinguished.push_back(line.number);
  if (out.undistinguished.size() > 1) {
    out.suspect = 0;
    out.suspectError = 0;
  } else {
    out.undistinguished.clear();
  }

  const double unit = out.unitError(network);
  for (const Benchmark& b : network.benchmarks) out.points.push_back({b.name, true, b.height, 0});
  double weakest = -1;
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    LevelPoint p{fresh[i], false, start.at(fresh[i]) + solution->correction[i] / units::kMillimetresPerMetre,
                 unit * std::sqrt(std::max(solution->cofactor(static_cast<int>(i), static_cast<int>(i)), 0.0))};
    if (p.mH > weakest) weakest = p.mH, out.weakest = p.name;
    out.points.push_back(std::move(p));
  }
  return out;
}

}  // namespace kestavo::level
