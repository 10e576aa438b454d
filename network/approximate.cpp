#include "network/approximate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "network/placing.h"
#include "network/placing_candidates.h"
#include "network/placing_state.h"

namespace kestavo::net {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// An observation that misses the placed points by more than this (metres,
// at a sight of `metres`) is named: 0.1 m is some 20″ at 1 km, beyond what
// realistic noise leaves in approximate coordinates and far below a
// blunder's metre or degree; 1e-4 of the sight lets long sights differ by
// their angular noise.
double disagreementTolerance(double metres) { return 0.1 + 1e-4 * metres; }

// A point is placed once this many of its placings agree, or when no
// point has that many: the points that several ways place alike go first,
// so that a blunder, which places a point one way only, is outvoted before
// it places anything on its own.
constexpr std::size_t kAgreeingPlacings = 2;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Where a point goes: the median, per coordinate, of the largest group of
// placings that agree within the tolerance (of all of them where none
// agree), and how many that group holds; placings whose lines cut well
// only, where there are any.
struct Choice {
  PlanePoint at;
  std::size_t agreeing = 0;
};

Choice chosen(const std::vector<Placing>& all) {
  if (all.empty()) return {};
  // The weak cuts only where no strong placing exists.
  std::vector<Placing> placings;
  for (const Placing& p : all)
    if (p.strong) placings.push_back(p);
  if (placings.empty()) placings = all;
  std::vector<std::size_t> best;
  for (std::size_t i = 0; i < placings.size(); ++i) {
    std::vector<std::size_t> group;
    for (std::size_t k = 0; k < placings.size(); ++k)
      if (distanceBetween(placings[i].at, placings[k].at) <=
          disagreementTolerance(std::max(placings[i].reach, placings[k].reach)))
        group.push_back(k);
    if (group.size() > best.size()) best = std::move(group);
  }
  const std::size_t agreeing = best.size() >= 2 ? best.size() : 1;
  if (agreeing == 1) {
    best.clear();
    for (std::size_t i = 0; i < placings.size(); ++i) best.push_back(i);
  }
  std::vector<double> xs, ys;
  for (std::size_t i : best) xs.push_back(placings[i].at.x), ys.push_back(placings[i].at.y);
  return {{median(xs), median(ys)}, agreeing};
}

std::string joinedNames(const std::vector<std::string>& names) {
  constexpr std::size_t kNamedAtMost = 20;
  std::string out;
  for (std::size_t i = 0; i < names.size() && i < kNamedAtMost; ++i) out += (i ? "、" : "") + names[i];
  if (names.size() > kNamedAtMost) out += " 等 " + std::to_string(names.size()) + " 个点";
  return out;
}

const char* kindName(ObservationKind kind) {
  switch (kind) {
    case ObservationKind::Direction: return "方向";
    case ObservationKind::Distance: return "距离";
    case ObservationKind::Azimuth: return "方位角";
  }
  return "";
}

// "第 57 行 A 至 P7 的方向与其他定位相差 1.20 m"
std::string disagreement(const ObservationSet& set, const Observation& o, double metres) {
  char amount[32];
  std::snprintf(amount, sizeof amount, "%.2f m", metres);
  return "第 " + std::to_string(o.line) + " 行 " + set.station + " 至 " + o.target + " 的" + kindName(o.kind) +
         "与其他定位相差 " + amount;
}

// The observations that the placed points contradict: each direction
// against its set's median orientation, each distance and azimuth against
// the points, as the distance across the sight (or along it) in metres.
std::vector<std::string> disagreements(const PlaneNetwork& network, const PlacingState& state) {
  std::vector<std::string> out;
  for (const ObservationSet& set : network.sets) {
    const PlanePoint station = state.at(state.index(set.station));
    std::vector<double> zeros;
    for (const Observation& o : set.observations)
      if (o.kind == ObservationKind::Direction)
        zeros.push_back(azimuthBetween(station, state.at(state.target(o))) - o.value * kRadiansPerDegree);
    const double zero = zeros.empty() ? 0 : medianDirection(zeros);
    for (const Observation& o : set.observations) {
      const PlanePoint target = state.at(state.target(o));
      const double sight = distanceBetween(station, target);
      double off = 0;  // metres
      if (o.kind == ObservationKind::Distance) {
        off = std::fabs(o.value - sight);
      } else {
        const double observed = o.value * kRadiansPerDegree + (o.kind == ObservationKind::Direction ? zero : 0);
        off = std::fabs(wrappedRadians(azimuthBetween(station, target) - observed)) * sight;
      }
      if (off > disagreementTolerance(sight)) out.push_back(disagreement(set, o, off));
    }
  }
  return out;
}

bool hasAzimuth(const PlaneNetwork& network) {
  for (const ObservationSet& set : network.sets)
    for (const Observation& o : set.observations)
      if (o.kind == ObservationKind::Azimuth) return true;
  return false;
}

}  // namespace

std::optional<Approximation> approximateCoordinates(const PlaneNetwork& network, std::string& why) {
  if (network.known.empty()) {
    why = "网中没有已知点，无法确定近似坐标";
    return std::nullopt;
  }
  PlacingState state(network);
  std::vector<int> known;
  std::vector<PlanePoint> knownAt;
  for (const KnownPoint& k : network.known) known.push_back(state.index(k.name)), knownAt.push_back({k.x, k.y});
  std::vector<int> touched = state.place(known, knownAt);
  std::vector<Choice> choices(state.pointCount());
  for (;;) {
    for (int p : touched) choices[p] = chosen(placingsOf(state, p));
    std::size_t most = 0;
    for (int p = 0; p < state.pointCount(); ++p)
      if (!state.isPlaced(p)) most = std::max(most, choices[p].agreeing);
    if (most == 0) break;
    const std::size_t enough = std::min(most, kAgreeingPlacings);
    std::vector<int> points;
    std::vector<PlanePoint> where;
    for (int p = 0; p < state.pointCount(); ++p) {
      if (state.isPlaced(p) || choices[p].agreeing < enough) continue;
      points.push_back(p);
      where.push_back(choices[p].at);
    }
    touched = state.place(points, where);
  }

  std::vector<std::string> unplaced;
  for (int p = 0; p < state.pointCount(); ++p)
    if (!state.isPlaced(p)) unplaced.push_back(state.name(p));
  if (!unplaced.empty()) {
    why = "无法确定近似坐标：" + joinedNames(unplaced);
    why += network.known.size() == 1 && !hasAzimuth(network)
               ? "（只有一个已知点，又没有方位角观测，网的方向无从确定）"
               : "（已知点和观测不足以确定这些点）";
    return std::nullopt;
  }
  Approximation out;
  for (int p = 0; p < state.pointCount(); ++p) out.points[state.name(p)] = state.at(p);
  out.disagreements = disagreements(network, state);
  return out;
}

}  // namespace kestavo::net
