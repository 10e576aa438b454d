// The network's CSV read back by a plain CSV parser against the adjustment
// it was written from, and the conclusion and exit verdict of every
// combination a reviewer meets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "network/generated_networks.h"
#include "network/file/network_file.h"
#include "network/model/plane_adjustment.h"
#include "network/network_calculation.h"
#include "network/placing/approximate.h"
#include "network/report/network_csv.h"

namespace kestavo::net {
namespace {

using Row = std::vector<std::string>;

// RFC 4180 as a spreadsheet reads it: fields in quotes may hold commas,
// line ends and doubled quotes; records end with CRLF.
std::vector<Row> parseCsv(const std::string& text) {
  std::vector<Row> rows(1, Row(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') rows.back().back() += text[++i];
      else if (c == '"') quoted = false;
      else rows.back().back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      rows.push_back(Row(1));
    } else {
      rows.back().back() += c;
    }
  }
  if (rows.back() == Row(1)) rows.pop_back();
  return rows;
}

// The value of a row as the double it reads back to.
double number(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  EXPECT_EQ(*end, '\0') << text;
  return value;
}

struct Adjusted {
  testing::GeneratedNetwork generated;
  NetworkAdjustment adjustment;
};

Adjusted adjusted(testing::GeneratedNetwork g) {
  std::string why;
  const auto start = approximateCoordinates(g.network, why);
  EXPECT_TRUE(start) << why;
  NetworkAdjustment a = adjustNetwork(g.network, *start);
  EXPECT_TRUE(a.converged) << a.message;
  return {std::move(g), std::move(a)};
}

TEST(NetReportCsv, CarriesEveryComputedValueExactlyInItsOrder) {
  const testing::Noise noise{1.0, 2, 2, 5};
  std::vector<Adjusted> cases;
  cases.push_back(adjusted(testing::connectingTraverse(6, noise, true)));
  cases.push_back(adjusted(testing::triangulateration(16, 2, noise)));
  auto slipped = testing::bracedQuadrilateral(noise);
  testing::addBlunder(slipped, 2, 30);  // the direction A→B 30″ off: a suspect to carry
  cases.push_back(adjusted(std::move(slipped)));
  for (const Adjusted& c : cases) {
    const PlaneNetwork& network = c.generated.network;
    const NetworkAdjustment& a = c.adjustment;
    const NetworkGrade grade = TraverseGrade::FirstClass;
    const NetworkAddenda addenda = networkAddenda(network, a, grade);
    const NetworkVerdict verdict = judgeNetwork(a, grade, addenda);
    const std::string csv = networkCsv(network, a, verdict, addenda);
    ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF" "key,value,unit\r\n"));
    const std::vector<Row> rows = parseCsv(csv.substr(3));
    std::size_t at = 1;
    auto next = [&](const std::string& key, const std::string& unit) -> const std::string& {
      static const std::string missing;
      if (at >= rows.size()) {
        ADD_FAILURE() << "no row for " << key;
        return missing;
      }
      const Row& row = rows[at++];
      EXPECT_EQ(row.size(), 3u);
      EXPECT_EQ(row[0], key);
      EXPECT_EQ(row[2], unit) << key;
      return row[1];
    };
    EXPECT_EQ(next("points.known", "count"), std::to_string(network.known.size()));
    EXPECT_EQ(next("points.new", "count"), std::to_string(network.newPoints().size()));
    EXPECT_EQ(next("observations", "count"), std::to_string(network.observationCount()));
    EXPECT_EQ(next("unknowns", "count"), std::to_string(a.unknowns));
    EXPECT_EQ(next("dof", "count"), std::to_string(a.dof));
    EXPECT_EQ(number(next("s0", "s")), a.s0);
    EXPECT_EQ(next("chi2.test", "text"), a.chi2.passed ? "通过" : "不通过");
    const char* const letters[] = {"L", "S", "A"};
    for (const GroupError& g : addenda.angle.groups)
      if (g.estimated) EXPECT_EQ(number(next(std::string("s0.") + letters[static_cast<int>(g.kind)], "s")), g.s0);
    for (const GroupError& g : addenda.angle.groups)
      EXPECT_EQ(number(next(std::string("dof.") + letters[static_cast<int>(g.kind)], "")), g.redundancy);
    const std::vector<std::string> newPoints = network.newPoints();
    std::size_t p = 0;
    for (const AdjustedPoint& point : a.points) {
      if (point.known) continue;
      ASSERT_LT(p, newPoints.size());
      EXPECT_EQ(point.name, newPoints[p++]);  // the order of first appearance
      EXPECT_EQ(number(next("X." + point.name, "m")), point.x);
      EXPECT_EQ(number(next("Y." + point.name, "m")), point.y);
      EXPECT_EQ(number(next("mx." + point.name, "mm")), point.mx);
      EXPECT_EQ(number(next("my." + point.name, "mm")), point.my);
      EXPECT_EQ(number(next("mp." + point.name, "mm")), point.mp);
      EXPECT_EQ(number(next("ell." + point.name + ".a", "mm")), point.a);
      EXPECT_EQ(number(next("ell." + point.name + ".b", "mm")), point.b);
      EXPECT_EQ(number(next("ell." + point.name + ".phi", "deg")), point.phi);
    }
    EXPECT_EQ(p, newPoints.size());
    int i = 0;
    for (const AdjustedObservation& o : a.observations) {
      const std::string n = std::to_string(++i);
      EXPECT_EQ(o.number, i);
      EXPECT_EQ(number(next("v." + n, o.kind == ObservationKind::Distance ? "mm" : "s")), o.v);
      EXPECT_EQ(number(next("r." + n, "")), o.r);
      EXPECT_EQ(number(next("w." + n, "")), o.w);
    }
    EXPECT_EQ(next("suspect", "text"), a.suspect ? std::to_string(a.suspect) : "");
    if (a.suspect) {
      const bool distance = a.observations[a.suspect - 1].kind == ObservationKind::Distance;
      EXPECT_EQ(number(next("suspect.error", distance ? "mm" : "s")), a.suspectError);
    }
    EXPECT_EQ(next("weakest.point", "text"), a.weakest);
    EXPECT_EQ(next("grade", "text"), "一级");
    EXPECT_EQ(number(next("mbeta", "s")), verdict.angleError);
    if (verdict.angleJudged) EXPECT_EQ(next("check.mbeta", "text"), verdict.angleOver ? "超限" : "合格");
    if (addenda.angle.closures > 0) {
      EXPECT_EQ(number(next("mbeta.fb", "s")), addenda.angle.fromClosures);
      EXPECT_EQ(next("mbeta.fb.N", "count"), std::to_string(addenda.angle.closures));
    }
    for (const ReportQuantity& q : addenda.rows) EXPECT_EQ(next(q.key, q.unit), q.value);
    EXPECT_EQ(next("conclusion", "text"), verdict.conclusion);
    EXPECT_EQ(at, rows.size()) << "rows after the conclusion";
  }
  EXPECT_EQ(cases[2].adjustment.suspect, 2);
}

// An adjustment as judgeNetwork sees it: its redundancy, s0, the χ² test,
// and one direction A→B (number 3) that may be suspect.
NetworkAdjustment judged(double s0, bool chi2Passed, double suspectError, int dof = 30) {
  NetworkAdjustment a;
  a.converged = true;
  a.dof = dof;
  a.s0 = s0;
  a.chi2.passed = chi2Passed;
  for (int n = 1; n <= 3; ++n) {
    AdjustedObservation o;
    o.number = n;
    o.station = "A";
    o.target = n == 3 ? "B" : "C";
    o.kind = ObservationKind::Direction;
    a.observations.push_back(o);
  }
  if (suspectError != 0) {
    a.suspect = 3;
    a.suspectError = suspectError;
  }
  return a;
}

// What the addenda add to the verdict: m_β from the directions' own s0
// with their redundancy, the closures over their limits, the sides over.
NetworkAddenda addenda(double s0, double directionRedundancy, std::vector<std::string> over = {},
                       std::vector<std::string> sidesOver = {}) {
  NetworkAddenda a;
  a.overLimits = std::move(over);
  a.sidesOver = std::move(sidesOver);
  a.angle.groups.push_back({ObservationKind::Direction, 40, directionRedundancy, s0, directionRedundancy > 0});
  a.angle.fromDirections = directionRedundancy > 0;
  a.angle.directions = std::sqrt(2.0) * s0;
  a.angle.directionsRedundancy = directionRedundancy;
  if (directionRedundancy >= kJudgedRedundancy) a.angle.judged = AngleBasis::Directions;
  return a;
}

// The report's 行 column gives each observation the line of the file it
// stands on (and each known point its own): counted here from the text,
// with comments and blank lines between and within the sets.
TEST(NetReportSheet, EachRowNamesItsOwnLineOfTheFile) {
  const double d = 500 * std::sqrt(2.0);
  const std::string text = "#project=行号\n# 2026 复测\n1,2,2\n\nA,1000,1000\n# B east of A\nB,1000,2000\n"
                           "A\nB,L,0\n\nP,L,315\n# measured twice\nP,S," + testing::generated::shortest(d) +
                           "\nB\nA,L,0\nP,L,45\nP\nA,L,0\nB,L,270\nB,S,707.1068\nA,S,707.1067\n";
  // What a reader of the text finds: observation number → (line, station, target); known point → line.
  std::map<int, std::tuple<int, std::string, std::string>> observationAt;
  std::map<std::string, int> knownAt;
  std::string station;
  int line = 0, observations = 0;
  for (std::size_t start = 0; start < text.size(); start = text.find('\n', start) + 1) {
    const std::string content = text.substr(start, text.find('\n', start) - start);
    ++line;
    const std::vector<std::string> fields = parseCsv(content + "\r\n").at(0);
    if (content.empty() || content[0] == '#' || line == 3) continue;
    if (fields.size() == 1) station = fields[0];
    else if (fields[1] == "L" || fields[1] == "S" || fields[1] == "A")
      observationAt[++observations] = {line, station, fields[0]};
    else knownAt[fields[0]] = line;
  }
  ASSERT_EQ(observations, 9);

  const NetworkFileRead read = readNetworkFile(text);
  ASSERT_TRUE(read.network) << read.problem;
  std::string why;
  const auto calculated = calculateNetwork(*read.network, NetworkGrade{}, "行号", why);
  ASSERT_TRUE(calculated) << why;
  const Sheet sheet = networkSheet(calculated->report());
  int observationRows = 0, knownRows = 0;
  for (const SheetSection& section : sheet.sections) {
    const auto& header = section.table.header;
    if (header.size() > 3 && header[0] == "序号" && header[1] == "行")
      for (const auto& row : section.table.rows) {
        const auto& [at, from, to] = observationAt.at(std::stoi(row[0]));
        EXPECT_EQ(row[1], std::to_string(at)) << "observation " << row[0];
        EXPECT_EQ(row[2], from) << "observation " << row[0];
        EXPECT_EQ(row[3], to) << "observation " << row[0];
        ++observationRows;
      }
    if (header.size() == 4 && header[0] == "点名" && header[3] == "行")
      for (const auto& row : section.table.rows) {
        EXPECT_EQ(row[3], std::to_string(knownAt.at(row[0]))) << row[0];
        ++knownRows;
      }
  }
  EXPECT_EQ(observationRows, observations);
  EXPECT_EQ(knownRows, 2);
}

TEST(NetReportVerdict, ConclusionAndAttentionForEveryCombination) {
  // 四等's 测角中误差 is 2.5″: m_β = √2·s0 is 2.40″ at s0 = 1.7″, 2.55″ at 1.8″.
  const NetworkGrade none, fourth = TraverseGrade::Fourth;
  const std::string suspect = "第 3 号观测（A→B 方向）可能有粗差，约 +8.3″";
  const std::string over = "超限（四等）：测角中误差 2.55″ > 2.5″";
  const std::string chi2 = "；s0 = 1.80″，其 χ² 检验不通过，与先验 mβ 不符";
  struct Case {
    const char* what;
    double s0;
    bool chi2Passed;
    double suspectError;
    NetworkGrade grade;
    std::vector<std::string> traverseOver;
    std::string conclusion;
    bool attention;
    int dof = 30;
    std::vector<std::string> sidesOver = {};
  } cases[] = {
      {"clean, no grade", 1.8, true, 0, none, {}, "结论：未发现粗差（未评定等级）。", false},
      {"no grade judges nothing", 9, true, 0, none, {"导线 1 角度闭合差 25.3″ > 20.0″"},
       "结论：未发现粗差（未评定等级）。", false},
      {"within the grade", 1.7, true, 0, fourth, {}, "结论：合格（四等）。", false},
      {"m_β over", 1.8, true, 0, fourth, {}, "结论：" + over + "。", true},
      {"a suspect, no grade", 1.8, true, 8.26, none, {}, "结论：" + suspect + "（未评定等级）。", true},
      {"a suspect within the grade", 1.7, true, 8.26, fourth, {}, "结论：" + suspect + "；其余各项合格（四等）。", true},
      {"a suspect and over", 1.8, true, 8.26, fourth, {}, "结论：" + suspect + "；" + over + "。", true},
      {"a traverse over", 1.7, true, 0, fourth, {"导线 1 角度闭合差 25.3″ > 20.0″"},
       "结论：超限（四等）：导线 1 角度闭合差 25.3″ > 20.0″。", true},
      {"χ² not passed is said, not an attention", 1.8, false, 0, none, {},
       "结论：未发现粗差（未评定等级）" + chi2 + "。", false},
      {"χ² not passed beside over", 1.8, false, 0, fourth, {}, "结论：" + over + chi2 + "。", true},
      // Nothing checks a network without redundancy: s0 is 0 there, and
      // neither a 合格 nor a failed χ² test would be true.
      {"no redundancy", 0, false, 0, fourth, {}, "结论：没有多余观测，观测无检核，精度无从评定。", false, 0},
      {"no redundancy, a traverse over", 0, false, 0, fourth, {"导线 1 长度 5.1 km > 4 km"},
       "结论：没有多余观测，观测无检核，精度无从评定；超限（四等）：导线 1 长度 5.1 km > 4 km。", true, 0},
      // Too few redundant directions for their s0 to stand: m_β is shown
      // for reference, and the routes alone are judged.
      {"m_β over on too little redundancy", 1.8, true, 0, fourth, {}, "结论：合格（四等）。", false, 19},
      {"m_β over at the redundancy that stands", 1.8, true, 0, fourth, {}, "结论：" + over + "。", true, 20},
      // A side's two ends apart by more than the instrument allows is over
      // with a grade or without.
      {"a side over, no grade", 1.7, true, 0, none, {}, "结论：超限：导1—导2 往返较差（未评定等级）。", true, 30,
       {"导1—导2 往返较差"}},
      {"a side over beside a traverse", 1.7, true, 0, fourth, {"导线 1 角度闭合差 25.3″ > 20.0″"},
       "结论：超限（四等）：导线 1 角度闭合差 25.3″ > 20.0″；导1—导2 往返较差。", true, 30, {"导1—导2 往返较差"}},
  };
  for (const Case& c : cases) {
    const NetworkVerdict v = judgeNetwork(judged(c.s0, c.chi2Passed, c.suspectError, c.dof), c.grade,
                                          addenda(c.s0, c.dof, c.traverseOver, c.sidesOver));
    EXPECT_EQ(v.conclusion, c.conclusion) << c.what;
    EXPECT_EQ(v.needsAttention(), c.attention) << c.what;
    EXPECT_EQ(v.unchecked, c.dof == 0) << c.what;
    EXPECT_EQ(v.angleJudged, c.dof >= 20) << c.what;
    if (c.dof > 0) EXPECT_NEAR(v.angleError, std::sqrt(2.0) * c.s0, 1e-15) << c.what;
  }
}

TEST(NetReportVerdict, AngleErrorEqualToItsLimitIsWithin) {
  // s0 chosen so that √2·s0 is exactly 5 in doubles: 一级's limit.
  double s0 = 5 / std::sqrt(2.0);
  while (std::sqrt(2.0) * s0 > 5) s0 = std::nextafter(s0, 0.0);
  while (std::sqrt(2.0) * s0 < 5) s0 = std::nextafter(s0, 10.0);
  ASSERT_EQ(std::sqrt(2.0) * s0, 5.0);
  EXPECT_FALSE(judgeNetwork(judged(s0, true, 0), TraverseGrade::FirstClass, addenda(s0, 30)).angleOver);
  const double past = std::nextafter(s0, 10.0);
  EXPECT_TRUE(judgeNetwork(judged(past, true, 0), TraverseGrade::FirstClass, addenda(past, 30)).angleOver);
}

}  // namespace
}  // namespace kestavo::net
