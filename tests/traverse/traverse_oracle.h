#pragma once
// The closures of a made traverse worked out apart from the program, as a
// textbook works them: the angles are the true ones from the coordinates
// plus the errors put on their directions, the closing azimuth is
// α_start + Σβ − n·180°, the coordinates are summed as complex numbers
// X + iY, and a junction takes the weighted means the textbook gives.
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "tests/traverse/traverse_maker.h"

namespace kestavo::net::testing {

struct ExpectedClosure {
  int n = 0;
  double fb = 0;          // seconds
  double fx = 0, fy = 0;  // mm
  double f = 0;           // mm
  double length = 0;      // m
  std::complex<double> end;  // where the corrected route arrives, X + iY, m
};

inline double halfTurn(double degrees) {
  double d = std::remainder(degrees, 360.0);
  return d == -180 ? 180 : d;
}

inline std::complex<double> at(const TraverseMaker& m, const std::string& name) {
  return {m.truth.at(name).x, m.truth.at(name).y};
}

// Carried from α(backsight → start) with the angles, each less fb/n where
// `corrected` says, along the route's sides.
inline std::complex<double> carried(const TraverseMaker& m, const std::vector<std::string>& p, double startAzimuth,
                                    const std::vector<double>& beta, const std::vector<bool>& corrected, double fb,
                                    int n, double& length) {
  std::complex<double> z = at(m, p[0]);
  double a = startAzimuth;
  length = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    a += beta[i] - (corrected[i] ? fb / 3600 / n : 0) - 180;
    const double d = m.side(p[i], p[i + 1]);
    length += d;
    z += std::polar(d, a * std::numbers::pi / 180);
  }
  return z;
}

inline void linear(ExpectedClosure& e, std::complex<double> target) {
  const std::complex<double> miss = (e.end - target) * 1000.0;
  e.fx = miss.real();
  e.fy = miss.imag();
  e.f = std::abs(miss);
}

inline ExpectedClosure connectingClosure(const TraverseMaker& m, const TraverseShape& s) {
  const auto& p = s.points;
  const size_t legs = p.size() - 1;
  std::vector<double> beta{m.angle(p[0], s.backsight, p[1])};
  for (size_t i = 1; i < legs; ++i) beta.push_back(m.angle(p[i], p[i - 1], p[i + 1]));
  beta.push_back(m.angle(p[legs], p[legs - 1], s.foresight));
  ExpectedClosure e;
  e.n = static_cast<int>(beta.size());
  const double start = trueAzimuth(m.truth.at(s.backsight), m.truth.at(s.start));
  double sum = 0;
  for (double b : beta) sum += b;
  e.fb = halfTurn(start + sum - e.n * 180.0 - trueAzimuth(m.truth.at(s.end), m.truth.at(s.foresight))) * 3600;
  e.end = carried(m, p, start, beta, std::vector<bool>(beta.size(), true), e.fb, e.n, e.length);
  linear(e, at(m, s.end));
  return e;
}

inline ExpectedClosure closedClosure(const TraverseMaker& m, const TraverseShape& s) {
  const auto& p = s.points;  // A, P1 … Pk, A
  const size_t legs = p.size() - 1;
  // The orienting angle at A first, then the polygon's angles at P1 … Pk and at A.
  std::vector<double> beta{m.angle(p[0], s.backsight, p[1])};
  for (size_t i = 1; i < legs; ++i) beta.push_back(m.angle(p[i], p[i - 1], p[i + 1]));
  const double atStart = m.angle(p[0], p[legs - 1], p[1]);
  ExpectedClosure e;
  e.n = static_cast<int>(legs);
  double sum = atStart;
  for (size_t i = 1; i < legs; ++i) sum += beta[i];
  // The polygon's left angles sum to (n ∓ 2)·180°, both ≡ n·180° mod 360°.
  e.fb = halfTurn(sum - e.n * 180.0) * 3600;
  std::vector<bool> corrected(legs, true);
  corrected[0] = false;
  const double start = trueAzimuth(m.truth.at(s.backsight), m.truth.at(s.start));
  e.end = carried(m, p, start, beta, corrected, e.fb, e.n, e.length);
  linear(e, at(m, s.start));
  return e;
}

// Routes from known points to one junction; `reference` the junction's
// direction that all carry their azimuth to.
inline std::vector<ExpectedClosure> junctionClosures(const TraverseMaker& m, const std::vector<TraverseShape>& routes,
                                                     const std::string& reference) {
  std::vector<ExpectedClosure> out;
  std::vector<double> carriedAzimuth;
  std::vector<std::vector<double>> betas;
  for (const TraverseShape& s : routes) {
    const auto& p = s.points;
    const size_t legs = p.size() - 1;
    std::vector<double> beta{m.angle(p[0], s.backsight, p[1])};
    for (size_t i = 1; i < legs; ++i) beta.push_back(m.angle(p[i], p[i - 1], p[i + 1]));
    const bool isReference = p[legs - 1] == reference;
    beta.push_back(isReference ? 0 : m.angle(p[legs], p[legs - 1], reference));
    ExpectedClosure e;
    e.n = static_cast<int>(isReference ? legs : legs + 1);
    double sum = 0;
    for (double b : beta) sum += b;
    carriedAzimuth.push_back(trueAzimuth(m.truth.at(s.backsight), m.truth.at(s.start)) + sum - (legs + 1) * 180.0);
    betas.push_back(beta);
    out.push_back(e);
  }
  double weighted = 0, weights = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    weighted += halfTurn(carriedAzimuth[i] - carriedAzimuth[0]) / out[i].n;
    weights += 1.0 / out[i].n;
  }
  const double mean = carriedAzimuth[0] + weighted / weights;
  std::complex<double> junction = 0;
  double lengths = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const TraverseShape& s = routes[i];
    out[i].fb = halfTurn(carriedAzimuth[i] - mean) * 3600;
    std::vector<bool> corrected(betas[i].size(), true);
    if (out[i].n == static_cast<int>(s.points.size() - 1)) corrected.back() = false;
    out[i].end = carried(m, s.points, trueAzimuth(m.truth.at(s.backsight), m.truth.at(s.start)), betas[i], corrected,
                         out[i].fb, out[i].n, out[i].length);
    junction += out[i].end / out[i].length;
    lengths += 1 / out[i].length;
  }
  junction /= lengths;
  for (ExpectedClosure& e : out) linear(e, junction);
  return out;
}

}  // namespace kestavo::net::testing
