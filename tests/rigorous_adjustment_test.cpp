// The condition adjustment against a rigorous one: a parametric least-squares
// adjustment of the same eight angles, with the coordinates of P1 and P2 as
// unknowns, solved with Eigen. Over a thousand random realistic figures the
// two must give the same points, the same unit-weight error and triangles
// that close.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "random_figure.h"
#include "scripted_form.h"
#include "whole_run.h"

namespace kestavo {
namespace {

using testing::angleAt;
using testing::AngleDef;
using testing::Figure;
using testing::kAngles;
using testing::kDegreesPerRadian;
using testing::kSecondsPerDegree;
using testing::Point;
using testing::Random;
using testing::randomFigure;

struct Rigorous {
  Point P1, P2;
  double m0;  // unit-weight error, seconds
};

// Gauss-Newton on the eight angle observation equations; unknowns X, Y of
// P1 and P2, equal weights.
Rigorous parametricAdjustment(const Figure& figure) {
  std::array<Point, 4> p = figure.points;  // start from the true points
  Eigen::Matrix<double, 8, 1> residual;    // observed - computed, seconds
  for (int iteration = 0; iteration < 20; ++iteration) {
    Eigen::Matrix<double, 8, 4> design = Eigen::Matrix<double, 8, 4>::Zero();
    for (int j = 0; j < 8; ++j) {
      const AngleDef& a = kAngles[j];
      double turned = figure.observed[j] - angleAt(p, a);
      if (turned > 180) turned -= 360;
      if (turned < -180) turned += 360;
      residual(j) = turned * kSecondsPerDegree;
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
    if (step.cwiseAbs().maxCoeff() < 1e-9) break;
  }
  for (int j = 0; j < 8; ++j) {
    double turned = figure.observed[j] - angleAt(p, kAngles[j]);
    if (turned > 180) turned -= 360;
    if (turned < -180) turned += 360;
    residual(j) = turned * kSecondsPerDegree;
  }
  return {p[2], p[3], std::sqrt(residual.squaredNorm() / 4)};  // redundancy 8 - 4
}

TEST(RigorousAdjustmentTest, ThousandRandomFiguresAgree) {
  Random random(20261212);
  double worstPoint = 0, worstRatio = 0, worstClosure = 0;
  for (int n = 0; n < 1000; ++n) {
    const Figure figure = randomFigure(random);
    testing::ScriptedForm form(testing::confirmedReplies(
        {figure.coordinates.begin(), figure.coordinates.end()}, {"P1", "B", "P2", "A"},
        {figure.packed.begin(), figure.packed.end()}));
    const AdjustWork work = testing::calculateWork(form);
    const Rigorous rigorous = parametricAdjustment(figure);

    const double point =
        std::max({std::fabs(work.Xp1 - rigorous.P1[0]), std::fabs(work.Yp1 - rigorous.P1[1]),
                  std::fabs(work.Xp2 - rigorous.P2[0]), std::fabs(work.Yp2 - rigorous.P2[1])});
    // The divisor 6 of mb against the figure's redundancy of 4.
    const double ratio = std::fabs(rigorous.m0 / (std::sqrt(6.0 / 4) * work.mb) - 1);
    const double closure = std::max(
        std::fabs((((work.B[1] + work.B[2]) + work.B[3]) + work.B[4] - 180) * kSecondsPerDegree),
        std::fabs((((work.B[5] + work.B[6]) + work.B[7]) + work.B[8] - 180) * kSecondsPerDegree));
    worstPoint = std::max(worstPoint, point);
    worstRatio = std::max(worstRatio, ratio);
    worstClosure = std::max(worstClosure, closure);
    ASSERT_LT(point, 1e-5) << "figure " << n << ": P1 or P2 off by " << point * 1000 << " mm";
    ASSERT_LT(ratio, 0.01) << "figure " << n << ": m0 " << rigorous.m0 << ", mb " << work.mb;
    ASSERT_LT(closure, 1e-9) << "figure " << n << ": a triangle misses 180 by " << closure << "\"";
  }
  RecordProperty("worst_point_mm", std::to_string(worstPoint * 1000));
  RecordProperty("worst_m0_ratio", std::to_string(worstRatio));
  std::printf("worst point difference %.2e mm, worst m0 ratio %.2e, worst closure %.2e\"\n",
              worstPoint * 1000, worstRatio, worstClosure);
}

}  // namespace
}  // namespace kestavo
