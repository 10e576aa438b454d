#pragma once
// The closures of a level network's routes, as a reviewer checks them
// before the adjustment. A route is a chain of lines whose inner points
// are new points on no other line; its ends are benchmarks or junctions
// (a new point on one line or on three or more). The closures shown are
// the ones a reviewer would pick: the shortest independent cycles of the
// routes (a minimum-length cycle basis by Horton's candidates, length in
// km or stations), the benchmarks taken together as one node so that a
// cycle through them is a path between benchmarks; as many closures as
// redundant lines, together a complete check of the network; paths
// between benchmarks first, then loops, each shortest first. A network of
// more than some hundreds of routes is closed through a spanning tree
// instead (routes between new points taken first), over the path each
// route outside it closes.
//   附合水准路线  a path between two benchmarks: W = Σdh − (H_end − H_start);
//   闭合水准路线  a path from a benchmark back to it: W = Σdh;
//   闭合环        a loop of new points' routes: W = Σdh around it.
// A route in no path (a spur to a new point) is checked by nothing, and
// counted.
#include <optional>
#include <string>
#include <vector>

#include "levelling/level_network.h"

namespace kestavo::level {

enum class RouteKind { Connecting, Closed, Loop };

// "附合水准路线", "闭合水准路线", "闭合环".
const char* routeKindName(RouteKind kind);

struct LevelRoute {
  int number = 0;  // k from 1, in the order of the routes that close them
  RouteKind kind = RouteKind::Connecting;
  std::vector<std::string> points;  // in the direction W is summed; a closed one ends where it starts
  std::vector<int> lines;           // the line numbers along it
  double W = 0;                     // closure, mm
  double size = 0;                  // L in km, or n stations
  std::optional<double> limit;      // mm, with a grade whose table gives one
  bool within = true;               // |W| ≤ limit (合格), or no limit

  const std::string& from() const { return points.front(); }
  const std::string& to() const { return points.back(); }
};

struct LevelRoutes {
  std::vector<LevelRoute> routes;
  int unchecked = 0;  // routes no closure checks (spurs)
};

// Closures are compared with the limit after rounding sums of metres: a W
// within this of its limit counts as equal to it, mm.
inline constexpr double kClosureRoundingMm = 1e-6;

LevelRoutes levelRoutes(const LevelNetwork& network, std::optional<LevelGrade> grade);

}  // namespace kestavo::level
