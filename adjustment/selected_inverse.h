#pragma once
// The entries of Q = N⁻¹ on the pattern of N's factor (the selected
// inverse), by Takahashi's equations: every pair of unknowns that share an
// observation lies on that pattern, so that the cofactors a reviewer needs
// come without a dense inverse.
#include <vector>

#include "adjustment/sparse_factor.h"

namespace kestavo::adjustment {

// Q on the pattern of L (its columns as `columns` gives them), with its
// diagonal, in the factor's order.
struct SelectedInverse {
  std::vector<int> columnStart;  // of each column, into rows and values
  std::vector<int> rows;         // as L's, increasing within a column
  std::vector<double>
      values;  // Q at (row, column), below the diagonal (and 0 where L keeps its diagonal)
  std::vector<double> diagonal;  // Q at (k, k)
  int skip = 0;  // entries at the top of each column that are not below the diagonal

  // Q at (a, b), a > b, both in the factor's order; NaN off the pattern.
  double below(int a, int b) const;
};

SelectedInverse selectedInverse(const FactorColumns& l);

}  // namespace kestavo::adjustment
