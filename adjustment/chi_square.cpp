#include "adjustment/chi_square.h"

#include <cmath>
#include <limits>

namespace kestavo::adjustment {

namespace {

// Enough terms for the series and the continued fraction to reach double
// precision for any dof a network can have (a + x of some 10⁶ at most).
constexpr int kMaxTerms = 100000;
constexpr double kRelativeTolerance = 1e-15;
constexpr double kTiny = 1e-300;  // keeps Lentz's continued fraction off a zero denominator

// P(a, x) = γ(a, x)/Γ(a), the regularised lower incomplete gamma function,
// by its series for x < a + 1 and by the continued fraction of
// Q = 1 − P otherwise (Abramowitz & Stegun 6.5.29 and 6.5.31).
double regularisedLowerGamma(double a, double x) {
  if (x <= 0) return 0;
  const double front = std::exp(a * std::log(x) - x - std::lgamma(a));  // xᵃ e⁻ˣ / Γ(a)
  if (x < a + 1) {
    double term = 1 / a, sum = term;
    for (int n = 1; n < kMaxTerms; ++n) {
      term *= x / (a + n);
      sum += term;
      if (std::fabs(term) < std::fabs(sum) * kRelativeTolerance) break;
    }
    return sum * front;
  }
  double b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
  for (int n = 1; n < kMaxTerms; ++n) {
    const double an = -n * (n - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1) < kRelativeTolerance) break;
  }
  return 1 - front * h;
}

}  // namespace

double chiSquareQuantile(double p, int dof) {
  if (!(p > 0 && p < 1) || dof < 1) return std::numeric_limits<double>::quiet_NaN();
  const double a = dof / 2.0;
  auto cdf = [&](double q) { return regularisedLowerGamma(a, q / 2); };
  // Bracket the quantile, then halve the bracket: the distribution function
  // rises monotonically, so bisection cannot miss it.
  double low = 0, high = dof + 10 * std::sqrt(2.0 * dof) + 10;
  while (cdf(high) < p) {
    low = high;
    high *= 2;
  }
  for (int i = 0; i < 200 && high - low > 1e-14 * high; ++i) {
    const double middle = (low + high) / 2;
    (cdf(middle) < p ? low : high) = middle;
  }
  return (low + high) / 2;
}

}  // namespace kestavo::adjustment
