// The variance components of a network's kinds of observation against
// Helmert's rigorous estimate computed apart with dense matrices, and the
// angle error they give judged as the grades ask: connecting traverses and
// a 边角网 whose distances are worse than stated, a distance's blunder.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "adjustment/variance_components.h"
#include "network/generated_networks.h"
#include "network/network_calculation.h"

namespace kestavo::net {
namespace {

using adjustment::EquationRow;
using adjustment::estimateVarianceComponents;
using adjustment::VarianceComponents;

// Helmert's rigorous estimate, iterated: with N = Σ Nᵢ, Nᵢ = Aᵢᵀ Pᵢ Aᵢ,
//   Σⱼ Sᵢⱼ θⱼ = vᵢᵀ Pᵢ vᵢ,
//   Sᵢᵢ = nᵢ − 2 tr(N⁻¹Nᵢ) + tr(N⁻¹Nᵢ N⁻¹Nᵢ),  Sᵢⱼ = tr(N⁻¹Nᵢ N⁻¹Nⱼ),
// each group's weights divided by θᵢ / σ0² until every θᵢ is σ0². Gives
// each group's σ0 √cᵢ (cᵢ the product of its divisors) and its rᵢ.
struct DenseComponents {
  std::vector<double> s0, redundancy;
};

DenseComponents helmert(const Eigen::MatrixXd& A, const Eigen::VectorXd& l, const Eigen::VectorXd& p0,
                        const std::vector<int>& group, int groups, double sigma0) {
  const Eigen::Index m = A.rows();
  std::vector<double> c(groups, 1.0);
  DenseComponents out{std::vector<double>(groups), std::vector<double>(groups)};
  for (int iteration = 0; iteration < 200; ++iteration) {
    Eigen::VectorXd p(m);
    for (Eigen::Index i = 0; i < m; ++i) p[i] = p0[i] / c[group[i]];
    const Eigen::MatrixXd N = A.transpose() * p.asDiagonal() * A;
    const Eigen::MatrixXd Q = N.inverse();
    const Eigen::VectorXd v = A * (Q * (A.transpose() * p.asDiagonal() * l)) - l;
    std::vector<Eigen::MatrixXd> QNi(groups, Eigen::MatrixXd::Zero(A.cols(), A.cols()));
    Eigen::VectorXd w = Eigen::VectorXd::Zero(groups);
    std::vector<int> n(groups, 0);
    for (Eigen::Index i = 0; i < m; ++i) {
      QNi[group[i]] += Q * (A.row(i).transpose() * p[i] * A.row(i));
      w[group[i]] += p[i] * v[i] * v[i];
      ++n[group[i]];
    }
    Eigen::MatrixXd S(groups, groups);
    for (int i = 0; i < groups; ++i)
      for (int j = 0; j < groups; ++j)
        S(i, j) = (QNi[i] * QNi[j]).trace() + (i == j ? n[i] - 2 * QNi[i].trace() : 0);
    const Eigen::VectorXd theta = S.fullPivLu().solve(w);
    bool settled = true;
    for (int g = 0; g < groups; ++g) {
      out.redundancy[g] = n[g] - QNi[g].trace();
      const double ratio = theta[g] / (sigma0 * sigma0);
      settled = settled && std::fabs(ratio - 1) < 1e-10;
      c[g] *= ratio;
    }
    if (settled) break;
  }
  for (int g = 0; g < groups; ++g) out.s0[g] = sigma0 * std::sqrt(c[g]);
  return out;
}

TEST(VarianceComponents, AgreeWithHelmertsRigorousEstimate) {
  // Dense problems of three groups with different true precisions: the
  // sparse rows, and the same rows as dense matrices.
  struct Case {
    int rows, unknowns;
    double sigma[3];
    unsigned seed;
  } cases[] = {{60, 8, {1.0, 3.0, 0.5}, 1}, {40, 10, {2.0, 2.0, 2.0}, 2}, {90, 5, {0.3, 1.0, 5.0}, 3}};
  for (const Case& k : cases) {
    std::mt19937 random(k.seed);
    std::normal_distribution<double> normal;
    std::uniform_real_distribution<double> weight(0.5, 2.0);
    Eigen::MatrixXd A = Eigen::MatrixXd::Zero(k.rows, k.unknowns);
    Eigen::VectorXd l(k.rows), p0(k.rows);
    std::vector<int> group(k.rows);
    std::vector<EquationRow> rows(k.rows);
    for (int i = 0; i < k.rows; ++i) {
      group[i] = i % 3;
      p0[i] = weight(random);
      // Three unknowns a row, as a direction or a distance has.
      for (int t = 0; t < 3; ++t) A(i, (i + 2 * t) % k.unknowns) += normal(random);
      l[i] = k.sigma[group[i]] / std::sqrt(p0[i]) * normal(random);
      rows[i].misclosure = l[i];
      rows[i].weight = p0[i];
      for (int j = 0; j < k.unknowns; ++j)
        if (A(i, j) != 0) rows[i].coefficients.emplace_back(j, A(i, j));
    }
    std::string why;
    const VarianceComponents got = estimateVarianceComponents(k.unknowns, rows, group, 3, 1.0, why);
    ASSERT_TRUE(got.solved) << why;
    EXPECT_TRUE(got.converged);
    const DenseComponents want = helmert(A, l, p0, group, 3, 1.0);
    for (int g = 0; g < 3; ++g) {
      EXPECT_TRUE(got.groups[g].estimated);
      EXPECT_NEAR(got.groups[g].s0, want.s0[g], 1e-5 * want.s0[g]) << "seed " << k.seed << " group " << g;
      EXPECT_NEAR(got.groups[g].redundancy, want.redundancy[g], 1e-5) << "seed " << k.seed << " group " << g;
    }
  }
}

TEST(VarianceComponents, GroupWithoutRedundancyKeepsItsWeights) {
  // Two unknowns fixed by two rows of their own and checked by nothing
  // else, beside a redundant group: the first is not estimated.
  std::vector<EquationRow> rows;
  rows.push_back({{{0, 1.0}}, 0.3, 1});
  rows.push_back({{{1, 1.0}}, -0.2, 1});
  for (int i = 0; i < 6; ++i) rows.push_back({{{2, 1.0}}, 0.1 * (i % 2 ? 1 : -1), 1});
  std::string why;
  const VarianceComponents got = estimateVarianceComponents(3, rows, {0, 0, 1, 1, 1, 1, 1, 1}, 2, 1.0, why);
  ASSERT_TRUE(got.solved);
  EXPECT_FALSE(got.groups[0].estimated);
  EXPECT_NEAR(got.groups[0].redundancy, 0, 1e-12);
  EXPECT_TRUE(got.groups[1].estimated);
  EXPECT_NEAR(got.groups[1].redundancy, 5, 1e-12);
  EXPECT_NEAR(got.groups[1].s0, std::sqrt(6 * 0.01 / 5), 1e-12);
}

// The network as generated, its a priori errors then changed to what the
// file would state: the observations are `worse` times noisier than that.
testing::GeneratedNetwork stated(testing::GeneratedNetwork g, double directionWorse, double distanceWorse) {
  g.network.apriori.direction /= directionWorse;
  g.network.apriori.distanceA /= distanceWorse;
  g.network.apriori.distanceB /= distanceWorse;
  return g;
}

CalculatedNetwork calculated(const PlaneNetwork& network, TraverseGrade grade) {
  std::string why;
  std::optional<CalculatedNetwork> c = calculateNetwork(network, grade, "test", why);
  EXPECT_TRUE(c) << why;
  return c ? std::move(*c) : CalculatedNetwork{};
}

TEST(AngleErrorVerdict, ConnectingTraversesWithNoisyDistancesPassOnTheirClosures) {
  // Angles at 0.7 of the grade's angle error, distances 1.5 times worse
  // than the stated a + b·D: a traverse's few redundant directions cannot
  // tell their s0 from the distances', so the closures alone judge it.
  for (const TraverseGrade grade : {TraverseGrade::FirstClass, TraverseGrade::Fourth}) {
    const TraverseLimits& limits = traverseLimits(grade);
    const double direction = limits.angleError / std::sqrt(2.0);
    int passed = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
      const testing::Noise noise{0.7 * direction, 1.5 * 2, 1.5 * 2, seed};
      const CalculatedNetwork c =
          calculated(stated(testing::connectingTraverse(7, noise, false), 0.7, 1.5).network, grade);
      EXPECT_FALSE(c.verdict.angleJudged) << limits.name << " seed " << seed;
      const bool clean = !c.verdict.needsAttention() && c.verdict.conclusion.find("合格") != std::string::npos;
      passed += clean ? 1 : 0;
      if (!clean) std::cout << limits.name << " seed " << seed << ": " << c.verdict.conclusion << "\n";
    }
    EXPECT_GE(passed, 28) << limits.name;
  }
}

TEST(AngleErrorVerdict, BoundaryOfJudgingIsTheDirectionsRedundancy) {
  // A 16-point 边角网 whose directions are as good as stated and whose
  // distances are three times worse: m_β from the directions passes,
  // where the pooled s0 would fail it; with angles 1.5 times the limit it
  // is over.
  struct Case {
    double angleOfLimit;
    const char* verdict;
  } cases[] = {{1.0, "合格"}, {1.5, "超限"}};
  const TraverseGrade grade = TraverseGrade::FirstClass;
  const double limit = traverseLimits(grade).angleError;
  for (const Case& k : cases) {
    const double direction = k.angleOfLimit * limit / std::sqrt(2.0) * 0.9;
    const testing::Noise noise{direction, 3 * 3, 3 * 2, 7};
    const CalculatedNetwork c =
        calculated(stated(testing::triangulateration(16, 2, noise), k.angleOfLimit * 0.9, 3).network, grade);
    ASSERT_TRUE(c.verdict.angleJudged) << k.angleOfLimit;
    EXPECT_EQ(c.addenda.angle.judged, AngleBasis::Directions);
    EXPECT_GE(c.addenda.angle.directionsRedundancy, kJudgedRedundancy);
    EXPECT_EQ(c.verdict.angleOver ? "超限" : "合格", std::string(k.verdict)) << c.verdict.angleError;
    // The distances' own s0 shows them about three times worse than stated.
    ASSERT_EQ(c.addenda.angle.groups.size(), 2u);
    const GroupError& distances = c.addenda.angle.groups[1];
    EXPECT_NEAR(distances.s0 / c.network.apriori.direction, 3, 0.6);
  }
}

TEST(AngleErrorVerdict, DistanceBlunderAddsNoAngleVerdict) {
  // Directions just within 一级's limit; one distance 8 cm off. Its
  // residual spreads into the directions', which on their own would then
  // seem over the limit: the suspect distance stays out of their estimate.
  const TraverseGrade grade = TraverseGrade::FirstClass;
  const double direction = 0.95 * traverseLimits(grade).angleError / std::sqrt(2.0);
  testing::GeneratedNetwork g = testing::triangulateration(16, 2, {direction, 2, 2, 11});
  int distance = 0;
  for (const ObservationSet& set : g.network.sets)
    for (const Observation& o : set.observations)
      if (o.kind == ObservationKind::Distance && distance == 0 && set.station[0] == 'P' && o.target[0] == 'P')
        distance = o.number;
  testing::addBlunder(g, distance, 0.08);
  const CalculatedNetwork c = calculated(g.network, grade);
  EXPECT_EQ(c.adjustment.suspect, distance);
  EXPECT_EQ(c.addenda.angle.excluded, distance);
  for (const std::string& over : c.verdict.over) EXPECT_EQ(over.find("测角中误差"), std::string::npos) << over;
}

}  // namespace
}  // namespace kestavo::net
