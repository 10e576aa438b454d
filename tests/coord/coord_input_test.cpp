// Point lists and angles as engineers type them, and the refusals that
// name the line and column of what cannot be used.
#include <gtest/gtest.h>

#include <cmath>

#include "coord/four_parameters.h"
#include "coord/grid_detail.h"
#include "coord/geodetic_angle.h"
#include "coord/grid_tasks.h"
#include "coord/point_list.h"

namespace kestavo::coord {
namespace {

TEST(GeodeticAngle, PackedAndFieldBookFormsReadByTheirDigits) {
  const struct {
    const char* typed;
    double degrees;
  } cases[] = {
      {"30.452544250", 30 + 45.0 / 60 + 25.44250 / 3600},
      {"30.4525444", 30 + 45.0 / 60 + 25.444 / 3600},
      {"114.2", 114 + 20.0 / 60},
      {"117", 117},
      {"-0.3000001", -(30.0 / 60 + 0.001 / 3600)},
      {"+45.0000", 45},
      {"30°45′25.4425″", 30 + 45.0 / 60 + 25.4425 / 3600},
      {"112 17 58.3596", 112 + 17.0 / 60 + 58.3596 / 3600},
      {"-12-30-00", -12.5},
      {"\u221212.3", -(12 + 30.0 / 60)},
  };
  for (const auto& c : cases) {
    const AngleRead read = packedDegrees(c.typed);
    ASSERT_TRUE(read.degrees) << c.typed << ": " << read.problem;
    EXPECT_NEAR(*read.degrees, c.degrees, 1e-13) << c.typed;
  }
  for (const char* bad : {"", "-", "abc", "30.6000", "30.4560", "1234.5", "3e1", "12.34.56", "0x1p3"})
    EXPECT_FALSE(packedDegrees(bad).degrees) << bad;
}

TEST(GeodeticAngle, WrittenPackedRoundedOnceWithoutSixtySeconds) {
  EXPECT_EQ(packedText(30 + 45.0 / 60 + 25.4425 / 3600, 5), "30.452544250");
  EXPECT_EQ(packedText(29.999999999, 5), "30.000000000");  // never 29°59′60″
  EXPECT_EQ(packedText(-(112 + 17.0 / 60 + 58.3596 / 3600), 5), "-112.175835960");
  EXPECT_EQ(packedText(-1e-12, 5), "0.000000000");
  for (double d = -179.9; d < 180; d += 13.37)
    EXPECT_NEAR(*packedDegrees(packedText(d, 5)).degrees, d, 0.5e-5 / 3600 + 1e-12) << d;
}

PointListRead listOf(const std::string& text, std::span<const ListColumn> columns) {
  return readPointList(text, columns);
}

TEST(PointList, HeaderCommentsBlankLinesAndLineEndsSkipped) {
  const PointListRead read =
      listOf("\xEF\xBB\xBFname,B,L\r\n# 测区\r\n\r\nA1, 30.452544250 ,111.175835960\r\n\"B 2\",30.3,114.2\r\n",
             kGeographicColumns);
  ASSERT_EQ(read.problem, "");
  ASSERT_EQ(read.points.size(), 2u);
  EXPECT_EQ(read.points[0].name, "A1");
  EXPECT_EQ(read.points[0].line, 4);
  EXPECT_EQ(read.points[1].name, "B 2");
  EXPECT_NEAR(read.points[1].values[1], 114 + 1.0 / 3, 1e-13);
}

TEST(PointList, NamesAsTheTasksWriteThemReadBack) {
  // csvField quotes a comma and doubles a quote; guardedCell puts an
  // apostrophe before what a spreadsheet would run as a formula.
  const PointListRead read = listOf("\"东,山\",1,2\n\"say \"\"A\"\"\" , 3 ,4\n'=B1,5,6\n", kGridColumns);
  ASSERT_EQ(read.problem, "");
  ASSERT_EQ(read.points.size(), 3u);
  EXPECT_EQ(read.points[0].name, "东,山");
  EXPECT_EQ(read.points[1].name, "say \"A\"");
  EXPECT_EQ(read.points[1].values[0], 3);
  EXPECT_EQ(read.points[2].name, "=B1");
  EXPECT_EQ(read.skipped, "");
  EXPECT_EQ(listOf("点名,X,Y\nA,1,2\n", kGridColumns).skipped, "第 1 行作为列名跳过：点名,X,Y");
  // Only a first line whose every value is unreadable is taken as names.
  EXPECT_TRUE(listOf("A,abc,2\n", kGridColumns).problem.starts_with("第 1 行第 2 列（X）"));
}

TEST(PointList, GB18030NamesRead) {
  // "点一" in GB18030.
  const PointListRead read = listOf("\xB5\xE3\xD2\xBB,3404079.3582,528680.0889\n", kGridColumns);
  ASSERT_EQ(read.problem, "");
  EXPECT_EQ(read.points[0].name, "点一");
}

TEST(PointList, RefusalsNameTheLineAndColumn) {
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"A,30.3,114.2\nB,abc,114.2\n", "第 2 行第 2 列（B）：“abc”不是角度"},
      {"A,30.3,114.2\nB,30.6,114.2\n", "第 2 行第 2 列（B）：“30.6”中的分是 60"},
      {"A,30.3\n", "第 1 行：应有 3 列（点名,B,L），这一行有 2 列"},
      {"A,30.3,114.2\nA,30.4,114.2\n", "第 2 行：点名“A”在第 1 行已有"},
      {"A,30.3,\n", "第 1 行第 3 列（L）：没有值"},
      {",30.3,114.2\n", "第 1 行：没有点名"},
      {"# nothing\n\n", "文件中没有点"},
      {"\xEF\xBB\xBF\xFF,1,2\n", "文件以 UTF-8 标记开头"},
  };
  for (const auto& c : cases) {
    const PointListRead read = listOf(c.text, kGeographicColumns);
    EXPECT_TRUE(read.points.empty()) << c.text;
    EXPECT_TRUE(read.problem.starts_with(c.problem)) << c.text << " → " << read.problem;
  }
  EXPECT_TRUE(listOf("A,1e400,2\n", kGridColumns).problem.starts_with("第 1 行第 2 列（X）：“1e400”不是数"));
  EXPECT_TRUE(listOf("A,nan,2\n", kGridColumns).problem.starts_with("第 1 行第 2 列（X）：“nan”不是数"));
  EXPECT_TRUE(listOf("A,1,inf\n", kGridColumns).problem.starts_with("第 1 行第 3 列（Y）：“inf”不是数"));
}

TEST(GridTasks, PointsOutsideWhatTheProjectionServesRefusedWithTheirPlace) {
  GridSystem system;
  system.centralMeridian = 117;
  const SeriesProjection projection(system);
  const struct {
    const char* text;
    bool inverse;
    const char* problem;
  } cases[] = {
      {"A,30,117\nB,90.0001,117\n", false, "第 2 行第 2 列（B）：纬度 90.0001 超出 ±90°"},
      {"A,30,180.0001\n", false, "第 1 行第 3 列（L）：经度 180.0001 超出 ±180°"},
      {"A,30,124\n", false, "第 1 行第 3 列（L）：离中央子午线 7.000°"},
      {"A,30,110\n", false, "第 1 行第 3 列（L）：离中央子午线 7.000°"},
      {"A,3404079.3582,39528680.0889\n", true, "第 1 行第 3 列（Y）：Y = 39528680.0889 m 离中央子午线"},
      {"A,12000000,500000\n", true, "第 1 行第 2 列（X）：X = 12000000 m 比赤道到极点还远"},
      {"A,300000,1190000\n", true, "第 1 行第 3 列（Y）：离中央子午线 6."},
      {"A,300000,1e300\n", true, "第 1 行第 3 列（Y）：Y = 1e300 m 离中央子午线"},
      {"A,300000,-1e300\n", true, "第 1 行第 3 列（Y）：Y = -1e300 m 离中央子午线"},
  };
  for (const auto& c : cases) {
    const PointListRead read = listOf(c.text, c.inverse ? kGridColumns : kGeographicColumns);
    ASSERT_EQ(read.problem, "") << c.text;
    const GridTask task = c.inverse ? projectInverse(read.points, system, projection)
                                    : projectForward(read.points, system, projection);
    EXPECT_TRUE(task.rows.empty()) << c.text;
    EXPECT_TRUE(task.problem.starts_with(c.problem)) << c.text << " → " << task.problem;
  }
  // A zone number in front of Y without its zone: named as the likely cause.
  const GridTask prefixed =
      projectInverse(listOf("A,3404079.3582,39528680.0889\n", kGridColumns).points, system, projection);
  EXPECT_NE(prefixed.problem.find("带号 39"), std::string::npos) << prefixed.problem;
  system.zonePrefix = 38;
  const GridTask wrongZone =
      projectInverse(listOf("A,3404079.3582,39528680.0889\n", kGridColumns).points, system, projection);
  EXPECT_NE(wrongZone.problem.find("的带号是 39，不是所给的 38"), std::string::npos) << wrongZone.problem;
}

TEST(GridDetail, NamesTheSystemAmongOtherWords) {
  const struct {
    const char* detail;
    const char* ellipsoid;  // nullptr: no system
    double meridian, height;
    int prefix;
  } cases[] = {
      {"CGCS2000 L0=117 H=500", "cgcs2000", 117, 500, 0},
      {"1980 西安坐标系，L0=114.5，H=1200m，prefix=38", "xian80", 114.5, 1200, 38},
      {"北京54；l0=-75°15′30″", "beijing54", -(75 + 15.0 / 60 + 30.0 / 3600), 0, 0},
      {"CGCS2000 L0=117.30", "cgcs2000", 117.3, 0, 0},
      {"L0=120", "cgcs2000", 120, 0, 0},
      {"某市独立坐标系", nullptr, 0, 0, 0},
      {"WGS84 H=300", nullptr, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const GridDetailRead read = gridFromDetail(c.detail);
    EXPECT_EQ(read.problem, "") << c.detail;
    ASSERT_EQ(read.system.has_value(), c.ellipsoid != nullptr) << c.detail;
    if (!c.ellipsoid) continue;
    EXPECT_STREQ(read.system->ellipsoid.key, c.ellipsoid) << c.detail;
    EXPECT_NEAR(read.system->centralMeridian, c.meridian, 1e-12) << c.detail;
    EXPECT_EQ(read.system->projectionHeight, c.height) << c.detail;
    EXPECT_EQ(read.system->zonePrefix, c.prefix) << c.detail;
  }
  for (const char* bad : {"L0=117°60′", "L0=east", "L0=190", "L0=117 H=high", "L0=117 prefix=0"})
    EXPECT_NE(gridFromDetail(bad).problem, "") << bad;
}

}  // namespace
}  // namespace kestavo::coord
