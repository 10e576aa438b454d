#include "adjustment/least_squares.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "adjustment/selected_inverse.h"
#include "adjustment/sparse_factor.h"

namespace kestavo::adjustment {

namespace {

// A pivot of the factor smaller than this share of its diagonal entry of N
// means that the unknown is fixed by no observation that the others leave
// over: the normal matrix is singular to working precision.
constexpr double kSingularPivotShare = 1e-10;

}  // namespace

struct LeastSquaresSolution::Selected {
  std::vector<int> position;  // position[unknown]: its index in the factor's order
  SelectedInverse inverse;
};

double LeastSquaresSolution::cofactor(int i, int j) const {
  if (!selected) return std::numeric_limits<double>::quiet_NaN();
  const Selected& s = *selected;
  int a = s.position[i], b = s.position[j];
  if (a == b) return s.inverse.diagonal[a];
  if (a < b) std::swap(a, b);  // row a, column b, below the diagonal
  return s.inverse.below(a, b);
}

namespace {

// `entries` is the caller's, kept from one iteration to the next: on a
// large network it is tens of megabytes, which the system would otherwise
// hand out and zero afresh each time.
NormalMatrix normalMatrix(int unknowns, const std::vector<EquationRow>& rows,
                          Eigen::VectorXd& rightSide,
                          std::vector<Eigen::Triplet<double, int>>& entries) {
  entries.clear();
  std::size_t count = 0;
  for (const EquationRow& row : rows)
    count += row.coefficients.size() * (row.coefficients.size() + 1) / 2;
  entries.reserve(count);
  rightSide = Eigen::VectorXd::Zero(unknowns);
  for (const EquationRow& row : rows) {
    for (const auto& [j, aj] : row.coefficients) {
      rightSide[j] += aj * row.weight * row.misclosure;
      for (const auto& [k, ak] : row.coefficients)
        if (k >= j)
          entries.emplace_back(k, j, aj * row.weight * ak);  // lower triangle: row k >= column j
    }
  }
  NormalMatrix normal(unknowns, unknowns);
  normal.setFromTriplets(entries.begin(), entries.end());
  return normal;
}

bool samePattern(const NormalMatrix& a, const NormalMatrix& b) {
  return a.rows() == b.rows() && a.nonZeros() == b.nonZeros() &&
         std::equal(a.outerIndexPtr(), a.outerIndexPtr() + a.cols() + 1, b.outerIndexPtr()) &&
         std::equal(a.innerIndexPtr(), a.innerIndexPtr() + a.nonZeros(), b.innerIndexPtr());
}

const char* const kSingular = "法方程系数矩阵奇异：未知数无法全部确定";

}  // namespace

struct LeastSquaresSolver::Factorisation {
  std::unique_ptr<SparseFactor> factor;
  Factoriser factoriser = Factoriser::Simplicial;
  NormalMatrix pattern;  // the normal matrix the ordering was found for (its pattern)
  bool analysed = false;
  std::vector<int> position;  // position[unknown] in the factor's order
  std::vector<Eigen::Triplet<double, int>> entries;  // N's, as the rows give them
};

LeastSquaresSolver::LeastSquaresSolver() : factorisation_(std::make_unique<Factorisation>()) {}
LeastSquaresSolver::~LeastSquaresSolver() = default;

std::optional<LeastSquaresSolution> LeastSquaresSolver::solve(int unknowns,
                                                              const std::vector<EquationRow>& rows,
                                                              const LeastSquaresOptions& options,
                                                              std::string& why) {
  Factorisation& f = *factorisation_;
  Eigen::VectorXd rightSide;
  NormalMatrix normal = normalMatrix(unknowns, rows, rightSide, f.entries);
  normal.makeCompressed();
  const Factoriser factoriser = options.factoriser != Factoriser::Fastest ? options.factoriser
                                : rows.size() <= kPageRows                ? Factoriser::Simplicial
                                                                          : Factoriser::Supernodal;
  if (!f.factor || f.factoriser != factoriser) {
    f.factor =
        factoriser == Factoriser::Simplicial ? simplicialFactor() : supernodalOrSimplicialFactor();
    f.factoriser = factoriser;
    f.analysed = false;
  }
  if (unknowns == 0) {
    LeastSquaresSolution solution;
    solution.residual.resize(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
      solution.residual[r] = -rows[r].misclosure;
      solution.vtpv += rows[r].weight * rows[r].misclosure * rows[r].misclosure;
    }
    if (options.cofactors) solution.redundancy.assign(rows.size(), 1.0);
    return solution;
  }
  if (!f.analysed || !samePattern(normal, f.pattern)) {
    f.factor->analyse(normal);
    f.pattern = normal;
    f.analysed = true;
    f.position = f.factor->position();
  }
  if (!f.factor->factorise(normal)) {
    why = kSingular;
    return std::nullopt;
  }
  const std::vector<double> pivots = f.factor->pivots();
  for (int i = 0; i < unknowns; ++i) {
    const double d = pivots[f.position[i]], nii = normal.coeff(i, i);
    if (!(nii > 0) || !(d > kSingularPivotShare * nii) || !std::isfinite(d)) {
      why = kSingular;
      return std::nullopt;
    }
  }

  LeastSquaresSolution solution;
  const Eigen::VectorXd x = f.factor->solve(rightSide);
  solution.correction.assign(x.data(), x.data() + unknowns);
  solution.residual.resize(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    double v = -rows[r].misclosure;
    for (const auto& [j, a] : rows[r].coefficients) v += a * x[j];
    solution.residual[r] = v;
    solution.vtpv += rows[r].weight * v * v;
  }
  if (options.cofactors) addCofactors(solution, rows);
  return solution;
}

void LeastSquaresSolver::addCofactors(LeastSquaresSolution& solution,
                                      const std::vector<EquationRow>& rows) const {
  Factorisation& f = *factorisation_;
  auto selected = std::make_shared<LeastSquaresSolution::Selected>();
  if (f.analysed) {
    selected->position = f.position;
    selected->inverse = selectedInverse(f.factor->columns());
    if (f.factor->needsAnalysisAfterColumns()) f.analysed = false;
  }
  solution.selected = selected;
  solution.redundancy.resize(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    double aqa = 0;  // aᵢ Q aᵢᵀ
    const auto& c = rows[r].coefficients;
    for (std::size_t m = 0; m < c.size(); ++m) {
      aqa += c[m].second * c[m].second * solution.cofactor(c[m].first, c[m].first);
      for (std::size_t k = m + 1; k < c.size(); ++k)
        aqa += 2 * c[m].second * c[k].second * solution.cofactor(c[m].first, c[k].first);
    }
    solution.redundancy[r] = 1 - rows[r].weight * aqa;
  }
}

std::optional<LeastSquaresSolution> solveLeastSquares(int unknowns,
                                                      const std::vector<EquationRow>& rows,
                                                      const LeastSquaresOptions& options,
                                                      std::string& why) {
  LeastSquaresSolver solver;
  return solver.solve(unknowns, rows, options, why);
}

}  // namespace kestavo::adjustment
