#pragma once
// Approximate coordinates of the new points, found from the observations
// alone: polar points from oriented stations, intersections, resections,
// distance intersections and traverses, repeated until every point is
// placed. Where a point can be placed in more than one way the placings
// are compared and the median kept, so that one blunder cannot throw a
// point far off; the observations that disagree are named.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "network/model/plane_network.h"

namespace kestavo::net {

struct PlanePoint {
  double x = 0, y = 0;  // metres
};

struct Approximation {
  std::map<std::string, PlanePoint> points;  // known and new
  // Observations whose placing disagreed with the median, as a reader
  // should see them: "第 57 行 P7 方向 与其他定位相差 1.2 m".
  std::vector<std::string> disagreements;
};

// Empty, with `why` naming the points that cannot be placed, when the
// observations do not fix every new point; `partial`, when given, then
// holds the points that could be placed (for a drawing as typed).
std::optional<Approximation> approximateCoordinates(const PlaneNetwork& network, std::string& why,
                                                    Approximation* partial = nullptr);

}  // namespace kestavo::net
