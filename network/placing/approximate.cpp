#include "network/placing/approximate.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "network/placing/free_start.h"
#include "network/placing/placing.h"
#include "network/placing/placing_rounds.h"
#include "network/placing/placing_state.h"

namespace kestavo::net {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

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

// Points carried from point to point across a large network gather the
// errors of every step; where they meet, every sight across the seam
// misses. Beyond this many misses (and this share of the observations)
// they are the carrying's, not blunders, and are told as one line.
constexpr std::size_t kMissesListedAtMost = 10;
constexpr double kMissesShareListed = 0.01;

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
  const auto observations = static_cast<std::size_t>(network.observationCount());
  if (out.size() > kMissesListedAtMost && out.size() > kMissesShareListed * observations)
    return {"近似坐标逐点推算，误差随推算累积：" + std::to_string(out.size()) + " 个观测与其他定位相差超过 0.1 m + 1e-4·S，"
            "多为推算误差，不逐一列出；粗差以平差后的 w 检验为准"};
  return out;
}

bool hasAzimuth(const PlaneNetwork& network) {
  for (const ObservationSet& set : network.sets)
    for (const Observation& o : set.observations)
      if (o.kind == ObservationKind::Azimuth) return true;
  return false;
}

}  // namespace

std::optional<Approximation> approximateCoordinates(const PlaneNetwork& network, std::string& why,
                                                    Approximation* partial) {
  if (network.known.empty()) {
    why = "网中没有已知点，无法确定近似坐标";
    return std::nullopt;
  }
  PlacingState state(network);
  std::vector<int> known;
  std::vector<PlanePoint> knownAt;
  for (const KnownPoint& k : network.known) known.push_back(state.index(k.name)), knownAt.push_back({k.x, k.y});
  placeAll(state, state.place(known, knownAt));
  // A part of the network that no placed point orients (a traverse between
  // known points without a known direction at either end) is laid out
  // from one of its stations and turned onto the known points it reaches.
  while (const auto freed = startFree(state)) placeAll(state, *freed);

  std::vector<std::string> unplaced;
  for (int p = 0; p < state.pointCount(); ++p)
    if (!state.isPlaced(p)) unplaced.push_back(state.name(p));
  if (!unplaced.empty()) {
    why = "无法确定近似坐标：" + joinedNames(unplaced);
    why += network.known.size() == 1 && !hasAzimuth(network)
               ? "（只有一个已知点，又没有方位角观测，网的方向无从确定）"
               : "（已知点和观测不足以确定这些点）";
    if (partial)
      for (int p = 0; p < state.pointCount(); ++p)
        if (state.isPlaced(p)) partial->points[state.name(p)] = state.at(p);
    return std::nullopt;
  }
  Approximation out;
  for (int p = 0; p < state.pointCount(); ++p) out.points[state.name(p)] = state.at(p);
  out.disagreements = disagreements(network, state);
  return out;
}

}  // namespace kestavo::net
