// A job's braced quadrilateral written as a plane-network file, read back,
// placed and adjusted as a network: P1 and P2 where the condition method
// (the window's calculation, its values from an independent transcription
// in real_figures.h) puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "network/dense_adjustment.h"
#include "network/file/from_job.h"
#include "network/file/network_file.h"
#include "network/placing/approximate.h"
#include "real_figures.h"

namespace kestavo::net {
namespace {

using kestavo::testing::kRealFigures;
using kestavo::testing::RealFigure;

Figure figureOf(const RealFigure& real) {
  Figure f;
  f[Column::Name] = real.name;
  for (int k = 0; k < 4; ++k) f[coordinateColumn(k)] = real.coordinates[k];
  for (int i = 1; i <= 4; ++i) f[nameColumn(i)] = real.names[i - 1];
  for (int j = 1; j <= 8; ++j) f[angleColumn(j)] = real.angles[j - 1];
  return f;
}

TEST(FigureAsNetwork, AdjustedAsTheConditionMethodAdjustsIt) {
  for (const RealFigure& real : kRealFigures) {
    std::string problem;
    const std::string file = figureAsNetworkFile(figureOf(real), problem);
    ASSERT_FALSE(file.empty()) << real.name << ": " << problem;
    const NetworkFileRead read = readNetworkFile(file);
    ASSERT_TRUE(read.network) << real.name << ": " << read.problem;
    const PlaneNetwork& net = *read.network;
    EXPECT_EQ(net.observationCount(), 16) << real.name;
    EXPECT_EQ(net.newPoints(), (std::vector<std::string>{real.names[0], real.names[2]})) << real.name;

    const auto start = approximateCoordinates(net, problem);
    ASSERT_TRUE(start) << real.name << ": " << problem;
    const PlanePoint p1 = start->points.at(real.names[0]), p2 = start->points.at(real.names[2]);
    // The angles close within seconds: the approximate points within decimetres.
    EXPECT_LT(std::hypot(p1.x - real.Xp1, p1.y - real.Yp1), 0.1) << real.name;
    EXPECT_LT(std::hypot(p2.x - real.Xp2, p2.y - real.Yp2), 0.1) << real.name;

    std::map<std::string, std::pair<double, double>> at;
    for (const auto& [name, p] : start->points) at[name] = {p.x, p.y};
    const auto adjusted = kestavo::net::testing::denseAdjustment(net, at);
    ASSERT_TRUE(adjusted.solved) << real.name;
    EXPECT_EQ(adjusted.dof, 4) << real.name;  // 16 directions − 8 orientations − 4 coordinates
    constexpr double kTenthOfAMillimetre = 1e-4;
    const auto& q1 = adjusted.points.at(real.names[0]);
    const auto& q2 = adjusted.points.at(real.names[2]);
    EXPECT_NEAR(q1.x, real.Xp1, kTenthOfAMillimetre) << real.name;
    EXPECT_NEAR(q1.y, real.Yp1, kTenthOfAMillimetre) << real.name;
    EXPECT_NEAR(q2.x, real.Xp2, kTenthOfAMillimetre) << real.name;
    EXPECT_NEAR(q2.y, real.Yp2, kTenthOfAMillimetre) << real.name;
  }
}

TEST(FigureAsNetwork, TheFileAsAReviewerReadsIt) {
  Figure f = figureOf(kRealFigures[0]);
  f[Column::B3] = "25°05′25.9″";  // the field book's form, as the cell may hold it
  f[Detail::Project] = "东山";
  std::string problem;
  const std::string file = figureAsNetworkFile(f, problem);
  // No grade: an angle of 10″, so a direction of 10″/√2; no distances.
  const std::string expected =
      "\xEF\xBB\xBF#project=东山\r\n"
      "7.071067811865475,0,0\r\n"
      "A,3512345.678,39487654.321\r\n"
      "B,3513537.903,39488602.66\r\n"
      "A\r\nP1,L,0.0000\r\nB,L,52.00021\r\n"
      "P1\r\nP2,L,0.0000\r\nA,L,36.54357\r\n"
      "P1\r\nB,L,0.0000\r\nP2,L,25.05259\r\n"
      "B\r\nA,L,0.0000\r\nP1,L,65.59592\r\n"
      "B\r\nP2,L,0.0000\r\nA,L,48.00017\r\n"
      "P2\r\nP1,L,0.0000\r\nB,L,40.54345\r\n"
      "P2\r\nA,L,0.0000\r\nP1,L,56.05238\r\n"
      "A\r\nB,L,0.0000\r\nP2,L,35.00022\r\n";
  EXPECT_EQ(file, expected);
}

TEST(FigureAsNetwork, TheGradesAngleErrorCarriedByEachAngle) {
  const std::pair<const char*, double> cases[] = {{"", 10}, {"四等", 2.5}, {"二级", 10}, {"二等", 1.0}};
  for (const auto& [grade, angleError] : cases) {
    Figure f = figureOf(kRealFigures[1]);
    f[Detail::Grade] = grade;
    std::string problem;
    const auto net = figureAsNetwork(f, problem);
    ASSERT_TRUE(net) << problem;
    // An angle is the difference of two directions of mβ each.
    EXPECT_NEAR(net->apriori.direction * std::sqrt(2.0), angleError, 1e-12) << grade;
    EXPECT_EQ(net->detail(NetworkDetail::Grade), grade);
  }
}

TEST(FigureAsNetwork, FiguresThatCannotBeWritten) {
  struct Case {
    Column column;
    const char* value;
    const char* named;
  };
  const Case cases[] = {
      {Column::B3, "", "b(3) 测站 P1"},
      {Column::B5, "48.6001", "b(5) 测站 B"},
      {Column::Ya, "east", "Ya：“east”"},
      {Column::N3, "P1", "na(3)"},
      {Column::N1, "P,1", "逗号"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    Figure f = figureOf(kRealFigures[0]);
    f[c.column] = c.value;
    std::string problem;
    EXPECT_EQ(figureAsNetworkFile(f, problem), "");
    EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
  }
  // An empty name stands as its corner's role.
  Figure f = figureOf(kRealFigures[0]);
  f[Column::N1] = "";
  std::string problem;
  const auto net = figureAsNetwork(f, problem);
  ASSERT_TRUE(net) << problem;
  EXPECT_EQ(net->sets[0].observations[0].target, "P1");
}

}  // namespace
}  // namespace kestavo::net
