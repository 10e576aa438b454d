#pragma once
// The closures of a level network's routes, as a reviewer checks them
// before the adjustment. A route is a chain of lines whose inner points
// are new points on no other line; its ends are benchmarks or junctions
// (a new point on one line or on three or more). Shown with a closure:
//   附合水准路线  a route between two benchmarks: W = Σdh − (H_end − H_start);
//   闭合水准路线  a route from a benchmark back to it: W = Σdh;
//   闭合环        a loop of routes between junctions (new points), one for
//                 each route that closes a loop of the others (the
//                 fundamental loops of a spanning tree, breadth first from
//                 the first junction in the file): W = Σdh around it.
// A route with one end a benchmark and the other a junction has no
// closure of its own; the adjustment checks it.
#include <optional>
#include <string>
#include <vector>

#include "levelling/level_network.h"

namespace kestavo::level {

enum class RouteKind { Connecting, Closed, Loop };

// "附合水准路线", "闭合水准路线", "闭合环".
const char* routeKindName(RouteKind kind);

struct LevelRoute {
  int number = 0;  // k from 1: routes in the order of their first point in the file, then loops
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
  int unchecked = 0;  // routes between a benchmark and a junction, or ending at a new point
};

// Closures are compared with the limit after rounding sums of metres: a W
// within this of its limit counts as equal to it, mm.
inline constexpr double kClosureRoundingMm = 1e-6;

LevelRoutes levelRoutes(const LevelNetwork& network, std::optional<LevelGrade> grade);

}  // namespace kestavo::level
