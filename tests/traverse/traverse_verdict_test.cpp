// GB 50026-2020 table 3.3.1 as the verdicts apply it: every grade's angular
// closure, relative linear closure and route length at its limit (合格) and
// just past it (超限); the rows of the CSV report and the conclusion's lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/traverse/traverse_report.h"
#include "tests/traverse/traverse_maker.h"

namespace kestavo::net {
namespace {

// The standard's values for n = 9 angles (√9 = 3): fβ ≤ 3.6·3, 5·3, 10·3,
// 16·3, 24·3 seconds; K ≤ 1/55000 … 1/5000; length ≤ 14, 9, 4, 2.4, 1.2 km.
struct GradeRow {
  const char* name;
  double fbLimitFor9;  // seconds
  double N;            // denominator of K's limit
  double lengthMetres;
};

constexpr GradeRow kTable331[] = {
    {"三等", 10.8, 55000, 14000}, {"四等", 15, 35000, 9000}, {"一级", 30, 15000, 4000},
    {"二级", 48, 10000, 2400},   {"三级", 72, 5000, 1200},
};

RouteClosure closure(double fb, double N, double length) {
  RouteClosure c;
  c.angular = c.linear = true;
  c.n = 9;
  c.fb = fb;
  c.N = N;
  c.length = length;
  return c;
}

TEST(TraverseVerdict, EveryGradeAtItsLimitAndJustPast) {
  ASSERT_EQ(traverseGradeTable().size(), std::size(kTable331));
  for (const GradeRow& row : kTable331) {
    SCOPED_TRACE(row.name);
    const auto grade = traverseGradeNamed(row.name);
    ASSERT_TRUE(grade);
    const TraverseLimits& limits = traverseLimits(*grade);
    EXPECT_DOUBLE_EQ(limits.angularLimit(9), row.fbLimitFor9);
    struct Case {
      double fb, N, length;
      bool fbWithin, kWithin, lengthWithin;
    };
    const Case cases[] = {
        {row.fbLimitFor9, row.N, row.lengthMetres, true, true, true},            // at every limit
        {-row.fbLimitFor9, row.N + 1, row.lengthMetres - 1, true, true, true},   // within, fβ negative
        {row.fbLimitFor9 + 0.01, row.N, row.lengthMetres, false, true, true},    // fβ just past
        {-row.fbLimitFor9 - 0.01, row.N, row.lengthMetres, false, true, true},
        {0, row.N - 1, row.lengthMetres, true, false, true},                     // K just past
        {0, row.N, row.lengthMetres + 0.001, true, true, false},                 // length just past
    };
    for (const Case& c : cases) {
      const RouteVerdict v = judgeRoute(closure(c.fb, c.N, c.length), limits);
      EXPECT_EQ(v.fbWithin, c.fbWithin) << c.fb;
      EXPECT_EQ(v.kWithin, c.kWithin) << c.N;
      EXPECT_EQ(v.lengthWithin, c.lengthWithin) << c.length;
      EXPECT_EQ(v.within(), c.fbWithin && c.kWithin && c.lengthWithin);
    }
  }
  EXPECT_FALSE(traverseGradeNamed("二等"));  // no traverse grade of that name in the table
}

// The limits the report states beside the verdicts, as GB 50026-2020
// table 3.3.1 prints them for each grade: route length, mean side, angle
// error, the angular closure's coefficient and the relative closure.
TEST(TraverseVerdict, TheReportStatesEachGradesRowOfTheTable) {
  const std::pair<TraverseGrade, const char*> rows[] = {
      {TraverseGrade::Third, "三等导线方位角闭合差 ±3.6√n″，导线全长相对闭合差 1/55000，导线长度 14 km，平均边长约 3 km，测角中误差 1.8″"},
      {TraverseGrade::Fourth, "四等导线方位角闭合差 ±5√n″，导线全长相对闭合差 1/35000，导线长度 9 km，平均边长约 1.5 km，测角中误差 2.5″"},
      {TraverseGrade::FirstClass, "一级导线方位角闭合差 ±10√n″，导线全长相对闭合差 1/15000，导线长度 4 km，平均边长约 0.5 km，测角中误差 5″"},
      {TraverseGrade::SecondClass, "二级导线方位角闭合差 ±16√n″，导线全长相对闭合差 1/10000，导线长度 2.4 km，平均边长约 0.25 km，测角中误差 8″"},
      {TraverseGrade::ThirdClass, "三级导线方位角闭合差 ±24√n″，导线全长相对闭合差 1/5000，导线长度 1.2 km，平均边长约 0.1 km，测角中误差 12″"},
  };
  testing::TraverseMaker maker(2, 0, 0);
  testing::connectingTraverse(maker, 3, false);
  const TraverseCheck check = checkTraverses(maker.network);
  for (const auto& [grade, stated] : rows) {
    const auto sections = traverseSections(maker.network, check, &traverseLimits(grade), nullptr);
    ASSERT_FALSE(sections.empty());
    bool found = false;
    for (const std::string& line : sections[0].lines) found = found || line.ends_with(stated);
    EXPECT_TRUE(found) << stated;
  }
}

TEST(TraverseVerdict, OnlyWhatWasComputedIsJudged) {
  RouteClosure open = closure(1e6, 1, 1e9);
  open.angular = open.linear = false;
  EXPECT_TRUE(judgeRoute(open, traverseLimits(TraverseGrade::Third)).within());
}

std::vector<std::string> keys(const std::vector<ReportQuantity>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.key);
  return out;
}

const ReportQuantity& row(const std::vector<ReportQuantity>& rows, const std::string& key) {
  for (const auto& r : rows)
    if (r.key == key) return r;
  static const ReportQuantity none{"", "(none)", ""};
  return none;
}

TEST(TraverseCsv, RowsOfAConnectingRouteAndAnOpenOne) {
  testing::TraverseMaker maker(21, 0, 0);
  testing::connectingTraverse(maker, 3, true);
  // A 支导线 from the end C: two legs to the new points Q1 and Q2.
  maker.place("Q1", maker.truth["C"].x + 300, maker.truth["C"].y + 100);
  maker.place("Q2", maker.truth["C"].x + 500, maker.truth["C"].y + 400);
  maker.observe("C", {"Q1", "D"}, {"Q1"});
  maker.observe("Q1", {"C", "Q2"}, {"Q2"});
  maker.slip("P1", "P2", 25.3);
  const TraverseCheck check = checkTraverses(maker.network);
  ASSERT_EQ(check.network.routes.size(), 2u);

  const TraverseLimits& fourth = traverseLimits(TraverseGrade::Fourth);
  const auto rows = traverseQuantities(check, &fourth);
  const std::vector<std::string> expected{
      "trav.1.kind", "trav.1.from", "trav.1.to", "trav.1.n", "trav.1.legs", "trav.1.length", "trav.1.mean_side",
      "trav.1.fb", "trav.1.fx", "trav.1.fy", "trav.1.f", "trav.1.K", "check.trav.1.fb", "check.trav.1.K",
      "check.trav.1.length", "trav.2.kind", "trav.2.from", "trav.2.to", "trav.2.n", "trav.2.legs", "trav.2.length",
      "trav.2.mean_side"};
  EXPECT_EQ(keys(rows), expected);
  EXPECT_EQ(row(rows, "trav.1.kind").value, "附合导线");
  EXPECT_EQ(row(rows, "trav.1.kind").unit, "text");
  EXPECT_EQ(row(rows, "trav.1.from").value, "A");
  EXPECT_EQ(row(rows, "trav.1.to").value, "C");
  EXPECT_EQ(row(rows, "trav.1.n").value, "4");
  EXPECT_EQ(row(rows, "trav.1.n").unit, "count");
  EXPECT_EQ(row(rows, "trav.1.fb").unit, "s");
  EXPECT_NEAR(std::stod(row(rows, "trav.1.fb").value), 25.3, 1e-6);
  EXPECT_EQ(row(rows, "trav.1.f").unit, "mm");
  EXPECT_EQ(row(rows, "trav.1.K").unit, "");
  EXPECT_EQ(row(rows, "trav.1.length").unit, "m");
  EXPECT_EQ(row(rows, "check.trav.1.fb").value, "超限");  // 25.3″ > 5√4″
  EXPECT_EQ(row(rows, "check.trav.1.length").value, "合格");
  EXPECT_EQ(row(rows, "trav.2.kind").value, "支导线");
  EXPECT_EQ(row(rows, "trav.2.from").value, "C");
  EXPECT_EQ(row(rows, "trav.2.to").value, "Q2");
  // Every number is the computed double's shortest text.
  EXPECT_EQ(std::stod(row(rows, "trav.1.f").value), check.closures[0].f);

  // Without a grade: no check rows.
  EXPECT_EQ(keys(traverseQuantities(check, nullptr)).size(), expected.size() - 3);

  const auto lines = traverseOverLimits(check, fourth);
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines[0], "导线 1 角度闭合差 25.3″ > 10.0″");
}

// K = 1/N with N = ⌊ΣD/f⌋, the integer part: an exact connecting traverse
// whose first distance is read s mm long closes by f = s along that leg,
// so ΣD/f is set by s. Just under 四等's 35000 the route is 超限 however
// close; just over it, 合格. (The coordinates' rounding leaves ΣD/f within
// 0.01 of the ratio asked for.)
TEST(TraverseVerdict, RelativeClosureFlooredAtTheLimit) {
  struct Case {
    double ratio;  // ΣD/f
    double N;
    bool within;   // at 四等, 1/35000
  };
  const Case cases[] = {{34999.6, 34999, false}, {34999.05, 34999, false}, {35000.4, 35000, true},
                        {35000.95, 35000, true}};
  const TraverseLimits& fourth = traverseLimits(TraverseGrade::Fourth);
  for (const Case& c : cases) {
    SCOPED_TRACE("ΣD/f = " + std::to_string(c.ratio));
    testing::TraverseMaker maker(31, 0, 0);
    testing::connectingTraverse(maker, 4, false);
    Observation& first = maker.network.sets[0].observations.back();
    ASSERT_EQ(first.kind, ObservationKind::Distance);
    double others = 0;  // ΣD less the first leg, m
    for (const ObservationSet& set : maker.network.sets)
      for (const Observation& o : set.observations)
        if (o.kind == ObservationKind::Distance && &o != &first) others += o.value;
    // (D + others + s)/s = ratio, s in metres.
    const double s = (first.value + others) / (c.ratio - 1);
    first.value += s;
    const TraverseCheck check = checkTraverses(maker.network);
    ASSERT_EQ(check.closures.size(), 1u);
    const RouteClosure& closure = check.closures[0];
    EXPECT_NEAR(closure.f, s * 1000, 1e-4);
    EXPECT_NEAR(closure.length * 1000 / closure.f, c.ratio, 0.01);
    EXPECT_EQ(closure.N, c.N);
    const RouteVerdict v = judgeRoute(closure, fourth);
    EXPECT_TRUE(v.fbWithin);
    EXPECT_EQ(v.kWithin, c.within);
    EXPECT_EQ(row(traverseQuantities(check, &fourth), "check.trav.1.K").value, c.within ? "合格" : "超限");
    const auto sections = traverseSections(maker.network, check, &fourth, nullptr);
    EXPECT_EQ(sections.at(0).table.rows.at(0).back(), c.within ? "合格" : "超限");
    EXPECT_EQ(sections[0].table.rows[0][13], "1/" + std::to_string(static_cast<long>(c.N)));
  }
}

TEST(TraverseCsv, OverLimitLinesNeverReadAsEqual) {
  TraverseCheck check;
  check.network.routes.resize(2);
  check.closures = {closure(-15.04, 34999, 9000.4), closure(15.0004, 35000, 9000)};
  const auto lines = traverseOverLimits(check, traverseLimits(TraverseGrade::Fourth));
  const std::vector<std::string> expected{
      "导线 1 角度闭合差 -15.04″ < -15.00″",
      "导线 1 相对闭合差 1/34999 > 1/35000",
      "导线 1 导线长度 9.0004 km > 9.0000 km",
      "导线 2 角度闭合差 15.0004″ > 15.0000″",
  };
  EXPECT_EQ(lines, expected);
}

TEST(TraverseSections, SummaryAndOneTablePerRoute) {
  testing::TraverseMaker maker(4, 2, 3);
  testing::connectingTraverse(maker, 5, true);
  const TraverseCheck check = checkTraverses(maker.network);
  const TraverseLimits& first = traverseLimits(TraverseGrade::FirstClass);
  const auto sections = traverseSections(maker.network, check, &first, &maker.truth, "七、导线");
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].title, "七、导线");
  ASSERT_EQ(sections[0].table.rows.size(), 1u);
  EXPECT_EQ(sections[0].table.rows[0][1], "附合导线");
  EXPECT_EQ(sections[0].table.rows[0].back(), "合格");
  bool namesTable = false;
  for (const std::string& l : sections[0].lines) namesTable = namesTable || l.find("表 3.3.1") != std::string::npos;
  EXPECT_TRUE(namesTable);
  EXPECT_EQ(sections[1].title, "导线 1 计算表（附合导线 A—C）");
  // B, A, P1 … P4, C, D and the Σ line; the differences from the adjusted coordinates shown.
  EXPECT_EQ(sections[1].table.rows.size(), 9u);
  EXPECT_EQ(sections[1].table.header.back(), "Y−严密(mm)");

  testing::TraverseMaker none(1, 0, 0);
  none.known("A", 0, 0);
  EXPECT_TRUE(traverseSections(none.network, checkTraverses(none.network), nullptr, nullptr).empty());
}

}  // namespace
}  // namespace kestavo::net
