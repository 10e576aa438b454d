// The four-parameter fit against an independent least squares (the
// uncentred normal equations of ΔX, ΔY, a, b solved by elimination here),
// the parameters of a known similarity recovered, a point put off named,
// and the refusals.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "coord/four_parameters.h"

namespace kestavo::coord {
namespace {

ListedPoint common(const std::string& name, double x, double y, double X, double Y) {
  return {name, {x, y, X, Y}, {}, 0};
}

// Site grid points and a national grid: a similarity of 38 m, 2.5 ppm and
// 3′ plus a few millimetres that no similarity explains.
std::vector<ListedPoint> sitePoints(const FourParameters& truth) {
  const double site[][2] = {{1000.000, 1000.000}, {1834.512, 1120.774}, {1650.203, 2210.908}, {905.117, 2398.441},
                            {1302.660, 1688.035}, {2210.418, 1801.202}, {1488.900, 2900.050}};
  const double noise[][2] = {{0.004, -0.003}, {-0.002, 0.005}, {0.003, 0.001}, {-0.005, -0.002},
                             {0.001, 0.002}, {0.002, -0.004}, {-0.003, 0.001}};
  std::vector<ListedPoint> out;
  for (std::size_t i = 0; i < std::size(site); ++i) {
    double X = 0, Y = 0;
    truth.apply(site[i][0], site[i][1], X, Y);
    out.push_back(common("K" + std::to_string(i + 1), site[i][0], site[i][1], X + noise[i][0], Y + noise[i][1]));
  }
  return out;
}

const FourParameters kTruth = fourParametersFrom(3381234.567, 501234.321, -180.0, 2.5);

// The normal equations of X′ = ΔX + a x − b y, Y′ = ΔY + b x + a y in the
// raw coordinates, solved by Gaussian elimination with partial pivoting.
std::array<double, 4> denseSolution(const std::vector<ListedPoint>& points) {
  double n[4][5] = {};
  for (const ListedPoint& p : points) {
    const double x = p.values[0], y = p.values[1];
    const double rows[2][5] = {{1, 0, x, -y, p.values[2]}, {0, 1, y, x, p.values[3]}};
    for (const auto& r : rows)
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j) n[i][j] += r[i] * r[j];
  }
  for (int k = 0; k < 4; ++k) {
    int pivot = k;
    for (int i = k + 1; i < 4; ++i)
      if (std::abs(n[i][k]) > std::abs(n[pivot][k])) pivot = i;
    std::swap(n[k], n[pivot]);
    for (int i = k + 1; i < 4; ++i) {
      const double factor = n[i][k] / n[k][k];
      for (int j = k; j < 5; ++j) n[i][j] -= factor * n[k][j];
    }
  }
  std::array<double, 4> u{};
  for (int i = 3; i >= 0; --i) {
    double s = n[i][4];
    for (int j = i + 1; j < 4; ++j) s -= n[i][j] * u[j];
    u[i] = s / n[i][i];
  }
  return u;
}

TEST(FourParameters, EqualTheIndependentLeastSquares) {
  const auto points = sitePoints(kTruth);
  const FourParameterFit fit = fitFourParameters(points);
  ASSERT_EQ(fit.problem, "");
  const auto u = denseSolution(points);
  // The raw normal equations lose digits to 3.4e6 m coordinates: 0.1 mm.
  EXPECT_NEAR(fit.parameters.dX, u[0], 1e-4);
  EXPECT_NEAR(fit.parameters.dY, u[1], 1e-4);
  EXPECT_NEAR(fit.parameters.a(), u[2], 1e-10);
  EXPECT_NEAR(fit.parameters.b(), u[3], 1e-10);
  double vv = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double x = points[i].values[0], y = points[i].values[1];
    const double vX = u[0] + u[2] * x - u[3] * y - points[i].values[2];
    const double vY = u[1] + u[3] * x + u[2] * y - points[i].values[3];
    EXPECT_NEAR(fit.points[i].vX, vX, 1e-4);
    EXPECT_NEAR(fit.points[i].vY, vY, 1e-4);
    vv += vX * vX + vY * vY;
  }
  EXPECT_EQ(fit.dof, 10);
  ASSERT_TRUE(fit.m0);
  EXPECT_NEAR(*fit.m0, std::sqrt(vv / 10), 1e-5);
  EXPECT_EQ(fit.suspect, "");
  // The similarity that made the points, within what their noise allows.
  EXPECT_NEAR(rotationSeconds(fit.parameters), -180.0, 0.5);
  EXPECT_NEAR(scalePpm(fit.parameters), 2.5, 3);
}

TEST(FourParameters, PointPutOffTwentyCentimetresIsNamed) {
  for (std::size_t off = 0; off < 7; ++off) {
    for (const auto& [dx, dy] : {std::pair{0.2, 0.0}, std::pair{0.0, -0.2}, std::pair{0.1414, 0.1414}}) {
      auto points = sitePoints(kTruth);
      points[off].values[2] += dx;
      points[off].values[3] += dy;
      const FourParameterFit fit = fitFourParameters(points);
      EXPECT_EQ(fit.suspect, points[off].name) << off << " " << dx << " " << dy;
    }
  }
  // Four points are the fewest where one can be named.
  auto four = sitePoints(kTruth);
  four.resize(4);
  four[2].values[2] += 0.2;
  EXPECT_EQ(fitFourParameters(four).suspect, "K3");
}

TEST(FourParameters, ExactPointsFitExactlyAndNoneIsSuspect) {
  std::vector<ListedPoint> points;
  for (const auto& p : sitePoints(kTruth)) {
    double X = 0, Y = 0;
    kTruth.apply(p.values[0], p.values[1], X, Y);
    // Written to 0.1 mm, as a coordinate file carries them.
    points.push_back(common(p.name, p.values[0], p.values[1], std::round(X * 1e4) / 1e4, std::round(Y * 1e4) / 1e4));
  }
  const FourParameterFit fit = fitFourParameters(points);
  EXPECT_EQ(fit.suspect, "");
  EXPECT_NEAR(rotationSeconds(fit.parameters), -180.0, 0.01);
  EXPECT_NEAR(scalePpm(fit.parameters), 2.5, 0.05);
  EXPECT_LT(*fit.m0, 0.0001);
}

TEST(FourParameters, TwoPointsFitWithoutRedundancyAndTooFewOrOneSpotRefused) {
  const auto points = sitePoints(kTruth);
  const FourParameterFit two = fitFourParameters({points[0], points[1]});
  EXPECT_EQ(two.problem, "");
  EXPECT_EQ(two.dof, 0);
  EXPECT_FALSE(two.m0);
  EXPECT_NEAR(two.points[0].vX, 0, 1e-6);
  EXPECT_EQ(fitFourParameters({points[0]}).problem, "公共点只有 1 个：求四参数至少要 2 个");
  EXPECT_EQ(fitFourParameters({}).problem, "公共点只有 0 个：求四参数至少要 2 个");
  const FourParameterFit spot = fitFourParameters(
      {common("A", 100, 200, 5, 6), common("B", 100, 200, 7, 8), common("C", 100, 200.0005, 9, 10)});
  EXPECT_EQ(spot.problem, "公共点在第一个坐标系中都在同一位置：求不出旋转和尺度");
}

TEST(FourParameters, GivenParametersApplied) {
  const FourParameters p = fourParametersFrom(10, -20, 3600, 1000);  // 1°, 1‰
  double X = 0, Y = 0;
  p.apply(1000, 0, X, Y);
  const double r = std::numbers::pi / 180;
  EXPECT_NEAR(X, 10 + 1001 * std::cos(r), 1e-9);
  EXPECT_NEAR(Y, -20 + 1001 * std::sin(r), 1e-9);
}

}  // namespace
}  // namespace kestavo::coord
