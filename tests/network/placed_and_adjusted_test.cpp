// The approximate coordinates as the adjustment starts from them: a job's
// figure adjusted as a network lands on the condition method's P1 and P2,
// and a blunder of 1° or 1 m leaves the adjustment converging with that
// observation the suspect.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "network/file/from_job.h"
#include "network/file/network_file.h"
#include "network/generated_networks.h"
#include "network/model/plane_adjustment.h"
#include "network/placing/approximate.h"
#include "real_figures.h"

namespace kestavo::net {
namespace {

using kestavo::testing::kRealFigures;
using kestavo::testing::RealFigure;

TEST(PlacedAndAdjusted, FiguresAsTheConditionMethodAdjustsThem) {
  for (const RealFigure& real : kRealFigures) {
    Figure f;
    for (int k = 0; k < 4; ++k) f[coordinateColumn(k)] = real.coordinates[k];
    for (int i = 1; i <= 4; ++i) f[nameColumn(i)] = real.names[i - 1];
    for (int j = 1; j <= 8; ++j) f[angleColumn(j)] = real.angles[j - 1];
    std::string problem;
    const NetworkFileRead read = readNetworkFile(figureAsNetworkFile(f, problem));
    ASSERT_TRUE(read.network) << real.name << ": " << problem << read.problem;
    const auto start = approximateCoordinates(*read.network, problem);
    ASSERT_TRUE(start) << real.name << ": " << problem;
    const NetworkAdjustment adjusted = adjustNetwork(*read.network, *start);
    ASSERT_TRUE(adjusted.converged) << real.name << ": " << adjusted.message;
    constexpr double kTenthOfAMillimetre = 1e-4;
    const AdjustedPoint* p1 = adjusted.point(real.names[0]);
    const AdjustedPoint* p2 = adjusted.point(real.names[2]);
    ASSERT_TRUE(p1 && p2) << real.name;
    EXPECT_NEAR(p1->x, real.Xp1, kTenthOfAMillimetre) << real.name;
    EXPECT_NEAR(p1->y, real.Yp1, kTenthOfAMillimetre) << real.name;
    EXPECT_NEAR(p2->x, real.Xp2, kTenthOfAMillimetre) << real.name;
    EXPECT_NEAR(p2->y, real.Yp2, kTenthOfAMillimetre) << real.name;
  }
}

TEST(PlacedAndAdjusted, BlundersOfADegreeOrAMetreNamedAsTheSuspect) {
  const testing::Noise noise{1.5, 2, 2, 23};
  // A traverse checks each direction by few others, several alike: there
  // the blunder must be found, not necessarily pinned on one observation.
  struct Case {
    const char* name;
    testing::GeneratedNetwork g;
    bool pinned;
  };
  const Case networks[] = {{"边角网", testing::triangulateration(16, 2, noise), true},
                           {"connecting traverse", testing::connectingTraverse(8, noise, true), false}};
  for (const Case& c : networks) {
    const int count = c.g.network.observationCount();
    for (int number = 2; number <= count; number += 5) {
      testing::GeneratedNetwork g = c.g;
      ObservationKind kind{};
      for (const ObservationSet& set : g.network.sets)
        for (const Observation& o : set.observations)
          if (o.number == number) kind = o.kind;
      testing::addBlunder(g, number, kind == ObservationKind::Distance ? 1.0 : 3600.0);
      std::string why;
      const auto start = approximateCoordinates(g.network, why);
      ASSERT_TRUE(start) << c.name << " " << number << ": " << why;
      const NetworkAdjustment adjusted = adjustNetwork(g.network, *start);
      EXPECT_TRUE(adjusted.converged) << c.name << " " << number << ": " << adjusted.message;
      // An observation that nothing else checks (r = 0) cannot be named.
      const double r = adjusted.observations.at(number - 1).r;
      if (r < 0.05) continue;
      if (c.pinned) EXPECT_EQ(adjusted.suspect, number) << c.name << " r = " << r;
      else EXPECT_NE(adjusted.suspect, 0) << c.name << " " << number;
    }
  }
}

}  // namespace
}  // namespace kestavo::net
