// The two factorisations held to each other on generated networks: the
// page's simplicial one and the desktop's supernodal one (CHOLMOD, METIS)
// give the same corrections, residuals, vᵀPv, redundancy numbers and
// cofactors to 1e-9, relative.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "network/generated_networks.h"
#include "network/model/observation_equations.h"

namespace kestavo::net {
namespace {

#ifdef KESTAVO_CHOLMOD
using adjustment::Factoriser;
using adjustment::LeastSquaresSolution;

constexpr double kRelative = 1e-9;

// |a − b| within kRelative of `scale`.
::testing::AssertionResult close(double a, double b, double scale) {
  if (std::fabs(a - b) <= kRelative * scale) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << a << " and " << b << " differ by more than " << kRelative * scale;
}

double largest(const std::vector<double>& values) {
  double m = 0;
  for (double v : values) m = std::max(m, std::fabs(v));
  return m;
}

TEST(Factorisations, SimplicialAndSupernodalAgree) {
  struct Case {
    const char* what;
    testing::GeneratedNetwork network;
  };
  const testing::Noise noise{.direction = 2, .distanceA = 2, .distanceB = 2, .seed = 4};
  const Case cases[] = {
      {"边角网 of 400 points", testing::triangulateration(400, 3, noise)},
      {"边角网 of 1,200 points, two known", testing::triangulateration(1200, 2, noise)},
      {"附合导线 of 60 legs", testing::connectingTraverse(60, noise, true)},
      {"闭合导线 of 40 legs", testing::closedTraverse(40, noise, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlaneNetwork& network = c.network.network;
    std::map<std::string, std::pair<double, double>> at;
    for (const testing::TruePoint& p : c.network.truth)
      at[p.name] = {p.x + (p.known ? 0 : 0.03), p.y};
    const NetworkState state = initialState(network, at);
    std::string why;
    const std::vector<EquationRow> rows =
        observationEquations(network, state, aprioriErrors(network), why);
    ASSERT_TRUE(why.empty()) << why;
    const auto simplicial = adjustment::solveLeastSquares(
        state.unknowns, rows, {.factoriser = Factoriser::Simplicial}, why);
    const auto supernodal = adjustment::solveLeastSquares(
        state.unknowns, rows, {.factoriser = Factoriser::Supernodal}, why);
    ASSERT_TRUE(simplicial && supernodal) << why;

    const double x = largest(simplicial->correction), v = largest(simplicial->residual);
    for (int j = 0; j < state.unknowns; ++j)
      ASSERT_TRUE(close(supernodal->correction[j], simplicial->correction[j], x));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ASSERT_TRUE(close(supernodal->residual[i], simplicial->residual[i], v)) << i;
      ASSERT_TRUE(close(supernodal->redundancy[i], simplicial->redundancy[i], 1)) << i;
    }
    EXPECT_TRUE(close(supernodal->vtpv, simplicial->vtpv, simplicial->vtpv));
    // Every pair of unknowns that share an observation (the points' blocks
    // among them), against √(qii qjj).
    for (const EquationRow& row : rows)
      for (const auto& [i, ai] : row.coefficients)
        for (const auto& [j, aj] : row.coefficients) {
          const double q = simplicial->cofactor(i, j);
          const double scale = std::sqrt(simplicial->cofactor(i, i) * simplicial->cofactor(j, j));
          ASSERT_FALSE(std::isnan(q)) << i << "," << j;
          ASSERT_TRUE(close(supernodal->cofactor(i, j), q, scale)) << i << "," << j;
        }
  }
}
#endif

}  // namespace
}  // namespace kestavo::net
