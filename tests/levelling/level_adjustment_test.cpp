// The level network's adjustment against an independent dense adjustment
// (dense_levelling.h), a published worked example, and Baarda's w-test
// naming a line put off by 8σ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <set>
#include <sstream>

#include "levelling/dense_levelling.h"
#include "levelling/level_file.h"
#include "levelling/level_report.h"

namespace kestavo::level {
namespace {

using testing::DenseLine;
using testing::denseLevelling;

struct Case {
  std::string firstLine;  // "2,L" or "1,n"
  double m = 0;
  std::map<std::string, double> known;
  std::vector<DenseLine> lines;
};

// The levelling file of a case, every number with all its digits.
std::string fileOf(const Case& c) {
  std::ostringstream out;
  out.precision(17);
  out << c.firstLine << "\r\n";
  for (const auto& [name, h] : c.known) out << name << "," << h << "\r\n";
  for (const DenseLine& l : c.lines)
    out << l.from << "," << l.to << "," << l.dh << "," << l.size << (l.trigonometric ? ",T" : "") << "\r\n";
  return out.str();
}

LevelReport reportOf(const std::string& bytes, std::optional<LevelGrade> grade = {}) {
  LevelFileRead read = readLevelFile(bytes);
  EXPECT_TRUE(read.network) << read.problem;
  if (!read.network) return {};
  return buildLevelReport(std::move(*read.network), grade, "", "");
}

// Heights within 0.001 mm, mH, v, r, w within 1e-6, s0 relative 1e-9.
void expectAgrees(const LevelReport& report, const Case& c) {
  const testing::DenseResult dense = denseLevelling(c.known, c.lines, c.m);
  const LevelAdjustment& a = report.adjustment;
  ASSERT_TRUE(a.adjusted()) << a.problem;
  EXPECT_EQ(a.dof, dense.dof);
  if (dense.dof > 0) EXPECT_NEAR(a.s0, dense.s0, 1e-9 * dense.s0);
  for (const auto& [name, h] : dense.height) {
    const LevelPoint* p = a.point(name);
    ASSERT_TRUE(p) << name;
    EXPECT_NEAR(p->height, h, 1e-6) << name;
    EXPECT_NEAR(p->mH, dense.mH.at(name), 1e-6) << name;
  }
  ASSERT_EQ(a.lines.size(), c.lines.size());
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    EXPECT_NEAR(a.lines[i].v, dense.v[i], 1e-6) << "line " << i + 1;
    EXPECT_NEAR(a.lines[i].r, dense.r[i], 1e-9) << "line " << i + 1;
    EXPECT_NEAR(a.lines[i].w, dense.w[i], 1e-6) << "line " << i + 1;
  }
}

// Standard normal numbers, the same with every C++ library: Box–Muller on
// the Mersenne twister's own output (the libraries' normal distributions
// differ).
class Normal {
 public:
  explicit Normal(unsigned seed) : random_(seed) {}
  double operator()() {
    const double u1 = (random_() + 0.5) / 4294967296.0, u2 = (random_() + 0.5) / 4294967296.0;
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
  }

 private:
  std::mt19937 random_;
};

// Observed height differences from true heights with normal noise of
// m√size mm on each line.
void observe(Case& c, const std::map<std::string, double>& truth, unsigned seed) {
  Normal unit(seed);
  for (DenseLine& l : c.lines)
    l.dh = truth.at(l.to) - truth.at(l.from) + unit() * c.m * std::sqrt(l.size) / 1000;
}

// Three benchmarks and seven junctions, every line a route of its own.
Case junctionNetwork() {
  Case c{"2,L", 2, {{"A", 50.123}, {"B", 61.456}, {"C", 44.789}}, {}};
  const std::pair<const char*, const char*> pairs[] = {
      {"A", "J1"},  {"B", "J4"},  {"C", "J7"},  {"J1", "J2"}, {"J2", "J3"}, {"J3", "J4"}, {"J4", "J5"}, {"J5", "J6"},
      {"J6", "J7"}, {"J7", "J1"}, {"J1", "J4"}, {"J2", "J5"}, {"J3", "J6"}, {"B", "J5"},  {"C", "J2"}};
  double size = 1.1;
  for (const auto& [from, to] : pairs) {
    c.lines.push_back({from, to, 0, size});
    size = std::fmod(size * 1.7, 4) + 0.5;
  }
  return c;
}

std::map<std::string, double> junctionHeights() {
  return {{"A", 50.123}, {"B", 61.456}, {"C", 44.789}, {"J1", 52.3},  {"J2", 47.91},
          {"J3", 55.02}, {"J4", 58.77}, {"J5", 60.1},  {"J6", 49.35}, {"J7", 46.2}};
}

TEST(LevelAdjustment, ConnectingRouteAgreesWithDenseAdjustment) {
  Case c{"2,L", 2, {{"BM1", 100.000}, {"BM2", 104.5678}}, {}};
  const char* names[] = {"BM1", "P1", "P2", "P3", "P4", "BM2"};
  const double sizes[] = {1.2, 0.8, 1.5, 0.9, 1.1};
  for (int i = 0; i < 5; ++i) c.lines.push_back({names[i], names[i + 1], 0, sizes[i]});
  observe(c, {{"BM1", 100}, {"P1", 101.2}, {"P2", 99.8}, {"P3", 102.4}, {"P4", 103.3}, {"BM2", 104.5678}}, 7);
  const LevelReport report = reportOf(fileOf(c));
  expectAgrees(report, c);
  // Its one closure, summed here from the lines.
  double sum = 0, length = 0;
  for (const DenseLine& l : c.lines) sum += l.dh, length += l.size;
  ASSERT_EQ(report.routes.routes.size(), 1u);
  const LevelRoute& route = report.routes.routes[0];
  EXPECT_EQ(route.kind, RouteKind::Connecting);
  EXPECT_NEAR(route.W, (sum - 4.5678) * 1000, 1e-9);
  EXPECT_NEAR(route.size, length, 1e-12);
  EXPECT_EQ(route.points, std::vector<std::string>(std::begin(names), std::end(names)));
}

TEST(LevelAdjustment, ClosedRouteByStationsWithChineseNamesInGb18030) {
  // 基准点, 甲, 乙 and 丙𠀀 (a four-byte GB18030 character) as GB18030 bytes.
  const std::string bench = "\xBB\xF9\xD7\xBC\xB5\xE3", jia = "\xBC\xD7", yi = "\xD2\xD2",
                    bing = "\xB1\xFB\x95\x32\x82\x36";
  const std::string file = "1,n\r\n" + bench + ",12.3456\r\n" + bench + "," + jia + ",1.2034,10\r\n" + jia + "," + yi +
                           ",-0.5521,12\r\n" + yi + "," + bing + ",0.8810,8\r\n" + bing + "," + bench +
                           ",-1.5291,14\r\n";
  const Case c{"1,n",
               1,
               {{"基准点", 12.3456}},
               {{"基准点", "甲", 1.2034, 10}, {"甲", "乙", -0.5521, 12}, {"乙", "丙𠀀", 0.8810, 8}, {"丙𠀀", "基准点", -1.5291, 14}}};
  const LevelReport report = reportOf(file);
  expectAgrees(report, c);
  EXPECT_EQ(report.network.apriori.by, RouteSize::Stations);
  ASSERT_EQ(report.routes.routes.size(), 1u);
  const LevelRoute& route = report.routes.routes[0];
  EXPECT_EQ(route.kind, RouteKind::Closed);
  EXPECT_EQ(route.from(), "基准点");
  EXPECT_EQ(route.to(), "基准点");
  EXPECT_NEAR(route.W, (1.2034 - 0.5521 + 0.8810 - 1.5291) * 1000, 1e-9);
  EXPECT_EQ(route.size, 44);
}

// Trigonometric lines (T) among levelled ones: weights 1/D² beside 1/L,
// one unit weight (a km of either), against the dense adjustment.
TEST(LevelAdjustment, TrigonometricLinesAmongLevelledOnesAgreeWithDenseAdjustment) {
  Case c = junctionNetwork();
  for (std::size_t i = 0; i < c.lines.size(); i += 2) c.lines[i].trigonometric = true;
  for (unsigned seed : {5u, 6u}) {
    observe(c, junctionHeights(), seed);
    const LevelReport report = reportOf(fileOf(c));
    expectAgrees(report, c);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const double size = c.lines[i].size;
      EXPECT_NEAR(report.adjustment.lines[i].sigma, c.lines[i].trigonometric ? 2 * size : 2 * std::sqrt(size), 1e-12);
    }
  }
}

TEST(LevelAdjustment, ThreeBenchmarksSevenJunctionsAgreeWithDenseAdjustment) {
  Case c = junctionNetwork();
  for (unsigned seed : {1u, 2u, 3u}) {
    observe(c, junctionHeights(), seed);
    expectAgrees(reportOf(fileOf(c)), c);
  }
}

// The total length of a shortest set of independent cycles of the lines,
// the benchmarks taken as one point: every simple cycle found by a depth-
// first walk, the shortest taken while independent over GF(2).
double shortestBasisLength(const Case& c) {
  const std::string datum = "\x01";
  auto node = [&](const std::string& p) { return c.known.count(p) ? datum : p; };
  const std::size_t m = c.lines.size();
  std::vector<std::pair<double, std::vector<bool>>> cycles;
  std::set<std::vector<bool>> seen;
  std::function<void(const std::string&, const std::string&, std::vector<bool>&, std::set<std::string>&, double)> walk =
      [&](const std::string& start, const std::string& at, std::vector<bool>& used, std::set<std::string>& visited,
          double length) {
        for (std::size_t k = 0; k < m; ++k) {
          if (used[k]) continue;
          const std::string a = node(c.lines[k].from), b = node(c.lines[k].to);
          if (a != at && b != at) continue;
          const std::string next = a == at ? b : a;
          used[k] = true;
          if (next == start) {
            if (seen.insert(used).second) cycles.push_back({length + c.lines[k].size, used});
          } else if (!visited.count(next)) {
            visited.insert(next);
            walk(start, next, used, visited, length + c.lines[k].size);
            visited.erase(next);
          }
          used[k] = false;
        }
      };
  std::set<std::string> nodes;
  for (const DenseLine& l : c.lines) nodes.insert(node(l.from)), nodes.insert(node(l.to));
  for (const std::string& n : nodes) {
    std::vector<bool> used(m, false);
    std::set<std::string> visited{n};
    walk(n, n, used, visited, 0);
  }
  std::sort(cycles.begin(), cycles.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::vector<bool>> basis;
  double total = 0;
  for (const auto& [length, edges] : cycles) {
    std::vector<bool> r = edges;
    for (const std::vector<bool>& b : basis) {
      const std::size_t lead = std::find(b.begin(), b.end(), true) - b.begin();
      if (r[lead])
        for (std::size_t k = 0; k < m; ++k) r[k] = r[k] != b[k];
    }
    if (std::find(r.begin(), r.end(), true) == r.end()) continue;
    // Kept reduced, its leading line first among those of the basis.
    for (std::vector<bool>& b : basis) {
      const std::size_t lead = std::find(r.begin(), r.end(), true) - r.begin();
      if (b[lead])
        for (std::size_t k = 0; k < m; ++k) b[k] = b[k] != r[k];
    }
    basis.push_back(r);
    total += length;
  }
  return total;
}

// Lines between two benchmarks have no unknown: each keeps its misclosure
// as its residual, with r = 1, and closes a route of its own; the rest of
// the network is adjusted as without them. By km and by stations.
TEST(LevelAdjustment, LinesBetweenBenchmarksAgreeWithDenseAdjustment) {
  for (const char* first : {"2,L", "2,n"}) {
    Case c = junctionNetwork();
    c.firstLine = first;
    c.lines.push_back({"A", "B", 0, 2.3});
    c.lines.push_back({"C", "A", 0, 1.4});
    observe(c, junctionHeights(), 5);
    const LevelReport report = reportOf(fileOf(c));
    expectAgrees(report, c);
    const std::size_t ab = c.lines.size() - 2;
    const double misclosure = (c.lines[ab].dh - (61.456 - 50.123)) * 1000;  // mm
    EXPECT_NEAR(report.adjustment.lines[ab].v, -misclosure, 1e-9);
    EXPECT_NEAR(report.adjustment.lines[ab].r, 1, 1e-12);
    EXPECT_EQ(report.routes.routes.size(), static_cast<std::size_t>(report.adjustment.dof));
    bool closedAlone = false;
    for (const LevelRoute& route : report.routes.routes)
      closedAlone = closedAlone || (route.lines == std::vector<int>{static_cast<int>(ab) + 1} &&
                                    std::fabs(std::fabs(route.W) - std::fabs(misclosure)) < 1e-9);  // either way along it
    EXPECT_TRUE(closedAlone) << first;
  }
}

// The closures shown check the whole network: as many as its redundant
// lines, each a real path along its lines, its W summed here along them,
// and no two over the same lines.
TEST(LevelAdjustment, JunctionNetworkClosuresCoverEveryRedundantLine) {
  Case c = junctionNetwork();
  observe(c, junctionHeights(), 4);
  const LevelReport report = reportOf(fileOf(c));
  ASSERT_EQ(report.routes.routes.size(), 8u);  // 15 lines, 7 new points
  EXPECT_EQ(report.routes.unchecked, 0);
  std::set<std::vector<int>> distinct;
  for (const LevelRoute& route : report.routes.routes) {
    ASSERT_EQ(route.points.size(), route.lines.size() + 1);
    double w = 0, size = 0;
    for (std::size_t k = 0; k < route.lines.size(); ++k) {
      const DenseLine& l = c.lines[route.lines[k] - 1];
      const bool forward = l.from == route.points[k] && l.to == route.points[k + 1];
      ASSERT_TRUE(forward || (l.to == route.points[k] && l.from == route.points[k + 1]));
      w += forward ? l.dh : -l.dh;
      size += l.size;
    }
    const bool fromBenchmark = c.known.count(route.from()) > 0;
    switch (route.kind) {
      case RouteKind::Loop:
        EXPECT_FALSE(fromBenchmark);
        EXPECT_EQ(route.from(), route.to());
        break;
      case RouteKind::Closed:
        EXPECT_TRUE(fromBenchmark);
        EXPECT_EQ(route.from(), route.to());
        break;
      case RouteKind::Connecting:
        EXPECT_TRUE(fromBenchmark && c.known.count(route.to()));
        EXPECT_NE(route.from(), route.to());
        w -= c.known.at(route.to()) - c.known.at(route.from());
        break;
    }
    EXPECT_NEAR(route.W, w * 1000, 1e-9);
    EXPECT_NEAR(route.size, size, 1e-12);
    std::vector<int> lines = route.lines;
    std::sort(lines.begin(), lines.end());
    distinct.insert(lines);
  }
  EXPECT_EQ(distinct.size(), 8u);
  // Shortest first: no closure could be swapped for a shorter one. Every
  // simple cycle of the lines (benchmarks as one point) enumerated here,
  // the shortest independent eight taken: the same total length.
  double shown = 0;
  for (const LevelRoute& route : report.routes.routes) shown += route.size;
  EXPECT_NEAR(shown, shortestBasisLength(c), 1e-9);
}

TEST(LevelAdjustment, ClosuresAreTheShortestAReviewerPicks) {
  // Benchmarks A and B 2 km apart through Q; P hangs 10 km from each and
  // 1 km from Q. A spanning tree in the file's order closes A–P–B (20 km);
  // a reviewer closes A–Q–B first, then P's two 12 km loops.
  const LevelReport report =
      reportOf("2,L\nA,10\nB,10.3\nA,P,0.5,10\nP,B,-0.2,10\nA,Q,0.1,1\nQ,P,0.4,1\nQ,B,0.2,1\n");
  ASSERT_EQ(report.routes.routes.size(), 3u);
  const LevelRoute& first = report.routes.routes[0];
  EXPECT_EQ(first.kind, RouteKind::Connecting);
  EXPECT_EQ(first.points, (std::vector<std::string>{"A", "Q", "B"}));
  EXPECT_EQ(first.size, 2);
  EXPECT_EQ(report.routes.routes[1].size + report.routes.routes[2].size, 24);
}

// A spur to a new point is checked by no closure; forward and back lines
// from a benchmark close a route back to it.
TEST(LevelAdjustment, SpursAreUncheckedForwardAndBackCloses) {
  const LevelReport report = reportOf("2\nA,10\nA,P,1.0,1\nP,A,-1.004,1\nP,Q,1,1\nQ,S,1,1\n");
  ASSERT_EQ(report.routes.routes.size(), 1u);
  const LevelRoute& route = report.routes.routes[0];
  EXPECT_EQ(route.kind, RouteKind::Closed);
  EXPECT_EQ(route.points, (std::vector<std::string>{"A", "P", "A"}));
  EXPECT_NEAR(std::fabs(route.W), 4, 1e-9);  // either way round
  EXPECT_EQ(report.routes.unchecked, 1);  // P → Q → S
}

// Spurs of one line and of several, from a junction and from a benchmark:
// each is a route that no closure checks, counted once.
TEST(LevelAdjustment, EverySpurIsCountedUnchecked) {
  struct Case {
    const char* file;
    std::size_t closures;
    int unchecked;
  };
  const Case cases[] = {
      {"2\nA,10\nB,12\nA,P,1,1\nP,B,1.003,1\n", 1, 0},
      {"2\nA,10\nB,12\nA,P,1,1\nP,B,1.003,1\nP,Q,1,1\n", 1, 1},
      {"2\nA,10\nB,12\nA,P,1,1\nP,B,1.003,1\nP,Q,1,1\nB,R,0.5,2\n", 1, 2},
      {"2\nA,10\nB,12\nA,P,1,1\nP,B,1.003,1\nQ,P,1,1\nR,Q,1,1\nA,S,1,1\n", 1, 2},
  };
  for (const Case& c : cases) {
    const LevelReport report = reportOf(c.file);
    EXPECT_EQ(report.routes.routes.size(), c.closures) << c.file;
    EXPECT_EQ(report.routes.unchecked, c.unchecked) << c.file;
  }
}

// 水准网按间接平差算例 (a surveying-adjustment textbook, §9.7, the example of
// figure 9-10 with tables 9-9 to 9-11), as published at
// https://m.wenke99.com/p-3056330.html: a free network of A, B, C, D with
// D's height taken as 0, six lines, weights p = 10/S (unit weight a 10 km
// line). Printed results: HA 0.0769, HB 0.0999, HC 1.2162 m;
// v 0, +2.3, −2.7, −1.1, +0.9, +0.2 mm; [pvv] 35.47; σ0 = 3.4 mm;
// σ of each height 1.2 mm (Q = 0.127).
TEST(LevelAdjustment, PublishedTextbookNetwork) {
  const std::string file =
      "1,L\n"
      "D,0\n"
      "A,B,0.023,5\nB,C,1.114,5\nA,C,1.142,5\nD,A,0.078,2\nD,B,0.099,2\nD,C,1.216,2\n";
  const LevelReport report = reportOf(file);
  const LevelAdjustment& a = report.adjustment;
  ASSERT_TRUE(a.adjusted());
  EXPECT_NEAR(a.point("A")->height, 0.0769, 0.00005);
  EXPECT_NEAR(a.point("B")->height, 0.0999, 0.00005);
  EXPECT_NEAR(a.point("C")->height, 1.2162, 0.00005);
  const double printedV[] = {0, 2.3, -2.7, -1.1, 0.9, 0.2};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(a.lines[i].v, printedV[i], 0.05) << "v" << i + 1;
  // The book's unit weight is a 10 km line; ours one km.
  EXPECT_NEAR(a.vtpv * 10, 35.47, 0.05);
  EXPECT_NEAR(a.s0 * std::sqrt(10.0), 3.4, 0.05);
  for (const char* name : {"A", "B", "C"}) EXPECT_NEAR(a.point(name)->mH, 1.2, 0.05) << name;
}

// Noise-free observations and one line put off by 8σ: the w-test names
// that line, for every line of the junction network in turn (the
// blundered line's |w| is the largest, exactly). With noise as well, it
// still names it for nearly every line: noise can lift a neighbour of a
// line with little redundancy over it.
TEST(LevelAdjustment, LineOffByEightSigmaIsTheSuspect) {
  Case exact = junctionNetwork();
  const auto truth = junctionHeights();
  for (DenseLine& l : exact.lines) l.dh = truth.at(l.to) - truth.at(l.from);
  for (unsigned noisy : {0u, 11u, 12u}) {
    Case c = exact;
    if (noisy) observe(c, truth, noisy);
    std::size_t named = 0;
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
      Case off = c;
      const double sigma = off.m * std::sqrt(off.lines[k].size);  // mm
      off.lines[k].dh += 8 * sigma / 1000;
      const LevelReport report = reportOf(fileOf(off));
      const testing::DenseResult dense = denseLevelling(off.known, off.lines, off.m);
      EXPECT_TRUE(report.needsAttention());
      if (report.adjustment.suspect != static_cast<int>(k + 1)) continue;
      ++named;
      EXPECT_NEAR(report.adjustment.suspectError, -dense.v[k] / dense.r[k], 1e-6);
      if (!noisy) EXPECT_NEAR(report.adjustment.suspectError, 8 * sigma, 1e-6);
    }
    if (noisy) EXPECT_GE(named, c.lines.size() - 1) << "seed " << noisy;
    else EXPECT_EQ(named, c.lines.size());
  }
}

// On one route every line has the same |w|: a blunder there is found but
// cannot be placed, and no line is named in place of another.
TEST(LevelAdjustment, BlunderOnASingleRouteIsFoundButNotPlaced) {
  const LevelReport report = reportOf("2\nBM1,10\nBM2,13\nBM1,P1,1.030,1\nP1,P2,1,1\nP2,BM2,1,2\n");
  const LevelAdjustment& a = report.adjustment;
  EXPECT_EQ(a.suspect, 0);
  EXPECT_EQ(a.undistinguished, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(report.needsAttention());
  EXPECT_NE(report.conclusion().find("第 1、2、3 号观测"), std::string::npos) << report.conclusion();
}

TEST(LevelAdjustment, NoRedundantLineUsesTheAprioriError) {
  // A spur: one benchmark, two new points, no check at all.
  const LevelReport report = reportOf("3\nBM,10\nBM,P1,1.5,4\nP1,P2,-0.5,9\n");
  const LevelAdjustment& a = report.adjustment;
  ASSERT_TRUE(a.adjusted());
  EXPECT_EQ(a.dof, 0);
  EXPECT_FALSE(a.chi2.tested);
  EXPECT_EQ(a.suspect, 0);
  EXPECT_NEAR(a.point("P2")->height, 11.0, 1e-12);
  EXPECT_NEAR(a.point("P2")->mH, 3 * std::sqrt(13.0), 1e-9);  // m√(4 + 9)
  EXPECT_EQ(a.weakest, "P2");
  EXPECT_TRUE(report.routes.routes.empty());
}

}  // namespace
}  // namespace kestavo::level
