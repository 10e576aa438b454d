#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "network/generated_networks.h"
#include "network/model/plane_adjustment.h"

namespace kestavo::net {
namespace {

// A 16-point 边角网 with two known points, observed with a 2″ total station
// (σ 2″ a direction, 2 mm + 2 ppm a distance): some 150 observations, 100
// degrees of freedom. 100 seeds give 100 networks of the same design.
constexpr int kSeeds = 100;
constexpr double kDirectionSigma = 2;  // seconds

testing::GeneratedNetwork network(unsigned seed) {
  return testing::triangulateration(16, 2, {.direction = kDirectionSigma, .distanceA = 2, .distanceB = 2, .seed = seed});
}

Approximation at(const testing::GeneratedNetwork& g) {
  Approximation start;
  for (const testing::TruePoint& p : g.truth) start.points[p.name] = {p.x, p.y};
  return start;
}

// One direction and one distance of each network, picked by the seed from
// all of them (the weakly checked ones included).
struct Picked {
  int direction = 0, distance = 0;
  double distanceSigma = 0;  // mm
};

Picked pick(const NetworkAdjustment& clean, unsigned seed) {
  std::vector<const AdjustedObservation*> directions, distances;
  for (const AdjustedObservation& o : clean.observations)
    (o.kind == ObservationKind::Distance ? distances : directions).push_back(&o);
  const AdjustedObservation* d = directions[seed * 7919 % directions.size()];
  const AdjustedObservation* s = distances[seed * 104729 % distances.size()];
  return {d->number, s->number, s->sigma};
}

// Baarda's w-test names an 8σ blunder in a direction or a distance as the
// suspect, and leaves clean networks alone as often as its α allows.
TEST(BlunderDetection, EightSigmaNamedAndCleanNetworksLeftAlone) {
  int clean = 0, directionFound = 0, distanceFound = 0, observations = 0;
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    const testing::GeneratedNetwork g = network(seed);
    const NetworkAdjustment a = adjustNetwork(g.network, at(g));
    ASSERT_TRUE(a.converged) << a.message;
    observations = static_cast<int>(a.observations.size());
    if (a.suspect == 0) ++clean;
    const Picked p = pick(a, seed);

    testing::GeneratedNetwork slipped = g;
    testing::addBlunder(slipped, p.direction, 8 * kDirectionSigma);
    if (adjustNetwork(slipped.network, at(g)).suspect == p.direction) ++directionFound;

    slipped = g;
    testing::addBlunder(slipped, p.distance, 8 * p.distanceSigma / 1000);
    if (adjustNetwork(slipped.network, at(g)).suspect == p.distance) ++distanceFound;
  }
  // Each w is standard normal without a blunder, so each observation is
  // named falsely with α = 0.001 (|w| > 3.29): a network of m observations
  // is left alone with a probability of at least 1 − m·α (Bonferroni),
  // some 85 % for m ≈ 150. Asserted three binomial standard deviations
  // below that.
  const double alone = 1 - observations * 0.001;
  const double floor = kSeeds * alone - 3 * std::sqrt(kSeeds * alone * (1 - alone));
  std::printf("8σ direction named %d of %d, 8σ distance named %d of %d, clean networks without a suspect %d of %d "
              "(%d observations: at least %.1f expected)\n",
              directionFound, kSeeds, distanceFound, kSeeds, clean, kSeeds, observations, kSeeds * alone);
  EXPECT_GE(directionFound, 95);
  EXPECT_GE(distanceFound, 95);
  EXPECT_GE(clean, floor);
}

// A gross blunder (1° in a direction, 1 m in a distance) still converges
// from good approximate coordinates and is named, with −v/r near its size.
TEST(BlunderDetection, GrossBlundersConvergeAndAreNamed) {
  const testing::GeneratedNetwork g = network(42);
  const NetworkAdjustment clean = adjustNetwork(g.network, at(g));
  const Picked p = pick(clean, 42);
  struct Case { int number; double size, error; };  // size as addBlunder takes it; error in v's unit
  for (const Case& c : {Case{p.direction, 3600, 3600}, Case{p.distance, 1, 1000}}) {
    testing::GeneratedNetwork slipped = g;
    testing::addBlunder(slipped, c.number, c.size);
    const NetworkAdjustment a = adjustNetwork(slipped.network, at(g));
    ASSERT_TRUE(a.converged) << a.message;
    EXPECT_EQ(a.suspect, c.number);
    EXPECT_NEAR(a.suspectError, c.error, 0.01 * c.error);
  }
}

}  // namespace
}  // namespace kestavo::net
