#pragma once
// Plane networks generated for tests and benchmarks: true coordinates
// first, then observations computed from them with Gaussian noise, numbered
// and lined as the plane-network file would hold them. Seeded, and the
// same on every platform (the generator and the normal deviates are
// written here, not taken from the library's distributions).
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "network/model/plane_network.h"
#include "network/network_builder.h"

namespace kestavo::net::testing {

// 附合导线: A, B known at the start (B the first station, A its orienting
// point), C, D at the end (C the last station, D its orienting point), the
// new points P1 … P(legs−1) between; legs of 200 to 500 m turning by up to
// 40° a station.
inline GeneratedNetwork connectingTraverse(int legs, const Noise& noise, bool distancesFromBothEnds) {
  using namespace generated;
  Builder b(noise);
  std::vector<std::pair<double, double>> route{{kOriginX, kOriginY}};
  double heading = b.uniform(30, 150) * kDegree;
  for (int i = 0; i < legs; ++i) {
    const double side = b.uniform(200, 500);
    route.push_back({route.back().first + side * std::cos(heading), route.back().second + side * std::sin(heading)});
    heading += b.uniform(-40, 40) * kDegree;
  }
  const double back = std::atan2(route[0].second - route[1].second, route[0].first - route[1].first) +
                      b.uniform(-50, 50) * kDegree;
  const double away = heading + b.uniform(-50, 50) * kDegree;
  b.point("A", route[0].first + 400 * std::cos(back), route[0].second + 400 * std::sin(back), true);
  b.point("B", route[0].first, route[0].second, true);
  b.point("C", route[legs].first, route[legs].second, true);
  b.point("D", route[legs].first + 450 * std::cos(away), route[legs].second + 450 * std::sin(away), true);
  std::vector<std::string> names{"B"};
  for (int i = 1; i < legs; ++i) {
    names.push_back(numbered("P", i));
    b.point(names.back(), route[i].first, route[i].second, false);
  }
  names.push_back("C");
  b.station("B");
  b.direction("A");
  b.direction(names[1]);
  b.distance(names[1]);
  for (int i = 1; i < legs; ++i) traverseStation(b, names[i], names[i - 1], names[i + 1], distancesFromBothEnds);
  b.station("C");
  b.direction(names[legs - 1]);
  if (distancesFromBothEnds) b.distance(names[legs - 1]);
  b.direction("D");
  return b.finish();
}

// 闭合导线: from B (known, oriented by a direction to the known A) round
// P1 … P(legs−1) back to B; sides of some 300 m. At least three legs.
inline GeneratedNetwork closedTraverse(int legs, const Noise& noise, bool distancesFromBothEnds) {
  using namespace generated;
  Builder b(noise);
  const double radius = 300 * legs / (2 * kPi);
  std::vector<std::pair<double, double>> ring;
  for (int i = 0; i < legs; ++i) {
    const double angle = (i + b.uniform(-0.2, 0.2)) * 2 * kPi / legs, r = radius * b.uniform(0.85, 1.15);
    ring.push_back({kOriginX + r * std::cos(angle), kOriginY + r * std::sin(angle)});
  }
  const double outward = std::atan2(ring[0].second - kOriginY, ring[0].first - kOriginX) + b.uniform(-0.5, 0.5);
  b.point("A", ring[0].first + 500 * std::cos(outward), ring[0].second + 500 * std::sin(outward), true);
  b.point("B", ring[0].first, ring[0].second, true);
  std::vector<std::string> names{"B"};
  for (int i = 1; i < legs; ++i) {
    names.push_back(numbered("P", i));
    b.point(names.back(), ring[i].first, ring[i].second, false);
  }
  names.push_back("B");
  b.station("B");
  b.direction("A");
  b.direction(names[1]);
  b.distance(names[1]);
  b.direction(names[legs - 1]);
  if (distancesFromBothEnds) b.distance(names[legs - 1]);
  for (int i = 1; i < legs; ++i) traverseStation(b, names[i], names[i - 1], names[i + 1], distancesFromBothEnds);
  return b.finish();
}

// 边角网: `points` points about 500 m apart on a jittered grid; at every
// point a set of directions to its six nearest neighbours, and each
// neighbouring pair's distance measured once (about ten observations a
// point). The known points: K1 at a corner and K2 its nearest neighbour
// (they see each other), with three known K3 at the opposite corner.
inline GeneratedNetwork triangulateration(int points, int known, const Noise& noise) {
  using namespace generated;
  constexpr int kNeighbours = 6;
  constexpr double kSpacing = 500;  // metres between grid nodes
  Builder b(noise);
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(points))));
  std::vector<std::pair<double, double>> at;
  for (int i = 0; i < points; ++i)
    at.push_back({kOriginX + (i / columns + b.uniform(-0.3, 0.3)) * kSpacing,
                  kOriginY + (i % columns + b.uniform(-0.3, 0.3)) * kSpacing});
  auto squared = [&](int i, int j) {
    const double dx = at[i].first - at[j].first, dy = at[i].second - at[j].second;
    return dx * dx + dy * dy;
  };
  // Each point's nearest neighbours, nearest first; a uniform grid of
  // cells keeps this linear in the number of points.
  std::map<std::pair<int, int>, std::vector<int>> cells;
  auto cellOf = [&](int i) {
    return std::pair<int, int>(static_cast<int>(std::floor((at[i].first - kOriginX) / kSpacing)),
                               static_cast<int>(std::floor((at[i].second - kOriginY) / kSpacing)));
  };
  for (int i = 0; i < points; ++i) cells[cellOf(i)].push_back(i);
  std::vector<std::vector<int>> near(points);
  for (int i = 0; i < points; ++i) {
    std::vector<int> candidates;
    const auto [cx, cy] = cellOf(i);
    for (int dx = -3; dx <= 3; ++dx)
      for (int dy = -3; dy <= 3; ++dy)
        if (auto c = cells.find({cx + dx, cy + dy}); c != cells.end())
          for (int j : c->second)
            if (j != i) candidates.push_back(j);
    const std::size_t keep = std::min<std::size_t>(kNeighbours, candidates.size());
    std::partial_sort(candidates.begin(), candidates.begin() + keep, candidates.end(),
                      [&](int p, int q) { return squared(i, p) < squared(i, q) || (squared(i, p) == squared(i, q) && p < q); });
    candidates.resize(keep);
    near[i] = candidates;
  }
  std::vector<int> knownIndex{0, near[0][0]};
  if (known >= 3) knownIndex.push_back(points - 1);
  std::vector<std::string> names(points);
  for (int k = 0; k < static_cast<int>(knownIndex.size()); ++k) names[knownIndex[k]] = numbered("K", k + 1);
  for (int k = 0; k < static_cast<int>(knownIndex.size()); ++k)
    b.point(names[knownIndex[k]], at[knownIndex[k]].first, at[knownIndex[k]].second, true);
  int next = 0;
  for (int i = 0; i < points; ++i)
    if (names[i].empty()) {
      names[i] = numbered("P", ++next);
      b.point(names[i], at[i].first, at[i].second, false);
    }
  std::map<std::pair<int, int>, bool> pairs;  // the pairs whose distance is observed already
  for (int i = 0; i < points; ++i) {
    b.station(names[i]);
    for (int j : near[i]) {
      b.direction(names[j]);
      if (pairs.emplace(std::minmax(i, j), true).second) b.distance(names[j]);
    }
  }
  return b.finish();
}

// A braced quadrilateral A-P1-B-P2: A and B known some 1.5 km apart, P1
// and P2 on either side of AB; directions at all four points to the other
// three, and the six sides.
inline GeneratedNetwork bracedQuadrilateral(const Noise& noise) {
  using namespace generated;
  Builder b(noise);
  const double ax = 3512345.678, ay = 39487654.321, bx = 3513537.903, by = 39488602.660;
  const double length = std::hypot(bx - ax, by - ay), ux = (bx - ax) / length, uy = (by - ay) / length;
  const double mx = (ax + bx) / 2, my = (ay + by) / 2;
  b.point("A", ax, ay, true);
  b.point("B", bx, by, true);
  b.point("P1", mx + 100 * ux - 650 * uy, my + 100 * uy + 650 * ux, false);
  b.point("P2", mx - 80 * ux + 720 * uy, my - 80 * uy - 720 * ux, false);
  const char* sides[4][3] = {{"P1", "B", "P2"}, {"B", "P2", "A"}, {"P2", "A", "P1"}, {"A", "P1", "B"}};
  const char* stations[4] = {"A", "P1", "B", "P2"};
  // Sides from A: AP1, AB; from P1: P1B, P1P2; from B: BP2; from P2: P2A.
  const std::vector<std::vector<std::string>> measured = {{"P1", "B"}, {"B", "P2"}, {"P2"}, {"A"}};
  for (int s = 0; s < 4; ++s) {
    b.station(stations[s]);
    for (const char* target : sides[s]) b.direction(target);
    for (const std::string& target : measured[s]) b.distance(target);
  }
  return b.finish();
}

// Puts a blunder on observation `number` (1-based, file order): seconds for
// directions and azimuths, metres for distances.
inline void addBlunder(GeneratedNetwork& g, int number, double size) {
  for (ObservationSet& set : g.network.sets)
    for (Observation& o : set.observations) {
      if (o.number != number) continue;
      if (o.kind == ObservationKind::Distance) {
        o.value = generated::roundTo(o.value + size, generated::kDistanceUnits);
        o.text = generated::distanceText(o.value);
      } else {
        o.text = generated::packedText(o.value + size / 3600, &o.value);
      }
      return;
    }
}

// The network as the plane-network file holds it: line 1 "mβ,a,b", the
// known points "name,X,Y", then each set: the station's name alone and its
// observations "target,L|S|A,value" as typed (packed angles). The
// project's details, where given, as #key= lines at the end, so that the
// observations keep their line numbers.
inline std::string networkFileText(const PlaneNetwork& network) {
  using generated::shortest;
  std::string text = shortest(network.apriori.direction) + "," + shortest(network.apriori.distanceA) + "," +
                     shortest(network.apriori.distanceB) + "\n";
  for (const KnownPoint& p : network.known) text += p.name + "," + shortest(p.x) + "," + shortest(p.y) + "\n";
  for (const ObservationSet& set : network.sets) {
    text += set.station + "\n";
    for (const Observation& o : set.observations) {
      const char* kind = o.kind == ObservationKind::Direction ? "L" : o.kind == ObservationKind::Distance ? "S" : "A";
      std::string value = o.text;
      if (value.empty())
        value = o.kind == ObservationKind::Distance ? shortest(o.value) : generated::packedText(o.value);
      text += o.target + "," + kind + "," + value + "\n";
    }
  }
  static const char* keys[kNetworkDetailCount] = {"project", "grid", "instrument", "observer", "observed",
                                                  "computer", "checker", "reviewer", "grade"};
  for (int d = 0; d < kNetworkDetailCount; ++d)
    if (!network.details[d].empty()) text += std::string("#") + keys[d] + "=" + network.details[d] + "\n";
  return text;
}

}  // namespace kestavo::net::testing
