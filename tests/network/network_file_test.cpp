// The plane-network file read as a surveyor writes it and refused whole,
// with its line named, where it cannot be used.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "full_width.h"
#include "network/file/network_file.h"

namespace kestavo::net {
namespace {

// Degrees of D°M′S″, worked out here from the parts.
constexpr double dms(double d, double m, double s) { return d + m / 60 + s / 3600; }

PlaneNetwork readOrFail(const std::string& bytes) {
  const NetworkFileRead read = readNetworkFile(bytes);
  EXPECT_TRUE(read.network.has_value()) << read.problem;
  return read.network.value_or(PlaneNetwork{});
}

// A small 边角网 as an engineer types it: details, comments, blank lines,
// Chinese names, every angle form.
const std::string kSurveyedFile =
    "#project=东山控制网\n"
    "# 2026 年复测\n"
    "#grade=四等\n"
    "1.8,2,2\n"
    "\n"
    "东山,3512345.678,39487654.321\n"
    "黄家岭,3513537.903, 39488602.66\n"
    "东山\n"
    "黄家岭,L,0.0000\n"
    "P1,L,52.00021\n"
    "P1,S,1576.1864\n"
    "P1\n"
    "东山,L,43°05′07.5″\n"
    "黄家岭,L,43 5 7.5\n"
    "P2,L,43-05-07.5\n"
    "P2,A,120.3\n";

TEST(NetworkFile, ReadsWhatTheEngineerTyped) {
  const PlaneNetwork net = readOrFail(kSurveyedFile);
  EXPECT_EQ(net.detail(NetworkDetail::Project), "东山控制网");
  EXPECT_EQ(net.detail(NetworkDetail::Grade), "四等");
  EXPECT_EQ(net.detail(NetworkDetail::Observer), "");
  EXPECT_EQ(net.apriori.direction, 1.8);
  EXPECT_EQ(net.apriori.distanceA, 2);
  EXPECT_EQ(net.apriori.distanceB, 2);
  ASSERT_EQ(net.known.size(), 2u);
  EXPECT_EQ(net.known[1].name, "黄家岭");
  EXPECT_EQ(net.known[1].x, 3513537.903);
  EXPECT_EQ(net.known[1].y, 39488602.66);
  EXPECT_EQ(net.known[1].line, 7);
  ASSERT_EQ(net.sets.size(), 2u);
  EXPECT_EQ(net.sets[1].station, "P1");
  EXPECT_EQ(net.sets[1].line, 12);

  struct Expected {
    std::size_t set, index;
    ObservationKind kind;
    const char* target;
    double value;
    int line, number;
  };
  const Expected expected[] = {
      {0, 0, ObservationKind::Direction, "黄家岭", 0, 9, 1},
      {0, 1, ObservationKind::Direction, "P1", dms(52, 0, 2.1), 10, 2},
      {0, 2, ObservationKind::Distance, "P1", 1576.1864, 11, 3},
      {1, 0, ObservationKind::Direction, "东山", dms(43, 5, 7.5), 13, 4},
      {1, 1, ObservationKind::Direction, "黄家岭", dms(43, 5, 7.5), 14, 5},
      {1, 2, ObservationKind::Direction, "P2", dms(43, 5, 7.5), 15, 6},
      {1, 3, ObservationKind::Azimuth, "P2", dms(120, 30, 0), 16, 7},
  };
  for (const Expected& e : expected) {
    const Observation& o = net.sets[e.set].observations.at(e.index);
    EXPECT_EQ(o.kind, e.kind) << e.line;
    EXPECT_EQ(o.target, e.target) << e.line;
    EXPECT_NEAR(o.value, e.value, 1e-12) << e.line;
    EXPECT_EQ(o.line, e.line);
    EXPECT_EQ(o.number, e.number) << e.line;
  }
  EXPECT_EQ(net.sets[1].observations[0].text, "43°05′07.5″");  // kept as typed
  EXPECT_EQ(net.observationCount(), 7);
  EXPECT_EQ(net.newPoints(), (std::vector<std::string>{"P1", "P2"}));
}

TEST(NetworkFile, FullWidthCharactersReadAsTheirHalfWidthTwin) {
  // The whole file typed in full-width mode, or a single name or comma of
  // it: the same network. Details keep their text as typed.
  const std::string twin = kestavo::testing::fullWidthTwin(kSurveyedFile);
  ASSERT_NE(twin, kSurveyedFile);
  ASSERT_NE(twin.find("，"), std::string::npos);
  const std::string halfWidth = networkFileText(readOrFail(kSurveyedFile));
  EXPECT_EQ(networkFileText(readOrFail(twin)), halfWidth);
  std::string oneName = kSurveyedFile, oneComma = kSurveyedFile;
  oneName.replace(oneName.rfind("P2,A"), 2, "Ｐ２");
  oneComma.replace(oneComma.find("P1,S"), 4, "P1，S");
  EXPECT_EQ(networkFileText(readOrFail(oneName)), halfWidth);
  EXPECT_EQ(networkFileText(readOrFail(oneComma)), halfWidth);
  EXPECT_EQ(readOrFail("#observer=ＡＢ组\n" + twin).detail(NetworkDetail::Observer), "ＡＢ组");
  // Chinese punctuation is no comma: the line is refused, naming it.
  std::string ideographic = kSurveyedFile;
  ideographic.replace(ideographic.find("P1,S"), 4, "P1、S");
  EXPECT_NE(readNetworkFile(ideographic).problem.find("第 11 行"), std::string::npos);
}

TEST(NetworkFile, PackedAnglesWithAnyDigitsOfSeconds) {
  const std::pair<const char*, double> cases[] = {
      {"0", 0},
      {"359.595999", dms(359, 59, 59.99)},
      {"43.0507", dms(43, 5, 7)},
      {"43.050712345", dms(43, 5, 7.12345)},
      {"7.5", dms(7, 50, 0)},
      {"43°5′", dms(43, 5, 0)},
      {"43°05'07.25\"", dms(43, 5, 7.25)},
  };
  for (const auto& [text, degrees] : cases) {
    const PlaneNetwork net = readOrFail("1,0,0\nA,0,0\nA\nB,L," + std::string(text) + "\n");
    ASSERT_EQ(net.observationCount(), 1) << text;
    EXPECT_NEAR(net.sets[0].observations[0].value, degrees, 1e-12) << text;
  }
}

TEST(NetworkFile, EncodingsAndLineEnds) {
  // 东山 in GB18030 is B6 AB C9 BD: what a spreadsheet on Chinese Windows saves.
  const std::string gb = "1,2,2\r\n\xB6\xAB\xC9\xBD,100,200\r\n\xB6\xAB\xC9\xBD\r\nP1,S,10\r\n";
  const std::string utf8 = "1,2,2\n东山,100,200\n东山\nP1,S,10\n";
  const std::string cases[] = {gb, utf8, "\xEF\xBB\xBF" + utf8,
                               "\xEF\xBB\xBF" + std::string("1,2,2\r\n东山,100,200\r\n东山\r\nP1,S,10")};
  for (const std::string& bytes : cases) {
    const PlaneNetwork net = readOrFail(bytes);
    ASSERT_EQ(net.known.size(), 1u);
    EXPECT_EQ(net.known[0].name, "东山");
    EXPECT_EQ(net.sets.at(0).station, "东山");
    EXPECT_EQ(net.sets[0].observations.at(0).target, "P1");
    EXPECT_EQ(net.sets[0].observations[0].value, 10);
    EXPECT_EQ(net.sets[0].observations[0].line, 4);
  }
}

// Each refusal: the bytes, and what the message must name.
struct Refusal {
  const char* why;
  std::string bytes;
  std::vector<std::string> named;
};

TEST(NetworkFile, RefusedWholeWithTheLineNamed) {
  const std::string head = "1.5,2,2\nA,1000,1000\nB,1000,2000\n";
  const Refusal cases[] = {
      {"line 1 two numbers", "1.5,2\nA,0,0\n", {"第 1 行", "mβ,a,b", "2 个值"}},
      {"line 1 not a number", "#project=x\n\n1.5,x,2\nA,0,0\n", {"第 3 行", "第 2 列", "“x”不是数"}},
      {"mβ zero", "0,2,2\n", {"第 1 行", "mβ", "大于 0"}},
      {"a negative", "1,-2,2\n", {"第 1 行", "第 2 列", "不应小于 0"}},
      {"b negative", "1,2,-1\n", {"第 1 行", "第 3 列"}},
      {"no distance error with distances", "1,0,0\nA,0,0\nA\nP,L,0\nP,S,100\n", {"第 1 行", "第 5 行", "距离"}},
      {"kind letter", head + "A\nP1,X,12.3000\n", {"第 5 行", "第 2 列", "“X”", "L", "S", "A"}},
      {"lower-case kind", head + "A\nP1,l,12.3000\n", {"第 5 行", "“l”"}},
      {"known point among stations", head + "A\nP1,L,0\nC,1500,1500\n", {"第 6 行", "“1500”", "已知点"}},
      {"60 minutes", head + "A\nB,L,0\nP1,L,43.6007\n", {"第 6 行", "第 3 列", "分是 60"}},
      {"60 seconds", head + "A\nB,L,0\nP1,L,43.0560\n", {"第 6 行", "第 3 列", "秒是 60"}},
      {"60 seconds, field book form", head + "A\nP1,L,43°05′60″\n", {"第 5 行", "秒是 60"}},
      {"angle not a number", head + "A\nP1,L,abc\n", {"第 5 行", "第 3 列", "“abc”"}},
      {"angle of a full turn", head + "A\nP1,A,360.0000\n", {"第 5 行", "360"}},
      {"negative direction", head + "A\nP1,L,-1.0000\n", {"第 5 行", "第 3 列"}},
      {"distance not a number", head + "A\nP1,S,12,5\n", {"第 5 行", "4 个值"}},
      {"distance zero", head + "A\nP1,S,0\n", {"第 5 行", "第 3 列", "“0”"}},
      {"coordinate not a number", "1,2,2\nA,1000,east\n", {"第 2 行", "第 3 列", "“east”"}},
      {"known point twice, other coordinates", head + "A,1000,1000.001\nA\nP1,S,5\n", {"第 4 行", "A", "第 2 行"}},
      {"two fields", head + "A\nP1,L\n", {"第 5 行", "2 个值"}},
      {"observation before a station", head + "P1,L,0\n", {"第 4 行", "测站"}},
      {"station without observations", head + "A\nB\nP1,S,5\n", {"第 4 行", "A", "没有观测"}},
      {"last station without observations", head + "A\nP1,S,5\nP1\n", {"第 6 行", "P1", "没有观测"}},
      {"target is the station", head + "A\nA,L,0\n", {"第 5 行", "A", "测站本身"}},
      {"empty name", head + "A\n,L,0\n", {"第 5 行", "第 1 列", "点名"}},
      {"no observations", head, {"没有观测"}},
      {"nothing but comments", "#project=x\n\n", {"mβ,a,b"}},
      {"byte-order mark over GB18030", "\xEF\xBB\xBF" "1,0,0\n\xB6\xAB,1,1\n", {"UTF-8"}},
      {"neither UTF-8 nor GB18030", "1,0,0\n\xFF\xFF,1,1\n", {"GB18030"}},
  };
  for (const Refusal& c : cases) {
    const NetworkFileRead read = readNetworkFile(c.bytes);
    EXPECT_FALSE(read.network.has_value()) << c.why;
    for (const std::string& part : c.named)
      EXPECT_NE(read.problem.find(part), std::string::npos) << c.why << ": " << read.problem << " lacks " << part;
    EXPECT_TRUE(read.problem.ends_with("没有打开。")) << c.why << ": " << read.problem;
  }
}

// Each accepted form beside the refusals above: the bytes and the a priori
// errors and observations they must give.
struct Accepted {
  const char* why;
  std::string bytes;
  double direction, distanceA, distanceB;
  int observations;
};

TEST(NetworkFile, AcceptedFormsBesideTheRefusals) {
  const std::string known = "A,1000,1000\nB,1000,2000\n";
  const Accepted cases[] = {
      {"distances with a alone", "2,2,0\n" + known + "A\nB,L,0\nP,L,30\nP,S,500\n", 2, 2, 0, 3},
      {"distances with b alone", "2,0,2\n" + known + "A\nB,L,0\nP,L,30\nP,S,500\n", 2, 0, 2, 3},
      {"no distance error without distances", "1.5,0,0\n" + known + "A\nB,L,0\nP,L,30\nP,A,120\n", 1.5, 0, 0, 3},
      {"a small mβ", "0.001,1,1\n" + known + "A\nB,L,0\n", 0.001, 1, 1, 1},
      {"blanks around the numbers", " 1 , 2 , 3 \n" + known + "A\nP,S, 0.001 \n", 1, 2, 3, 1},
      {"negative and zero coordinates", "1,2,2\nA,-1000.5,0\nA\nP,S,5\n", 1, 2, 2, 1},
      {"an azimuth of 359°59′59.9″", "1,0,0\n" + known + "A\nP,A,359.59599\n", 1, 0, 0, 1},
      {"a target named like a number", "1,2,2\n" + known + "A\n12,S,5\n12\nA,L,0\n", 1, 2, 2, 2},
  };
  for (const Accepted& c : cases) {
    const NetworkFileRead read = readNetworkFile(c.bytes);
    ASSERT_TRUE(read.network.has_value()) << c.why << ": " << read.problem;
    EXPECT_EQ(read.network->apriori.direction, c.direction) << c.why;
    EXPECT_EQ(read.network->apriori.distanceA, c.distanceA) << c.why;
    EXPECT_EQ(read.network->apriori.distanceB, c.distanceB) << c.why;
    EXPECT_EQ(read.network->observationCount(), c.observations) << c.why;
  }
}

TEST(NetworkFile, RowsPaddedByASpreadsheet) {
  // Saved from three columns: a station's row and a blank row keep their commas.
  const PlaneNetwork net = readOrFail("1,2,2\r\nA,0,0\r\n,,\r\nA,,\r\nP1,S,10,\r\nP2,L, 1.3000 ,,\r\n");
  ASSERT_EQ(net.sets.size(), 1u);
  EXPECT_EQ(net.sets[0].station, "A");
  ASSERT_EQ(net.observationCount(), 2);
  EXPECT_EQ(net.sets[0].observations[1].value, 1.5);
  EXPECT_EQ(net.sets[0].observations[1].line, 6);
}

TEST(NetworkFile, TheSamePointTwiceWithTheSameCoordinatesIsOnePoint) {
  const PlaneNetwork net = readOrFail("1,2,2\nA,1000,1000\nA,1000.000,1000\nA\nP,S,5\n");
  EXPECT_EQ(net.known.size(), 1u);
}

// Each set of limits at and one past its observation count, and one byte
// past its size; the command's own count (2,000,000 observations, some
// 200 MB of them in memory) through limits of the same reader cut down.
TEST(NetworkFile, Limits) {
  struct Case {
    const char* what;
    NetworkFileLimits limits;
    bool countAtTheLimit;  // or at a cut-down count
    const char* tooLarge;
  };
  const Case cases[] = {
      {"the tables'", kNetworkTableLimits, true, "文件大于 10 MiB"},
      {"the command's", kNetworkFileLimits, false, "文件大于 200 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string big = "1,2,2\nA,0,0\nA\n";
    big.append(c.limits.bytes + 1 - big.size(), '\n');
    const NetworkFileRead tooLarge = readNetworkFile(big, c.limits);
    EXPECT_FALSE(tooLarge.network);
    EXPECT_NE(tooLarge.problem.find(c.tooLarge), std::string::npos) << tooLarge.problem;
    big = {};

    const NetworkFileLimits counted = c.countAtTheLimit ? c.limits : NetworkFileLimits{c.limits.bytes, 1000};
    std::string many = "1,2,2\nA,0,0\nA\n";
    for (int i = 0; i < counted.observations; ++i) many += "P,S,1\n";
    const NetworkFileRead atTheLimit = readNetworkFile(many, counted);
    ASSERT_TRUE(atTheLimit.network) << atTheLimit.problem;
    EXPECT_EQ(atTheLimit.network->observationCount(), counted.observations);
    const NetworkFileRead tooMany = readNetworkFile(many + "P,S,1\n", counted);
    EXPECT_FALSE(tooMany.network);
    EXPECT_NE(tooMany.problem.find("多于 " + std::to_string(counted.observations) + " 个"), std::string::npos)
        << tooMany.problem;
  }
  EXPECT_EQ(kNetworkFileLimits.observations, 2000000);
}

void expectSameNetwork(const PlaneNetwork& a, const PlaneNetwork& b) {
  EXPECT_EQ(a.details, b.details);
  EXPECT_EQ(a.apriori.direction, b.apriori.direction);
  EXPECT_EQ(a.apriori.distanceA, b.apriori.distanceA);
  EXPECT_EQ(a.apriori.distanceB, b.apriori.distanceB);
  ASSERT_EQ(a.known.size(), b.known.size());
  for (std::size_t i = 0; i < a.known.size(); ++i) {
    EXPECT_EQ(a.known[i].name, b.known[i].name);
    EXPECT_EQ(a.known[i].x, b.known[i].x);
    EXPECT_EQ(a.known[i].y, b.known[i].y);
  }
  ASSERT_EQ(a.sets.size(), b.sets.size());
  for (std::size_t s = 0; s < a.sets.size(); ++s) {
    EXPECT_EQ(a.sets[s].station, b.sets[s].station);
    ASSERT_EQ(a.sets[s].observations.size(), b.sets[s].observations.size());
    for (std::size_t i = 0; i < a.sets[s].observations.size(); ++i) {
      const Observation &x = a.sets[s].observations[i], &y = b.sets[s].observations[i];
      EXPECT_EQ(x.kind, y.kind);
      EXPECT_EQ(x.target, y.target);
      EXPECT_EQ(x.text, y.text);
      EXPECT_EQ(x.value, y.value);
      EXPECT_EQ(x.number, y.number);
    }
  }
}

TEST(NetworkFile, WrittenBackAsItWasRead) {
  PlaneNetwork net = readOrFail(kSurveyedFile);
  net.details[static_cast<int>(NetworkDetail::Checker)] = "李四";
  net.known[0].x = 3512345.6789012345;  // more digits than any file gives
  const std::string text = networkFileText(net);
  EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF#project=东山控制网\r\n"));
  EXPECT_NE(text.find("#checker=李四\r\n#grade=四等\r\n1.8,2,2\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("东山\r\n黄家岭,L,0.0000\r\nP1,L,52.00021\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("P1\r\n东山,L,43°05′07.5″\r\n"), std::string::npos) << text;
  for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1))
    EXPECT_EQ(text[i - 1], '\r') << "a bare line feed at " << i;
  const PlaneNetwork back = readOrFail(text);
  expectSameNetwork(back, net);
  EXPECT_EQ(networkFileText(back), text);
}

TEST(NetworkFile, ObservationsWithoutTextWrittenFromTheirValues) {
  PlaneNetwork net;
  net.apriori = {0.7, 1, 1.5};
  net.known.push_back({"A", 1000.25, -20.5, 0});
  ObservationSet& set = net.sets.emplace_back();
  set.station = "A";
  set.observations.push_back({ObservationKind::Direction, "P", "", dms(12, 34, 56.789), 0, 1});
  set.observations.push_back({ObservationKind::Azimuth, "P", "", dms(359, 59, 59.99996), 0, 2});
  set.observations.push_back({ObservationKind::Distance, "P", "", 1234.56789, 0, 3});
  const PlaneNetwork back = readOrFail(networkFileText(net));
  ASSERT_EQ(back.observationCount(), 3);
  EXPECT_NEAR(back.sets[0].observations[0].value, dms(12, 34, 56.789), 1e-4 / 3600);
  // Written to 0.0001″, 359°59′59.99996″ is a whole turn: 0°.
  EXPECT_EQ(back.sets[0].observations[1].text, "0.00000000");
  EXPECT_EQ(back.sets[0].observations[1].value, 0);
  EXPECT_EQ(back.sets[0].observations[2].value, 1234.56789);
  EXPECT_EQ(back.known[0].y, -20.5);
  EXPECT_EQ(back.apriori.direction, 0.7);
}

}  // namespace
}  // namespace kestavo::net
