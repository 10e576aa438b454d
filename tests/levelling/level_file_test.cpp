// The levelling file: what it reads, and each refusal with its line named.
#include <gtest/gtest.h>

#include "full_width.h"
#include "levelling/level_file.h"

namespace kestavo::level {
namespace {

TEST(LevelFile, ReadsEncodingsCommentsDetailsAndWeights) {
  const std::string file =
      "\xEF\xBB\xBF# a comment\r\n#project=东山水准网\r\n#checker=李四\r\n\r\n"
      "1.5,n\r\nBM1,100.5\r\nBM1,100.5\r\n  BM1 , P1 , -1.25e-1 , 12 \r\nP1,BM1,0.125,10\r\n";
  const LevelFileRead read = readLevelFile(file);
  ASSERT_TRUE(read.network) << read.problem;
  const LevelNetwork& n = *read.network;
  EXPECT_EQ(n.apriori.m, 1.5);
  EXPECT_EQ(n.apriori.by, RouteSize::Stations);
  EXPECT_EQ(n.detail(NetworkDetail::Project), "东山水准网");
  EXPECT_EQ(n.detail(NetworkDetail::Checker), "李四");
  ASSERT_EQ(n.benchmarks.size(), 1u);  // the same height twice is one benchmark
  ASSERT_EQ(n.lines.size(), 2u);
  EXPECT_EQ(n.lines[0].from, "BM1");
  EXPECT_EQ(n.lines[0].dh, -0.125);
  EXPECT_EQ(n.lines[0].line, 8);
  EXPECT_EQ(n.lines[1].number, 2);
  EXPECT_EQ(n.newPoints(), std::vector<std::string>{"P1"});
  // "m" alone weighs by km.
  const LevelFileRead byKm = readLevelFile("2\nA,1\nA,B,1,1\n");
  ASSERT_TRUE(byKm.network);
  EXPECT_EQ(byKm.network->apriori.by, RouteSize::Kilometres);
}

TEST(LevelFile, FullWidthCharactersReadAsTheirHalfWidthTwin) {
  const std::string file = "#project=东山ＢＭ网\n2,L\nBM1,100.5\nBM1,P1,-1.25e-1,1.2\nP1,BM2,0.5,0.8\nBM2,100.875\n";
  const std::string twin = kestavo::testing::fullWidthTwin(file);
  ASSERT_NE(twin.find("ＢＭ１，Ｐ１，－１．２５ｅ－１"), std::string::npos);
  const LevelFileRead half = readLevelFile(file), full = readLevelFile(twin);
  ASSERT_TRUE(half.network) << half.problem;
  ASSERT_TRUE(full.network) << full.problem;
  EXPECT_EQ(full.network->detail(NetworkDetail::Project), "东山ＢＭ网");
  EXPECT_EQ(full.network->apriori.by, RouteSize::Kilometres);
  ASSERT_EQ(full.network->benchmarks.size(), 2u);
  ASSERT_EQ(full.network->lines.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(full.network->benchmarks[i].name, half.network->benchmarks[i].name);
    EXPECT_EQ(full.network->benchmarks[i].height, half.network->benchmarks[i].height);
    EXPECT_EQ(full.network->lines[i].from, half.network->lines[i].from);
    EXPECT_EQ(full.network->lines[i].to, half.network->lines[i].to);
    EXPECT_EQ(full.network->lines[i].dh, half.network->lines[i].dh);
    EXPECT_EQ(full.network->lines[i].size, half.network->lines[i].size);
  }
}

TEST(LevelFile, PointsNoLineJoinsToABenchmarkLeftOutBesideTheRest) {
  // C, D and E are joined to each other only; A–B is joined to A.
  const LevelFileRead read = readLevelFile("2\nA,1\nA,B,1,1\nC,D,1,1\nD,E,1,1\nB,A,-1,1\n");
  ASSERT_TRUE(read.network) << read.problem;
  const LevelNetwork& n = *read.network;
  ASSERT_EQ(n.lines.size(), 2u);
  EXPECT_EQ(n.lines[0].number, 1);
  EXPECT_EQ(n.lines[1].number, 4);  // numbers stay those of the file
  ASSERT_EQ(n.unreachable.size(), 3u);
  EXPECT_EQ(n.unreachable[0].name, "C");
  EXPECT_EQ(n.unreachable[0].lines, std::vector<int>{4});
  EXPECT_EQ(n.unreachable[1].name, "D");
  EXPECT_EQ(n.unreachable[1].lines, (std::vector<int>{4, 5}));
  EXPECT_EQ(n.unreachable[2].lines, std::vector<int>{5});
}

struct Refusal {
  const char* file;
  const char* says;  // a piece of the message: the line and what is wrong
};

TEST(LevelFile, RefusesWholeNamingTheLine) {
  const Refusal refusals[] = {
      // line 1 not m, m,L or m,n
      {"BM1,100\nBM1,P,1,1\n", "第 1 行：中误差“BM1”不是数"},
      {"#c\n2,L,3\nA,1\nA,B,1,1\n", "第 2 行：第一行有 3 个字段"},
      {"2,k\nA,1\nA,B,1,1\n", "第 1 行：定权方式“k”不是 L 或 n"},
      {"0\nA,1\nA,B,1,1\n", "第 1 行：中误差应大于 0"},
      {"-2,L\nA,1\nA,B,1,1\n", "第 1 行：中误差应大于 0"},
      // values that are not numbers
      {"2\nA,1x\nA,B,1,1\n", "第 2 行：高程“1x”不是数"},
      {"2\nA,1\nA,B,1.2.3,1\n", "第 3 行：高差“1.2.3”不是数"},
      {"2\nA,1\nA,B,1,\n", "第 3 行：路线长度“”不是数"},
      {"2,n\nA,1\nA,B,1,nan\n", "第 3 行：测站数“nan”不是数"},
      {"2\nA,1\nA,B,0x10,1\n", "第 3 行：高差“0x10”不是数"},
      {"2\nA,1\nA,B,1,0\n", "第 3 行：路线长度应大于 0"},
      // other numbers of fields
      {"2\nA,1\nA,B,1\n", "第 3 行：有 3 个字段"},
      {"2\nA\nA,B,1,1\n", "第 2 行：有 1 个字段"},
      {"2\nA,1\nA,B,1,1,5\n", "第 3 行：有 5 个字段"},
      // a known height given twice with another value
      {"2\nA,1\nB,2\n\nA,1.001\nA,B,1,1\n", "第 5 行：已知点“A”的高程与第 2 行不同"},
      // no line joined to a benchmark: the points named
      {"2\nA,1\nC,D,1,1\nD,E,1,1\n", "这些点没有水准路线连到已知高程点：C、D、E"},
      {"2\nA,B,1,1\n", "文件中没有已知高程点"},
      // and the rest
      {"2\nA,1\nA,A,1,1\n", "第 3 行：起点与终点相同"},
      {"2\nA,1\n", "文件中没有高差观测"},
      {"", "文件是空的"},
      {"#grade=一级\n2\nA,1\nA,B,1,1\n", "第 1 行：等级“一级”应为 二等、三等、四等 或 五等"},
      {"\xEF\xBB\xBF\xFF\xFE", "不是 UTF-8"},
  };
  for (const Refusal& r : refusals) {
    const LevelFileRead read = readLevelFile(r.file);
    EXPECT_FALSE(read.network) << r.file;
    EXPECT_NE(read.problem.find(r.says), std::string::npos) << "file:\n" << r.file << "\nsays: " << read.problem;
  }
}

// Each accepted form beside the refusals above.
struct Accepted {
  const char* why;
  std::string file;
  double m;
  RouteSize by;
  double dh, size;  // of the first line, m and km or stations
  std::size_t benchmarks, lines;
};

TEST(LevelFile, AcceptedFormsBesideTheRefusals) {
  const Accepted accepted[] = {
      {"m alone", "2\nA,1\nA,B,1,1\n", 2, RouteSize::Kilometres, 1, 1, 1, 1},
      {"m,L", "2,L\nA,1\nA,B,1,1\n", 2, RouteSize::Kilometres, 1, 1, 1, 1},
      {"m,l", "2,l\nA,1\nA,B,1,1\n", 2, RouteSize::Kilometres, 1, 1, 1, 1},
      {"m,n", "3,n\nA,1\nA,B,1,12\n", 3, RouteSize::Stations, 1, 12, 1, 1},
      {"m,N", "3,N\nA,1\nA,B,1,12\n", 3, RouteSize::Stations, 1, 12, 1, 1},
      {"a small m", "0.01\nA,1\nA,B,1,1\n", 0.01, RouteSize::Kilometres, 1, 1, 1, 1},
      {"a height difference of 0", "2\nA,1\nA,B,0,0.5\n", 2, RouteSize::Kilometres, 0, 0.5, 1, 1},
      {"a negative height difference", "2\nA,1\nA,B,-0.0005,0.05\n", 2, RouteSize::Kilometres, -0.0005, 0.05, 1, 1},
      {"a short line", "2\nA,1\nA,B,+1.5,1e-3\n", 2, RouteSize::Kilometres, 1.5, 0.001, 1, 1},
      {"benchmarks below the datum and at it", "2\nA,-3.25\nC,0\nA,B,1,1\nB,C,1,1\n", 2, RouteSize::Kilometres, 1,
       1, 2, 2},
      {"a benchmark after the lines", "2\nA,B,1,1\nA,1\n", 2, RouteSize::Kilometres, 1, 1, 1, 1},
      {"a line between benchmarks alone", "2\nA,1\nB,2\nA,B,1,1\n", 2, RouteSize::Kilometres, 1, 1, 2, 1},
      {"the grade by its key", "#grade=third\n2\nA,1\nA,B,1,1\n", 2, RouteSize::Kilometres, 1, 1, 1, 1},
      {"an empty grade", "#grade=\n2\nA,1\nA,B,1,1\n", 2, RouteSize::Kilometres, 1, 1, 1, 1},
  };
  for (const Accepted& a : accepted) {
    const LevelFileRead read = readLevelFile(a.file);
    ASSERT_TRUE(read.network) << a.why << ": " << read.problem;
    const LevelNetwork& n = *read.network;
    EXPECT_EQ(n.apriori.m, a.m) << a.why;
    EXPECT_EQ(n.apriori.by, a.by) << a.why;
    EXPECT_EQ(n.benchmarks.size(), a.benchmarks) << a.why;
    ASSERT_EQ(n.lines.size(), a.lines) << a.why;
    EXPECT_EQ(n.lines[0].dh, a.dh) << a.why;
    EXPECT_EQ(n.lines[0].size, a.size) << a.why;
  }
  // As many lines as the limit allows.
  std::string most = "2\nA,1\n";
  for (std::size_t i = 0; i < kMaxLevelLines; ++i) most += "A,B,1,1\n";
  const LevelFileRead full = readLevelFile(most);
  ASSERT_TRUE(full.network) << full.problem;
  EXPECT_EQ(full.network->lines.size(), kMaxLevelLines);
  EXPECT_EQ(full.network->lines.back().line, static_cast<int>(kMaxLevelLines) + 2);
  EXPECT_EQ(full.network->lines.back().number, static_cast<int>(kMaxLevelLines));
}

TEST(LevelFile, RefusesOverTheLimits) {
  std::string big(kMaxLevelFileBytes + 1, '\n');
  EXPECT_NE(readLevelFile(big).problem.find("MiB"), std::string::npos);
  std::string many = "2\nA,1\n";
  for (std::size_t i = 0; i <= kMaxLevelLines; ++i) many += "A,B,1,1\n";
  EXPECT_NE(readLevelFile(many).problem.find("高差观测多于 100000 个"), std::string::npos);
}

}  // namespace
}  // namespace kestavo::level
