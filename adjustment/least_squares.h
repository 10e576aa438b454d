#pragma once
// Parametric least squares on sparse normal equations, shared by the plane
// network and the level network: v = A x − l with weights P, x from
// N x = Aᵀ P l, N = Aᵀ P A, by a sparse Cholesky factorisation with a
// fill-reducing ordering (sparse_factor.h). The cofactors a reviewer needs
// (the blocks of the new points for their ellipses, and aᵢ Q aᵢᵀ for each
// observation's redundancy number) are taken from the entries of Q = N⁻¹
// on the factor's pattern (selected inversion, Takahashi's equations),
// never from a dense inverse.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestavo::adjustment {

// One linearised observation: v = Σ coefficient·x[unknown] − misclosure.
struct EquationRow {
  std::vector<std::pair<int, double>> coefficients;  // unknown index from 0, coefficient
  double misclosure = 0;  // l = observed − computed from the approximate values
  double weight = 1;      // p = (σ0 / σᵢ)², σ0 the unit weight's standard error
};

struct LeastSquaresSolution {
  std::vector<double> correction;  // x, one per unknown
  std::vector<double> residual;    // v, one per row, in the row's units
  double vtpv = 0;                 // vᵀPv
  std::vector<double> redundancy;  // rᵢ = 1 − pᵢ aᵢ Q aᵢᵀ, one per row (only when asked)
  // Q = N⁻¹ at (i, j); valid where N or its factor has an entry (every
  // pair of unknowns that share a row, every unknown with itself), and
  // only when cofactors were asked for.
  double cofactor(int i, int j) const;
  // Internal storage of the selected inverse, opaque to callers.
  struct Selected;
  std::shared_ptr<const Selected> selected;
};

// Which factorisation: the fastest the build has, or Eigen's simplicial
// one that the page uses. Up to kPageRows observations (what the page's
// tables hold, of a plane network or a level network) the fastest is the
// page's own, so that a network gives the same digits in the page and in
// the commands; past them, natively, CHOLMOD's supernodal one. The tests
// hold the two to each other.
enum class Factoriser { Fastest, Simplicial, Supernodal };
inline constexpr std::size_t kPageRows = 100000;

struct LeastSquaresOptions {
  bool cofactors = true;  // selected inverse and redundancy numbers
  Factoriser factoriser = Factoriser::Fastest;
};

// Fails (empty, with `why` set) when N is singular: a datum defect, an
// unknown that no row reaches.
std::optional<LeastSquaresSolution> solveLeastSquares(int unknowns,
                                                      const std::vector<EquationRow>& rows,
                                                      const LeastSquaresOptions& options,
                                                      std::string& why);

// The same solution for an iterated adjustment, whose rows keep their
// pattern from one iteration to the next: the fill-reducing ordering and
// the factor's pattern are found once, and the factor of the last solve is
// kept so that the cofactors can be added once the iteration has converged
// without factorising again.
class LeastSquaresSolver {
 public:
  LeastSquaresSolver();
  ~LeastSquaresSolver();
  LeastSquaresSolver(const LeastSquaresSolver&) = delete;
  LeastSquaresSolver& operator=(const LeastSquaresSolver&) = delete;

  std::optional<LeastSquaresSolution> solve(int unknowns, const std::vector<EquationRow>& rows,
                                            const LeastSquaresOptions& options, std::string& why);
  // The selected inverse and the redundancy numbers of `rows` (those of
  // the last solve) from the last solve's factor.
  void addCofactors(LeastSquaresSolution& solution, const std::vector<EquationRow>& rows) const;

 private:
  struct Factorisation;
  std::unique_ptr<Factorisation> factorisation_;
};

}  // namespace kestavo::adjustment
