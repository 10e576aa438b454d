#include "adjustment/chi_square.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestavo::adjustment {
namespace {

// Critical values as printed (three decimals) in the NIST/SEMATECH
// e-Handbook of Statistical Methods, 1.3.6.7.4 "Critical Values of the
// Chi-Square Distribution": p is the probability of staying under.
TEST(ChiSquareQuantile, AgreesWithThePublishedTable) {
  struct Case { double p; int dof; double printed; };
  const Case cases[] = {
      {0.025, 10, 3.247},  {0.975, 10, 20.483}, {0.975, 1, 5.024},   {0.95, 5, 11.070},
      {0.025, 20, 9.591},  {0.975, 20, 34.170}, {0.025, 30, 16.791}, {0.975, 30, 46.979},
      {0.025, 100, 74.222}, {0.975, 100, 129.561}, {0.05, 4, 0.711}, {0.99, 3, 11.345},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(chiSquareQuantile(c.p, c.dof), c.printed, 0.0005) << "p " << c.p << " dof " << c.dof;
}

// With two degrees of freedom the distribution is exponential: the
// quantile is −2 ln(1 − p) exactly.
TEST(ChiSquareQuantile, TwoDegreesOfFreedomInClosedForm) {
  for (double p : {1e-6, 0.025, 0.5, 0.975, 0.999999})
    EXPECT_NEAR(chiSquareQuantile(p, 2), -2 * std::log1p(-p), 1e-10 * (1 - 2 * std::log1p(-p))) << p;
}

// A network of thousands of points has tens of thousands of degrees of
// freedom: Wilson and Hilferty's cube-root approximation is good to a few
// parts in 10⁶ there.
TEST(ChiSquareQuantile, LargeDegreesOfFreedom) {
  const double z = 1.959963984540054;  // the standard normal's 0.975 quantile
  for (int dof : {5000, 20000, 200000}) {
    const double c = 2.0 / (9 * dof);
    EXPECT_NEAR(chiSquareQuantile(0.975, dof), dof * std::pow(1 - c + z * std::sqrt(c), 3), 1e-5 * dof) << dof;
    EXPECT_NEAR(chiSquareQuantile(0.025, dof), dof * std::pow(1 - c - z * std::sqrt(c), 3), 1e-5 * dof) << dof;
  }
}

TEST(ChiSquareQuantile, OutsideItsDomainIsNotANumber) {
  EXPECT_TRUE(std::isnan(chiSquareQuantile(0, 5)));
  EXPECT_TRUE(std::isnan(chiSquareQuantile(1, 5)));
  EXPECT_TRUE(std::isnan(chiSquareQuantile(0.5, 0)));
}

}  // namespace
}  // namespace kestavo::adjustment
