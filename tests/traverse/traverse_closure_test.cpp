// The closures of traverses made from true coordinates, checked against the
// textbook computation in traverse_oracle.h: connecting and closed routes
// of 3 to 15 legs, distances from one end and from both, without and with
// errors; a slipped direction; a network with one junction; a 支导线.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "network/traverse/traverse_closure.h"
#include "network/traverse/traverse_report.h"
#include "network/traverse/traverse_routes.h"
#include "tests/traverse/traverse_maker.h"
#include "tests/traverse/traverse_oracle.h"

namespace kestavo::net {
namespace {

using testing::ExpectedClosure;
using testing::TraverseMaker;
using testing::TraverseShape;

// Tolerances of the acceptance: fβ 0.01″, fx, fy and f 0.05 mm, N within 1.
constexpr double kSecondsTolerance = 0.01;
constexpr double kMmTolerance = 0.05;

void expectClosure(const RouteClosure& c, const ExpectedClosure& e) {
  EXPECT_TRUE(c.angular);
  EXPECT_TRUE(c.linear);
  EXPECT_EQ(c.n, e.n);
  EXPECT_NEAR(c.fb, e.fb, kSecondsTolerance);
  EXPECT_NEAR(c.fx, e.fx, kMmTolerance);
  EXPECT_NEAR(c.fy, e.fy, kMmTolerance);
  EXPECT_NEAR(c.f, e.f, kMmTolerance);
  EXPECT_NEAR(c.length, e.length, 1e-9);
  // N from the independent f: within 1, as f is known to its tolerance.
  const double expectedN = std::floor(e.length * 1000 / e.f);
  EXPECT_LE(std::abs(c.N - expectedN), std::max(1.0, expectedN * kMmTolerance / e.f));
}

struct GeneratedCase {
  RouteKind kind;
  int legs;
  bool bothEnds;
  bool errors;  // 2″ directions and 3 mm distances, else exact
};

class GeneratedTraverse : public ::testing::TestWithParam<GeneratedCase> {};

TEST_P(GeneratedTraverse, ClosuresAsWorkedFromTheCoordinates) {
  const GeneratedCase g = GetParam();
  for (unsigned seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TraverseMaker maker(seed * 7919 + g.legs, g.errors ? 2.0 : 0.0, g.errors ? 3.0 : 0.0);
    const TraverseShape shape = g.kind == RouteKind::Closed ? testing::closedTraverse(maker, g.legs, g.bothEnds)
                                                            : testing::connectingTraverse(maker, g.legs, g.bothEnds);
    const TraverseNetwork found = findTraverseRoutes(maker.network);
    ASSERT_EQ(found.routes.size(), 1u);
    const TraverseRoute& r = found.routes[0];
    EXPECT_EQ(r.kind, g.kind);
    EXPECT_EQ(r.points, shape.points);
    EXPECT_EQ(r.backsight, shape.backsight);
    EXPECT_EQ(r.unchecked, "");
    const RouteClosure c = traverseClosures(maker.network, found)[0];
    EXPECT_EQ(c.legs, g.legs);
    if (!g.errors) {
      EXPECT_EQ(c.n, g.kind == RouteKind::Closed ? g.legs : g.legs + 1);
      EXPECT_LT(std::abs(c.fb), 1e-6);
      EXPECT_LT(std::abs(c.fx), 1e-6);
      EXPECT_LT(std::abs(c.fy), 1e-6);
      EXPECT_LT(c.f, 1e-6);
      continue;
    }
    expectClosure(c, g.kind == RouteKind::Closed ? testing::closedClosure(maker, shape)
                                                 : testing::connectingClosure(maker, shape));
    // The angular closure is the sum of the errors of the angles it holds.
    double errors = 0;
    const auto& p = shape.points;
    const size_t legs = p.size() - 1;
    for (size_t i = g.kind == RouteKind::Closed ? 1 : 0; i <= legs; ++i) {
      const std::string& from = i == 0 ? shape.backsight : p[i - 1];
      const std::string& to = i < legs ? p[i + 1] : (g.kind == RouteKind::Closed ? p[1] : shape.foresight);
      const std::string& station = p[i];
      errors += maker.directionErrors.at({station, to}) - maker.directionErrors.at({station, from});
    }
    EXPECT_NEAR(c.fb, errors, kSecondsTolerance);
  }
}

std::vector<GeneratedCase> generatedCases() {
  std::vector<GeneratedCase> cases;
  for (RouteKind kind : {RouteKind::Connecting, RouteKind::Closed})
    for (int legs : {3, 4, 7, 10, 15})
      for (bool both : {false, true})
        for (bool errors : {false, true}) cases.push_back({kind, legs, both, errors});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Traverses, GeneratedTraverse, ::testing::ValuesIn(generatedCases()),
                         [](const ::testing::TestParamInfo<GeneratedCase>& info) {
                           const GeneratedCase& g = info.param;
                           return std::string(g.kind == RouteKind::Closed ? "Closed" : "Connecting") +
                                  std::to_string(g.legs) + (g.bothEnds ? "BothEnds" : "OneEnd") +
                                  (g.errors ? "WithErrors" : "Exact");
                         });

TEST(SlippedDirection, ShowsAsFortySecondsOfAngularClosure) {
  for (RouteKind kind : {RouteKind::Connecting, RouteKind::Closed}) {
    TraverseMaker maker(11, 0, 0);
    const TraverseShape shape =
        kind == RouteKind::Closed ? testing::closedTraverse(maker, 6, true) : testing::connectingTraverse(maker, 6, true);
    // The forward direction at the third station read 40″ too large: its left angle grows by 40″.
    maker.slip(shape.points[2], shape.points[3], 40);
    const TraverseNetwork found = findTraverseRoutes(maker.network);
    ASSERT_EQ(found.routes.size(), 1u);
    const RouteClosure c = traverseClosures(maker.network, found)[0];
    EXPECT_NEAR(c.fb, 40, 1e-6);
    expectClosure(c, kind == RouteKind::Closed ? testing::closedClosure(maker, shape)
                                               : testing::connectingClosure(maker, shape));
    // Shared out, the slip moves the points: a linear closure remains.
    EXPECT_GT(c.f, 1);
    EXPECT_FALSE(judgeRoute(c, traverseLimits(TraverseGrade::FirstClass)).fbWithin);  // 40″ > 10√7″, 10√6″
    EXPECT_TRUE(judgeRoute(c, traverseLimits(TraverseGrade::ThirdClass)).fbWithin);    // 40″ ≤ 24√6″
  }
}

// Three routes from known points A1, A2, A3 (each oriented by B1, B2, B3)
// meet at the junction J, which observes the three last points in one set.
struct JunctionNetwork {
  TraverseMaker maker{29, 2.0, 3.0};
  std::vector<TraverseShape> routes;
};

JunctionNetwork junctionNetwork() {
  JunctionNetwork net;
  TraverseMaker& m = net.maker;
  const PlanePoint j{3515000, 39490000};
  m.place("J", j.x, j.y);
  const std::vector<int> legs{4, 3, 5};
  const std::vector<double> from{200, 330, 90};  // direction of each route's start seen from J, degrees
  const double rad = std::numbers::pi / 180;
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    TraverseShape s{"B" + n, "A" + n, "J", "", {}};
    const double d = 450.0 * legs[k];
    const PlanePoint start{j.x + d * std::cos(from[k] * rad), j.y + d * std::sin(from[k] * rad)};
    m.known(s.start, start.x, start.y);
    m.known(s.backsight, start.x + 900 * std::cos((from[k] + 70) * rad), start.y + 900 * std::sin((from[k] + 70) * rad));
    s.points.push_back(s.start);
    for (int i = 1; i < legs[k]; ++i) {
      const double t = 1.0 - static_cast<double>(i) / legs[k], wobble = (i % 2 ? 60.0 : -45.0);
      const std::string name = "P" + n + std::to_string(i);
      m.place(name, j.x + (start.x - j.x) * t + wobble, j.y + (start.y - j.y) * t - wobble);
      s.points.push_back(name);
    }
    s.points.push_back("J");
    net.routes.push_back(s);
  }
  for (const TraverseShape& s : net.routes) {
    const auto& p = s.points;
    for (size_t i = 0; i + 1 < p.size(); ++i)
      m.observe(p[i], {i == 0 ? s.backsight : p[i - 1], p[i + 1]}, {p[i + 1]});
  }
  m.observe("J", {net.routes[1].points[3 - 1], net.routes[0].points[4 - 1], net.routes[2].points[5 - 1]});
  return net;
}

TEST(JunctionNetwork, EachRouteClosesOnTheWeightedMeans) {
  JunctionNetwork net = junctionNetwork();
  const TraverseNetwork found = findTraverseRoutes(net.maker.network);
  EXPECT_EQ(found.junction, "J");
  ASSERT_EQ(found.routes.size(), 3u);
  const std::vector<RouteClosure> closures = traverseClosures(net.maker.network, found);
  // The junction's reference is its first direction: to route 2's last point.
  const std::vector<ExpectedClosure> expected = testing::junctionClosures(net.maker, net.routes, "P22");
  double weighted = 0;
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE("route " + std::to_string(k + 1));
    const TraverseRoute& r = found.routes[k];
    EXPECT_EQ(r.kind, RouteKind::Connecting);
    EXPECT_TRUE(r.toJunction);
    EXPECT_EQ(r.points, net.routes[k].points);
    EXPECT_EQ(r.unchecked, "");
    expectClosure(closures[k], expected[k]);
    weighted += closures[k].fb / closures[k].n;
  }
  // The weighted mean leaves no weighted azimuth closure over.
  EXPECT_NEAR(weighted, 0, 1e-6);
  EXPECT_EQ(closures[1].n, 3);  // its last leg is the reference: no angle at J
  EXPECT_EQ(closures[0].n, 5);

  // The report says how the junction was taken.
  const TraverseCheck check{found, closures};
  const auto sections = traverseSections(net.maker.network, check, nullptr, nullptr);
  ASSERT_EQ(sections.size(), 4u);
  bool named = false;
  for (const std::string& line : sections[0].lines)
    named = named || line.find("单结点导线网：结点 J 的方位角取各路线推算值按 1/n 加权平均") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_EQ(sections[0].table.rows[0][3], "J");
}

// Routes into the junction whose start loses its orienting direction: with
// two computable routes left the junction is still closed by them; with
// one, nothing checks it and that route is 未检核 too, never 合格.
TEST(JunctionNetwork, ASingleComputableRouteIsUnchecked) {
  struct Case {
    std::vector<std::string> unoriented;  // starts whose backsight direction is dropped
    std::vector<bool> checked;            // routes 1, 2, 3
  };
  const Case cases[] = {
      {{}, {true, true, true}},
      {{"A3"}, {true, true, false}},
      {{"A1"}, {false, true, true}},
      {{"A2", "A3"}, {false, false, false}},
      {{"A1", "A3"}, {false, false, false}},
  };
  const TraverseLimits& first = traverseLimits(TraverseGrade::FirstClass);  // its routes of 4 km: noise alone passes
  for (const Case& c : cases) {
    JunctionNetwork net = junctionNetwork();
    for (ObservationSet& set : net.maker.network.sets)
      for (const std::string& start : c.unoriented)
        if (set.station == start) set.observations.erase(set.observations.begin());  // its direction to B
    const TraverseCheck check = checkTraverses(net.maker.network);
    ASSERT_EQ(check.network.routes.size(), 3u);
    const auto sections = traverseSections(net.maker.network, check, &first, nullptr);
    ASSERT_FALSE(sections.empty());
    int computable = 0;
    for (size_t k = 0; k < 3; ++k) computable += c.checked[k];
    for (size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE("route " + std::to_string(k + 1) + " of " + std::to_string(computable) + " computable");
      const TraverseRoute& r = check.network.routes[k];
      EXPECT_EQ(r.unchecked.empty(), c.checked[k]) << r.unchecked;
      EXPECT_EQ(check.closures[k].angular, c.checked[k]);
      EXPECT_EQ(check.closures[k].linear, c.checked[k]);
      EXPECT_EQ(sections[0].table.rows[k].back(), c.checked[k] ? "合格" : "未检核");
      const bool oriented = std::find(c.unoriented.begin(), c.unoriented.end(), r.points.front()) == c.unoriented.end();
      if (oriented && !c.checked[k]) {
        EXPECT_EQ(r.unchecked, "结点 J 只有一条可推算的路线");
      }
    }
    // The CSV judges only the routes that were closed.
    const auto rows = traverseQuantities(check, &first);
    for (size_t k = 0; k < 3; ++k) {
      const std::string key = "check.trav." + std::to_string(k + 1) + ".K";
      const bool judged = std::any_of(rows.begin(), rows.end(), [&](const ReportQuantity& q) { return q.key == key; });
      EXPECT_EQ(judged, c.checked[k]) << key;
    }
  }
}

TEST(OpenTraverse, IsNamedAsUnchecked) {
  TraverseMaker maker(5, 2.0, 3.0);
  const TraverseShape shape = testing::connectingTraverse(maker, 4, false);
  // Drop the end's set and make the end a new point: the chain ends there.
  maker.network.sets.pop_back();
  maker.network.known.erase(maker.network.known.end() - 2);  // C, before D
  const TraverseNetwork found = findTraverseRoutes(maker.network);
  ASSERT_EQ(found.routes.size(), 1u);
  const TraverseRoute& r = found.routes[0];
  EXPECT_EQ(r.kind, RouteKind::Open);
  EXPECT_EQ(std::string(routeKindName(r.kind)), "支导线");
  EXPECT_EQ(r.points, shape.points);
  EXPECT_NE(r.unchecked.find("支导线"), std::string::npos);
  EXPECT_NE(r.unchecked.find(shape.end), std::string::npos);
  const RouteClosure c = traverseClosures(maker.network, found)[0];
  EXPECT_FALSE(c.angular);
  EXPECT_FALSE(c.linear);
  EXPECT_EQ(c.legs, 4);
  // Its azimuths are still carried, for the table.
  EXPECT_EQ(c.azimuths.size(), 4u);
}

TEST(ConnectingTraverse, OrientedAtOneEndOnlyHasItsLinearClosure) {
  TraverseMaker maker(8, 2.0, 3.0);
  const TraverseShape shape = testing::connectingTraverse(maker, 5, true);
  // The start's set loses its backsight: the route is carried from the end.
  maker.network.sets[0].observations.erase(maker.network.sets[0].observations.begin());
  const TraverseNetwork found = findTraverseRoutes(maker.network);
  ASSERT_EQ(found.routes.size(), 1u);
  const TraverseRoute& r = found.routes[0];
  EXPECT_EQ(r.points.front(), shape.end);
  EXPECT_EQ(r.backsight, shape.foresight);
  EXPECT_EQ(r.foresight, "");
  EXPECT_EQ(r.unchecked, "");
  const RouteClosure c = traverseClosures(maker.network, found)[0];
  EXPECT_FALSE(c.angular);
  EXPECT_TRUE(c.linear);
  EXPECT_GT(c.f, 0);
}

TEST(StationObservedTwice, ItsAngleIsTheMeanOfItsSets) {
  TraverseMaker maker(13, 0, 0);
  const TraverseShape shape = testing::connectingTraverse(maker, 4, true);
  const double observed = *findTraverseRoutes(maker.network).routes[0].angles[2];
  // P2 set up again: its second set reads the angle 6″ larger, across 0° of the circle.
  ObservationSet again{"P2", 0, {}};
  again.observations.push_back({ObservationKind::Direction, "P1", "", 359.9990, 0, 0});
  again.observations.push_back(
      {ObservationKind::Direction, "P3", "", std::fmod(359.9990 + observed + 6.0 / 3600, 360.0), 0, 0});
  maker.network.sets.push_back(again);
  const TraverseNetwork found = findTraverseRoutes(maker.network);
  ASSERT_EQ(found.routes.size(), 1u);
  EXPECT_EQ(found.routes[0].points, shape.points);
  EXPECT_NEAR(*found.routes[0].angles[2], observed + 3.0 / 3600, 1e-9);
  EXPECT_NEAR(traverseClosures(maker.network, found)[0].fb, 3, 1e-6);
}

TEST(StationMissingADirection, LeavesItsRouteUnchecked) {
  TraverseMaker maker(19, 2.0, 3.0);
  const TraverseShape shape = testing::connectingTraverse(maker, 5, true);
  // P2 read P1 but not P3; P3 still reads P2 and the leg has its distances.
  auto& at = maker.network.sets[2].observations;
  ASSERT_EQ(maker.network.sets[2].station, "P2");
  at.erase(at.begin() + 1);
  const TraverseNetwork found = findTraverseRoutes(maker.network);
  ASSERT_EQ(found.routes.size(), 1u);
  EXPECT_EQ(found.routes[0].points, shape.points);
  EXPECT_EQ(found.routes[0].unchecked, "测站 P2 未在同一组观测中观测 P1、P3 两方向");
  const RouteClosure c = traverseClosures(maker.network, found)[0];
  EXPECT_FALSE(c.angular);
  EXPECT_FALSE(c.linear);
}

TEST(RouteNumbering, FollowsTheFirstStationInTheFile) {
  TraverseMaker maker(3, 0, 0);
  // Route "S" is observed first in the file but made second.
  testing::connectingTraverse(maker, 3, false, "R", {3512000, 39487000}, 45);
  testing::connectingTraverse(maker, 4, false, "S", {3530000, 39500000}, 120);
  const size_t rSets = 4;
  std::rotate(maker.network.sets.begin(), maker.network.sets.begin() + rSets, maker.network.sets.end());
  const TraverseNetwork found = findTraverseRoutes(maker.network);
  ASSERT_EQ(found.routes.size(), 2u);
  EXPECT_EQ(found.routes[0].points.front(), "SA");
  EXPECT_EQ(found.routes[1].points.front(), "RA");
}

TEST(BracedQuadrilateral, HasNoTraverse) {
  // Eight angles as directions in four sets, no distances: nothing to carry.
  TraverseMaker maker(1, 0, 0);
  maker.known("A", 3512345.678, 39487654.321);
  maker.known("B", 3513537.903, 39488602.660);
  maker.place("P1", 3512400, 39488500);
  maker.place("P2", 3513400, 39487600);
  maker.observe("A", {"P1", "B", "P2"});
  maker.observe("P1", {"B", "P2", "A"});
  maker.observe("B", {"P2", "A", "P1"});
  maker.observe("P2", {"A", "P1", "B"});
  EXPECT_TRUE(findTraverseRoutes(maker.network).routes.empty());
  // With its six sides every point has three route neighbours: two junctions.
  TraverseMaker sided(1, 0, 0);
  sided.known("A", 3512345.678, 39487654.321);
  sided.known("B", 3513537.903, 39488602.660);
  sided.place("P1", 3512400, 39488500);
  sided.place("P2", 3513400, 39487600);
  sided.observe("A", {"P1", "B", "P2"}, {"P1", "B", "P2"});
  sided.observe("P1", {"B", "P2", "A"}, {"B", "P2"});
  sided.observe("B", {"P2", "A", "P1"}, {"P2"});
  sided.observe("P2", {"A", "P1", "B"});
  const TraverseNetwork found = findTraverseRoutes(sided.network);
  // A–B joins two known points and P1, P2 meet by single sides: a 边角网, no traverse, nothing to note.
  EXPECT_TRUE(found.routes.empty());
  EXPECT_TRUE(found.notes.empty());
}

TEST(TwoJunctions, OnlyRoutesBetweenKnownPointsAreClosed) {
  TraverseMaker maker(17, 2.0, 3.0);
  const double x = 3540000, y = 39480000;
  const std::vector<std::pair<std::string, PlanePoint>> known{
      {"A1", {x - 800, y - 300}}, {"B1", {x - 1500, y - 900}}, {"A2", {x + 800, y - 300}}, {"B2", {x + 1500, y - 900}},
      {"A3", {x - 800, y + 1300}}, {"B3", {x - 1500, y + 1900}}, {"A4", {x + 800, y + 1300}}, {"B4", {x + 1500, y + 1900}}};
  for (const auto& [name, p] : known) maker.known(name, p.x, p.y);
  maker.place("P1", x - 400, y - 100);
  maker.place("J1", x, y);
  maker.place("Q1", x + 50, y + 500);
  maker.place("J2", x, y + 1000);
  maker.observe("A1", {"B1", "P1"}, {"P1"});
  maker.observe("P1", {"A1", "J1"}, {"J1"});
  maker.observe("A2", {"B2", "J1"}, {"J1"});
  maker.observe("J1", {"P1", "A2", "Q1"}, {"Q1"});
  maker.observe("Q1", {"J1", "J2"}, {"J2"});
  maker.observe("J2", {"Q1", "A3", "A4"}, {"A3", "A4"});
  maker.observe("A3", {"J2", "B3"});
  maker.observe("A4", {"J2", "B4"});
  const TraverseShape apart = testing::connectingTraverse(maker, 3, false, "T", {3550000, 39490000}, 10);
  const TraverseNetwork found = findTraverseRoutes(maker.network);
  ASSERT_EQ(found.routes.size(), 1u);
  EXPECT_EQ(found.routes[0].points, apart.points);
  EXPECT_EQ(found.junction, "");
  ASSERT_EQ(found.notes.size(), 1u);
  EXPECT_NE(found.notes[0].find("2 个结点（J1、J2）"), std::string::npos);
  EXPECT_NE(found.notes[0].find("2 段路线"), std::string::npos);  // A1–P1–J1 and J1–Q1–J2
  expectClosure(traverseClosures(maker.network, found)[0], testing::connectingClosure(maker, apart));
}

}  // namespace
}  // namespace kestavo::net
