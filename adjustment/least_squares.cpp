#include "adjustment/least_squares.h"

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kestavo::adjustment {

namespace {

using SparseMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
using Factor = Eigen::SimplicialLDLT<SparseMatrix, Eigen::Lower, Eigen::AMDOrdering<int>>;

// A pivot of the factor smaller than this share of its diagonal entry of N
// means that the unknown is fixed by no observation that the others leave
// over: the normal matrix is singular to working precision.
constexpr double kSingularPivotShare = 1e-10;

}  // namespace

// Q = N⁻¹ on the pattern of the factor L of the permuted N (rows below the
// diagonal, column by column, as L holds them) with its diagonal.
struct LeastSquaresSolution::Selected {
  std::vector<int> position;    // position[unknown]: its index in the factor's order
  std::vector<int> columnStart;  // of each column of L, into rows and values
  std::vector<int> rows;        // row indices, increasing within a column
  std::vector<double> values;   // Q at (row, column) in the factor's order
  std::vector<double> diagonal;  // Q at (k, k) in the factor's order
};

double LeastSquaresSolution::cofactor(int i, int j) const {
  if (!selected) return std::numeric_limits<double>::quiet_NaN();
  const Selected& s = *selected;
  int a = s.position[i], b = s.position[j];
  if (a == b) return s.diagonal[a];
  if (a < b) std::swap(a, b);  // row a, column b, below the diagonal
  auto first = s.rows.begin() + s.columnStart[b], last = s.rows.begin() + s.columnStart[b + 1];
  auto found = std::lower_bound(first, last, a);
  if (found == last || *found != a) return std::numeric_limits<double>::quiet_NaN();
  return s.values[found - s.rows.begin()];
}

namespace {

SparseMatrix normalMatrix(int unknowns, const std::vector<EquationRow>& rows, Eigen::VectorXd& rightSide) {
  std::vector<Eigen::Triplet<double, int>> entries;
  std::size_t count = 0;
  for (const EquationRow& row : rows) count += row.coefficients.size() * (row.coefficients.size() + 1) / 2;
  entries.reserve(count);
  rightSide = Eigen::VectorXd::Zero(unknowns);
  for (const EquationRow& row : rows) {
    for (const auto& [j, aj] : row.coefficients) {
      rightSide[j] += aj * row.weight * row.misclosure;
      for (const auto& [k, ak] : row.coefficients)
        if (k >= j) entries.emplace_back(k, j, aj * row.weight * ak);  // lower triangle: row k >= column j
    }
  }
  SparseMatrix normal(unknowns, unknowns);
  normal.setFromTriplets(entries.begin(), entries.end());
  return normal;
}

// Takahashi's equations for Z = (L D Lᵀ)⁻¹ on the pattern of L, from the
// last column back:
//   Z(j, i) = −Σ_{k ∈ L(:, i)} Z(j, k) L(k, i)   for j in the pattern of L(:, i)
//   Z(i, i) = 1/D(i) − Σ_{k ∈ L(:, i)} L(k, i) Z(k, i)
// Every Z(j, k) needed lies on the pattern already computed: the rows of a
// column of L below any of its entries k are in column k of L too.
void selectedInverse(const SparseMatrix& lower, const Eigen::VectorXd& pivots, LeastSquaresSolution::Selected& s) {
  const int n = static_cast<int>(lower.cols());
  const int* start = lower.outerIndexPtr();
  const int* row = lower.innerIndexPtr();
  const double* l = lower.valuePtr();
  s.columnStart.assign(start, start + n + 1);
  s.rows.assign(row, row + start[n]);
  s.values.assign(start[n], 0.0);
  s.diagonal.assign(n, 0.0);
  std::vector<double> sum(n, 0.0);  // Σ_k Z(j, k) L(k, i) for the rows j of column i
  for (int i = n - 1; i >= 0; --i) {
    const int begin = start[i], end = start[i + 1];
    for (int p = begin; p < end; ++p) sum[row[p]] = 0;
    for (int p = begin; p < end; ++p) {
      const int k = row[p];
      const double lki = l[p];
      sum[k] += s.diagonal[k] * lki;
      // Column k of Z holds Z(j, k) for the rows j > k of column i: walk
      // both patterns together.
      int q = start[k];
      for (int pj = p + 1; pj < end; ++pj) {
        const int j = row[pj];
        while (row[q] < j) ++q;
        const double zjk = s.values[q];
        sum[j] += zjk * lki;     // Z(j, k) L(k, i), k < j
        sum[k] += zjk * l[pj];   // Z(k, j) L(j, i), the symmetric entry
      }
    }
    double diagonal = 1 / pivots[i];
    for (int p = begin; p < end; ++p) {
      s.values[p] = -sum[row[p]];
      diagonal -= l[p] * s.values[p];
    }
    s.diagonal[i] = diagonal;
  }
}

}  // namespace

struct LeastSquaresSolver::Factorisation {
  Factor factor;
  SparseMatrix pattern;       // the normal matrix the ordering was found for (its pattern)
  bool analysed = false;
  std::vector<int> position;  // position[unknown] in the factor's order
};

LeastSquaresSolver::LeastSquaresSolver() : factorisation_(std::make_unique<Factorisation>()) {}
LeastSquaresSolver::~LeastSquaresSolver() = default;

namespace {

bool samePattern(const SparseMatrix& a, const SparseMatrix& b) {
  return a.rows() == b.rows() && a.nonZeros() == b.nonZeros() &&
         std::equal(a.outerIndexPtr(), a.outerIndexPtr() + a.cols() + 1, b.outerIndexPtr()) &&
         std::equal(a.innerIndexPtr(), a.innerIndexPtr() + a.nonZeros(), b.innerIndexPtr());
}

const char* const kSingular = "法方程系数矩阵奇异：未知数无法全部确定";

}  // namespace

std::optional<LeastSquaresSolution> LeastSquaresSolver::solve(int unknowns, const std::vector<EquationRow>& rows,
                                                              const LeastSquaresOptions& options, std::string& why) {
  Factorisation& f = *factorisation_;
  Eigen::VectorXd rightSide;
  SparseMatrix normal = normalMatrix(unknowns, rows, rightSide);
  normal.makeCompressed();
  if (!f.analysed || !samePattern(normal, f.pattern)) {
    f.factor.analyzePattern(normal);
    f.pattern = normal;
    f.analysed = true;
    const auto& permutation = f.factor.permutationP().indices();
    f.position.resize(unknowns);
    for (int i = 0; i < unknowns; ++i) f.position[i] = permutation.size() ? permutation[i] : i;
  }
  f.factor.factorize(normal);
  if (unknowns > 0 && f.factor.info() != Eigen::Success) {
    why = kSingular;
    return std::nullopt;
  }
  const Eigen::VectorXd& pivots = f.factor.vectorD();
  for (int i = 0; i < unknowns; ++i) {
    const double d = pivots[f.position[i]], nii = normal.coeff(i, i);
    if (!(nii > 0) || !(d > kSingularPivotShare * nii) || !std::isfinite(d)) {
      why = kSingular;
      return std::nullopt;
    }
  }

  LeastSquaresSolution solution;
  Eigen::VectorXd x = unknowns > 0 ? Eigen::VectorXd(f.factor.solve(rightSide)) : Eigen::VectorXd();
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

void LeastSquaresSolver::addCofactors(LeastSquaresSolution& solution, const std::vector<EquationRow>& rows) const {
  const Factorisation& f = *factorisation_;
  auto selected = std::make_shared<LeastSquaresSolution::Selected>();
  selected->position = f.position;
  selectedInverse(f.factor.matrixL().nestedExpression(), f.factor.vectorD(), *selected);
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

std::optional<LeastSquaresSolution> solveLeastSquares(int unknowns, const std::vector<EquationRow>& rows,
                                                      const LeastSquaresOptions& options, std::string& why) {
  LeastSquaresSolver solver;
  return solver.solve(unknowns, rows, options, why);
}

}  // namespace kestavo::adjustment
