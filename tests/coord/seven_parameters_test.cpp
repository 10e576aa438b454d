// The seven parameters: a known Bursa–Wolf similarity recovered from
// common points, a point put off named, points on one line refused.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "coord/four_parameters.h"
#include "coord/seven_parameters.h"

namespace kestavo::coord {
namespace {

constexpr double kSecond = std::numbers::pi / (180 * 3600);

// Geocentric coordinates of points some 20 km apart around 30° N 114° E on
// the CGCS2000 ellipsoid, with heights.
std::vector<std::array<double, 3>> regionPoints() {
  const double a = 6378137, f = 1 / 298.257222101, e2 = f * (2 - f);
  const double places[][3] = {{30.00, 114.00, 25}, {30.15, 114.22, 80}, {29.88, 114.31, 40}, {30.21, 113.87, 120},
                              {29.95, 113.79, 15}, {30.07, 114.12, 60}, {30.30, 114.05, 210}, {29.80, 114.02, 33}};
  std::vector<std::array<double, 3>> out;
  for (const auto& [b, l, h] : places) {
    const double phi = b * std::numbers::pi / 180, lambda = l * std::numbers::pi / 180;
    const double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    out.push_back({(n + h) * std::cos(phi) * std::cos(lambda), (n + h) * std::cos(phi) * std::sin(lambda),
                   (n * (1 - e2) + h) * std::sin(phi)});
  }
  return out;
}

SevenParameters truth() {
  SevenParameters t;
  t.shift = {-93.62, 120.55, 67.12};
  t.rotation = {1.25 * kSecond, -2.5 * kSecond, 0.75 * kSecond};
  t.scale = 3.2e-6;
  return t;
}

std::vector<ListedPoint> commonPoints(std::size_t off = 99, double by = 0) {
  std::vector<ListedPoint> out;
  const double noise[] = {0.003, -0.002, 0.001, -0.004, 0.002, 0.0, -0.001, 0.002};
  const auto points = regionPoints();
  for (std::size_t i = 0; i < points.size(); ++i) {
    auto target = truth().apply(points[i]);
    target[0] += noise[i];
    target[1] -= noise[(i + 3) % 8];
    target[2] += noise[(i + 5) % 8];
    if (i == off) target[2] += by;
    out.push_back({"C" + std::to_string(i + 1),
                   {points[i][0], points[i][1], points[i][2], target[0], target[1], target[2]},
                   {},
                   static_cast<int>(i + 1)});
  }
  return out;
}

TEST(SevenParameters, KnownSimilarityRecovered) {
  const SevenParameterFit fit = fitSevenParameters(commonPoints());
  ASSERT_EQ(fit.problem, "");
  EXPECT_EQ(fit.dof, 17);
  // Millimetres of noise over 20 km: the rotations to some 0.05″, the
  // scale to 0.1 ppm, the shifts (lever arms of 6,400 km) to a metre.
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(fit.parameters.rotation[k] / kSecond, truth().rotation[k] / kSecond, 0.05) << k;
    EXPECT_NEAR(fit.parameters.shift[k], truth().shift[k], 1.5) << k;
  }
  EXPECT_NEAR(fit.parameters.scale * 1e6, 3.2, 0.1);
  ASSERT_TRUE(fit.m0);
  EXPECT_LT(*fit.m0, 0.004);
  EXPECT_EQ(fit.suspect, "");
  // The fitted similarity carries each common point within millimetres.
  for (const CommonCartesianFit& p : fit.points)
    for (double v : p.v) EXPECT_LT(std::abs(v), 0.006) << p.name;
}

TEST(SevenParameters, PointPutOffNamed) {
  for (std::size_t off = 0; off < 8; ++off) {
    const SevenParameterFit fit = fitSevenParameters(commonPoints(off, 0.2));
    EXPECT_EQ(fit.suspect, "C" + std::to_string(off + 1)) << off;
  }
}

TEST(SevenParameters, TooFewOrCollinearPointsRefused) {
  auto points = commonPoints();
  points.resize(2);
  EXPECT_EQ(fitSevenParameters(points).problem, "公共点只有 2 个：求七参数至少要 3 个");
  std::vector<ListedPoint> line;
  for (int i = 0; i < 4; ++i)
    line.push_back({"L" + std::to_string(i), {1000.0 * i, 2000.0 * i, 500.0 * i, 1000.0 * i, 2000.0 * i, 500.0 * i}, {}, i});
  EXPECT_EQ(fitSevenParameters(line).problem, "公共点在第一个坐标系中在同一直线上或同一位置：求不出旋转");
}

}  // namespace
}  // namespace kestavo::coord
