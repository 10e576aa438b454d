#include "network/model/plane_adjustment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "network/dense_adjustment.h"
#include "network/generated_networks.h"

namespace kestavo::net {
namespace {

using testing::GeneratedNetwork;

// Approximate coordinates as a finder would give them: the truth moved by
// up to 5 cm, so that the adjustment has to iterate.
Approximation roughStart(const GeneratedNetwork& g, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> shift(-0.05, 0.05);
  Approximation start;
  for (const testing::TruePoint& p : g.truth)
    start.points[p.name] = p.known ? PlanePoint{p.x, p.y} : PlanePoint{p.x + shift(random), p.y + shift(random)};
  return start;
}

std::map<std::string, std::pair<double, double>> asPairs(const Approximation& a) {
  std::map<std::string, std::pair<double, double>> pairs;
  for (const auto& [name, p] : a.points) pairs[name] = {p.x, p.y};
  return pairs;
}

// The engine against the dense textbook adjustment on one network.
void expectAgreement(const GeneratedNetwork& g, const std::string& what) {
  SCOPED_TRACE(what);
  const Approximation start = roughStart(g, 11);
  const NetworkAdjustment sparse = adjustNetwork(g.network, start);
  const testing::DenseAdjustment dense = testing::denseAdjustment(g.network, asPairs(start));
  ASSERT_TRUE(dense.solved);
  ASSERT_TRUE(sparse.converged) << sparse.message;
  EXPECT_LE(sparse.iterations, 4);
  EXPECT_EQ(sparse.dof, dense.dof);
  EXPECT_NEAR(sparse.s0, dense.s0, 1e-6 * dense.s0);
  for (const AdjustedPoint& p : sparse.points) {
    if (p.known) continue;
    const testing::DensePoint& q = dense.points.at(p.name);
    EXPECT_NEAR(p.x, q.x, 1e-5) << p.name;  // 0.01 mm
    EXPECT_NEAR(p.y, q.y, 1e-5) << p.name;
    EXPECT_NEAR(p.mx, q.mx, 1e-6 * q.mx) << p.name;
    EXPECT_NEAR(p.my, q.my, 1e-6 * q.my) << p.name;
    EXPECT_NEAR(p.mp, std::hypot(q.mx, q.my), 1e-6 * q.mx) << p.name;
    EXPECT_NEAR(p.a, q.a, 1e-6 * q.a) << p.name;
    EXPECT_NEAR(p.b, q.b, 1e-6 * q.a) << p.name;
    // The major axis's direction is defined where the ellipse is not a circle.
    if (q.a - q.b > 1e-3 * q.a) {
      double difference = std::fabs(p.phi - q.phi);
      difference = std::min(difference, 180 - difference);
      EXPECT_LT(difference, 1e-3 * q.a / (q.a - q.b)) << p.name << " " << p.phi << " " << q.phi;
    }
    EXPECT_GE(p.phi, 0);
    EXPECT_LT(p.phi, 180);
  }
  ASSERT_EQ(sparse.observations.size(), dense.v.size());
  double sumR = 0;
  for (std::size_t i = 0; i < dense.v.size(); ++i) {
    const AdjustedObservation& o = sparse.observations[i];
    EXPECT_EQ(o.number, static_cast<int>(i) + 1);
    EXPECT_NEAR(o.v, dense.v[i], 1e-4) << o.number;
    EXPECT_NEAR(o.r, dense.r[i], 1e-6) << o.number;
    EXPECT_NEAR(o.w, dense.w[i], 1e-4) << o.number;
    sumR += o.r;
  }
  EXPECT_NEAR(sumR, sparse.dof, 1e-6);
}

// σ of 2″ a direction and 2 mm + 2 ppm a distance: a traverse observed with
// a 2″ total station.
constexpr testing::Noise kRealistic{.direction = 2, .distanceA = 2, .distanceB = 2, .seed = 1};

testing::Noise seeded(unsigned seed) {
  testing::Noise noise = kRealistic;
  noise.seed = seed;
  return noise;
}

TEST(PlaneAdjustment, TraversesAgreeWithTheDenseAdjustment) {
  for (int legs : {4, 7, 10, 15})
    for (bool both : {false, true}) {
      expectAgreement(testing::connectingTraverse(legs, seeded(legs), both),
                      "附合导线 " + std::to_string(legs) + (both ? " 往返测距" : " 单向测距"));
      expectAgreement(testing::closedTraverse(legs, seeded(100 + legs), both),
                      "闭合导线 " + std::to_string(legs) + (both ? " 往返测距" : " 单向测距"));
    }
}

TEST(PlaneAdjustment, TriangulaterationAndQuadrilateralAgreeWithTheDenseAdjustment) {
  for (int points : {10, 16, 23, 30})
    for (int known : {2, 3})
      expectAgreement(testing::triangulateration(points, known, seeded(points * 10 + known)),
                      "边角网 " + std::to_string(points) + " 点 " + std::to_string(known) + " 已知");
  for (unsigned seed : {1u, 2u, 3u}) expectAgreement(testing::bracedQuadrilateral(seeded(seed)), "大地四边形");
}

// Azimuths enter as directions without an orientation; a station that is
// observed again opens a set of its own.
TEST(PlaneAdjustment, AzimuthsAndRepeatedStationsAgreeWithTheDenseAdjustment) {
  GeneratedNetwork g = testing::triangulateration(16, 2, seeded(7));
  // Station 9 observed again: its first three directions with another
  // orientation (and 1.5″ off), and an azimuth 3″ off to its first target.
  ObservationSet repeated = g.network.sets[9];
  repeated.observations.resize(3);
  for (Observation& o : repeated.observations)
    if (o.kind == ObservationKind::Direction) o.value = std::fmod(o.value + 123.4 + 1.5 / 3600, 360.0);
  Observation azimuth = g.network.sets[9].observations[0];
  azimuth.kind = ObservationKind::Azimuth;
  testing::TruePoint from{}, to{};
  for (const testing::TruePoint& p : g.truth) {
    if (p.name == repeated.station) from = p;
    if (p.name == azimuth.target) to = p;
  }
  azimuth.value = std::atan2(to.y - from.y, to.x - from.x) * 180 / testing::generated::kPi + 3.0 / 3600;
  if (azimuth.value < 0) azimuth.value += 360;
  repeated.observations.push_back(azimuth);
  g.network.sets.push_back(repeated);
  int number = 0;
  for (ObservationSet& set : g.network.sets)
    for (Observation& o : set.observations) o.number = ++number;
  expectAgreement(g, "方位角与重复测站");
}

}  // namespace
}  // namespace kestavo::net
