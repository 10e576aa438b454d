// Eigen's simplicial LDLᵀ: the factor the page uses, and the desktop's
// where CHOLMOD is not built.
#include <Eigen/SparseCholesky>

#include "adjustment/sparse_factor.h"

namespace kestavo::adjustment {
namespace {

class SimplicialFactor final : public SparseFactor {
 public:
  void analyse(const NormalMatrix& lower) override {
    factor_.analyzePattern(lower);
    n_ = static_cast<int>(lower.cols());
  }
  bool factorise(const NormalMatrix& lower) override {
    factor_.factorize(lower);
    return factor_.info() == Eigen::Success;
  }
  Eigen::VectorXd solve(const Eigen::VectorXd& rightSide) override {
    return factor_.solve(rightSide);
  }
  std::vector<int> position() const override {
    const auto& permutation = factor_.permutationP().indices();
    std::vector<int> at(n_);
    for (int i = 0; i < n_; ++i) at[i] = permutation.size() ? permutation[i] : i;
    return at;
  }
  std::vector<double> pivots() const override {
    const Eigen::VectorXd& d = factor_.vectorD();
    return std::vector<double>(d.data(), d.data() + d.size());
  }
  FactorColumns columns() override {
    const auto& l = factor_.matrixL().nestedExpression();  // strictly lower, unit diagonal implied
    FactorColumns c;
    c.n = static_cast<int>(l.cols());
    c.start = l.outerIndexPtr();
    c.row = l.innerIndexPtr();
    c.value = l.valuePtr();
    c.pivots = pivots();
    return c;
  }
  bool needsAnalysisAfterColumns() const override { return false; }

 private:
  Eigen::SimplicialLDLT<NormalMatrix, Eigen::Lower, Eigen::AMDOrdering<int>> factor_;
  int n_ = 0;
};

}  // namespace

std::unique_ptr<SparseFactor> simplicialFactor() { return std::make_unique<SimplicialFactor>(); }

}  // namespace kestavo::adjustment
