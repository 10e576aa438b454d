#include "network/placing/placing_state.h"

#include <algorithm>
#include <numbers>
#include <set>

#include "network/placing/placing.h"

namespace kestavo::net {

double medianDirection(const std::vector<double>& angles) {
  std::vector<double> turns;
  for (double a : angles) turns.push_back(wrappedRadians(a - angles.front()));
  std::sort(turns.begin(), turns.end());
  const std::size_t n = turns.size();
  const double middle = n % 2 ? turns[n / 2] : (turns[n / 2 - 1] + turns[n / 2]) / 2;
  return angles.front() + middle;
}

PlacingState::PlacingState(const PlaneNetwork& network) : network_(network) {
  auto add = [&](const std::string& name) {
    if (indices_.emplace(name, static_cast<int>(names_.size())).second) names_.push_back(name);
  };
  for (const KnownPoint& k : network.known) add(k.name);
  for (const std::string& name : network.newPoints()) add(name);
  placed_.assign(names_.size(), false);
  at_.assign(names_.size(), {});
  sightings_.resize(names_.size());
  setsAt_.resize(names_.size());
  orientation_.resize(network.sets.size());
  for (std::size_t s = 0; s < network.sets.size(); ++s) {
    const ObservationSet& set = network.sets[s];
    const int station = index(set.station);
    stations_.push_back(station);
    setsAt_[station].push_back(static_cast<int>(s));
    for (const Observation& o : set.observations) sightings_[index(o.target)].push_back({static_cast<int>(s), &o});
  }
}

std::vector<int> PlacingState::place(const std::vector<int>& points, const std::vector<PlanePoint>& where) {
  std::set<int> sets;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int p = points[i];
    placed_[p] = true;
    at_[p] = where[i];
    for (int s : setsAt_[p]) sets.insert(s);
    for (const ObservationAt& seen : sightings_[p]) sets.insert(seen.set);
  }
  for (int s : sets) orient(s);
  // Every unplaced point that a touched set holds may now be placed anew.
  std::set<int> touched;
  for (int s : sets) {
    if (!placed_[stations_[s]]) touched.insert(stations_[s]);
    for (const Observation& o : network_.sets[s].observations)
      if (!placed_[target(o)]) touched.insert(target(o));
  }
  return {touched.begin(), touched.end()};
}

std::vector<int> PlacingState::assumeOrientation(int s, double azimuth) {
  orientation_[s] = azimuth;
  std::vector<int> targets;
  for (const Observation& o : network_.sets[s].observations)
    if (!placed_[target(o)]) targets.push_back(target(o));
  return targets;
}

void PlacingState::orient(int s) {
  const ObservationSet& set = network_.sets[s];
  const int station = stations_[s];
  std::vector<double> zeros;  // candidate azimuths of the zero direction, radians
  for (const Observation& o : set.observations) {
    if (o.kind != ObservationKind::Direction) continue;
    const double direction = o.value * std::numbers::pi / 180;
    const int t = target(o);
    if (placed_[station] && placed_[t]) zeros.push_back(azimuthBetween(at_[station], at_[t]) - direction);
    for (const Observation& a : set.observations)
      if (a.kind == ObservationKind::Azimuth && a.target == o.target)
        zeros.push_back(a.value * std::numbers::pi / 180 - direction);
  }
  if (!zeros.empty()) orientation_[s] = medianDirection(zeros);
}

}  // namespace kestavo::net
