#include "coord/seven_parameters.h"

#include <algorithm>
#include <cmath>

#include "coord/four_parameters.h"

namespace kestavo::coord {
namespace {

constexpr int kUnknowns = 7;  // ΔX, ΔY, ΔZ, εx, εy, εz, m
// The fewest common points: three not on one line fix the seven.
constexpr std::size_t kFewestPoints = 3;
// Below this (relative to the largest pivot) the common points do not fix
// the rotations: they lie on one line or one spot.
constexpr double kSingular = 1e-12;

using Row = std::array<double, kUnknowns>;

// The three rows of a point in coordinates about `centre`; the rotation
// and scale columns divided by `spread` so that the normal equations are
// of one magnitude.
std::array<Row, 3> rowsOf(const std::array<double, 3>& p, const std::array<double, 3>& centre, double spread) {
  const double x = (p[0] - centre[0]) / spread, y = (p[1] - centre[1]) / spread, z = (p[2] - centre[2]) / spread;
  return {Row{1, 0, 0, 0, -z, y, x}, Row{0, 1, 0, z, 0, -x, y}, Row{0, 0, 1, -y, x, 0, z}};
}

struct Solution {
  SevenParameters parameters;
  std::array<std::array<double, kUnknowns>, kUnknowns> inverse{};  // of the normal matrix, scaled unknowns
  std::array<double, 3> centre{};
  double spread = 1;
  bool solved = false;
};

// Least squares over the points of `common` that `use` admits.
Solution solve(const std::vector<ListedPoint>& common, const std::vector<bool>& use) {
  Solution s;
  std::size_t n = 0;
  for (std::size_t i = 0; i < common.size(); ++i)
    if (use[i]) {
      for (int k = 0; k < 3; ++k) s.centre[k] += common[i].values[k];
      ++n;
    }
  for (double& c : s.centre) c /= static_cast<double>(n);
  double spread = 0;
  for (std::size_t i = 0; i < common.size(); ++i)
    if (use[i])
      for (int k = 0; k < 3; ++k) spread += std::pow(common[i].values[k] - s.centre[k], 2);
  s.spread = std::sqrt(spread / static_cast<double>(n));
  if (!(s.spread > 0)) return s;
  // [N | b | I], reduced by Gauss–Jordan with partial pivoting.
  double m[kUnknowns][2 * kUnknowns + 1] = {};
  for (std::size_t i = 0; i < common.size(); ++i) {
    if (!use[i]) continue;
    const auto& p = common[i].values;
    const auto rows = rowsOf({p[0], p[1], p[2]}, s.centre, s.spread);
    for (int k = 0; k < 3; ++k)
      for (int a = 0; a < kUnknowns; ++a) {
        for (int b = 0; b < kUnknowns; ++b) m[a][b] += rows[k][a] * rows[k][b];
        m[a][kUnknowns] += rows[k][a] * (p[3 + k] - p[k]);
      }
  }
  for (int a = 0; a < kUnknowns; ++a) m[a][kUnknowns + 1 + a] = 1;
  double largest = 0;
  for (int a = 0; a < kUnknowns; ++a) largest = std::max(largest, m[a][a]);
  for (int k = 0; k < kUnknowns; ++k) {
    int pivot = k;
    for (int a = k + 1; a < kUnknowns; ++a)
      if (std::abs(m[a][k]) > std::abs(m[pivot][k])) pivot = a;
    if (std::abs(m[pivot][k]) <= kSingular * largest) return s;
    std::swap(m[k], m[pivot]);
    const double d = m[k][k];
    for (double& e : m[k]) e /= d;
    for (int a = 0; a < kUnknowns; ++a)
      if (a != k) {
        const double f = m[a][k];
        for (int b = 0; b <= 2 * kUnknowns; ++b) m[a][b] -= f * m[k][b];
      }
  }
  for (int a = 0; a < kUnknowns; ++a)
    for (int b = 0; b < kUnknowns; ++b) s.inverse[a][b] = m[a][kUnknowns + 1 + b];
  SevenParameters& t = s.parameters;
  for (int k = 0; k < 3; ++k) t.rotation[k] = m[3 + k][kUnknowns] / s.spread;
  t.scale = m[6][kUnknowns] / s.spread;
  // The shifts found about the centre, carried to the origin (`moved`
  // is the centre transformed while the shifts are still zero).
  const std::array<double, 3> moved = t.apply(s.centre);
  for (int k = 0; k < 3; ++k) t.shift[k] = m[k][kUnknowns] - (moved[k] - s.centre[k]);
  s.solved = true;
  return s;
}

std::array<double, 3> residual(const SevenParameters& t, const ListedPoint& p) {
  const auto moved = t.apply({p.values[0], p.values[1], p.values[2]});
  return {moved[0] - p.values[3], moved[1] - p.values[4], moved[2] - p.values[5]};
}

}  // namespace

std::array<double, 3> SevenParameters::apply(const std::array<double, 3>& p) const {
  const double k = 1 + scale;
  const auto& [ex, ey, ez] = rotation;
  return {shift[0] + k * p[0] + ez * p[1] - ey * p[2], shift[1] + k * p[1] - ez * p[0] + ex * p[2],
          shift[2] + k * p[2] + ey * p[0] - ex * p[1]};
}

SevenParameterFit fitSevenParameters(const std::vector<ListedPoint>& common) {
  SevenParameterFit fit;
  const std::size_t n = common.size();
  if (n < kFewestPoints) {
    fit.problem = "公共点只有 " + std::to_string(n) + " 个：求七参数至少要 3 个";
    return fit;
  }
  const Solution all = solve(common, std::vector<bool>(n, true));
  if (!all.solved) {
    fit.problem = "公共点在第一个坐标系中在同一直线上或同一位置：求不出旋转";
    return fit;
  }
  fit.parameters = all.parameters;
  fit.dof = static_cast<int>(3 * n) - kUnknowns;
  double vv = 0;
  for (const ListedPoint& p : common) {
    CommonCartesianFit f;
    f.name = p.name;
    f.given = {p.values[0], p.values[1], p.values[2]};
    f.target = {p.values[3], p.values[4], p.values[5]};
    f.v = residual(fit.parameters, p);
    for (double v : f.v) vv += v * v;
    fit.points.push_back(f);
  }
  if (fit.dof > 0) fit.m0 = std::sqrt(vv / fit.dof);
  if (n < kFewestTestedPoints) return fit;  // without any one, the others keep 3(n − 1) − 7 ≥ 2

  // As the four parameters': each point against the others' fit, measured
  // by their standard error, w = |d| / (σ √(1 + q)).
  double worst = kSuspectW;
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<bool> others(n, true);
    others[i] = false;
    const Solution without = solve(common, others);
    if (!without.solved) continue;
    double othersVv = 0;
    for (std::size_t j = 0; j < n; ++j)
      if (j != i)
        for (double v : residual(without.parameters, common[j])) othersVv += v * v;
    const int othersDof = static_cast<int>(3 * (n - 1)) - kUnknowns;
    const double sigma = std::max(kSmallestTestedError, std::sqrt(othersVv / othersDof));
    const auto d = residual(without.parameters, common[i]);
    const auto rows = rowsOf({common[i].values[0], common[i].values[1], common[i].values[2]}, without.centre,
                             without.spread);
    double w = 0;
    for (int k = 0; k < 3; ++k) {
      double q = 0;
      for (int a = 0; a < kUnknowns; ++a)
        for (int b = 0; b < kUnknowns; ++b) q += rows[k][a] * without.inverse[a][b] * rows[k][b];
      w = std::max(w, std::abs(d[k]) / (sigma * std::sqrt(1 + q)));
    }
    fit.points[i].w = w;
    if (w > worst) {
      worst = w;
      fit.suspect = common[i].name;
    }
  }
  return fit;
}

}  // namespace kestavo::coord
