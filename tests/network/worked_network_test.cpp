#include <gtest/gtest.h>

#include <cmath>

#include "network/generated_networks.h"
#include "network/model/plane_adjustment.h"

namespace kestavo::net {
namespace {

Observation observation(ObservationKind kind, const std::string& target, double value, int number) {
  Observation o;
  o.kind = kind;
  o.target = target;
  o.value = value;
  o.number = number;
  return o;
}

// A new point P near (1000, 1000) m with four known points 1 km away due
// north, east, south and west (N 2000,1000; E 1000,2000; S 0,1000; W
// 1000,0). At P one set of directions and the four distances; mβ = 2″,
// distances 2 mm + 0 ppm, so every weight is 1.
//
// Worked by hand at P0 = (1000, 1000) with the orientation 0, k = ρ″/10⁶ =
// 0.2062648″/mm (a direction's change per mm across a 1 km line):
//   direction N, E, S, W   v = −k·dy − dz − 1,  v = +k·dx − dz − 0,
//                          v = +k·dy − dz + 2,  v = −k·dx − dz − 3   (″)
//   distance N, E, S, W    v = −dx − 3, v = −dy − 2, v = +dx + 1, v = +dy − 4 (mm)
// The normal matrix is diagonal: 2 + 2k² = 2.0850903 for dx and dy, 4 for dz;
// Aᵀl = (−4 − 3k, 2 − 3k, −2), so dx = −2.2151531 mm, dy = +0.6624200 mm,
// dz = −0.5″. The residuals: directions −0.636634, +0.043092, +2.636634,
// −2.043092″; distances −0.784847, −2.662420, −1.215153, −3.337580 mm;
// vᵀPv = 31.853725, 5 degrees of freedom, s0 = √(31.853725/5) = 2.524033″.
// Qxx = Qyy = 1/2.0850903: mx = my = 2.524033/√2.0850903 = 1.747965 mm,
// mp = 2.471995 mm, the ellipse a circle. r = 1 − k²/2.0850903 − 1/4 =
// 0.729596 for each direction, 1 − 1/2.0850903 = 0.520404 for each distance
// (4·0.729596 + 4·0.520404 = 5). The largest |w| = 3.337580/(2·√0.520404)
// = 2.313296 (distance W): nothing suspect. χ² = 31.853725/4 = 7.963431,
// within χ²(5) 0.831 … 12.833 (NIST/SEMATECH table): 通过.
TEST(WorkedNetwork, FourKnownPointsRoundOneNewPoint) {
  PlaneNetwork network;
  network.apriori = {2, 2, 0};
  network.known = {{"N", 2000, 1000, 2}, {"E", 1000, 2000, 3}, {"S", 0, 1000, 4}, {"W", 1000, 0, 5}};
  ObservationSet set;
  set.station = "P";
  const double second = 1.0 / 3600;
  set.observations = {observation(ObservationKind::Direction, "N", 1 * second, 1),
                      observation(ObservationKind::Direction, "E", 90, 2),
                      observation(ObservationKind::Direction, "S", 180 - 2 * second, 3),
                      observation(ObservationKind::Direction, "W", 270 + 3 * second, 4),
                      observation(ObservationKind::Distance, "N", 1000.003, 5),
                      observation(ObservationKind::Distance, "E", 1000.002, 6),
                      observation(ObservationKind::Distance, "S", 999.999, 7),
                      observation(ObservationKind::Distance, "W", 1000.004, 8)};
  network.sets = {set};
  Approximation start;
  start.points["P"] = {1000.03, 999.98};  // some centimetres off, so that it iterates
  for (const KnownPoint& k : network.known) start.points[k.name] = {k.x, k.y};

  // The hand's numbers are linearised at P0 and rounded to six decimals;
  // the iterated solution's coefficients differ from them by parts in 10⁶.
  constexpr double kHand = 1e-5;
  const NetworkAdjustment a = adjustNetwork(network, start);
  ASSERT_TRUE(a.converged) << a.message;
  EXPECT_EQ(a.unknowns, 3);
  EXPECT_EQ(a.dof, 5);
  const AdjustedPoint& p = *a.point("P");
  EXPECT_NEAR(p.x, 1000 - 0.0022151531, kHand / 1000);
  EXPECT_NEAR(p.y, 1000 + 0.0006624200, kHand / 1000);
  EXPECT_NEAR(a.s0, 2.524033, kHand);
  EXPECT_NEAR(p.mx, 1.747965, kHand);
  EXPECT_NEAR(p.my, 1.747965, kHand);
  EXPECT_NEAR(p.mp, 2.471995, kHand);
  EXPECT_NEAR(p.a, 1.747965, kHand);
  EXPECT_NEAR(p.b, 1.747965, kHand);
  EXPECT_EQ(a.weakest, "P");
  const double v[8] = {-0.636634, 0.043092, 2.636634, -2.043092, -0.784847, -2.662420, -1.215153, -3.337580};
  for (int i = 0; i < 8; ++i) {
    const AdjustedObservation& o = a.observations[i];
    EXPECT_NEAR(o.v, v[i], kHand) << i + 1;
    EXPECT_NEAR(o.r, i < 4 ? 0.729596 : 0.520404, 1e-6) << i + 1;
    EXPECT_NEAR(o.w, v[i] / (2 * std::sqrt(o.r)), kHand) << i + 1;
    EXPECT_NEAR(o.adjusted, o.observed + (i < 4 ? v[i] / 3600 : v[i] / 1000), kHand / 1000) << i + 1;
  }
  EXPECT_NEAR(a.orientation[0], 360 - 0.5 / 3600, 1e-8);  // the orientation 0 moved by dz
  EXPECT_EQ(a.suspect, 0);
  EXPECT_NEAR(a.chi2.statistic, 7.963431, kHand);
  EXPECT_NEAR(a.chi2.lower, 0.831, 5e-4);
  EXPECT_NEAR(a.chi2.upper, 12.833, 5e-4);
  EXPECT_TRUE(a.chi2.passed);
}

// A polar point: one direction to a known point orients the set, a second
// direction and the distance place P; nothing is redundant. Its errors by
// the a priori mβ: along the line σ_S = a + b·S, across it S·√2·mβ/ρ″ (the
// angle between two directions of mβ each).
TEST(WorkedNetwork, WithoutRedundancyTheAprioriErrorsAndANote) {
  PlaneNetwork network;
  network.apriori = {2, 3, 2};
  network.known = {{"A", 0, 0, 2}, {"B", 0, 500, 3}};
  ObservationSet set;
  set.station = "B";
  set.observations = {observation(ObservationKind::Direction, "A", 10, 1),
                      observation(ObservationKind::Direction, "P", 100, 2),
                      observation(ObservationKind::Distance, "P", 800, 3)};
  network.sets = {set};
  Approximation start;
  start.points = {{"A", {0, 0}}, {"B", {0, 500}}, {"P", {0, 1300.1}}};
  const NetworkAdjustment a = adjustNetwork(network, start);
  ASSERT_TRUE(a.converged) << a.message;
  EXPECT_EQ(a.dof, 0);
  EXPECT_FALSE(a.message.empty());
  const AdjustedPoint& p = *a.point("P");
  // Direction A 10° is the azimuth 270°: P at 270° + 90° = 0° from B, 800 m.
  EXPECT_NEAR(p.x, 800, 1e-8);
  EXPECT_NEAR(p.y, 500, 1e-8);
  const double along = 3 + 2 * 0.8, across = 800e3 * std::sqrt(2.0) * 2 / 206264.80624709636;
  EXPECT_NEAR(p.mx, along, 1e-6);
  EXPECT_NEAR(p.my, across, 1e-6);
  EXPECT_NEAR(p.a, across, 1e-6);
  EXPECT_NEAR(p.phi, 90, 1e-6);
  for (const AdjustedObservation& o : a.observations) {
    EXPECT_NEAR(o.r, 0, 1e-9);
    EXPECT_EQ(o.w, 0);
  }
  EXPECT_EQ(a.suspect, 0);
  EXPECT_FALSE(a.chi2.passed);
}

// Observations between known points only (a check of the known points):
// nothing to solve for but the set's orientation; each distance is its own
// check, v = computed − observed and r = 1, its w the misclosure in σ.
TEST(WorkedNetwork, ObservationsBetweenKnownPointsOnly) {
  PlaneNetwork network;
  network.apriori = {2, 2, 0};
  network.known = {{"A", 0, 0, 2}, {"B", 300, 400, 3}};
  ObservationSet set;
  set.station = "A";
  set.observations = {observation(ObservationKind::Distance, "B", 500.006, 1)};
  network.sets = {set};
  Approximation start;
  start.points = {{"A", {0, 0}}, {"B", {300, 400}}};
  const NetworkAdjustment a = adjustNetwork(network, start);
  ASSERT_TRUE(a.converged) << a.message;
  EXPECT_EQ(a.unknowns, 0);
  EXPECT_EQ(a.dof, 1);
  ASSERT_EQ(a.observations.size(), 1u);
  EXPECT_NEAR(a.observations[0].v, -6, 1e-9);
  EXPECT_NEAR(a.observations[0].r, 1, 1e-12);
  EXPECT_NEAR(a.observations[0].w, -3, 1e-9);
  EXPECT_NEAR(a.s0, 6, 1e-9);  // √(p·v²/1) with p = (2″/2 mm)² = 1
  EXPECT_EQ(a.suspect, 0);     // |w| = 3 is under 3.29
  EXPECT_TRUE(a.weakest.empty());
}

// What cannot be adjusted gives a message and no numbers.
TEST(WorkedNetwork, RefusalsGiveAMessageAndNoNumbers) {
  const testing::GeneratedNetwork quad = testing::bracedQuadrilateral({.direction = 1, .distanceA = 1, .seed = 4});
  Approximation truth;
  for (const testing::TruePoint& p : quad.truth) truth.points[p.name] = {p.x, p.y};
  struct Case {
    const char* what;
    PlaneNetwork network;
    Approximation start;
  };
  std::vector<Case> cases;
  {  // P2 seen only along one line, by one direction from A: not fixed.
    PlaneNetwork n = quad.network;
    n.sets.resize(2);
    for (ObservationSet& s : n.sets)
      std::erase_if(s.observations, [&](const Observation& o) { return o.target == "P2" && s.station != "A"; });
    std::erase_if(n.sets[0].observations,
                  [](const Observation& o) { return o.target == "P2" && o.kind == ObservationKind::Distance; });
    n.sets[1].observations.clear();
    n.sets[1].station = "B";
    n.sets[1].observations.push_back(observation(ObservationKind::Direction, "P1", 0, 99));
    n.sets[1].observations.push_back(observation(ObservationKind::Direction, "A", 33, 100));
    cases.push_back({"不能确定的点", n, truth});
  }
  {
    Approximation missing = truth;
    missing.points.erase("P2");
    cases.push_back({"缺近似坐标", quad.network, missing});
  }
  {
    PlaneNetwork n = quad.network;
    n.apriori.distanceA = n.apriori.distanceB = 0;
    cases.push_back({"距离中误差为 0", n, truth});
  }
  {
    Approximation onTop = truth;
    onTop.points["P1"] = onTop.points["A"];
    cases.push_back({"近似坐标与测站重合", quad.network, onTop});
  }
  {  // Approximate coordinates 10,000 km off: not converged in 10 iterations.
    const testing::GeneratedNetwork traverse = testing::connectingTraverse(6, {.direction = 2, .seed = 2}, false);
    Approximation far;
    for (const testing::TruePoint& p : traverse.truth)
      far.points[p.name] = p.known ? PlanePoint{p.x, p.y} : PlanePoint{p.x + 1e7, p.y - 7e6};
    cases.push_back({"不收敛", traverse.network, far});
  }
  for (const Case& c : cases) {
    const NetworkAdjustment a = adjustNetwork(c.network, c.start);
    EXPECT_FALSE(a.converged) << c.what;
    EXPECT_FALSE(a.message.empty()) << c.what;
    EXPECT_TRUE(a.points.empty()) << c.what;
    EXPECT_TRUE(a.observations.empty()) << c.what;
    EXPECT_EQ(a.suspect, 0) << c.what;
  }
}

}  // namespace
}  // namespace kestavo::net
