// The condition adjustment against a rigorous one: a parametric least-squares
// adjustment of the same eight angles, with the coordinates of P1 and P2 as
// unknowns, solved with Eigen. Over a thousand random realistic figures the
// two must give the same points, the same unit-weight error and triangles
// that close.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "scripted_form.h"
#include "whole_run.h"

namespace kestavo {
namespace {

constexpr double kDegreesPerRadian = 57.295779513082320876798;  // 180 / pi, full precision
constexpr double kSecondsPerDegree = 3600;

using Point = std::array<double, 2>;  // X north, Y east, metres

// Azimuth p -> q in degrees, clockwise from north.
double azimuth(const Point& p, const Point& q) {
  const double a = std::atan2(q[1] - p[1], q[0] - p[0]) * kDegreesPerRadian;
  return a < 0 ? a + 360 : a;
}

// Each angle b(j) is turned clockwise at `vertex` from the ray to `to`
// round to the ray to `from`. Points: 0 A, 1 B, 2 P1, 3 P2.
struct AngleDef {
  int vertex, from, to;
};
constexpr AngleDef kAngles[8] = {{0, 1, 2}, {2, 0, 3}, {2, 3, 1}, {1, 2, 0},
                                 {1, 0, 3}, {3, 1, 2}, {3, 2, 0}, {0, 3, 1}};

double angleAt(const std::array<Point, 4>& p, const AngleDef& a) {
  const double turned = azimuth(p[a.vertex], p[a.from]) - azimuth(p[a.vertex], p[a.to]);
  return turned < 0 ? turned + 360 : turned;
}

// A reproducible stream of numbers, the same on every platform (the
// standard distributions are not).
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  double uniform(double lo, double hi) {
    return lo + (hi - lo) * double(engine_() >> 11) * 0x1p-53;
  }
  double normal() {  // Box-Muller
    const double u = uniform(0x1p-53, 1), v = uniform(0, 1);
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * 3.14159265358979323846 * v);
  }

 private:
  std::mt19937_64 engine_;
};

struct Figure {
  std::array<Point, 4> points;             // true A, B, P1, P2
  std::array<std::string, 4> coordinates;  // Xa, Ya, Xb, Yb as typed
  std::array<std::string, 8> packed;       // observed, DDD.MMSSss
  std::array<double, 8> observed;          // the same, in degrees
};

Point polar(const Point& from, double azimuthDegrees, double distance) {
  const double a = azimuthDegrees / kDegreesPerRadian;
  return {from[0] + distance * std::cos(a), from[1] + distance * std::sin(a)};
}

// A figure with every angle between 20 and 110 degrees, observed with an
// error of 2 seconds (standard deviation).
Figure randomFigure(Random& random) {
  for (;;) {
    Figure f;
    char text[64];
    Point A = {random.uniform(-1e5, 4e6), random.uniform(-1e5, 5e5)};
    Point B = polar(A, random.uniform(0, 360), random.uniform(300, 5000));
    for (int i = 0; i < 2; ++i) {
      std::snprintf(text, sizeof text, "%.3f", A[i]);
      f.coordinates[i] = text;
      A[i] = std::stod(text);
      std::snprintf(text, sizeof text, "%.3f", B[i]);
      f.coordinates[2 + i] = text;
      B[i] = std::stod(text);
    }
    const double base = std::hypot(B[0] - A[0], B[1] - A[1]), alpha = azimuth(A, B);
    const double b1 = random.uniform(25, 75), b4 = random.uniform(25, 75);
    const double b5 = random.uniform(25, 75), b8 = random.uniform(25, 75);
    const double rad = 1 / kDegreesPerRadian;
    const Point P1 = polar(A, alpha - b1, base * std::sin(b4 * rad) / std::sin((b1 + b4) * rad));
    const Point P2 = polar(A, alpha + b8, base * std::sin(b5 * rad) / std::sin((b5 + b8) * rad));
    f.points = {A, B, P1, P2};
    bool realistic = true;
    for (int j = 0; j < 8; ++j) {
      const double observed =
          angleAt(f.points, kAngles[j]) + 2 * random.normal() / kSecondsPerDegree;
      realistic = realistic && observed > 20 && observed < 110;
      // Hundredths of a second, packed as the user types them.
      const long long hundredths = std::llround(observed * 360000);
      std::snprintf(text, sizeof text, "%lld.%02lld%04lld", hundredths / 360000,
                    hundredths / 6000 % 60, hundredths % 6000);
      f.packed[j] = text;
      f.observed[j] = double(hundredths) / 360000;
    }
    if (realistic) return f;
  }
}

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
