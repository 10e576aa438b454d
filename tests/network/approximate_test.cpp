// Approximate coordinates found from the observations alone: small
// networks whose points are worked out by hand below, the generated
// networks against their true coordinates, and blunders outvoted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "network/file/network_file.h"
#include "network/generated_networks.h"
#include "network/placing/approximate.h"

namespace kestavo::net {
namespace {

PlaneNetwork fileNetwork(const std::string& text) {
  const NetworkFileRead read = readNetworkFile(text);
  EXPECT_TRUE(read.network) << read.problem;
  return read.network.value_or(PlaneNetwork{});
}

struct HandCase {
  const char* construction;
  std::string file;
  const char* point;
  double x, y;  // metres, worked out by hand
};

// A(1000, 1000) and B(1000, 2000): AB runs due east (azimuth 90°), 1000 m.
const std::string kAB = "1,2,2\nA,1000,1000\nB,1000,2000\n";

TEST(ApproximateCoordinates, SmallNetworksWorkedByHand) {
  const HandCase cases[] = {
      // Azimuth AP = 90° + 30° = 120°: P = A + 500·(cos 120°, sin 120°)
      // = (1000 − 250, 1000 + 250√3).
      {"polar", kAB + "A\nB,L,0.0000\nP,L,30.0000\nP,S,500\n", "P", 750, 1000 + 250 * std::sqrt(3.0)},
      // P(1500, 1500) sits at azimuth 45° from A and 315° from B: from A
      // 315° after B's 90°; from B 45° after A's 270°.
      {"intersection", kAB + "A\nB,L,0.0000\nP,L,315.0000\nB\nA,L,0.0000\nP,L,45.0000\n", "P", 1500, 1500},
      // From P(1500, 1500) A(1000, 1000) lies at 225°, B 800 m off at 120°
      // (1500 − 400, 1500 + 400√3), C(2000, 1500) at 0°; the set is turned
      // by 10°.
      {"resection",
       "1,2,2\nA,1000,1000\nB,1100,2192.8203230275509\nC,2000,1500\nP\nA,L,215.0000\nB,L,110.0000\nC,L,350.0000\n",
       "P", 1500, 1500},
      // 500√2 m from A and from B: (1500, 1500) or its mirror (500, 1500).
      // At P, B is 270° clockwise from A; from the mirror it would be 90°.
      {"distance intersection",
       kAB + "P\nA,L,0\nA,S,707.10678118654752\nB,L,270.0000\nB,S,707.10678118654752\n", "P", 1500, 1500},
      // The same, the side told by the azimuth from C(1500, 2500), due
      // west (the mirror point lies at 225° from C).
      {"distance intersection, side by a ray",
       kAB + "C,1500,2500\nC\nP,A,270.0000\nA\nP,S,707.10678118654752\nB\nP,S,707.10678118654752\n", "P", 1500,
       1500},
      // One known point and an azimuth: P at 45°, 100 m from A.
      {"azimuth and distance", "1,2,2\nA,1000,1000\nA\nP,A,45.0000\nP,S,100\n", "P",
       1000 + 50 * std::sqrt(2.0), 1000 + 50 * std::sqrt(2.0)},
      // The azimuth of P orients the set: Q at 35° + 100° = 135°, 200 m.
      {"set oriented by an azimuth", "1,2,2\nA,1000,1000\nA\nP,L,10.0000\nP,A,45.0000\nP,S,100\nQ,L,100.0000\nQ,S,200\n",
       "Q", 1000 - 100 * std::sqrt(2.0), 1000 + 100 * std::sqrt(2.0)},
      // Carried: A → P (polar, 90° + 90° = 180°, 300 m) → Q, oriented at P
      // by its direction back to A (azimuth 0°), Q at 0° + 90° = 90°, 400 m.
      {"carried", kAB + "A\nB,L,0\nP,L,90.0000\nP,S,300\nP\nA,L,0\nQ,L,90.0000\nQ,S,400\n", "Q", 700, 1400},
  };
  for (const HandCase& c : cases) {
    std::string why;
    const auto found = approximateCoordinates(fileNetwork(c.file), why);
    ASSERT_TRUE(found) << c.construction << ": " << why;
    const PlanePoint p = found->points.at(c.point);
    EXPECT_NEAR(p.x, c.x, 1e-6) << c.construction;
    EXPECT_NEAR(p.y, c.y, 1e-6) << c.construction;
    EXPECT_EQ(found->points.at("A").x, 1000) << c.construction;
    EXPECT_TRUE(found->disagreements.empty()) << c.construction << ": " << found->disagreements.front();
  }
}

TEST(ApproximateCoordinates, NetworksThatCannotBePlaced) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"1,2,2\nA\nB,L,0\nB,S,100\n", {"没有已知点"}},
      {"1,2,2\nA,1000,1000\nA\nP,L,0\nP,S,100\nQ,L,90\nQ,S,100\n", {"P", "Q", "只有一个已知点"}},
      // P9 is seen along one line only; P7 only from P9.
      {kAB + "A\nB,L,0\nP1,L,30\nP1,S,500\nP9,L,60\nP9\nP7,S,20\n", {"P9、P7"}},
      // Two distances leave P on either side of AB, and nothing tells which.
      {kAB + "A\nP,S,707.1\nB\nP,S,707.1\n", {"无法确定近似坐标：P"}},
  };
  for (const auto& [file, named] : cases) {
    std::string why;
    EXPECT_FALSE(approximateCoordinates(fileNetwork(file), why)) << file;
    for (const std::string& part : named) EXPECT_NE(why.find(part), std::string::npos) << why << " lacks " << part;
  }
}

double farthestFromTruth(const testing::GeneratedNetwork& g, const Approximation& found) {
  double worst = 0;
  for (const testing::TruePoint& t : g.truth) {
    const PlanePoint p = found.points.at(t.name);
    worst = std::max(worst, std::hypot(p.x - t.x, p.y - t.y));
  }
  return worst;
}

struct Generated {
  const char* name;
  testing::GeneratedNetwork g;
};

std::vector<Generated> generatedNetworks(const testing::Noise& noise) {
  std::vector<Generated> out;
  for (int legs : {4, 9, 15}) {
    out.push_back({"connecting", testing::connectingTraverse(legs, noise, legs % 2 == 1)});
    out.push_back({"closed", testing::closedTraverse(legs, noise, legs % 2 == 0)});
  }
  for (int points : {10, 16, 30}) out.push_back({"边角网", testing::triangulateration(points, points % 2 ? 3 : 2, noise)});
  out.push_back({"braced quadrilateral", testing::bracedQuadrilateral(noise)});
  return out;
}

TEST(ApproximateCoordinates, GeneratedNetworksPlacedNearTheTruth) {
  // Noise-free, every point where it is; with realistic noise (1.5″,
  // 2 mm + 2 ppm), within decimetres: a traverse carries its angles'
  // errors from station to station.
  const std::pair<testing::Noise, double> runs[] = {{{0, 0, 0, 1}, 1e-3}, {{1.5, 2, 2, 7}, 0.2}};
  for (const auto& [noise, within] : runs)
    for (const Generated& n : generatedNetworks(noise)) {
      std::string why;
      const auto found = approximateCoordinates(n.g.network, why);
      ASSERT_TRUE(found) << n.name << ": " << why;
      EXPECT_LT(farthestFromTruth(n.g, *found), within) << n.name << " " << n.g.truth.size();
      EXPECT_TRUE(found->disagreements.empty()) << n.name << ": " << found->disagreements.front();
    }
}

// Across 1,000 points the carried errors meet in seams that many sights
// miss: told as one line, not as a list of blunders.
TEST(ApproximateCoordinates, SeamsOfALargeNetworkToldAsOneLine) {
  const testing::GeneratedNetwork g = testing::triangulateration(1000, 3, {1.5, 2, 2, 3});
  std::string why;
  const auto found = approximateCoordinates(g.network, why);
  ASSERT_TRUE(found) << why;
  EXPECT_LT(farthestFromTruth(g, *found), 2.0);
  ASSERT_EQ(found->disagreements.size(), 1u);
  EXPECT_NE(found->disagreements[0].find("不逐一列出"), std::string::npos) << found->disagreements[0];
}

// 无定向附合导线: neither end sees another known point; the route is laid
// out from its first station and turned onto its last.
TEST(ApproximateCoordinates, TraverseWithoutAKnownDirection) {
  for (const testing::Noise& noise : {testing::Noise{0, 0, 0, 3}, testing::Noise{1.5, 2, 2, 3}}) {
    testing::GeneratedNetwork g = testing::connectingTraverse(7, noise, false);
    for (ObservationSet& set : g.network.sets)
      std::erase_if(set.observations, [](const Observation& o) { return o.target == "A" || o.target == "D"; });
    std::string why;
    const auto found = approximateCoordinates(g.network, why);
    ASSERT_TRUE(found) << why;
    EXPECT_LT(farthestFromTruth(g, *found), noise.direction > 0 ? 0.2 : 1e-3);
  }
}

// Where a point is placed several ways, one blunder is outvoted: a 1°
// direction or a 1 m distance anywhere in a 边角网 leaves every point
// within 0.5 m, and the blundered observation is named.
TEST(ApproximateCoordinates, BlundersOutvotedInA边角网) {
  const testing::Noise noise{1.5, 2, 2, 11};
  for (int known : {2, 3}) {
    const testing::GeneratedNetwork clean = testing::triangulateration(16, known, noise);
    for (int number = 1; number <= clean.network.observationCount(); number += 3) {
      testing::GeneratedNetwork g = clean;
      const Observation* blundered = nullptr;
      for (const ObservationSet& set : g.network.sets)
        for (const Observation& o : set.observations)
          if (o.number == number) blundered = &o;
      const bool distance = blundered->kind == ObservationKind::Distance;
      testing::addBlunder(g, number, distance ? 1.0 : 3600.0);
      std::string why;
      const auto found = approximateCoordinates(g.network, why);
      ASSERT_TRUE(found) << why;
      EXPECT_LT(farthestFromTruth(g, *found), 0.5) << "blunder on " << number;
      const std::string named = "第 " + std::to_string(blundered->line) + " 行";
      bool isNamed = false;
      for (const std::string& d : found->disagreements) isNamed = isNamed || d.starts_with(named);
      EXPECT_TRUE(isNamed) << "blunder on " << number << " not among " << found->disagreements.size();
    }
  }
}

// In a small network a single blundered distance is named on a line of its
// own (its line of the file, its station and target, its size), not folded
// into the summary that a large network's seams get. P(1500, 1500) is seen
// from A, B and C(1500, 500) and sees A and B; A and B measure their
// distance to it, 500√2 m: every placing but those of the blundered
// distance puts P there.
TEST(ApproximateCoordinates, SmallNetworkNamesItsBlunderedDistance) {
  const double d = 500 * std::sqrt(2.0);
  const auto file = [&](double fromA, double fromB) {
    char text[320];
    std::snprintf(text, sizeof text,
                  "1,2,2\nA,1000,1000\nB,1000,2000\nC,1500,500\nA\nB,L,0\nP,L,315\nP,S,%.5f\n"
                  "# line 9\nB\nA,L,0\nP,L,45\nP,S,%.5f\nP\nA,L,0\nB,L,270\nC\nA,L,0\nP,L,315\n",
                  d + fromA, d + fromB);
    return std::string(text);
  };
  const std::pair<std::string, const char*> cases[] = {
      {file(1, 0), "第 8 行 A 至 P 的距离与其他定位相差 1.00 m"},
      {file(0, -0.8), "第 13 行 B 至 P 的距离与其他定位相差 0.80 m"},
      {file(0, 0.25), "第 13 行 B 至 P 的距离与其他定位相差 0.25 m"},
  };
  // A distance 0.15 m off at 707 m is within 0.1 m + 1e-4·S: nothing named.
  std::string why;
  const auto within = approximateCoordinates(fileNetwork(file(0.15, 0)), why);
  ASSERT_TRUE(within) << why;
  EXPECT_TRUE(within->disagreements.empty()) << within->disagreements.front();

  // And in a generated 边角网 of fewer than a hundred observations, each
  // distance blundered by 1 m in turn is named by its line.
  const testing::GeneratedNetwork clean = testing::triangulateration(8, 2, {1.0, 2, 2, 5});
  ASSERT_LT(clean.network.observationCount(), 100);
  int blundered = 0;
  for (const ObservationSet& set : clean.network.sets)
    for (const Observation& o : set.observations) {
      if (o.kind != ObservationKind::Distance) continue;
      testing::GeneratedNetwork g = clean;
      testing::addBlunder(g, o.number, 1.0);
      const auto found = approximateCoordinates(g.network, why);
      ASSERT_TRUE(found) << why;
      const std::string named = "第 " + std::to_string(o.line) + " 行 " + set.station + " 至 " + o.target + " 的距离";
      bool isNamed = false;
      for (const std::string& line : found->disagreements) isNamed = isNamed || line.starts_with(named);
      EXPECT_TRUE(isNamed) << named << " not among " << found->disagreements.size() << ": "
                           << (found->disagreements.empty() ? "" : found->disagreements.front());
      ++blundered;
    }
  EXPECT_GT(blundered, 0);
}

// A traverse places each point one way only: a blunder there still lets
// every point be placed, and the route's other end disagrees.
TEST(ApproximateCoordinates, BlunderedTraverseStillPlaced) {
  const testing::Noise noise{1.5, 2, 2, 5};
  for (double size : {3600.0, 1.0}) {
    testing::GeneratedNetwork g = testing::connectingTraverse(8, noise, false);
    // The fourth station's forward direction, or the leg's distance after it.
    const ObservationSet& station = g.network.sets.at(3);
    const int number = station.observations.at(size > 1 ? 1 : 2).number;
    testing::addBlunder(g, number, size);
    std::string why;
    const auto found = approximateCoordinates(g.network, why);
    ASSERT_TRUE(found) << why;
    EXPECT_FALSE(found->disagreements.empty());
  }
}

}  // namespace
}  // namespace kestavo::net
