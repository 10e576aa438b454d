#include "network/model/plane_adjustment.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "adjustment/chi_square.h"
#include "adjustment/error_ellipse.h"
#include "adjustment/least_squares.h"
#include "adjustment/portable_math.h"
#include "geometry/units.h"
#include "network/model/observation_equations.h"

namespace kestavo::net {

using adjustment::ErrorEllipse;
using adjustment::LeastSquaresSolution;
using adjustment::LeastSquaresSolver;
using adjustment::chiSquareQuantile;
using adjustment::errorEllipse;
using adjustment::portableHypot;

namespace {

// A redundancy number under this is taken as zero: the observation is
// checked by no other, and its w is not formed.
constexpr double kNoRedundancy = 1e-10;

// Moves the points and orientations by a solution; the largest coordinate
// correction, mm.
double applyCorrection(NetworkState& state, const std::vector<double>& x) {
  double largest = 0;
  for (std::size_t k = 0; k < state.newNames.size(); ++k) {
    auto& [px, py] = state.at[state.newNames[k]];
    px += x[2 * k] / units::kMillimetresPerMetre;
    py += x[2 * k + 1] / units::kMillimetresPerMetre;
    largest = std::max({largest, std::fabs(x[2 * k]), std::fabs(x[2 * k + 1])});
    if (!std::isfinite(x[2 * k]) || !std::isfinite(x[2 * k + 1])) largest = HUGE_VAL;
  }
  for (std::size_t s = 0; s < state.orientation.size(); ++s)
    if (state.orientationUnknown[s] >= 0) {
      double z = std::fmod(state.orientation[s] + x[state.orientationUnknown[s]] / 3600, 360.0);
      state.orientation[s] = z < 0 ? z + 360 : z;
    }
  return largest;
}

void fillPoints(const PlaneNetwork& network, const NetworkState& state, const LeastSquaresSolution& solution,
                double s0, NetworkAdjustment& result) {
  for (const KnownPoint& k : network.known) {
    AdjustedPoint p;
    p.name = k.name;
    p.known = true;
    p.x = k.x;
    p.y = k.y;
    result.points.push_back(p);
  }
  double weakestMp = -1;
  for (std::size_t k = 0; k < state.newNames.size(); ++k) {
    AdjustedPoint p;
    p.name = state.newNames[k];
    std::tie(p.x, p.y) = state.at.at(p.name);
    const int i = 2 * static_cast<int>(k);
    const double qxx = solution.cofactor(i, i), qyy = solution.cofactor(i + 1, i + 1);
    const double qxy = solution.cofactor(i, i + 1);
    p.mx = s0 * std::sqrt(qxx);
    p.my = s0 * std::sqrt(qyy);
    p.mp = portableHypot(p.mx, p.my);
    const ErrorEllipse e = errorEllipse(s0, qxx, qxy, qyy);
    p.a = e.a;
    p.b = e.b;
    p.phi = e.phi;
    if (p.mp > weakestMp) {
      weakestMp = p.mp;
      result.weakest = p.name;
    }
    result.points.push_back(p);
  }
}

void fillObservations(const PlaneNetwork& network, const LeastSquaresSolution& solution,
                      const std::vector<double>& sigma, NetworkAdjustment& result) {
  std::size_t i = 0;
  double largestW = 0;
  for (std::size_t s = 0; s < network.sets.size(); ++s)
    for (const Observation& o : network.sets[s].observations) {
      AdjustedObservation a;
      a.number = o.number;
      a.set = static_cast<int>(s);
      a.kind = o.kind;
      a.station = network.sets[s].station;
      a.target = o.target;
      a.observed = o.value;
      a.v = solution.residual[i];
      a.sigma = sigma[i];
      a.r = solution.redundancy[i];
      if (o.kind == ObservationKind::Distance) {
        a.adjusted = o.value + a.v / units::kMillimetresPerMetre;
      } else {
        const double d = std::fmod(o.value + a.v / 3600, 360.0);
        a.adjusted = d < 0 ? d + 360 : d;
      }
      if (a.r > kNoRedundancy) {
        a.w = a.v / (a.sigma * std::sqrt(a.r));
        if (std::fabs(a.w) > kCriticalW && std::fabs(a.w) > largestW) {
          largestW = std::fabs(a.w);
          result.suspect = a.number;
          result.suspectError = -a.v / a.r;
        }
      }
      result.observations.push_back(a);
      ++i;
    }
}

}  // namespace

const AdjustedPoint* NetworkAdjustment::point(const std::string& name) const {
  for (const AdjustedPoint& p : points)
    if (p.name == name) return &p;
  return nullptr;
}

const AdjustedObservation* NetworkAdjustment::observation(int number) const {
  for (const AdjustedObservation& o : observations)
    if (o.number == number) return &o;
  return nullptr;
}

NetworkAdjustment adjustNetwork(const PlaneNetwork& network, const Approximation& start) {
  NetworkAdjustment result;
  result.disagreements = start.disagreements;
  std::map<std::string, std::pair<double, double>> at;
  for (const KnownPoint& k : network.known) at[k.name] = {k.x, k.y};
  for (const std::string& name : network.newPoints()) {
    const auto found = start.points.find(name);
    if (found == start.points.end()) {
      result.message = "点 " + name + " 没有近似坐标";
      return result;
    }
    at[name] = {found->second.x, found->second.y};
  }
  const std::vector<double> sigma = aprioriErrors(network);
  for (double s : sigma)
    if (!(s > 0)) {
      result.message = "距离的先验中误差 a + b·S 为 0，无法定权";
      return result;
    }

  NetworkState state = initialState(network, at);
  result.unknowns = state.unknowns;
  result.dof = network.observationCount() - state.unknowns;
  std::string why;
  double largest = HUGE_VAL;
  // Iterate until the corrections are small enough; the last iteration's
  // factor then gives the cofactors, and its residuals are those of the
  // adjusted coordinates (they differ by the second order of a correction
  // under 0.01 mm).
  LeastSquaresSolver solver;
  std::vector<EquationRow> rows;
  std::optional<LeastSquaresSolution> solution;
  while (result.iterations < kMaxIterations) {
    rows = observationEquations(network, state, sigma, why);
    solution = rows.empty() && !why.empty() ? std::nullopt : solver.solve(state.unknowns, rows, {.cofactors = false}, why);
    if (!solution) {
      result.message = why;
      return result;
    }
    ++result.iterations;
    largest = applyCorrection(state, solution->correction);
    if (largest < kConvergedCorrectionMm) break;
  }
  if (!(largest < kConvergedCorrectionMm)) {
    result.message = "迭代 " + std::to_string(kMaxIterations) + " 次未收敛：最后一次坐标改正数最大 " +
                     (std::isfinite(largest) ? std::to_string(largest) + " mm" : std::string("无穷大"));
    return result;
  }
  solver.addCofactors(*solution, rows);
  result.converged = true;

  const double mbeta = network.apriori.direction;
  if (result.dof > 0) {
    result.s0 = std::sqrt(solution->vtpv / result.dof);
    result.chi2.statistic = solution->vtpv / (mbeta * mbeta);
    result.chi2.lower = chiSquareQuantile(kChiSquareAlpha / 2, result.dof);
    result.chi2.upper = chiSquareQuantile(1 - kChiSquareAlpha / 2, result.dof);
    result.chi2.passed = result.chi2.statistic >= result.chi2.lower && result.chi2.statistic <= result.chi2.upper;
  } else {
    result.message = "没有多余观测：验后单位权中误差无从计算，点位精度按先验 mβ 评定";
  }
  fillPoints(network, state, *solution, result.dof > 0 ? result.s0 : mbeta, result);
  fillObservations(network, *solution, sigma, result);
  result.orientation = state.orientation;
  return result;
}

}  // namespace kestavo::net
