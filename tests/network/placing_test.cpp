// The plane constructions at their edges: lines that cut too narrowly or
// meet behind their origins, circles that do not meet, the danger circle.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "network/placing/placing.h"

namespace kestavo::net {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

TEST(Placing, IntersectionsThatPlaceNothing) {
  const PlanePoint a{0, 0}, b{0, 1000};
  // Rays from a and b, azimuths in degrees, and the point they meet at.
  struct Case {
    double fromA, fromB;
    bool meets;
    double x, y;
  };
  const Case cases[] = {
      {45, 315, true, 500, 500},                              // a right angle at (500, 500)
      {135, 225, true, -500, 500},                            // the same on the other side
      {45, 135, false, 0, 0},                                 // they meet behind b
      {88, 272, false, 0, 0},                                 // a 4° cut: under the 5° kept
      {87, 273, true, 500 * std::tan(3 * kDegree), 500},      // a 6° cut
      {90, 90, false, 0, 0},                                  // along the base line
  };
  for (const Case& c : cases) {
    const auto p = intersection(a, c.fromA * kDegree, b, c.fromB * kDegree);
    ASSERT_EQ(p.has_value(), c.meets) << c.fromA << " " << c.fromB;
    if (!p) continue;
    EXPECT_NEAR(p->x, c.x, 1e-9) << c.fromA;
    EXPECT_NEAR(p->y, c.y, 1e-9) << c.fromA;
  }
}

TEST(Placing, CirclesThatPlaceNothing) {
  const PlanePoint a{0, 0}, b{0, 1000};
  EXPECT_FALSE(distanceIntersection(a, 400, b, 500));      // too short to meet
  EXPECT_FALSE(distanceIntersection(a, 400, b, 1500));     // one inside the other
  EXPECT_FALSE(distanceIntersection(a, 500.4, b, 500.4));  // a cut of 4.6° at the point
  EXPECT_TRUE(distanceIntersection(a, 500.5, b, 500.5));   // a cut of 5.1°
  EXPECT_FALSE(distanceIntersection(a, 300, a, 300));      // one centre
  const auto both = distanceIntersection(a, 500 * std::sqrt(2.0), b, 500 * std::sqrt(2.0));
  ASSERT_TRUE(both);
  EXPECT_NEAR((*both)[0].x, -500, 1e-9);
  EXPECT_NEAR((*both)[1].x, 500, 1e-9);
  EXPECT_NEAR((*both)[0].y, 500, 1e-9);
}

TEST(Placing, ResectionOnTheDangerCircle) {
  // P(0, 0) is the centre of the circle through A, B, C and sees them at
  // 0°, 90° and 180°: well placed. A point on that circle is not.
  const PlanePoint a{1000, 0}, b{0, 1000}, c{-1000, 0};
  const auto free = resection({a, b, c}, {0, 90 * kDegree, 180 * kDegree});
  ASSERT_TRUE(free);
  EXPECT_NEAR(free->x, 0, 1e-6);
  EXPECT_NEAR(free->y, 0, 1e-6);
  // From (0, −1000), on the circle through A, B, C, A and C are 90° apart
  // and B in between at 45°: every point of that circle's arc sees them so.
  EXPECT_FALSE(resection({a, b, c}, {45 * kDegree, 90 * kDegree, 135 * kDegree}));
}

}  // namespace
}  // namespace kestavo::net
