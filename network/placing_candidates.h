#pragma once
// Every way the placed points and oriented sets place one more point:
// polar points (a ray and a distance from the same point), intersections
// of two rays, resections from three directions of one set, and distance
// intersections whose side a ray or the angle at the point decides.
#include <vector>

#include "network/placing_state.h"

namespace kestavo::net {

// One way the point is placed, and the longest sight it used (metres).
struct Placing {
  PlanePoint at;
  double reach = 0;
};

std::vector<Placing> placingsOf(const PlacingState& state, int point);

}  // namespace kestavo::net
