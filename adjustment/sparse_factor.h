#pragma once
// The factor L D Lᵀ = P N Pᵀ of a normal matrix N, behind one face for the
// two factorisations the core carries: Eigen's simplicial one (everywhere,
// the page included) and CHOLMOD's supernodal one with a nested-dissection
// ordering (natively, several times faster on large networks). Both give
// the same solution and the same selected inverse to rounding.
#include <Eigen/SparseCore>
#include <memory>
#include <vector>

namespace kestavo::adjustment {

// N's lower triangle (row >= column), compressed columns.
using NormalMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

// L column by column in the factor's order, for the selected inverse: the
// rows of column j are row[start[j] + skip] … row[start[j + 1] − 1],
// increasing and below the diagonal (the first `skip` entries of each
// column, its diagonal where the factor keeps it there, are passed over).
struct FactorColumns {
  int n = 0;
  const int* start = nullptr;
  const int* row = nullptr;
  const double* value = nullptr;
  int skip = 0;
  std::vector<double> pivots;  // D, in the factor's order
};

class SparseFactor {
 public:
  virtual ~SparseFactor() = default;
  // The fill-reducing ordering and the factor's pattern for N's pattern.
  virtual void analyse(const NormalMatrix& lower) = 0;
  // False when N is not positive definite to working precision.
  virtual bool factorise(const NormalMatrix& lower) = 0;
  virtual Eigen::VectorXd solve(const Eigen::VectorXd& rightSide) = 0;
  // position[unknown]: its index in the factor's order.
  virtual std::vector<int> position() const = 0;
  // D of L D Lᵀ in the factor's order.
  virtual std::vector<double> pivots() const = 0;
  // L as columns; the factor may change form to give them, after which it
  // must be analysed again before the next factorisation.
  virtual FactorColumns columns() = 0;
  virtual bool needsAnalysisAfterColumns() const = 0;
};

// Eigen's simplicial LDLᵀ with an approximate-minimum-degree ordering.
std::unique_ptr<SparseFactor> simplicialFactor();
// CHOLMOD's supernodal LLᵀ with METIS's nested dissection, where the build
// has CHOLMOD (KESTAVO_CHOLMOD: natively, not in the page).
std::unique_ptr<SparseFactor> supernodalFactor();
// CHOLMOD's where the build has it, else Eigen's.
std::unique_ptr<SparseFactor> supernodalOrSimplicialFactor();

}  // namespace kestavo::adjustment
