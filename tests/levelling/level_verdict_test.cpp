// Route closures against GB 50026-2020 table 4.2.1: for every grade, by km
// and by stations, a closure at its limit is 合格 and one 0.1 mm past it
// 超限, either sign; the conclusion and the exit status follow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "levelling/level_file.h"
#include "levelling/level_report.h"

namespace kestavo::level {
namespace {

struct LimitCase {
  LevelGrade grade;
  RouteSize by;
  double size;             // L km or n stations
  double limit;            // mm, worked out by hand from the table
};

// Limits worked by hand: 4√L, 12√L, 20√L, 30√L mm by km; 4√n, 6√n mm by stations.
const LimitCase kLimits[] = {
    {LevelGrade::Second, RouteSize::Kilometres, 4, 8},      {LevelGrade::Third, RouteSize::Kilometres, 4, 24},
    {LevelGrade::Fourth, RouteSize::Kilometres, 4, 40},     {LevelGrade::Fifth, RouteSize::Kilometres, 4, 60},
    {LevelGrade::Second, RouteSize::Kilometres, 6.25, 10},  {LevelGrade::Third, RouteSize::Kilometres, 2.25, 18},
    {LevelGrade::Fourth, RouteSize::Kilometres, 0.81, 18},  {LevelGrade::Fifth, RouteSize::Kilometres, 12.25, 105},
    {LevelGrade::Third, RouteSize::Stations, 16, 16},       {LevelGrade::Fourth, RouteSize::Stations, 16, 24},
    {LevelGrade::Third, RouteSize::Stations, 25, 20},       {LevelGrade::Fourth, RouteSize::Stations, 9, 18},
};

// A connecting route BM1 → P → BM2 whose closure is `w` mm: the first line
// carries it, the halves of the route's size on each line. An a priori
// error of 100 mm keeps the w-test quiet: the verdict alone decides.
LevelReport routeWithClosure(const LimitCase& c, double w) {
  char file[256];
  std::snprintf(file, sizeof file, "100,%s\nBM1,10\nBM2,11\nBM1,P,%.17g,%.17g\nP,BM2,1,%.17g\n",
                c.by == RouteSize::Kilometres ? "L" : "n", w / 1000, c.size / 2, c.size / 2);
  LevelFileRead read = readLevelFile(file);
  EXPECT_TRUE(read.network) << read.problem;
  return buildLevelReport(std::move(*read.network), c.grade, "", "");
}

TEST(LevelVerdict, ClosureAtItsLimitPassesAndJustPastItFails) {
  for (const LimitCase& c : kLimits) {
    const std::string name = std::string(levelGradeLimits(c.grade).name) +
                             (c.by == RouteSize::Kilometres ? " L=" : " n=") + std::to_string(c.size);
    ASSERT_TRUE(closureLimit(c.grade, c.by, c.size)) << name;
    EXPECT_NEAR(*closureLimit(c.grade, c.by, c.size), c.limit, 1e-12) << name;
    const std::pair<double, bool> closures[] = {
        {c.limit, true}, {-c.limit, true}, {c.limit + 0.1, false}, {-(c.limit + 0.1), false}, {0, true}};
    for (const auto& [w, within] : closures) {
      const LevelReport report = routeWithClosure(c, w);
      ASSERT_EQ(report.routes.routes.size(), 1u) << name;
      const LevelRoute& route = report.routes.routes[0];
      EXPECT_EQ(route.kind, RouteKind::Connecting);
      EXPECT_NEAR(route.W, w, 1e-9) << name;
      EXPECT_EQ(route.within, within) << name << " W=" << w;
      EXPECT_EQ(report.needsAttention(), !within) << name << " W=" << w;
      const std::string conclusion = report.conclusion();
      EXPECT_EQ(conclusion.find("超限") != std::string::npos, !within) << conclusion;
    }
  }
}

TEST(LevelVerdict, GradesWithoutALimitByStationsAreNotJudged) {
  for (LevelGrade grade : {LevelGrade::Second, LevelGrade::Fifth}) {
    EXPECT_FALSE(closureLimit(grade, RouteSize::Stations, 16));
    const LevelReport report = routeWithClosure({grade, RouteSize::Stations, 16, 0}, 500);
    EXPECT_FALSE(report.routes.routes[0].limit);
    EXPECT_FALSE(report.needsAttention());
    EXPECT_NE(report.conclusion().find("闭合差未评定"), std::string::npos) << report.conclusion();
  }
}

TEST(LevelVerdict, GradeFromTheFileUnlessTheCommandLineGivesOne) {
  LevelFileRead read = readLevelFile("#grade=四等\n100\nBM1,10\nBM2,11\nBM1,P,0.030,2\nP,BM2,1,2\n");
  ASSERT_TRUE(read.network) << read.problem;
  // W = 30 mm over 4 km: 四等 allows 40, 三等 24.
  const LevelReport own = buildLevelReport(*read.network, std::nullopt, "", "");
  ASSERT_TRUE(own.grade);
  EXPECT_EQ(*own.grade, LevelGrade::Fourth);
  EXPECT_TRUE(own.routes.routes[0].within);
  const LevelReport asked = buildLevelReport(*read.network, LevelGrade::Third, "", "");
  EXPECT_FALSE(asked.routes.routes[0].within);
  EXPECT_EQ(asked.conclusion().rfind("结论：超限（三等）：路线 1（附合水准路线 BM1→BM2）W = 30.0 mm，限差 ±24.0 mm", 0), 0u)
      << asked.conclusion();
}

// A route of trigonometric lines (T) against table 4.3.2: 20√ΣD mm at
// 四等, 30√ΣD mm at 五等, worked by hand; 二等 and 三等 have no row there:
// the route is not judged, and the conclusion says so.
TEST(LevelVerdict, TrigonometricRoutesAgainstTheirOwnTable) {
  struct TrigCase {
    LevelGrade grade;
    double kilometres;
    std::optional<double> limit;  // mm
  };
  const TrigCase cases[] = {{LevelGrade::Fourth, 2.25, 30}, {LevelGrade::Fourth, 4, 40}, {LevelGrade::Fifth, 4, 60},
                            {LevelGrade::Fifth, 0.64, 24},  {LevelGrade::Third, 4, std::nullopt}};
  for (const TrigCase& c : cases) {
    const std::string name = std::string(levelGradeLimits(c.grade).name) + " ΣD=" + std::to_string(c.kilometres);
    for (double w : {c.limit.value_or(50), -(c.limit.value_or(50) + 0.1)}) {
      char file[256];
      std::snprintf(file, sizeof file, "100\nBM1,10\nBM2,11\nBM1,P,%.17g,%.17g,T\nP,BM2,1,%.17g,T\n", w / 1000,
                    c.kilometres / 2, c.kilometres / 2);
      LevelFileRead read = readLevelFile(file);
      ASSERT_TRUE(read.network) << read.problem;
      const LevelReport report = buildLevelReport(std::move(*read.network), c.grade, "", "");
      ASSERT_EQ(report.routes.routes.size(), 1u);
      const LevelRoute& route = report.routes.routes[0];
      ASSERT_EQ(route.limit.has_value(), c.limit.has_value()) << name;
      if (c.limit) {
        EXPECT_NEAR(*route.limit, *c.limit, 1e-12) << name;
        EXPECT_EQ(route.within, w > 0) << name << " W=" << w;
      } else {
        EXPECT_FALSE(report.needsAttention());
        EXPECT_NE(report.conclusion().find("未评定"), std::string::npos) << report.conclusion();
      }
    }
  }
  // A T line in a file weighted by stations is refused.
  EXPECT_FALSE(readLevelFile("1,n\nBM1,10\nBM1,P,1.2,0.5,T\n").network);
}

}  // namespace
}  // namespace kestavo::level
