#pragma once
// The closures of each traverse route, as a reviewer checks them: the
// angular closure fβ of the azimuths carried along the route's left angles,
// each angle corrected by −fβ/n; the coordinate closures fx, fy carried with
// the corrected azimuths and the mean distances; f, and K = f/ΣD written
// 1/N. At a single junction the closing azimuth and coordinates are the
// weighted means of what its routes carry there (azimuths weighted 1/n,
// coordinates 1/ΣD). The verdicts against a grade of GB 50026's table 3.3.1.
#include <vector>

#include "network/model/plane_network.h"
#include "network/placing/approximate.h"
#include "network/traverse/traverse_routes.h"
#include "standard/traverse_limits.h"

namespace kestavo::net {

struct RouteClosure {
  bool angular = false;  // fβ computed: a closed route, or both ends oriented
  bool linear = false;   // fx, fy, f and K computed: the route closes on a point
  int n = 0;             // the angles in the angular closure (those observed on an unchecked route)
  int legs = 0;
  double length = 0;     // ΣD, metres
  double meanSide = 0;   // ΣD / legs, metres
  double fb = 0;         // angular closure, seconds, in (−648000, 648000]
  double fx = 0, fy = 0, f = 0;  // coordinate closures and the linear closure, mm
  double N = 0;          // K = 1/N with N = ⌊ΣD/f⌋; infinite when f is 0
  // Each angle's correction, seconds, by the route's angle index (0 where
  // it is not corrected).
  std::vector<double> corrections;
  // Which of the route's angles are the n of the angular closure.
  std::vector<bool> inClosure;
  // Each leg's azimuth carried with the corrected angles, degrees in [0°, 360°).
  std::vector<double> azimuths;
  double backAzimuth = 0;     // α from the backsight to the start, degrees
  double closingAzimuth = 0;  // at the end, with the corrected angles: to the foresight, or the first leg again
  PlanePoint start, end;      // where the route starts and what it closes on (a junction: the weighted mean), m
};

// One closure per route, in the routes' order.
std::vector<RouteClosure> traverseClosures(const PlaneNetwork& network, const TraverseNetwork& routes);

struct RouteVerdict {
  double fbLimit = 0;       // the angular closure's limit for n angles, seconds
  bool fbWithin = true;     // |fβ| ≤ its limit (a closure equal to it is within)
  bool kWithin = true;      // N ≥ the grade's denominator
  bool lengthWithin = true; // ΣD ≤ the grade's route length
  bool within() const { return fbWithin && kWithin && lengthWithin; }
};

// Only what the closure computed is judged: the others stay within.
RouteVerdict judgeRoute(const RouteClosure& closure, const TraverseLimits& limits);

}  // namespace kestavo::net
