#pragma once
// The standard error ellipse of a point from its 2×2 cofactor block.
#include <algorithm>
#include <cmath>

#include "adjustment/portable_math.h"

namespace kestavo::adjustment {

struct ErrorEllipse {
  double a = 0, b = 0;  // semi-axes, in the unit of s0 times √Q, a >= b
  double phi = 0;  // azimuth of the major axis from X (north) towards Y (east), degrees, [0, 180)
};

// s0² [qxx qxy; qxy qyy]: the axes are s0 times the roots of its
// eigenvalues, the major axis at ½·atan2(2qxy, qxx − qyy) from X.
inline ErrorEllipse errorEllipse(double s0, double qxx, double qxy, double qyy) {
  const double half = (qxx + qyy) / 2, spread = portableHypot((qxx - qyy) / 2, qxy);
  ErrorEllipse e;
  e.a = s0 * std::sqrt(half + spread);
  e.b = s0 * std::sqrt(std::max(half - spread, 0.0));
  double phi = portableAtan2(2 * qxy, qxx - qyy) / 2 * 180 / kPortablePi;
  if (phi < 0) phi += 180;
  e.phi = phi >= 180 ? 0 : phi;
  return e;
}

}  // namespace kestavo::adjustment
