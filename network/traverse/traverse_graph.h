#pragma once
// A plane network's observations seen as traverse legs: a leg joins two
// points that have a distance between them (either end or both) and a
// direction along it from at least one end; each point's route neighbours
// in the file's order; the chains of legs between ends (known points,
// junctions, dead ends); and the angles and orientations a route reads
// from the stations' sets.
#include <climits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "network/model/plane_network.h"

namespace kestavo::net {

class RouteGraph {
 public:
  explicit RouteGraph(const PlaneNetwork& network);

  // Every point in the order of its first appearance in the file.
  const std::vector<std::string>& points() const { return points_; }
  const std::vector<std::string>& neighbours(const std::string& p) const;
  bool known(const std::string& p) const { return network_.knownPoint(p) != nullptr; }
  // A new point with three or more route neighbours.
  bool junction(const std::string& p) const { return !known(p) && neighbours(p).size() >= 3; }
  // Where a chain stops: a known point, a junction, a dead end.
  bool end(const std::string& p) const { return known(p) || neighbours(p).size() != 2; }
  // The index of the first set at `p`; INT_MAX where it is no station.
  int firstSet(const std::string& p) const;

  // The mean of the distances between a and b, metres.
  double meanSide(const std::string& a, const std::string& b) const;
  bool hasDirection(const std::string& station, const std::string& target) const;
  // The left angle at `station` from `from` to `to`, both read in one set
  // (the mean where several sets read both), degrees in [0°, 360°).
  std::optional<double> angle(const std::string& station, const std::string& from, const std::string& to) const;
  // A known point off `route` that `station` observed in one set with
  // `toward`: the direction that orients the route there; empty if none.
  std::string orientingPoint(const std::string& station, const std::string& toward,
                             const std::vector<std::string>& route) const;
  // The first direction at `station` to one of `candidates`; empty if none.
  std::string firstDirectionTo(const std::string& station, const std::set<std::string>& candidates) const;

 private:
  using Pair = std::pair<std::string, std::string>;
  const std::vector<const ObservationSet*>& setsAt(const std::string& station) const;
  void note(const std::string& p);

  const PlaneNetwork& network_;
  std::map<std::string, int> firstSet_;
  std::map<std::string, std::vector<const ObservationSet*>> setsAt_;  // every set of a station, in the file's order
  std::map<Pair, std::vector<double>> distances_;
  std::set<Pair> linked_;
  std::map<std::string, std::vector<std::string>> neighbours_;
  std::vector<std::string> points_;
  std::set<std::string> seen_;
};

// Every chain of legs between ends, each once, from the end first met in
// the file's order.
std::vector<std::vector<std::string>> routeChains(const RouteGraph& graph);

}  // namespace kestavo::net
