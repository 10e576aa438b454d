#include "coord/gauss_kruger.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestavo::coord {
namespace {

constexpr double kDegree = std::numbers::pi / 180;
// Newton's method on τ′(τ) converges quadratically from τ = τ′; two steps
// reach double precision anywhere on the ellipsoid, five are a safe bound.
constexpr int kNewtonSteps = 5;
constexpr double kTauTolerance = 1e-15;  // relative

}  // namespace

KruegerSeries::KruegerSeries(double a, double f, double k0) : a_(a), e2_(f * (2 - f)), e_(std::sqrt(e2_)), k0_(k0) {
  const double n = f / (2 - f);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n, n6 = n5 * n;
  rectifyingRadius_ = a / (1 + n) * (1 + n2 / 4 + n4 / 64 + n6 / 256);
  alpha_[1] = n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180 - 127 * n5 / 288 + 7891 * n6 / 37800;
  alpha_[2] = 13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440 + 281 * n5 / 630 - 1983433 * n6 / 1935360;
  alpha_[3] = 61 * n3 / 240 - 103 * n4 / 140 + 15061 * n5 / 26880 + 167603 * n6 / 181440;
  alpha_[4] = 49561 * n4 / 161280 - 179 * n5 / 168 + 6601661 * n6 / 7257600;
  alpha_[5] = 34729 * n5 / 80640 - 3418889 * n6 / 1995840;
  alpha_[6] = 212378941 * n6 / 319334400;
  beta_[1] = n / 2 - 2 * n2 / 3 + 37 * n3 / 96 - n4 / 360 - 81 * n5 / 512 + 96199 * n6 / 604800;
  beta_[2] = n2 / 48 + n3 / 15 - 437 * n4 / 1440 + 46 * n5 / 105 - 1118711 * n6 / 3870720;
  beta_[3] = 17 * n3 / 480 - 37 * n4 / 840 - 209 * n5 / 4480 + 5569 * n6 / 90720;
  beta_[4] = 4397 * n4 / 161280 - 11 * n5 / 504 - 830251 * n6 / 7257600;
  beta_[5] = 4583 * n5 / 161280 - 108847 * n6 / 3991680;
  beta_[6] = 20648693 * n6 / 638668800;
}

double KruegerSeries::conformalTau(double tau) const {
  const double sigma = std::sinh(e_ * std::atanh(e_ * tau / std::hypot(1.0, tau)));
  return tau * std::hypot(1.0, sigma) - sigma * std::hypot(1.0, tau);
}

GridPoint KruegerSeries::forward(double latitude, double longitude) const {
  const double phi = latitude * kDegree, lambda = longitude * kDegree;
  const double cosLambda = std::cos(lambda), sinLambda = std::sin(lambda);
  // At a pole tan φ is some 1.6e16, which the formulas carry to ξ′ = ±π/2.
  const double tau = std::tan(phi);
  const double tauP = conformalTau(tau);
  // ξ′, η′: the conformal sphere's transverse Mercator, eqs. (10), (11).
  const double xiP = std::atan2(tauP, cosLambda);
  const double etaP = std::asinh(sinLambda / std::hypot(tauP, cosLambda));
  // ζ = ζ′ + Σ αj sin 2jζ′, eq. (11), and its derivative p′ − i q′.
  double xi = xiP, eta = etaP, p = 1, q = 0;
  for (int j = 1; j <= kOrder; ++j) {
    const double c = std::cos(2 * j * xiP), s = std::sin(2 * j * xiP);
    const double ch = std::cosh(2 * j * etaP), sh = std::sinh(2 * j * etaP);
    xi += alpha_[j] * s * ch;
    eta += alpha_[j] * c * sh;
    p += 2 * j * alpha_[j] * c * ch;
    q += 2 * j * alpha_[j] * s * sh;
  }
  GridPoint out;
  out.x = k0_ * rectifyingRadius_ * xi;
  out.y = k0_ * rectifyingRadius_ * eta;
  // γ = γ′ + γ″ and k = k0 k′ k″, eqs. (12), (13) and (26), (27).
  const double gammaP = std::atan2(tauP * sinLambda, std::hypot(1.0, tauP) * cosLambda);
  const double kP =
      std::sqrt(1 - e2_ * std::sin(phi) * std::sin(phi)) * std::hypot(1.0, tau) / std::hypot(tauP, cosLambda);
  out.convergence = (gammaP + std::atan2(q, p)) / kDegree;
  out.scale = k0_ * kP * rectifyingRadius_ / a_ * std::hypot(p, q);
  return out;
}

GeographicPoint KruegerSeries::inverse(double x, double y) const {
  const double xi = x / (k0_ * rectifyingRadius_), eta = y / (k0_ * rectifyingRadius_);
  // ζ′ = ζ − Σ βj sin 2jζ, eq. (11) inverted.
  double xiP = xi, etaP = eta;
  for (int j = 1; j <= kOrder; ++j) {
    xiP -= beta_[j] * std::sin(2 * j * xi) * std::cosh(2 * j * eta);
    etaP -= beta_[j] * std::cos(2 * j * xi) * std::sinh(2 * j * eta);
  }
  const double sinhEtaP = std::sinh(etaP), cosXiP = std::cos(xiP);
  const double tauP = std::sin(xiP) / std::hypot(sinhEtaP, cosXiP);  // eq. (18)
  const double lambda = std::atan2(sinhEtaP, cosXiP);
  // τ from τ′ by Newton's method, eqs. (19)–(21).
  double tau = tauP;
  for (int i = 0; i < kNewtonSteps; ++i) {
    const double tauPi = conformalTau(tau);
    const double slope = (1 - e2_) * std::hypot(1.0, tauPi) * std::hypot(1.0, tau) / (1 + (1 - e2_) * tau * tau);
    const double step = (tauP - tauPi) / slope;
    tau += step;
    if (std::abs(step) <= kTauTolerance * std::max(1.0, std::abs(tau))) break;
  }
  return {std::atan(tau) / kDegree, lambda / kDegree};
}

}  // namespace kestavo::coord
