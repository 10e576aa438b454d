// The condition adjustment against a rigorous one: a parametric least-squares
// adjustment of the same eight angles, with the coordinates of P1 and P2 as
// unknowns, solved with Eigen. Over a thousand random realistic figures the
// two must give the same points, the same unit-weight error and triangles
// that close.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "parametric_adjustment.h"
#include "random_figure.h"
#include "scripted_form.h"
#include "whole_run.h"

namespace kestavo {
namespace {

using testing::Figure;
using testing::kSecondsPerDegree;
using testing::Parametric;
using testing::Random;
using testing::randomFigure;

TEST(RigorousAdjustmentTest, ThousandRandomFiguresAgree) {
  Random random(20261212);
  double worstPoint = 0, worstRatio = 0, worstClosure = 0;
  for (int n = 0; n < 1000; ++n) {
    const Figure figure = randomFigure(random);
    testing::ScriptedForm form(testing::confirmedReplies(
        {figure.coordinates.begin(), figure.coordinates.end()}, {"P1", "B", "P2", "A"},
        {figure.packed.begin(), figure.packed.end()}));
    const AdjustWork work = testing::calculateWork(form);
    const Parametric rigorous = testing::parametricAdjustment(figure);
    const auto& P1 = rigorous.points[2];
    const auto& P2 = rigorous.points[3];

    const double point =
        std::max({std::fabs(work.Xp1 - P1[0]), std::fabs(work.Yp1 - P1[1]),
                  std::fabs(work.Xp2 - P2[0]), std::fabs(work.Yp2 - P2[1])});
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
