#include "adjustment/selected_inverse.h"

#include <algorithm>
#include <limits>

namespace kestavo::adjustment {

double SelectedInverse::below(int a, int b) const {
  auto first = rows.begin() + columnStart[b] + skip, last = rows.begin() + columnStart[b + 1];
  auto found = std::lower_bound(first, last, a);
  if (found == last || *found != a) return std::numeric_limits<double>::quiet_NaN();
  return values[found - rows.begin()];
}

// Takahashi's equations for Z = (L D Lᵀ)⁻¹ on the pattern of L, from the
// last column back:
//   Z(j, i) = −Σ_{k ∈ L(:, i)} Z(j, k) L(k, i)   for j in the pattern of L(:, i)
//   Z(i, i) = 1/D(i) − Σ_{k ∈ L(:, i)} L(k, i) Z(k, i)
// Every Z(j, k) needed lies on the pattern already computed: the rows of a
// column of L below any of its entries k are in column k of L too.
SelectedInverse selectedInverse(const FactorColumns& l) {
  const int n = l.n;
  const int* start = l.start;
  const int* row = l.row;
  const double* value = l.value;
  SelectedInverse s;
  s.skip = l.skip;
  s.columnStart.assign(start, start + n + 1);
  s.rows.assign(row, row + start[n]);
  s.values.assign(start[n], 0.0);
  s.diagonal.assign(n, 0.0);
  std::vector<double> sum(n, 0.0);  // Σ_k Z(j, k) L(k, i) for the rows j of column i
  for (int i = n - 1; i >= 0; --i) {
    const int begin = start[i] + l.skip, end = start[i + 1];
    for (int p = begin; p < end; ++p) sum[row[p]] = 0;
    for (int p = begin; p < end; ++p) {
      const int k = row[p];
      const double lki = value[p];
      sum[k] += s.diagonal[k] * lki;
      // Column k of Z holds Z(j, k) for the rows j > k of column i: walk
      // both patterns together.
      int q = start[k] + l.skip;
      for (int pj = p + 1; pj < end; ++pj) {
        const int j = row[pj];
        while (row[q] < j) ++q;
        const double zjk = s.values[q];
        sum[j] += zjk * lki;        // Z(j, k) L(k, i), k < j
        sum[k] += zjk * value[pj];  // Z(k, j) L(j, i), the symmetric entry
      }
    }
    double diagonal = 1 / l.pivots[i];
    for (int p = begin; p < end; ++p) {
      s.values[p] = -sum[row[p]];
      diagonal -= value[p] * s.values[p];
    }
    s.diagonal[i] = diagonal;
  }
  return s;
}

}  // namespace kestavo::adjustment
