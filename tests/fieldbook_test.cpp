// The field book's reduction against a station worked by hand, below, and
// the edge cases that matter: a round closed and one not, 0° crossed,
// R − 180° against R + 180°, a target missing, the cells' packed form.
#include <gtest/gtest.h>

#include <cmath>

#include "fieldbook/reduction.h"

namespace kestavo {
namespace {

constexpr double kSecond = 1.0 / 3600;

double dms(int d, int m, double s) { return d + m / 60.0 + s / 3600; }

// Station A, worked by hand (seconds shown, degrees and minutes as read):
//
//   round 1, closed on P1       L            R            2C    mean
//     P1                      0°00′06″   180°00′12″     −6″   0°00′09″
//     B                      52°00′12″   232°00′17″     −5″  52°00′14.5″
//     P2                     87°00′30″   267°00′38″     −8″  87°00′34″
//     P1                      0°00′10″   180°00′14″     −4″   0°00′12″
//   half-round closures: L +4″, R +2″; P1's mean (9″ + 12″)/2 = 10.5″;
//   reduced: B 52°00′04″, P2 87°00′23.5″; 2C互差 −4″ − (−8″) = 4″.
//
//   round 2, not closed
//     P1                     90°00′20″   270°00′22″     −2″  90°00′21″
//     B                     142°00′27″   322°00′27″      0″ 142°00′27″
//     P2                    177°00′42″   357°00′47″     −5″ 177°00′44.5″
//   reduced: B 52°00′06″, P2 87°00′23.5″; 2C互差 0″ − (−5″) = 5″.
//
//   across the rounds: B 52°00′05″ (较差 2″), P2 87°00′23.5″ (0″);
//   b(1) = 52°00′05″, b(8) = 35°00′18.5″.
std::vector<Round> handWorkedA() {
  return {{{{Role::P1, "0.0006", "180.0012"},
            {Role::B, "52°00′12″", "232 0 17"},
            {Role::P2, "87-00-30", "267.0038"},
            {Role::P1, "0.0010", "180.0014"}}},
          {{{Role::P1, "90.0020", "270.0022"},
            {Role::B, "142.0027", "322.0027"},
            {Role::P2, "177.0042", "357.0047"}}}};
}

TEST(FieldBookTest, AStationWorkedByHand) {
  const ReducedStation a = reduceStation(Role::A, handWorkedA());
  ASSERT_EQ(a.problem, "");
  ASSERT_EQ(a.rounds.size(), 2u);
  const ReducedRound& one = a.rounds[0];
  EXPECT_TRUE(one.closed);
  EXPECT_NEAR(one.closureLeft, 4, 1e-6);
  EXPECT_NEAR(one.closureRight, 2, 1e-6);
  EXPECT_NEAR(one.twoCSpread, 4, 1e-6);
  const double twoC[] = {-6, -5, -8, -4};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(one.directions[k].twoC, twoC[k], 1e-6) << k;
  EXPECT_NEAR(one.directions[1].mean, dms(52, 0, 14.5), 1e-9);
  EXPECT_NEAR(one.directions[1].reduced, dms(52, 0, 4), 1e-9);
  EXPECT_NEAR(one.directions[2].reduced, dms(87, 0, 23.5), 1e-9);
  const ReducedRound& two = a.rounds[1];
  EXPECT_FALSE(two.closed);
  EXPECT_NEAR(two.twoCSpread, 5, 1e-6);
  EXPECT_NEAR(two.directions[1].reduced, dms(52, 0, 6), 1e-9);
  EXPECT_NEAR(*a.meanDirection[int(Role::B)], dms(52, 0, 5), 1e-9);
  EXPECT_NEAR(*a.meanDirection[int(Role::P2)], dms(87, 0, 23.5), 1e-9);
  EXPECT_NEAR(a.spread[int(Role::B)], 2, 1e-6);
  EXPECT_NEAR(a.spread[int(Role::P2)], 0, 1e-6);

  std::array<ReducedStation, 4> stations{a, {Role::P1}, {Role::B}, {Role::P2}};
  const auto angles = figureAngles(stations);
  EXPECT_NEAR(*angles[1], dms(52, 0, 5), 1e-9);
  EXPECT_NEAR(*angles[8], dms(35, 0, 18.5), 1e-9);
  EXPECT_FALSE(angles[2]);  // P1 has no rounds
  EXPECT_EQ(packedAngleText(*angles[1]), "52.00050");
  EXPECT_EQ(packedAngleText(*angles[8]), "35.00185");
}

TEST(FieldBookTest, ZeroCrossedAndEitherHalfTurn) {
  // P1 just below 360°: its directions wrap, and R is L + 180° in one round
  // and L − 180° in the other.
  const std::vector<Round> rounds = {
      {{{Role::P1, "359.5950", "179.5954"}, {Role::B, "51.5958", "232.0002"}, {Role::P2, "87.0010", "267.0014"}}},
      {{{Role::P1, "180.0000", "0.0004"}, {Role::B, "232.0010", "52.0012"}, {Role::P2, "267.0022", "87.0024"}}}};
  const ReducedStation a = reduceStation(Role::A, rounds);
  ASSERT_EQ(a.problem, "");
  EXPECT_NEAR(a.rounds[0].directions[0].twoC, -4, 1e-6);
  EXPECT_NEAR(a.rounds[1].directions[0].twoC, -4, 1e-6);
  // B: 52°00′08″ and 52°00′09″ from P1.
  EXPECT_NEAR(a.rounds[0].directions[1].reduced, dms(52, 0, 8), 1e-9);
  EXPECT_NEAR(a.rounds[1].directions[1].reduced, dms(52, 0, 9), 1e-9);
  EXPECT_NEAR(a.spread[int(Role::B)], 1, 1e-6);
  EXPECT_NEAR(*a.meanDirection[int(Role::P1)], 0, 1e-9);
}

TEST(FieldBookTest, UnusableRoundsAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    Round round;
    const char* says;
  };
  const Case cases[] = {
      {"a target missing", {{{Role::P1, "0.0006", "180.0012"}, {Role::B, "52.0012", "232.0016"}}}, "另外三个点"},
      {"the station itself", {{{Role::A, "0", "180"}, {Role::B, "52", "232"}, {Role::P2, "87", "267"}}}, "另外三个点"},
      {"a target twice", {{{Role::P1, "0", "180"}, {Role::P1, "52", "232"}, {Role::P2, "87", "267"}}}, "另外三个点"},
      {"sixty seconds", {{{Role::P1, "0.0060", "180"}, {Role::B, "52", "232"}, {Role::P2, "87", "267"}}}, "秒是 60"},
      {"no number", {{{Role::P1, "x", "180"}, {Role::B, "52", "232"}, {Role::P2, "87", "267"}}}, "读数"},
  };
  for (const Case& c : cases) {
    const ReducedStation s = reduceStation(Role::A, {c.round});
    EXPECT_NE(s.problem.find(c.says), std::string::npos) << c.what << ": " << s.problem;
    EXPECT_NE(s.problem.find("第 1 测回"), std::string::npos) << c.what;
    // Nothing reduced from a round that could not be.
    EXPECT_FALSE(s.meanDirection[int(Role::P2)]) << c.what;
  }
}

TEST(FieldBookTest, TheCellsPackedForm) {
  EXPECT_EQ(packedAngleText(dms(52, 0, 2.14)), "52.00021");
  EXPECT_EQ(packedAngleText(dms(29, 59, 59.97)), "30.00000");
  EXPECT_EQ(packedAngleText(dms(5, 3, 0)), "5.03000");
  EXPECT_EQ(packedAngleText(dms(110, 59, 59.94)), "110.59599");
}

}  // namespace
}  // namespace kestavo
