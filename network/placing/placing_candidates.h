#pragma once
// Every way the placed points and oriented sets place one more point:
// polar points (a ray and a distance from the same point), intersections
// of two rays, resections from three directions of one set, and distance
// intersections whose side a ray or the angle at the point decides.
#include <vector>

#include "network/placing/placing_state.h"

namespace kestavo::net {

// Lines that cut at under this place a point only where nothing better
// does: the textbook's 30° keeps an error of the observations from growing
// more than twice in the point, so that the errors carried from point to
// point stay near those of the observations.
inline constexpr double kGoodCutDegrees = 30;

// One way the point is placed, the longest sight it used (metres), and
// whether its lines cut at kGoodCutDegrees or more (a polar point always).
struct Placing {
  PlanePoint at;
  double reach = 0;
  bool strong = true;
};

std::vector<Placing> placingsOf(const PlacingState& state, int point);

}  // namespace kestavo::net
