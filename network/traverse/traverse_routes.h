#pragma once
// The traverse routes of a plane network, as a reviewer reads them: chains
// of stations each observed with directions to the previous and the next
// point, every leg with a distance (from either end or both: their mean),
// running from a known point to a known point (附合导线), round from a known
// point back to it (闭合导线), or to a new point where the chain ends
// (支导线, unchecked).
//
// A traverse network with one junction (a new point with three or more
// route neighbours) is taken the usual way: each route runs from its known
// end to the junction, and the junction's azimuth and coordinates are the
// weighted means of what the routes carry to it. With two or more
// junctions only the routes between known points are taken; the rest is
// left to the rigorous adjustment and said so in a note.
#include <optional>
#include <string>
#include <vector>

#include "network/model/plane_network.h"

namespace kestavo::net {

enum class RouteKind { Connecting, Closed, Open };  // 附合导线, 闭合导线, 支导线

const char* routeKindName(RouteKind kind);

struct TraverseRoute {
  RouteKind kind = RouteKind::Connecting;
  // The chain from start to end; a closed route ends at its start again.
  std::vector<std::string> points;
  // The mean of each leg's distances, metres: sides[i] joins points[i] and points[i + 1].
  std::vector<double> sides;
  // The known point whose direction orients the start, or empty.
  std::string backsight;
  // At the end: the known point whose direction orients it (附合导线), the
  // junction's reference point (a route to the junction), or empty.
  std::string foresight;
  bool toJunction = false;
  // The left angle at points[i], degrees in [0°, 360°): clockwise from the
  // previous point to the next. At the start the previous point is the
  // backsight; at the end of a connecting route the next is the foresight;
  // at the end of a closed route (the start again) the angle between the
  // last leg and the first. Empty where it was not observed in one set.
  std::vector<std::optional<double>> angles;
  // Why the route has no closures, as the report says it; empty when it has.
  std::string unchecked;
};

struct TraverseNetwork {
  std::vector<TraverseRoute> routes;  // route k is routes[k - 1]
  std::string junction;               // the single junction, or empty
  std::vector<std::string> notes;     // what was not taken as a route, for the report
};

TraverseNetwork findTraverseRoutes(const PlaneNetwork& network);

}  // namespace kestavo::net
