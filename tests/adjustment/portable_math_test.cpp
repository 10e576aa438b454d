#include "adjustment/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kestavo::adjustment {
namespace {

// Within a few units in the last place of the C library's atan2 all round
// the circle, at every scale of coordinate differences a network has.
TEST(PortableMath, Atan2AsTheLibrarysWithinAFewUlps) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> angle(-kPortablePi, kPortablePi), scale(-3, 5);
  for (int i = 0; i < 200000; ++i) {
    const double a = angle(random), r = std::pow(10.0, scale(random));
    const double x = r * std::cos(a), y = r * std::sin(a);
    ASSERT_NEAR(portableAtan2(y, x), std::atan2(y, x), 8.9e-16) << x << " " << y;
  }
}

TEST(PortableMath, Atan2OnTheAxesAndAtTheOrigin) {
  struct Case { double y, x, angle; };
  const Case cases[] = {{0, 1, 0}, {1, 0, kPortablePi / 2}, {0, -1, kPortablePi}, {-1, 0, -kPortablePi / 2},
                        {1, 1, kPortablePi / 4}, {-1, -1, -3 * kPortablePi / 4}, {0, 0, 0}, {-0.0, -1, -kPortablePi}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(portableAtan2(c.y, c.x), c.angle) << c.y << " " << c.x;
  EXPECT_DOUBLE_EQ(portableHypot(3, 4), 5);
}

}  // namespace
}  // namespace kestavo::adjustment
