#pragma once
// The χ² distribution's quantiles, for the two-sided test of an a
// posteriori standard error against its a priori value.
namespace kestavo::adjustment {

// The value that a χ² variable of `dof` degrees of freedom stays under with
// probability p (0 < p < 1).
double chiSquareQuantile(double p, int dof);

}  // namespace kestavo::adjustment
