#pragma once
// Variance component estimation for a parametric adjustment whose
// observations fall into groups of different kinds (directions, distances,
// azimuths): Helmert's estimate in Förstner's iterated form. With the
// weights of the current step, each group's variance factor is
//   σ̂²ᵍ = vᵍᵀ Pᵍ vᵍ / rᵍ,   rᵍ = Σᵢ∈ᵍ rᵢ = nᵍ − tr(N⁻¹ Nᵍ),
// the group's share of the redundancy; its weights are divided by
// σ̂²ᵍ / σ0² and the adjustment repeated until every factor is one. At
// that point Helmert's rigorous equations reduce to the same estimate.
// Toolkit-free, on the sparse least squares the adjustments share.
#include <string>
#include <vector>

#include "adjustment/least_squares.h"

namespace kestavo::adjustment {

// Iterations stop once every group's factor is within this of one.
inline constexpr double kVarianceFactorTolerance = 1e-6;
inline constexpr int kMaxVarianceIterations = 50;
// A group whose share of the redundancy is under this estimates nothing:
// its observations are checked by too few others for vᵀPv to say anything
// of their own precision; its weights are kept as given.
inline constexpr double kMinimumGroupRedundancy = 0.5;

struct VarianceGroup {
  int count = 0;           // observations in the group
  double redundancy = 0;   // rᵍ at the final weights
  bool estimated = false;  // its share of the redundancy allowed an estimate
  // The group's a posteriori standard error of unit weight, √(vᵍᵀ P⁰ᵍ vᵍ / rᵍ)
  // with the a priori weights P⁰ at the final solution: σ0 times the root
  // of the factor its a priori variances were scaled by; in σ0's units.
  double s0 = 0;
  double factor = 1;  // the estimated variances over the a priori ones
};

struct VarianceComponents {
  bool solved = false;     // false: the normal matrix was singular (`why` says so)
  bool converged = false;  // every factor settled within kMaxVarianceIterations
  int iterations = 0;
  std::vector<VarianceGroup> groups;  // by group index
};

// `rows` as weighted a priori (pᵢ = (σ0 / σᵢ)²), linearised at the
// adjusted values; `group[i]` the group of row i, from 0 to groupCount − 1.
VarianceComponents estimateVarianceComponents(int unknowns, const std::vector<EquationRow>& rows,
                                              const std::vector<int>& group, int groupCount, double sigma0,
                                              std::string& why);

}  // namespace kestavo::adjustment
