// The figure's shape: the smallest angle of its four triangles against
// GB 50026's rule (not under 30°, an odd angle not under 25°), on an
// ordinary figure, one with a 27° angle and a thin one, each angle
// computed here from the coordinates by the law of cosines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "random_figure.h"
#include "report/report.h"
#include "report/report_csv.h"
#include "tests/report_rows.h"

namespace kestavo {
namespace {

using testing::csvValue;
using testing::Point;

kestavo::Figure jobFigureOf(const testing::Figure& f) {
  kestavo::Figure job;
  for (int k = 0; k < 4; ++k) job[coordinateColumn(k)] = f.coordinates[k];
  const char* names[] = {"P1", "B", "P2", "A"};
  for (int i = 1; i <= 4; ++i) job[nameColumn(i)] = names[i - 1];
  for (int j = 1; j <= 8; ++j) job[angleColumn(j)] = f.packed[j - 1];
  return job;
}

// The angle at `at` between `p` and `q`, degrees, by the law of cosines.
double cornerAngle(const Point& at, const Point& p, const Point& q) {
  const double a = std::hypot(p[0] - at[0], p[1] - at[1]), b = std::hypot(q[0] - at[0], q[1] - at[1]);
  const double c = std::hypot(p[0] - q[0], p[1] - q[1]);
  return std::acos((a * a + b * b - c * c) / (2 * a * b)) * testing::kDegreesPerRadian;
}

// The smallest angle of A-P1-B, B-P2-A, A-P1-P2 and B-P1-P2.
double smallestAngle(const std::array<Point, 4>& p) {
  const Point &A = p[0], &B = p[1], &P1 = p[2], &P2 = p[3];
  const std::array<std::array<Point, 3>, 4> triangles{{{A, P1, B}, {B, P2, A}, {A, P1, P2}, {B, P1, P2}}};
  double smallest = 180;
  for (const auto& t : triangles)
    for (int i = 0; i < 3; ++i) smallest = std::min(smallest, cornerAngle(t[i], t[(i + 1) % 3], t[(i + 2) % 3]));
  return smallest;
}

TEST(FigureShapeTest, TheSmallestAngleJudgesTheShape) {
  // X north, Y east: P1 west of the diagonal AB, P2 east of it.
  const double rad = 1 / testing::kDegreesPerRadian;
  // 27° at A in A-P1-B (P1 at 60° from B), P2 square on the diagonal.
  const double ap1 = 1000 * std::sin(60 * rad) / std::sin(93 * rad);
  const Point p1of27 = {std::round(ap1 * std::cos(27 * rad) * 1000) / 1000,
                        -std::round(ap1 * std::sin(27 * rad) * 1000) / 1000};
  struct Case {
    const char* name;
    std::array<Point, 4> points;
    const char* verdict;
  };
  const Case cases[] = {
      {"ordinary", {{{0, 0}, {1000, 0}, {500, -520}, {480, 500}}}, "合格"},
      {"a 27° angle", {{{0, 0}, {1000, 0}, p1of27, {500, 500}}}, "放宽"},
      {"thin", {{{0, 0}, {1523, 0}, {761, -60}, {762, 60}}}, "超限"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::Figure figure = testing::figureThrough(c.points);
    const double expected = smallestAngle(c.points);
    for (Grade grade : {Grade::Fourth, Grade::None}) {
      const Report report = buildReport(jobFigureOf(figure), 1, grade, "", "");
      ASSERT_TRUE(report.statistics);
      // Angles typed to 0.01″ and adjusted: within a second of the
      // coordinates' own.
      EXPECT_NEAR(report.statistics->minAngle, expected, 1.0 / 3600);
      EXPECT_NEAR(std::stod(csvValue(report, "geometry.min_angle")), expected, 1.0 / 3600);
      EXPECT_EQ(report.shapeVerdict(), c.verdict);
      EXPECT_EQ(csvValue(report, "check.geometry"), c.verdict);
      const bool over = std::string(c.verdict) == "超限";
      EXPECT_EQ(report.conclusion().find("图形最小角") != std::string::npos, over) << report.conclusion();
      EXPECT_EQ(report.needsAttention(), over) << report.conclusion();
    }
  }
  EXPECT_GE(smallestAngle(cases[1].points), 25);
  EXPECT_LT(smallestAngle(cases[1].points), 30);
  EXPECT_LT(smallestAngle(cases[2].points), 25);
}

}  // namespace
}  // namespace kestavo
