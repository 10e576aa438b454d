#pragma once
// The levels of the tests every adjustment reports: s0 against its a priori
// value, and each observation's standardised residual.
namespace kestavo::adjustment {

// Baarda's w-test: two-sided, α = 0.001.
inline constexpr double kCriticalW = 3.29;
// The χ² test of s0 against the a priori standard error of unit weight:
// two-sided, α = 0.05.
inline constexpr double kChiSquareAlpha = 0.05;

struct ChiSquareTest {
  double statistic = 0;         // vᵀPv / σ0² = dof · s0² / σ0²
  double lower = 0, upper = 0;  // χ²(dof) quantiles at α/2 and 1 − α/2
  bool passed = false;          // 通过
};

}  // namespace kestavo::adjustment
