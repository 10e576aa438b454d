#include "network/placing/placing.h"

#include <cmath>
#include <numbers>

#include "adjustment/portable_math.h"

namespace kestavo::net {

using adjustment::portableAtan2;
using adjustment::portableHypot;
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
const double kMinimumCutSine = std::sin(kMinimumCutDegrees * std::numbers::pi / 180);

}  // namespace

double azimuthBetween(PlanePoint from, PlanePoint to) {
  const double a = portableAtan2(to.y - from.y, to.x - from.x);
  return a < 0 ? a + kTurn : a;
}

double wrappedRadians(double angle) {
  double a = std::fmod(angle, kTurn);
  if (a > std::numbers::pi) a -= kTurn;
  if (a <= -std::numbers::pi) a += kTurn;
  return a;
}

double distanceBetween(PlanePoint a, PlanePoint b) { return portableHypot(b.x - a.x, b.y - a.y); }

PlanePoint polarPoint(PlanePoint from, double azimuth, double distance) {
  return {from.x + distance * std::cos(azimuth), from.y + distance * std::sin(azimuth)};
}

std::optional<PlanePoint> intersection(PlanePoint p1, double azimuth1, PlanePoint p2, double azimuth2) {
  // p1 + t1·e1 = p2 + t2·e2, solved by Cramer's rule.
  const double c1 = std::cos(azimuth1), s1 = std::sin(azimuth1);
  const double c2 = std::cos(azimuth2), s2 = std::sin(azimuth2);
  const double det = c2 * s1 - c1 * s2;  // sin(azimuth1 − azimuth2)
  if (std::fabs(det) < kMinimumCutSine) return std::nullopt;
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  const double t1 = (c2 * dy - s2 * dx) / det;
  const double t2 = (c1 * dy - s1 * dx) / det;
  if (!(t1 > 0 && t2 > 0)) return std::nullopt;
  return polarPoint(p1, azimuth1, t1);
}

std::optional<PlanePoint> resection(const std::array<PlanePoint, 3>& q, const std::array<double, 3>& r) {
  // The centre of the circle through a and b on which the chord a→b is
  // seen turned clockwise by gamma: the chord's middle plus cot(gamma)
  // times the half chord turned a quarter.
  auto centre = [](PlanePoint a, PlanePoint b, double gamma, PlanePoint& out) {
    const double sine = std::sin(gamma);
    if (std::fabs(sine) < kMinimumCutSine) return false;
    const double cot = std::cos(gamma) / sine;
    const double hx = (b.x - a.x) / 2, hy = (b.y - a.y) / 2;
    out = {(a.x + b.x) / 2 - hy * cot, (a.y + b.y) / 2 + hx * cot};
    return true;
  };
  PlanePoint o12, o23;
  if (!centre(q[0], q[1], r[1] - r[0], o12) || !centre(q[1], q[2], r[2] - r[1], o23)) return std::nullopt;
  const double ux = o23.x - o12.x, uy = o23.y - o12.y;
  const double length = portableHypot(ux, uy);
  const double radius = distanceBetween(o12, q[1]);
  // Centres this close put the four points on nearly one circle.
  constexpr double kDangerRatio = 0.02;
  if (!(length > kDangerRatio * radius)) return std::nullopt;
  const double ex = ux / length, ey = uy / length;
  // q2 reflected in the line through o12 along e.
  const double vx = q[1].x - o12.x, vy = q[1].y - o12.y;
  const double along = vx * ex + vy * ey;
  const PlanePoint p{o12.x + 2 * along * ex - vx, o12.y + 2 * along * ey - vy};
  // The circles hold the angle up to a half turn: the observed angles
  // decide which arc the point is on.
  for (int i = 0; i < 3; ++i)
    if (distanceBetween(p, q[i]) < 1e-6 * radius) return std::nullopt;
  const double orientation = azimuthBetween(p, q[0]) - r[0];
  constexpr double kAgreeRadians = 1e-3;  // about 3.4′: far above noise, far below a wrong arc
  for (int i = 1; i < 3; ++i)
    if (std::fabs(wrappedRadians(azimuthBetween(p, q[i]) - r[i] - orientation)) > kAgreeRadians) return std::nullopt;
  return p;
}

std::optional<std::array<PlanePoint, 2>> distanceIntersection(PlanePoint c1, double d1, PlanePoint c2, double d2) {
  const double base = distanceBetween(c1, c2);
  if (!(base > 0)) return std::nullopt;
  const double along = (d1 * d1 - d2 * d2 + base * base) / (2 * base);
  const double h2 = d1 * d1 - along * along;
  if (!(h2 > 0)) return std::nullopt;
  const double h = std::sqrt(h2);
  // The cut at the point: sin γ = base·h / (d1·d2).
  if (base * h / (d1 * d2) < kMinimumCutSine) return std::nullopt;
  const double ex = (c2.x - c1.x) / base, ey = (c2.y - c1.y) / base;
  const PlanePoint foot{c1.x + along * ex, c1.y + along * ey};
  return std::array<PlanePoint, 2>{PlanePoint{foot.x - h * ey, foot.y + h * ex}, PlanePoint{foot.x + h * ey, foot.y - h * ex}};
}

}  // namespace kestavo::net
