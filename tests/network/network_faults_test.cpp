// What one fault in the field does to a network's verdict: a slipped angle
// named as the angle, a point that nothing else fixes left out with its
// lines and the rest adjusted, a side whose two ends disagree past
// 2(a + b·D) named while the sides within it are used as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "network/generated_networks.h"
#include "network/network_calculation.h"

namespace kestavo::net {
namespace {

CalculatedNetwork calculated(const PlaneNetwork& network, NetworkGrade grade = TraverseGrade::FirstClass) {
  std::string why;
  std::optional<CalculatedNetwork> c = calculateNetwork(network, grade, "test", why);
  EXPECT_TRUE(c) << why;
  return c ? std::move(*c) : CalculatedNetwork{};
}

// The number of the direction from `station` to `target`.
int directionNumber(const PlaneNetwork& network, const std::string& station, const std::string& target) {
  for (const ObservationSet& set : network.sets)
    for (const Observation& o : set.observations)
      if (set.station == station && o.target == target && o.kind == ObservationKind::Direction) return o.number;
  return 0;
}

TEST(NetworkFaults, SlippedTraverseAngleNamedAsTheAngle) {
  // A connecting traverse B–P1–…–P5–C: each station's set holds the
  // directions back and forward. A slip on either direction at P3 is the
  // angle P2—P3—P4 off; the sign is the angle's whichever was slipped.
  struct Case {
    const char* target;
    double slip;   // seconds on that direction
    double angle;  // what it does to the angle P2—P3—P4, seconds
  } cases[] = {{"P4", 65, 65}, {"P2", 65, -65}, {"P4", -40, -40}};
  for (const Case& k : cases) {
    testing::GeneratedNetwork g = testing::connectingTraverse(6, {0.5, 1, 1, 3}, false);
    testing::addBlunder(g, directionNumber(g.network, "P3", k.target), k.slip);
    const CalculatedNetwork c = calculated(g.network);
    const std::string head = "测站 P3 的水平角 P2—P3—P4 可能有粗差，约 ";
    ASSERT_TRUE(c.verdict.suspect.starts_with(head)) << c.verdict.suspect << c.verdict.conclusion;
    const double said = std::stod(c.verdict.suspect.substr(head.size()));
    EXPECT_NEAR(said, k.angle, 0.15 * std::fabs(k.angle)) << c.verdict.suspect;
    EXPECT_NE(c.verdict.conclusion.find(head), std::string::npos);
  }
}

TEST(NetworkFaults, DirectionOfALargerSetNamedAsItself) {
  // The braced quadrilateral's sets hold three directions: the test tells
  // them apart, and the direction keeps its number.
  testing::GeneratedNetwork g = testing::bracedQuadrilateral({0.5, 1, 1, 5});
  testing::addBlunder(g, 2, 30);
  const CalculatedNetwork c = calculated(g.network, std::nullopt);
  EXPECT_TRUE(c.verdict.suspect.starts_with("第 2 号观测（")) << c.verdict.suspect;
}

TEST(NetworkFaults, PointNothingFixesIsLeftOutWithItsLines) {
  // A 边角网 and a tower sighted once from one of its stations, or a
  // station set up once with a single direction: the rest is adjusted as
  // without it, the point named with its observations' lines.
  const testing::GeneratedNetwork g = testing::triangulateration(9, 2, {1, 2, 2, 4});
  const CalculatedNetwork clean = calculated(g.network);
  struct Case {
    const char* what;
    bool asStation;
  } cases[] = {{"a target sighted once", false}, {"a station with one direction", true}};
  for (const Case& k : cases) {
    PlaneNetwork n = g.network;
    const int line = 900;
    Observation sight{ObservationKind::Direction, k.asStation ? n.sets[0].station : "水塔", "12.3456", 12.5, line,
                      n.observationCount() + 1};
    if (k.asStation) n.sets.push_back({"水塔", line - 1, {sight}});
    else n.sets[0].observations.push_back(sight);
    const CalculatedNetwork c = calculated(n);
    ASSERT_EQ(c.adjustment.leftOut.size(), 1u) << k.what;
    EXPECT_EQ(c.adjustment.leftOut[0].name, "水塔");
    EXPECT_EQ(c.adjustment.leftOut[0].lines, std::vector<int>{line});
    EXPECT_TRUE(c.verdict.needsAttention());
    EXPECT_TRUE(c.verdict.conclusion.starts_with("结论：点 水塔 无法定位，连同其观测（第 900 行）未参加平差；"))
        << c.verdict.conclusion;
    EXPECT_EQ(c.adjustment.point("水塔"), nullptr);
    ASSERT_EQ(c.adjustment.points.size(), clean.adjustment.points.size()) << k.what;
    for (std::size_t i = 0; i < clean.adjustment.points.size(); ++i) {
      EXPECT_NEAR(c.adjustment.points[i].x, clean.adjustment.points[i].x, 1e-9) << k.what;
      EXPECT_NEAR(c.adjustment.points[i].y, clean.adjustment.points[i].y, 1e-9) << k.what;
    }
    EXPECT_EQ(c.adjustment.s0, clean.adjustment.s0) << k.what;
  }
  // Where no new point can be placed at all nothing is adjusted.
  PlaneNetwork lone;
  lone.apriori = {1, 2, 2};
  lone.known.push_back({"K1", 0, 0, 2});
  lone.sets.push_back({"K1", 3, {{ObservationKind::Direction, "X", "0", 0, 4, 1}}});
  std::string why;
  EXPECT_FALSE(calculateNetwork(lone, std::nullopt, "lone", why));
  EXPECT_NE(why.find("X"), std::string::npos);
}

TEST(NetworkFaults, SidesFromBothEndsAgainstTwiceTheirStatedError) {
  // A connecting traverse with every side from both ends, a + b·D = 2 mm
  // + 2 ppm: one side's back distance moved to just within 2(a + b·D) and
  // to just past it.
  testing::GeneratedNetwork g = testing::connectingTraverse(5, {}, true);
  g.network.apriori = {1, 2, 2};
  const ObservationSet& p2 = g.network.sets[2];
  ASSERT_EQ(p2.station, "P2");
  const Observation* back = nullptr;  // P2's distance back to P1
  for (const Observation& o : p2.observations)
    if (o.kind == ObservationKind::Distance && o.target == "P1") back = &o;
  ASSERT_NE(back, nullptr);
  const double limit = 2 * (2 + 2 * back->value / 1000);  // mm
  struct Case {
    double moved;  // mm on the back distance
    bool over;
  } cases[] = {{0, false}, {0.95 * limit, false}, {-1.05 * limit, true}};
  for (const Case& k : cases) {
    testing::GeneratedNetwork moved = g;
    testing::addBlunder(moved, back->number, k.moved / 1000);
    const CalculatedNetwork c = calculated(moved.network, std::nullopt);
    const std::string said = "P1—P2 往返测距较差 ";
    EXPECT_EQ(c.verdict.conclusion.find(said) != std::string::npos, k.over) << c.verdict.conclusion;
    EXPECT_EQ(c.verdict.needsAttention(), k.over) << c.verdict.conclusion;
    bool inSection = false;
    for (const SheetSection& s : c.addenda.sections)
      for (const std::string& line : s.lines) inSection = inSection || line.starts_with(said);
    EXPECT_EQ(inSection, k.over);
    // Within its limit or not, the side enters as both its distances: the
    // traverse's side is their mean.
    const TraverseCheck check = checkTraverses(moved.network);
    ASSERT_EQ(check.sides.size(), 5u);
    const TwoEndSide& side = check.sides[1];
    EXPECT_EQ(side.from + side.to, "P1P2");
    EXPECT_NEAR(side.difference, -k.moved, 0.02);
    EXPECT_NEAR(check.network.routes[0].sides[1], (side.forward + side.back) / 2, 1e-9);
    EXPECT_NEAR(side.limit, limit, 1e-3);
  }
}

}  // namespace
}  // namespace kestavo::net
