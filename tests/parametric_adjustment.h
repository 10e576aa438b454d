#pragma once
// A rigorous adjustment of the same eight angles by another method: a
// parametric least-squares adjustment with the coordinates of P1 and P2 as
// unknowns, solved with Eigen. It shares nothing with the condition
// adjustment but the figure, so what it gives is an independent expectation.
#include <Eigen/Dense>
#include <array>
#include <cmath>

#include "random_figure.h"

namespace kestavo::testing {

struct Parametric {
  std::array<Point, 4> points;          // A, B and the adjusted P1, P2
  Eigen::Matrix<double, 8, 1> v;        // residuals, adjusted − observed, seconds
  Eigen::Matrix<double, 8, 8> qvv;      // cofactors of the residuals
  Eigen::Matrix4d qxx;                  // cofactors of X1, Y1, X2, Y2, m²/s²
  double m0 = 0;                        // unit-weight error, seconds (redundancy 4)
};

// Observed minus computed angle j, seconds, wrapped to (−180°, 180°].
inline double misclosure(const std::array<double, 8>& observed, const std::array<Point, 4>& p,
                         int j) {
  double turned = observed[j] - angleAt(p, kAngles[j]);
  if (turned > 180) turned -= 360;
  if (turned < -180) turned += 360;
  return turned * kSecondsPerDegree;
}

// Gauss-Newton on the eight angle observation equations, equal weights;
// starts from `start` (A, B, P1, P2).
inline Parametric parametricAdjustment(const std::array<double, 8>& observed,
                                       std::array<Point, 4> start) {
  Parametric out;
  std::array<Point, 4>& p = out.points;
  p = start;
  Eigen::Matrix<double, 8, 4> design;
  Eigen::Matrix<double, 8, 1> residual;  // observed − computed, seconds
  for (int iteration = 0; iteration < 30; ++iteration) {
    design.setZero();
    for (int j = 0; j < 8; ++j) {
      const AngleDef& a = kAngles[j];
      residual(j) = misclosure(observed, p, j);
      // d azimuth(v -> q) / d q = (-dy, dx) / d^2 radians per metre.
      for (const auto& [point, sign] : {std::pair{a.from, 1.0}, std::pair{a.to, -1.0}}) {
        const double dx = p[point][0] - p[a.vertex][0], dy = p[point][1] - p[a.vertex][1];
        const double scale = sign * kDegreesPerRadian * kSecondsPerDegree / (dx * dx + dy * dy);
        const double dX = -dy * scale, dY = dx * scale;
        if (point >= 2) design(j, 2 * (point - 2)) += dX, design(j, 2 * (point - 2) + 1) += dY;
        if (a.vertex >= 2)
          design(j, 2 * (a.vertex - 2)) -= dX, design(j, 2 * (a.vertex - 2) + 1) -= dY;
      }
    }
    const Eigen::Vector4d step =
        (design.transpose() * design).ldlt().solve(design.transpose() * residual);
    p[2][0] += step(0), p[2][1] += step(1), p[3][0] += step(2), p[3][1] += step(3);
    if (step.cwiseAbs().maxCoeff() < 1e-10) break;
  }
  for (int j = 0; j < 8; ++j) out.v(j) = -misclosure(observed, p, j);
  out.qxx = (design.transpose() * design).inverse();
  out.qvv = Eigen::Matrix<double, 8, 8>::Identity() - design * out.qxx * design.transpose();
  out.m0 = std::sqrt(out.v.squaredNorm() / 4);  // redundancy 8 - 4
  return out;
}

inline Parametric parametricAdjustment(const Figure& figure) {
  return parametricAdjustment(figure.observed, figure.points);
}

}  // namespace kestavo::testing
