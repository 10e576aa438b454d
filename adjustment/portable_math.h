#pragma once
// atan2 and hypot from + − × ÷ and √ alone, which IEEE arithmetic rounds
// the same everywhere: the desktop's C library and the page's round their
// own atan2 and hypot differently in the last bit, and an adjustment that
// starts from the same file must give the same doubles (the same shortest
// texts) in both.
#include <cmath>

namespace kestavo::adjustment {

inline constexpr double kPortablePi = 3.14159265358979323846;

// √(x² + y²); coordinates and cofactors are far from overflow.
inline double portableHypot(double x, double y) { return std::sqrt(x * x + y * y); }

// The angle of (x, y) from the x axis, radians in (−π, π], within a few
// units in the last place.
inline double portableAtan2(double y, double x) {
  constexpr double kTanTwelfth = 0.267949192431122706473;  // tan(π/12) = 2 − √3
  constexpr double kRootThree = 1.73205080756887729353;
  const double ay = std::fabs(y), ax = std::fabs(x);
  if (ax == 0 && ay == 0)
    return std::signbit(x) ? std::copysign(kPortablePi, y) : std::copysign(0.0, y);
  const bool swapped = ay > ax;
  double t = swapped ? ax / ay : ay / ax;  // [0, 1]
  double base = 0;
  if (t > kTanTwelfth) {  // atan t = π/6 + atan((√3 t − 1)/(√3 + t))
    t = (kRootThree * t - 1) / (kRootThree + t);
    base = kPortablePi / 6;
  }
  // atan t = t − t³/3 + t⁵/5 − …, |t| ≤ 0.268: 15 terms reach 10⁻¹⁸.
  const double t2 = t * t;
  double sum = 0;
  for (int k = 15; k >= 0; --k) sum = (k % 2 == 0 ? 1.0 : -1.0) / (2 * k + 1) + t2 * sum;
  double a = base + t * sum;
  if (swapped) a = kPortablePi / 2 - a;
  if (x < 0) a = kPortablePi - a;
  return std::copysign(a, y);
}

}  // namespace kestavo::adjustment
