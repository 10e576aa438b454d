// CHOLMOD's supernodal LLᵀ with METIS's nested-dissection ordering: dense
// blocks of columns factorised together, which on a network of thousands of
// points is several times faster than a column at a time. For the selected
// inverse the factor is turned into its simplicial LDLᵀ form in place.
#include <cholmod.h>

#include <cmath>

#include "adjustment/sparse_factor.h"

namespace kestavo::adjustment {
namespace {

class SupernodalFactor final : public SparseFactor {
 public:
  SupernodalFactor() {
    cholmod_start(&common_);
    common_.print =
        0;  // a matrix that is not positive definite is the caller's message, not CHOLMOD's
    common_.nmethods = 1;
    common_.method[0].ordering = CHOLMOD_METIS;
    common_.postorder = 1;
    common_.supernodal = CHOLMOD_SUPERNODAL;
  }
  ~SupernodalFactor() override {
    if (factor_) cholmod_free_factor(&factor_, &common_);
    cholmod_finish(&common_);
  }
  SupernodalFactor(const SupernodalFactor&) = delete;
  SupernodalFactor& operator=(const SupernodalFactor&) = delete;

  void analyse(const NormalMatrix& lower) override {
    if (factor_) cholmod_free_factor(&factor_, &common_);
    cholmod_sparse view = viewOf(lower);
    factor_ = cholmod_analyze(&view, &common_);
  }

  bool factorise(const NormalMatrix& lower) override {
    if (!factor_) return false;
    cholmod_sparse view = viewOf(lower);
    cholmod_factorize(&view, factor_, &common_);
    return common_.status == CHOLMOD_OK && factor_->minor == factor_->n;
  }

  Eigen::VectorXd solve(const Eigen::VectorXd& rightSide) override {
    cholmod_dense b{};
    b.nrow = b.d = static_cast<std::size_t>(rightSide.size());
    b.ncol = 1;
    b.nzmax = b.nrow;
    b.x = const_cast<double*>(rightSide.data());
    b.xtype = CHOLMOD_REAL;
    b.dtype = CHOLMOD_DOUBLE;
    cholmod_dense* x = cholmod_solve(CHOLMOD_A, factor_, &b, &common_);
    Eigen::VectorXd out =
        Eigen::Map<const Eigen::VectorXd>(static_cast<const double*>(x->x), rightSide.size());
    cholmod_free_dense(&x, &common_);
    return out;
  }

  std::vector<int> position() const override {
    const int n = static_cast<int>(factor_->n);
    const int* perm = static_cast<const int*>(factor_->Perm);  // perm[k]: the unknown at position k
    std::vector<int> at(n);
    for (int k = 0; k < n; ++k) at[perm[k]] = k;
    return at;
  }

  std::vector<double> pivots() const override {
    const int n = static_cast<int>(factor_->n);
    std::vector<double> d(n);
    const double* x = static_cast<const double*>(factor_->x);
    if (factor_->is_super) {
      // Supernode s holds columns super[s] … super[s + 1] − 1 as one dense
      // column-major block of pi[s + 1] − pi[s] rows from x[px[s]], its
      // diagonal block on top: D = L(k, k)².
      const int* super = static_cast<const int*>(factor_->super);
      const int* pi = static_cast<const int*>(factor_->pi);
      const int* px = static_cast<const int*>(factor_->px);
      for (std::size_t s = 0; s < factor_->nsuper; ++s) {
        const int rows = pi[s + 1] - pi[s];
        for (int k = super[s]; k < super[s + 1]; ++k) {
          const double lkk = x[px[s] + (k - super[s]) * (rows + 1)];
          d[k] = lkk * lkk;
        }
      }
    } else {
      const int* p = static_cast<const int*>(factor_->p);
      for (int k = 0; k < n; ++k) d[k] = factor_->is_ll ? x[p[k]] * x[p[k]] : x[p[k]];
    }
    return d;
  }

  FactorColumns columns() override {
    // Simplicial LDLᵀ, packed, each column's diagonal (D) first and its
    // rows below in increasing order.
    cholmod_change_factor(CHOLMOD_REAL, 0, 0, 1, 1, factor_, &common_);
    FactorColumns c;
    c.n = static_cast<int>(factor_->n);
    c.start = static_cast<const int*>(factor_->p);
    c.row = static_cast<const int*>(factor_->i);
    c.value = static_cast<const double*>(factor_->x);
    c.skip = 1;
    c.pivots = pivots();
    return c;
  }
  bool needsAnalysisAfterColumns() const override { return true; }

 private:
  // N's lower triangle as CHOLMOD reads it, without a copy.
  static cholmod_sparse viewOf(const NormalMatrix& lower) {
    cholmod_sparse a{};
    a.nrow = a.ncol = static_cast<std::size_t>(lower.rows());
    a.nzmax = static_cast<std::size_t>(lower.nonZeros());
    a.p = const_cast<int*>(lower.outerIndexPtr());
    a.i = const_cast<int*>(lower.innerIndexPtr());
    a.x = const_cast<double*>(lower.valuePtr());
    a.stype = -1;  // symmetric, its lower triangle given
    a.itype = CHOLMOD_INT;
    a.xtype = CHOLMOD_REAL;
    a.dtype = CHOLMOD_DOUBLE;
    a.sorted = 1;
    a.packed = 1;
    return a;
  }

  cholmod_common common_{};
  cholmod_factor* factor_ = nullptr;
};

}  // namespace

std::unique_ptr<SparseFactor> supernodalFactor() { return std::make_unique<SupernodalFactor>(); }

}  // namespace kestavo::adjustment
