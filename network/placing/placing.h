#pragma once
// The plane constructions that place a new point from located ones: polar
// point, intersection of two rays, resection from three directions, and
// the two points two distances allow. Azimuths in radians, clockwise from
// X (north) towards Y (east); points in metres.
#include <array>
#include <optional>

#include "network/placing/approximate.h"

namespace kestavo::net {

// The narrowest cut between two lines that still places a point: a 10″
// error then moves it by at most about 1/1000 of its distance, which the
// adjustment's iteration absorbs.
inline constexpr double kMinimumCutDegrees = 5;

double azimuthBetween(PlanePoint from, PlanePoint to);  // [0, 2π)
double wrappedRadians(double angle);                    // (−π, π]
double distanceBetween(PlanePoint a, PlanePoint b);
PlanePoint polarPoint(PlanePoint from, double azimuth, double distance);

// Where the ray from `p1` along `azimuth1` meets the one from `p2`; empty
// when they cut at under kMinimumCutDegrees or meet behind either origin.
std::optional<PlanePoint> intersection(PlanePoint p1, double azimuth1, PlanePoint p2, double azimuth2);

// The station that sees q1, q2, q3 at the directions r1, r2, r3 of one
// unoriented set (radians): P lies on the circle through q1 and q2 that
// holds the angle r2 − r1, and on the one through q2 and q3; P is the
// second point the two circles share, q2 reflected in the line of their
// centres. Empty near the danger circle (all four points on one circle) or
// when the point found does not see the three at the observed angles.
std::optional<PlanePoint> resection(const std::array<PlanePoint, 3>& q, const std::array<double, 3>& r);

// The two points at `d1` from `c1` and `d2` from `c2`; empty when the
// circles do not meet or cut at under kMinimumCutDegrees.
std::optional<std::array<PlanePoint, 2>> distanceIntersection(PlanePoint c1, double d1, PlanePoint c2, double d2);

}  // namespace kestavo::net
