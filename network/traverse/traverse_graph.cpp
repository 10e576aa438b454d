#include "network/traverse/traverse_graph.h"

#include <algorithm>
#include <cmath>

#include "geometry/units.h"

namespace kestavo::net {
namespace {

std::pair<std::string, std::string> unordered(const std::string& a, const std::string& b) {
  return a < b ? std::pair{a, b} : std::pair{b, a};
}

std::optional<double> direction(const ObservationSet& set, const std::string& target) {
  for (const Observation& o : set.observations)
    if (o.kind == ObservationKind::Direction && o.target == target) return o.value;
  return std::nullopt;
}

}  // namespace

RouteGraph::RouteGraph(const PlaneNetwork& network) : network_(network) {
  for (int s = 0; s < static_cast<int>(network.sets.size()); ++s) {
    const ObservationSet& set = network.sets[s];
    firstSet_.emplace(set.station, s);
    setsAt_[set.station].push_back(&set);
    note(set.station);
    for (const Observation& o : set.observations) {
      note(o.target);
      if (o.kind == ObservationKind::Distance && o.target != set.station)
        distances_[unordered(set.station, o.target)].push_back(o.value);
    }
  }
  // A leg: a distance, and a direction along it from at least one end.
  for (const ObservationSet& set : network.sets)
    for (const Observation& o : set.observations) {
      Pair leg = unordered(set.station, o.target);
      if (o.target == set.station || !distances_.count(leg) || linked_.count(leg)) continue;
      if (!hasDirection(leg.first, leg.second) && !hasDirection(leg.second, leg.first)) continue;
      linked_.insert(leg);
      neighbours_[set.station].push_back(o.target);
      neighbours_[o.target].push_back(set.station);
    }
}

const std::vector<std::string>& RouteGraph::neighbours(const std::string& p) const {
  static const std::vector<std::string> none;
  auto it = neighbours_.find(p);
  return it == neighbours_.end() ? none : it->second;
}

int RouteGraph::firstSet(const std::string& p) const {
  auto it = firstSet_.find(p);
  return it == firstSet_.end() ? INT_MAX : it->second;
}

double RouteGraph::meanSide(const std::string& a, const std::string& b) const {
  const std::vector<double>& d = distances_.at(unordered(a, b));
  double sum = 0;
  for (double v : d) sum += v;
  return sum / static_cast<double>(d.size());
}

bool RouteGraph::hasDirection(const std::string& station, const std::string& target) const {
  for (const ObservationSet* set : setsAt(station))
    if (direction(*set, target)) return true;
  return false;
}

std::optional<double> RouteGraph::angle(const std::string& station, const std::string& from,
                                        const std::string& to) const {
  std::optional<double> first;
  double offsets = 0;  // from the first set's angle, degrees
  int count = 0;
  for (const ObservationSet* set : setsAt(station)) {
    auto a = direction(*set, from), b = direction(*set, to);
    if (!a || !b) continue;
    const double angle = units::wrap360(*b - *a);
    if (!first) first = angle;
    offsets += std::remainder(angle - *first, 360.0);
    ++count;
  }
  if (!first) return std::nullopt;
  return units::wrap360(*first + offsets / count);
}

std::string RouteGraph::orientingPoint(const std::string& station, const std::string& toward,
                                       const std::vector<std::string>& route) const {
  for (const ObservationSet* set : setsAt(station)) {
    if (!direction(*set, toward)) continue;
    for (const Observation& o : set->observations)
      if (o.kind == ObservationKind::Direction && o.target != station && known(o.target) &&
          std::find(route.begin(), route.end(), o.target) == route.end())
        return o.target;
  }
  return {};
}

std::string RouteGraph::firstDirectionTo(const std::string& station, const std::set<std::string>& candidates) const {
  for (const ObservationSet* set : setsAt(station))
    for (const Observation& o : set->observations)
      if (o.kind == ObservationKind::Direction && candidates.count(o.target)) return o.target;
  return {};
}

const std::vector<const ObservationSet*>& RouteGraph::setsAt(const std::string& station) const {
  static const std::vector<const ObservationSet*> none;
  auto it = setsAt_.find(station);
  return it == setsAt_.end() ? none : it->second;
}

void RouteGraph::note(const std::string& p) {
  if (seen_.insert(p).second) points_.push_back(p);
}

std::vector<std::vector<std::string>> routeChains(const RouteGraph& g) {
  std::set<std::pair<std::string, std::string>> used;
  std::vector<std::vector<std::string>> found;
  for (const std::string& e : g.points()) {
    if (!g.end(e)) continue;
    for (const std::string& first : g.neighbours(e)) {
      if (!used.insert(unordered(e, first)).second) continue;
      std::vector<std::string> chain{e};
      std::string prev = e, cur = first;
      while (!g.end(cur) && chain.size() <= g.points().size()) {
        chain.push_back(cur);
        const auto& n = g.neighbours(cur);
        std::string next = n[0] == prev ? n[1] : n[0];
        used.insert(unordered(cur, next));
        prev = cur;
        cur = next;
      }
      chain.push_back(cur);
      found.push_back(std::move(chain));
    }
  }
  return found;
}

}  // namespace kestavo::net
