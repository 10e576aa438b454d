#pragma once
// What a checker judges a braced quadrilateral by, beside the window's own
// figures: the a posteriori standard error of an angle (redundancy 4), the
// closures of all four triangles and Ferrero's angle error from them, the
// rigorous relative error of every side computed from the base, the
// standard error ellipses of the new points, and Baarda's data snooping.
//
// The cofactor matrix of the adjusted angles is Q = I − Qvv with
// Qvv = Bᵀ(BBᵀ)⁻¹B, B the four conditions (two triangles, opposite angles,
// pole) linearised at the adjusted angles, every angle of unit weight.
// Everything is propagated from Q and scaled by σ0.
#include <array>

#include "adjust/adjust_work.h"

namespace kestavo {

// The sides the report judges, in the order it lists them.
enum class Side { AP1, BP1, BP2, AP2, P1P2 };
inline constexpr int kSideCount = 5;
// "AP1": the side's key in the CSV report, after "rel.".
const char* sideKey(Side side);

struct ErrorEllipse {
  double a = 0, b = 0;  // semi-axes at σ0, a >= b, millimetres
  double phi = 0;       // azimuth of the major axis, degrees, 0 <= phi < 180
};

struct NetworkStatistics {
  double s0 = 0;                  // a posteriori standard error of an angle, seconds
  std::array<double, 5> T{};      // T[1..4]: closures of the four triangles, seconds
  double mbeta = 0;               // Ferrero's angle error from T1..T4, seconds
  std::array<double, kSideCount> relative{};  // N of 1/N per side; infinite when σ0 is 0
  // N of 1/N per side by design: the same propagation with the grade's
  // angle error in place of σ0; zero where no angle error was given.
  std::array<double, kSideCount> relativeDesign{};
  Side weakest = Side::AP1;       // the side with the largest cofactor (the smallest N)
  double minAngle = 0;            // the smallest angle of the four triangles, adjusted, degrees
  std::array<ErrorEllipse, 2> ellipse{};      // P1, P2
  std::array<double, 9> redundancy{};         // r(1..8), the diagonal of Qvv; they sum to 4
  std::array<double, 9> wtest{};              // standardized residuals w(1..8)
  double testSigma = 0;           // σ of the w-test, seconds
  int suspect = 0;                // the angle 1..8 the test names, 0 for none
  double suspectError = 0;        // its estimated error ∇ = −v/r, seconds
};

// Ferrero's formula over n triangles: m_β = √([WW] / 3n).
inline constexpr int kTriangles = 4;
// The figure's redundancy: eight angles, four conditions.
inline constexpr int kRedundancy = 4;
// The critical value of the w-test: two-sided, α = 0.001.
inline constexpr double kCriticalW = 3.29;
// The w-test's σ without a grade: the loosest grade's angle error, so that
// a slip is still caught and ordinary noise is not.
inline constexpr double kUngradedTestSigma = 10;

// `observed` and `adjusted` in degrees (index 1..8), `corrections` the
// total corrections in seconds (observed + correction = adjusted);
// `testSigma` the σ of the w-test in seconds; `designSigma` the grade's
// angle error in seconds for the sides by design, 0 for none.
NetworkStatistics networkStatistics(const AdjustWork& work, const std::array<double, 9>& observed,
                                    const std::array<double, 9>& corrections, double testSigma,
                                    double designSigma = 0);

// The twelve angles of the four triangles A-P1-B, B-P2-A, A-P1-P2 and
// B-P1-P2 from the eight angles b(1..8), degrees; the smallest of them.
double smallestTriangleAngle(const std::array<double, 9>& b);

}  // namespace kestavo
