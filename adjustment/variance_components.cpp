#include "adjustment/variance_components.h"

#include <algorithm>
#include <cmath>

namespace kestavo::adjustment {

VarianceComponents estimateVarianceComponents(int unknowns, const std::vector<EquationRow>& rows,
                                              const std::vector<int>& group, int groupCount, double sigma0,
                                              std::string& why) {
  VarianceComponents out;
  out.groups.assign(groupCount, {});
  for (int g : group) ++out.groups[g].count;
  std::vector<EquationRow> weighted = rows;
  LeastSquaresSolver solver;
  const double unitVariance = sigma0 * sigma0;
  while (out.iterations < kMaxVarianceIterations) {
    std::optional<LeastSquaresSolution> solution = solver.solve(unknowns, weighted, {.cofactors = true}, why);
    if (!solution) return out;
    out.solved = true;
    ++out.iterations;
    std::vector<double> vtpv(groupCount, 0.0), vtp0v(groupCount, 0.0), r(groupCount, 0.0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const double v = solution->residual[i];
      vtpv[group[i]] += weighted[i].weight * v * v;
      vtp0v[group[i]] += rows[i].weight * v * v;
      r[group[i]] += solution->redundancy[i];
    }
    bool settled = true;
    std::vector<double> step(groupCount, 1.0);  // σ̂²ᵍ / σ0² of this iteration
    for (int g = 0; g < groupCount; ++g) {
      VarianceGroup& vg = out.groups[g];
      vg.redundancy = r[g];
      vg.estimated = r[g] >= kMinimumGroupRedundancy;
      vg.s0 = r[g] > 0 ? std::sqrt(vtp0v[g] / r[g]) : 0;
      if (!vg.estimated) continue;
      step[g] = vtpv[g] / r[g] / unitVariance;
      // A group without any residual (an exact fit) keeps its weights.
      if (!(step[g] > 0) || !std::isfinite(step[g])) step[g] = 1;
      if (std::fabs(step[g] - 1) > kVarianceFactorTolerance) settled = false;
    }
    if (settled) {
      out.converged = true;
      break;
    }
    for (int g = 0; g < groupCount; ++g) out.groups[g].factor *= step[g];
    for (std::size_t i = 0; i < rows.size(); ++i) weighted[i].weight = rows[i].weight / out.groups[group[i]].factor;
  }
  return out;
}

}  // namespace kestavo::adjustment
