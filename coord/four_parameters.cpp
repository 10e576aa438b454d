#include "coord/four_parameters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestavo::coord {
namespace {

constexpr double kSecondsPerRadian = 180 * 3600 / std::numbers::pi;
// Common points whose spread about their centroid is below this (m²) lie
// on one spot: the rotation and scale are not determined.
constexpr double kSmallestSpread = 1e-6;
// A redundancy below this leaves the residual no information to test.
constexpr double kSmallestRedundancy = 1e-9;

}  // namespace

double FourParameters::a() const { return (1 + scale) * std::cos(rotation); }
double FourParameters::b() const { return (1 + scale) * std::sin(rotation); }

void FourParameters::apply(double x, double y, double& X, double& Y) const {
  X = dX + (a() * x - b() * y);
  Y = dY + (b() * x + a() * y);
}

FourParameters fourParametersFrom(double dX, double dY, double rotationSeconds, double scalePpm) {
  return {dX, dY, rotationSeconds / kSecondsPerRadian, scalePpm * 1e-6};
}

double rotationSeconds(const FourParameters& p) { return p.rotation * kSecondsPerRadian; }
double scalePpm(const FourParameters& p) { return p.scale * 1e6; }

FourParameterFit fitFourParameters(const std::vector<ListedPoint>& common) {
  FourParameterFit fit;
  const std::size_t n = common.size();
  if (n < 2) {
    fit.problem = "公共点只有 " + std::to_string(n) + " 个：求四参数至少要 2 个";
    return fit;
  }
  // About the centroids the normal equations fall apart (N is diagonal:
  // n, n, S, S) and large national coordinates lose no digits.
  double cx = 0, cy = 0, cX = 0, cY = 0;
  for (const ListedPoint& p : common) cx += p.values[0], cy += p.values[1], cX += p.values[2], cY += p.values[3];
  cx /= n, cy /= n, cX /= n, cY /= n;
  double spread = 0, sa = 0, sb = 0;
  for (const ListedPoint& p : common) {
    const double x = p.values[0] - cx, y = p.values[1] - cy, X = p.values[2] - cX, Y = p.values[3] - cY;
    spread += x * x + y * y;
    sa += x * X + y * Y;
    sb += x * Y - y * X;
  }
  if (spread < kSmallestSpread) {
    fit.problem = "公共点在第一个坐标系中都在同一位置：求不出旋转和尺度";
    return fit;
  }
  const double a = sa / spread, b = sb / spread;
  FourParameters& t = fit.parameters;
  t.rotation = std::atan2(b, a);
  t.scale = std::hypot(a, b) - 1;
  t.dX = cX - (a * cx - b * cy);
  t.dY = cY - (b * cx + a * cy);

  fit.dof = static_cast<int>(2 * n) - 4;
  double vv = 0;
  for (const ListedPoint& p : common) {
    CommonPointFit f;
    f.name = p.name;
    f.x = p.values[0], f.y = p.values[1], f.X = p.values[2], f.Y = p.values[3];
    const double x = f.x - cx, y = f.y - cy;
    f.vX = (a * x - b * y) - (f.X - cX);
    f.vY = (b * x + a * y) - (f.Y - cY);
    // The hat matrix's block of a point is q·I, q = 1/n + ρ²/S.
    f.r = 1 - (1.0 / n + (x * x + y * y) / spread);
    vv += f.vX * f.vX + f.vY * f.vY;
    fit.points.push_back(f);
  }
  if (fit.dof > 0) fit.m0 = std::sqrt(vv / fit.dof);
  if (n < kFewestTestedPoints) return fit;

  // w = |v| / (σ √r) with σ estimated from the other points: vᵀv less the
  // point's own share |v|²/r over 2n − 6. A point put off does not
  // enlarge the yardstick it is measured by (the externally studentised
  // residual).
  double worst = kSuspectW;
  for (CommonPointFit& f : fit.points) {
    if (f.r < kSmallestRedundancy) continue;  // a point that fixes the fit alone is not tested
    const double others = std::max(0.0, vv - (f.vX * f.vX + f.vY * f.vY) / f.r);
    const double sigma = std::max(kSmallestTestedError, std::sqrt(others / (fit.dof - 2)));
    f.w = std::max(std::abs(f.vX), std::abs(f.vY)) / (sigma * std::sqrt(f.r));
    if (*f.w > worst) {
      worst = *f.w;
      fit.suspect = f.name;
    }
  }
  return fit;
}

}  // namespace kestavo::coord
