#pragma once
// An independent check of the plane network's adjustment: the textbook
// parametric adjustment with dense matrices, written apart from
// network/ (its own linearisation, SI units: radians and metres, weights
// 1/σ², the whole N⁻¹ and Qvv = P⁻¹ − A N⁻¹ Aᵀ). Slow, for small networks.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "network/model/plane_network.h"

namespace kestavo::net::testing {

struct DensePoint {
  double x = 0, y = 0;           // metres
  double mx = 0, my = 0;         // mm
  double a = 0, b = 0, phi = 0;  // mm, mm, degrees [0, 180)
};

struct DenseAdjustment {
  bool solved = false;
  int dof = 0;
  double s0 = 0;  // arcseconds: mβ times the a posteriori variance factor's root
  std::map<std::string, DensePoint> points;
  std::vector<double> v;  // seconds or mm, the file's order
  std::vector<double> r, w;
};

// Adjusts `network` from `start` (every point's X, Y in metres) until the
// corrections are under a micrometre.
DenseAdjustment denseAdjustment(const PlaneNetwork& network,
                                const std::map<std::string, std::pair<double, double>>& start);

}  // namespace kestavo::net::testing
