#include "adjustment/least_squares.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <random>

namespace kestavo::adjustment {
namespace {

// A well-posed sparse problem shaped as networks are: unknowns on a grid,
// each row tying an unknown to a few neighbours (the fill of a 2-D mesh in
// the factor), weights of varying size, some rows holding one unknown.
std::vector<EquationRow> gridRows(int side, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> coefficient(-2, 2), weight(0.2, 5), misclosure(-10, 10);
  std::vector<EquationRow> rows;
  auto at = [side](int i, int j) { return i * side + j; };
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      EquationRow own{
          {{at(i, j), 1 + coefficient(random) / 4}}, misclosure(random), weight(random)};
      rows.push_back(own);
      if (i + 1 < side)
        rows.push_back({{{at(i, j), coefficient(random)}, {at(i + 1, j), coefficient(random)}},
                        misclosure(random),
                        weight(random)});
      if (j + 1 < side)
        rows.push_back({{{at(i, j), coefficient(random)},
                         {at(i, j + 1), coefficient(random)},
                         {at((i + 3) % side, j), coefficient(random)}},
                        misclosure(random),
                        weight(random)});
    }
  return rows;
}

struct Dense {
  Eigen::VectorXd x, v;
  Eigen::MatrixXd q;
  std::vector<double> r;
  double vtpv = 0;
};

// The textbook solution with dense matrices: N = AᵀPA inverted whole.
Dense denseSolution(int n, const std::vector<EquationRow>& rows) {
  const int m = static_cast<int>(rows.size());
  Eigen::MatrixXd a = Eigen::MatrixXd::Zero(m, n);
  Eigen::VectorXd l(m), p(m);
  for (int i = 0; i < m; ++i) {
    for (const auto& [j, c] : rows[i].coefficients) a(i, j) += c;
    l[i] = rows[i].misclosure;
    p[i] = rows[i].weight;
  }
  Dense d;
  const Eigen::MatrixXd normal = a.transpose() * p.asDiagonal() * a;
  d.q = normal.fullPivLu().inverse();
  d.x = d.q * (a.transpose() * p.asDiagonal() * l);
  d.v = a * d.x - l;
  d.vtpv = d.v.dot(p.asDiagonal() * d.v);
  for (int i = 0; i < m; ++i) d.r.push_back(1 - p[i] * a.row(i).dot(d.q * a.row(i).transpose()));
  return d;
}

// The factorisations the build has: Eigen's simplicial one everywhere,
// CHOLMOD's supernodal one natively.
std::vector<std::pair<const char*, Factoriser>> factorisers() {
  std::vector<std::pair<const char*, Factoriser>> all{{"simplicial", Factoriser::Simplicial}};
#ifdef KESTAVO_CHOLMOD
  all.push_back({"supernodal", Factoriser::Supernodal});
#endif
  return all;
}

TEST(SolveLeastSquares, AgreesWithADenseInverse) {
  for (const auto& [name, factoriser] : factorisers())
    for (unsigned seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(name);
      const int side = 9, n = side * side;
      const std::vector<EquationRow> rows = gridRows(side, seed);
      std::string why;
      const auto sparse = solveLeastSquares(n, rows, {.factoriser = factoriser}, why);
      ASSERT_TRUE(sparse) << why;
      const Dense dense = denseSolution(n, rows);
      for (int j = 0; j < n; ++j)
        EXPECT_NEAR(sparse->correction[j], dense.x[j], 1e-9 * (1 + std::fabs(dense.x[j])));
      for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_NEAR(sparse->residual[i], dense.v[i], 1e-9 * (1 + std::fabs(dense.v[i])));
        EXPECT_NEAR(sparse->redundancy[i], dense.r[i], 1e-9);
      }
      EXPECT_NEAR(sparse->vtpv, dense.vtpv, 1e-9 * dense.vtpv);
      // Every cofactor the selected inverse holds (N's pattern and the fill
      // of the factor), and Σr = m − n.
      int held = 0;
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          const double q = sparse->cofactor(i, j);
          if (std::isnan(q)) continue;
          ++held;
          EXPECT_NEAR(q, dense.q(i, j), 1e-10 * (1 + std::fabs(dense.q(i, i)))) << i << "," << j;
        }
      for (const EquationRow& row : rows)
        for (const auto& [i, ai] : row.coefficients)
          for (const auto& [j, aj] : row.coefficients)
            EXPECT_FALSE(std::isnan(sparse->cofactor(i, j)));
      EXPECT_GT(held, 5 * n);
      double sum = 0;
      for (double r : sparse->redundancy) sum += r;
      EXPECT_NEAR(sum, static_cast<double>(rows.size()) - n, 1e-8);
    }
}

TEST(SolveLeastSquares, ARowNamingAnUnknownTwiceCountsBoth) {
  // v = 2x − 4 and v = x − 2.5 with weights 1 and 4: x = (2·4 + 4·2.5)/(4 + 4).
  const std::vector<EquationRow> rows = {{{{0, 1.5}, {0, 0.5}}, 4, 1}, {{{0, 1}}, 2.5, 4}};
  std::string why;
  const auto s = solveLeastSquares(1, rows, {}, why);
  ASSERT_TRUE(s);
  EXPECT_NEAR(s->correction[0], 18.0 / 8, 1e-14);
  EXPECT_NEAR(s->cofactor(0, 0), 1.0 / 8, 1e-15);
  EXPECT_NEAR(s->redundancy[0] + s->redundancy[1], 1, 1e-14);
}

TEST(SolveLeastSquares, WithoutCofactorsOnlyTheSolution) {
  const std::vector<EquationRow> rows = gridRows(5, 7);
  std::string why;
  const auto s = solveLeastSquares(25, rows, {.cofactors = false}, why);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->correction.size(), 25u);
  EXPECT_TRUE(s->redundancy.empty());
  EXPECT_TRUE(std::isnan(s->cofactor(0, 0)));
}

// One solver through an iteration: the same pattern with other values,
// then another pattern, each as a fresh solve gives it; the cofactors added
// afterwards are those of the last solve.
TEST(SolveLeastSquares, ASolverKeptAcrossIterationsSolvesEachAnew) {
  for (const auto& [name, factoriser] : factorisers()) {
    SCOPED_TRACE(name);
    LeastSquaresSolver solver;
    for (auto [side, seed] : {std::pair{6, 1u}, {6, 2u}, {7, 3u}, {6, 4u}}) {
      const std::vector<EquationRow> rows = gridRows(side, seed);
      std::string why;
      auto kept =
          solver.solve(side * side, rows, {.cofactors = false, .factoriser = factoriser}, why);
      const auto fresh = solveLeastSquares(side * side, rows, {.factoriser = factoriser}, why);
      ASSERT_TRUE(kept && fresh);
      solver.addCofactors(*kept, rows);
      for (int j = 0; j < side * side; ++j) {
        EXPECT_NEAR(kept->correction[j], fresh->correction[j],
                    1e-12 * (1 + std::fabs(fresh->correction[j])));
        EXPECT_NEAR(kept->cofactor(j, j), fresh->cofactor(j, j), 1e-12 * fresh->cofactor(j, j));
      }
      for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_NEAR(kept->redundancy[i], fresh->redundancy[i], 1e-12);
    }
  }
}

TEST(SolveLeastSquares, RefusesASingularNormalMatrix) {
  struct Case {
    const char* what;
    int unknowns;
    std::vector<EquationRow> rows;
  };
  const Case cases[] = {
      // Unknown 2 appears in no row.
      {"unreached unknown", 3, {{{{0, 1}}, 1, 1}, {{{1, 1}, {0, -1}}, 2, 1}, {{{1, 1}}, 3, 1}}},
      // Only differences: the sum of the unknowns is free (a datum defect).
      {"datum defect",
       3,
       {{{{0, 1}, {1, -1}}, 1, 1}, {{{1, 1}, {2, -1}}, 2, 1}, {{{2, 1}, {0, -1}}, -3.1, 2}}},
      // Two unknowns always in the same proportion.
      {"dependent columns", 2, {{{{0, 1}, {1, 2}}, 1, 1}, {{{0, 3}, {1, 6}}, 2, 1}}},
  };
  for (const auto& [name, factoriser] : factorisers())
    for (const Case& c : cases) {
      std::string why;
      EXPECT_FALSE(solveLeastSquares(c.unknowns, c.rows, {.factoriser = factoriser}, why))
          << c.what << ", " << name;
      EXPECT_FALSE(why.empty()) << c.what << ", " << name;
    }
}

}  // namespace
}  // namespace kestavo::adjustment
