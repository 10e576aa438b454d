#include "report/network_statistics.h"

#include <cmath>
#include <numbers>

namespace kestavo {
namespace {

// The statistics use the exact constants; the window's own figures keep
// theirs.
constexpr double kRadPerDeg = std::numbers::pi / 180;
constexpr double kSecondsPerDegree = 3600;
constexpr double kRadPerSecond = kRadPerDeg / kSecondsPerDegree;

using Row = std::array<double, 9>;  // one coefficient per angle, index 1..8

double cotDeg(double degrees) { return 1 / std::tan(degrees * kRadPerDeg); }

// d ln(sin x) per second of arc, for a sine in a side's numerator.
double logSine(double degrees) { return cotDeg(degrees) * kRadPerSecond; }

// The gradient of the natural logarithm of each side, per second of each
// adjusted angle, from the sine rule through the triangles the window
// uses: AP1 = AB sin b4 / sin(b2+b3), BP1 = AB sin b1 / sin(b2+b3),
// BP2 = AB sin b8 / sin(b6+b7), AP2 = AB sin b5 / sin(b6+b7),
// P1P2 = AP1 sin(b1+b8) / sin b7. The conditions make every other route
// give the same variance.
std::array<Row, kSideCount> sideGradients(const Row& b) {
  std::array<Row, kSideCount> g{};
  const double atP1 = -logSine(b[2] + b[3]);
  const double atP2 = -logSine(b[6] + b[7]);
  Row& ap1 = g[static_cast<int>(Side::AP1)];
  ap1[2] = ap1[3] = atP1;
  ap1[4] = logSine(b[4]);
  Row& bp1 = g[static_cast<int>(Side::BP1)];
  bp1[2] = bp1[3] = atP1;
  bp1[1] = logSine(b[1]);
  Row& bp2 = g[static_cast<int>(Side::BP2)];
  bp2[6] = bp2[7] = atP2;
  bp2[8] = logSine(b[8]);
  Row& ap2 = g[static_cast<int>(Side::AP2)];
  ap2[6] = ap2[7] = atP2;
  ap2[5] = logSine(b[5]);
  Row& p1p2 = g[static_cast<int>(Side::P1P2)];
  p1p2 = ap1;
  const double atA = logSine(b[1] + b[8]);  // the whole angle at A, P1 to P2
  p1p2[1] += atA;
  p1p2[8] += atA;
  p1p2[7] -= logSine(b[7]);
  return g;
}

// xᵀ Q y.
double quadratic(const Row& x, const std::array<Row, 9>& q, const Row& y) {
  double sum = 0;
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) sum += x[i] * q[i][j] * y[j];
  return sum;
}

// Qvv = Bᵀ(BBᵀ)⁻¹B for the four condition rows, by Cholesky.
std::array<Row, 9> residualCofactors(const std::array<Row, kRedundancy>& rows) {
  double n[kRedundancy][kRedundancy];
  for (int r = 0; r < kRedundancy; ++r)
    for (int s = 0; s < kRedundancy; ++s) {
      n[r][s] = 0;
      for (int j = 1; j <= 8; ++j) n[r][s] += rows[r][j] * rows[s][j];
    }
  double l[kRedundancy][kRedundancy] = {};
  for (int r = 0; r < kRedundancy; ++r)
    for (int s = 0; s <= r; ++s) {
      double sum = n[r][s];
      for (int k = 0; k < s; ++k) sum -= l[r][k] * l[s][k];
      l[r][s] = r == s ? std::sqrt(sum) : sum / l[s][s];
    }
  // Each angle's column of B, solved through L: z = L⁻¹ b_j; then
  // Qvv(i, j) = z_iᵀ z_j.
  double z[9][kRedundancy] = {};
  for (int j = 1; j <= 8; ++j)
    for (int r = 0; r < kRedundancy; ++r) {
      double sum = rows[r][j];
      for (int k = 0; k < r; ++k) sum -= l[r][k] * z[j][k];
      z[j][r] = sum / l[r][r];
    }
  std::array<Row, 9> qvv{};
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j)
      for (int r = 0; r < kRedundancy; ++r) qvv[i][j] += z[i][r] * z[j][r];
  return qvv;
}

// The standard ellipse of a point from the variances of its coordinates,
// X north and Y east, square millimetres.
ErrorEllipse ellipseOf(double xx, double yy, double xy) {
  const double mean = (xx + yy) / 2;
  const double radius = std::hypot((xx - yy) / 2, xy);
  ErrorEllipse e;
  e.a = std::sqrt(mean + radius);
  e.b = std::sqrt(std::fmax(mean - radius, 0));
  // The major axis, clockwise from north (from X towards Y).
  double phi = std::atan2(2 * xy, xx - yy) / 2 / kRadPerDeg;
  if (phi < 0) phi += 180;
  if (phi >= 180) phi -= 180;
  e.phi = phi;
  return e;
}

// The gradient of a new point's coordinates, metres per second of each
// angle, reached from A along the side `toPoint` at the azimuth of AB
// turned by `turn` × the angle `turning`.
struct PointGradient {
  Row x{}, y{};
};
PointGradient pointGradient(double sideLength, double azimuthDeg, const Row& logSide, int turning,
                            double turn) {
  PointGradient g;
  const double c = std::cos(azimuthDeg * kRadPerDeg), s = std::sin(azimuthDeg * kRadPerDeg);
  for (int j = 1; j <= 8; ++j) {
    const double along = sideLength * logSide[j];  // metres per second
    const double across = j == turning ? sideLength * turn * kRadPerSecond : 0;
    g.x[j] = c * along - s * across;
    g.y[j] = s * along + c * across;
  }
  return g;
}

ErrorEllipse propagate(const PointGradient& g, const std::array<Row, 9>& q, double s0) {
  const double scale = s0 * s0 * 1e6;  // to square millimetres
  return ellipseOf(quadratic(g.x, q, g.x) * scale, quadratic(g.y, q, g.y) * scale,
                   quadratic(g.x, q, g.y) * scale);
}

}  // namespace

const char* sideKey(Side side) {
  static const char* const kKeys[] = {"AP1", "BP1", "BP2", "AP2", "P1P2"};
  return kKeys[static_cast<int>(side)];
}

double smallestTriangleAngle(const std::array<double, 9>& b) {
  // Each triangle's three angles: a single b(j) or the sum of two at a
  // point the diagonal splits.
  const double angles[] = {b[1], b[2] + b[3], b[4],   // A-P1-B
                           b[5], b[6] + b[7], b[8],   // B-P2-A
                           b[1] + b[8], b[2], b[7],   // A-P1-P2
                           b[4] + b[5], b[3], b[6]};  // B-P1-P2
  double smallest = angles[0];
  for (double a : angles) smallest = std::fmin(smallest, a);
  return smallest;
}

NetworkStatistics networkStatistics(const AdjustWork& work, const std::array<double, 9>& observed,
                                    const std::array<double, 9>& corrections, double testSigma,
                                    double designSigma) {
  NetworkStatistics st;
  const Row& b = work.B;  // adjusted angles, degrees

  // σ0 from the eight total corrections, redundancy 4.
  double vv = 0;
  for (int j = 1; j <= 8; ++j) vv += corrections[j] * corrections[j];
  st.s0 = std::sqrt(vv / kRedundancy);

  // Closures of the four triangles from the observed angles: T1 and T2
  // are the window's w(1--1) and w(1--2); T3 = A-P1-P2, T4 = B-P1-P2.
  const Row& o = observed;
  st.T[1] = work.w11;
  st.T[2] = work.w12;
  st.T[3] = ((((o[1] + o[8]) + o[2]) + o[7]) - 180) * kSecondsPerDegree;
  st.T[4] = ((((o[4] + o[5]) + o[3]) + o[6]) - 180) * kSecondsPerDegree;
  double ww = 0;
  for (int t = 1; t <= kTriangles; ++t) ww += st.T[t] * st.T[t];
  st.mbeta = std::sqrt(ww / (3 * kTriangles));

  // The conditions at the adjusted angles: two triangles, opposite angles
  // b1 + b2 = b5 + b6, and the pole condition in d ln sin.
  std::array<Row, kRedundancy> conditions{};
  for (int j = 1; j <= 4; ++j) conditions[0][j] = 1;
  for (int j = 5; j <= 8; ++j) conditions[1][j] = 1;
  conditions[2][1] = conditions[2][2] = 1;
  conditions[2][5] = conditions[2][6] = -1;
  for (int j = 1; j <= 8; ++j) conditions[3][j] = (j % 2 == 1 ? 1 : -1) * cotDeg(b[j]);
  const std::array<Row, 9> qvv = residualCofactors(conditions);
  std::array<Row, 9> q{};  // cofactors of the adjusted angles
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) q[i][j] = (i == j ? 1 : 0) - qvv[i][j];

  // Relative errors of the sides; the base AB is given, without error.
  // The relative error of a side per second of unit weight, its
  // logarithm's standard error: √(gᵀ Q g).
  const auto gradients = sideGradients(b);
  std::array<double, kSideCount> perSecond{};
  for (int k = 0; k < kSideCount; ++k) {
    perSecond[k] = std::sqrt(std::fmax(quadratic(gradients[k], q, gradients[k]), 0));
    st.relative[k] = 1 / (st.s0 * perSecond[k]);  // infinite when σ0 is zero
    if (designSigma > 0) st.relativeDesign[k] = 1 / (designSigma * perSecond[k]);
    if (perSecond[k] > perSecond[static_cast<int>(st.weakest)]) st.weakest = static_cast<Side>(k);
  }
  st.minAngle = smallestTriangleAngle(b);

  // The new points, each reached from A.
  const double base = std::hypot(work.Xb - work.Xa, work.Yb - work.Ya);
  const double azimuthAB = std::atan2(work.Yb - work.Ya, work.Xb - work.Xa) / kRadPerDeg;
  const double ap1 = base * std::sin(b[4] * kRadPerDeg) / std::sin((b[2] + b[3]) * kRadPerDeg);
  const double ap2 = base * std::sin(b[5] * kRadPerDeg) / std::sin((b[6] + b[7]) * kRadPerDeg);
  st.ellipse[0] = propagate(
      pointGradient(ap1, azimuthAB - b[1], gradients[static_cast<int>(Side::AP1)], 1, -1), q, st.s0);
  st.ellipse[1] = propagate(
      pointGradient(ap2, azimuthAB + b[8], gradients[static_cast<int>(Side::AP2)], 8, +1), q, st.s0);

  // Data snooping: w(j) = v(j) / (σ √r(j)); the largest beyond the
  // critical value names the suspect, with ∇ = −v / r.
  st.testSigma = testSigma;
  double largest = kCriticalW;
  for (int j = 1; j <= 8; ++j) {
    st.redundancy[j] = qvv[j][j];
    st.wtest[j] = corrections[j] / (testSigma * std::sqrt(st.redundancy[j]));
    if (std::fabs(st.wtest[j]) > largest) {
      largest = std::fabs(st.wtest[j]);
      st.suspect = j;
    }
  }
  if (st.suspect) st.suspectError = -corrections[st.suspect] / st.redundancy[st.suspect];
  return st;
}

}  // namespace kestavo
