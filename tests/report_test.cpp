// The report of a figure against the independent transcription: every
// number of the CSV report, the grade's verdicts, the flags, and how a
// stopped or unusable figure is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "job/job_file.h"
#include "standard/grade.h"
#include "report/plot.h"
#include "report/report.h"
#include "report/report_csv.h"
#include "report/report_format.h"
#include "report/report_render.h"
#include "report/report_sheet.h"
#include "stop_cases.h"
#include "tests/real_figure_reports.h"
#include "tests/real_figure_job.h"
#include "tests/real_figures.h"
#include "tests/report_rows.h"

namespace kestavo {
namespace {

using testing::reportOf;
using testing::byKey;
using testing::kRealFigureReports;
using testing::kRealFigures;

Figure figureOf(const testing::RealFigure& real) { return testing::jobFigure(real); }

Figure figureOf(const std::vector<std::string>& coordinates,
                const std::vector<std::string>& angles) {
  Figure f;
  for (int k = 0; k < 4; ++k) f[coordinateColumn(k)] = coordinates[k];
  const char* names[] = {"P1", "B", "P2", "A"};
  for (int i = 1; i <= 4; ++i) f[nameColumn(i)] = names[i - 1];
  for (int j = 1; j <= 8; ++j) f[angleColumn(j)] = angles[j - 1];
  return f;
}

// The transcription used glibc's sine, tangent, arctangent and logarithm:
// with glibc every number is the same double. Another C library (the
// browser edition's) may round those in the last bit, which moves a number
// in its last places and never a text.
#ifdef __GLIBC__
constexpr double kRelative = 0;
#else
constexpr double kRelative = 1e-9;
#endif

double parsed(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  EXPECT_EQ(*end, '\0') << text;
  return value;
}

TEST(ReportTest, EveryNumberOfTheCsvReportIsTheTranscriptionsDouble) {
  for (std::size_t f = 0; f < std::size(kRealFigures); ++f) {
    SCOPED_TRACE(kRealFigures[f].name);
    const Report report = reportOf(figureOf(kRealFigures[f]));
    EXPECT_EQ(report.end, ReportEnd::Finished);
    const auto rows = byKey(report);
    for (const auto& [key, expected] : kRealFigureReports[f].numbers) {
      ASSERT_TRUE(rows.count(key)) << key;
      EXPECT_LE(std::fabs(parsed(rows.at(key).value) - expected),
                kRelative * std::max(1.0, std::fabs(expected)))
          << key << " = " << rows.at(key).value << " instead of " << expected;
    }
    // The window's texts, exactly as the window shows them.
    for (const auto& [field, text] : kRealFigures[f].texts) {
      ASSERT_TRUE(rows.count(field)) << field;
      EXPECT_EQ(rows.at(field).value, text) << field;
      EXPECT_EQ(rows.at(field).unit, "text");
    }
    EXPECT_EQ(rows.at("B3").value, kRealFigures[f].angles[2]);
    EXPECT_EQ(rows.at("N4").value, kRealFigures[f].names[3]);
    EXPECT_FALSE(rows.count("stop"));
    EXPECT_FALSE(rows.count("grade"));
  }
}

TEST(ReportTest, UnitsFollowTheQuantity) {
  const auto rows = byKey(reportOf(figureOf(kRealFigures[0])));
  const std::pair<const char*, const char*> units[] = {
      {"Xa", ""},   {"B1", ""},      {"w11", "s"},       {"w22", "logunit"}, {"v8", "s"},
      {"adj1", "deg"}, {"S0", "m"},  {"alphaP2A", "deg"}, {"YAc", "m"},      {"mb", "s"},
      {"md2", "mm"}, {"mlog", "logunit"}, {"m", ""}, {"s0", "s"}, {"T3", "s"}, {"T4", "s"},
      {"mbeta", "s"}, {"rel.AP1", ""}, {"rel.P1P2", ""}, {"weakest", "text"}, {"ell1.a", "mm"},
      {"ell2.b", "mm"}, {"ell2.phi", "deg"}, {"r1", ""}, {"wtest8", ""}, {"suspect", "text"}};
  for (const auto& [key, unit] : units) EXPECT_EQ(rows.at(key).unit, unit) << key;
}

TEST(ReportTest, EachGradesVerdictsAgreeWithTheTranscription) {
  const char* checks[] = {"check.w11", "check.w12", "check.T3", "check.T4", "check.mbeta", "check.m"};
  for (std::size_t f = 0; f < std::size(kRealFigures); ++f) {
    SCOPED_TRACE(kRealFigures[f].name);
    for (const auto& [name, within] : kRealFigureReports[f].verdicts) {
      SCOPED_TRACE(name);
      const auto grade = gradeNamed(name);
      ASSERT_TRUE(grade);
      const auto rows = byKey(reportOf(figureOf(kRealFigures[f]), *grade));
      EXPECT_EQ(rows.at("grade").value, name);
      for (std::size_t c = 0; c < std::size(checks); ++c)
        EXPECT_EQ(rows.at(checks[c]).value, within[c] ? "合格" : "超限") << checks[c];
      EXPECT_FALSE(rows.count("check.mb"));
    }
  }
}

TEST(ReportTest, ClosureJudgedOnTheValueShown) {
  // Observed angles whose triangle A-P1-B closes by 3.5″ exactly as typed:
  // the double is 3.5000000001…, shown " 3.5秒", and within 二等's 3.5″.
  Figure f = figureOf(kRealFigures[0]);
  f[Column::B1] = "52.00027";  // 0.6″ more than the 2.9″ closure
  const Report report = reportOf(f, Grade::Second);
  ASSERT_EQ(*report.text(Field{6}), " 3.5秒");
  EXPECT_NE(report.work.w11, 3.5);
  EXPECT_TRUE(report.closureVerdict(1)->within);
}

TEST(ReportTest, AnglesWithSixtyMinutesOrSecondsAreFlaggedHoweverEntered) {
  // A packed angle with 61 minutes is read as the prompts read it and
  // calculated; a field-book form with 61 minutes is no number at all.
  Figure packed = figureOf(kRealFigures[0]);
  packed[Column::B3] = "25.6159";
  const Report calculated = reportOf(packed);
  EXPECT_EQ(calculated.end, ReportEnd::Finished);
  ASSERT_EQ(calculated.flags.size(), 1u);
  EXPECT_EQ(calculated.flags[0].angle, 3);
  EXPECT_EQ(calculated.flags[0].message, "“25.6159”中的分是 61，分和秒都应小于 60。");
  EXPECT_NE(reportText(calculated).find("“25.6159”中的分是 61"), std::string::npos);

  Figure fieldBook = figureOf(kRealFigures[0]);
  fieldBook[Column::B7] = "56°05′60″";
  const Report refused = reportOf(fieldBook);
  EXPECT_EQ(refused.end, ReportEnd::Unusable);
  ASSERT_EQ(refused.flags.size(), 1u);
  EXPECT_EQ(refused.flags[0].angle, 7);
  EXPECT_EQ(refused.flags[0].message, "“56°05′60″”中的秒是 60，分和秒都应小于 60。");
}

TEST(ReportTest, StoppedCalculationReportsWhatWasReachedAndTheStop) {
  for (const auto& c : testing::stopCases()) {
    SCOPED_TRACE(c.name);
    const Report report = reportOf(figureOf(c.coordinates, c.angles), Grade::Fourth);
    EXPECT_EQ(report.end, ReportEnd::Stopped);
    const auto rows = byKey(report);
    EXPECT_EQ(rows.at("stop").value, c.message);
    // Nothing after the stop: the coordinates are the last stage.
    EXPECT_FALSE(rows.count("Xp1"));
    EXPECT_FALSE(rows.count("S0"));
    // The window's texts up to the stop, empty after it.
    EXPECT_NE(rows.at(c.lastWrite).value, "");
    EXPECT_EQ(rows.at("Text13").value, "");
    EXPECT_EQ(rows.count("w11"), report.wrote(6) ? 1u : 0u);
    EXPECT_EQ(rows.count("mb"), report.wrote(10) ? 1u : 0u);
    // The checker's statistics belong to a finished calculation only.
    for (const char* key : {"s0", "T3", "mbeta", "rel.P1P2", "weakest", "ell1.a", "r1", "wtest8",
                            "suspect", "check.T3", "check.mbeta", "check.weakest"})
      EXPECT_FALSE(rows.count(key)) << key;
    EXPECT_EQ(report.conclusion(), "结论：计算中止，没有评定。");
    EXPECT_NE(reportText(report).find("本次计算已中止"), std::string::npos);
  }
}

TEST(ReportTest, AFigureWithAnUnusableCellIsReportedWithoutCalculating) {
  Figure f = figureOf(kRealFigures[1]);
  f[Column::Yb] = "";
  const Report report = reportOf(f, Grade::Third);
  EXPECT_EQ(report.end, ReportEnd::Unusable);
  const auto rows = byKey(report);
  EXPECT_EQ(rows.at("stop").value, "B点横坐标 Yb：未填写。");
  EXPECT_FALSE(rows.count("w11"));
  EXPECT_FALSE(rows.count("check.w11"));
  EXPECT_EQ(rows.at("Text1").value, "");
  EXPECT_NE(reportText(report).find("本图形未能计算：B点横坐标 Yb：未填写。"), std::string::npos);
}

// The field book judged by the report's grade, not the figure's own: one
// round at A whose 2C互差 is 15″ (2″ class) is over 四等's 13″ and within
// 一级's 18″, in the round's row and in the station's line alike.
TEST(ReportTest, FieldBookJudgedByTheReportsGrade) {
  Figure f = figureOf(kRealFigures[0]);
  f.book[Role::A] = {{{{Role::P1, "0.0000", "180.0000"}, {Role::B, "52.0015", "232.0000"},
                       {Role::P2, "87.0000", "267.0000"}}}};
  auto section = [](const Report& r) {
    for (const SheetSection& s : reportSheet(r).sections)
      if (s.title.find("观测手簿") != std::string::npos) return s;
    ADD_FAILURE() << "no 观测手簿";
    return SheetSection{};
  };
  const struct {
    Grade grade;
    const char* mark;
  } cases[] = {{Grade::Fourth, "超限"}, {Grade::FirstClass, "合格"}};
  for (const auto& c : cases) {
    const SheetSection s = section(reportOf(f, c.grade));
    std::string station, round;
    for (const std::string& line : s.lines)
      if (line.rfind("测站 A", 0) == 0) station = line;
    for (const auto& row : s.table.rows)
      if (row[2] == "检核") round = row[3];
    EXPECT_NE(station.find(std::string("2C互差最大 15.0″ ") + c.mark), std::string::npos) << station;
    EXPECT_EQ(round, std::string("2C互差 15.0″ ") + c.mark) << gradeLimits(c.grade).name;
  }
}

TEST(ReportTest, ExactlyClosingFigureHasNoRelativeError) {
  // Angles from exact coordinates: mlog is 0, the window shows 1/∞, and
  // the CSV carries m as infinity, within every grade's limit.
  const Report report =
      reportOf(figureOf({"1000", "1000", "1000", "2000"}, std::vector<std::string>(8, "45")),
               Grade::Second);
  ASSERT_EQ(report.end, ReportEnd::Finished);
  const auto rows = byKey(report);
  EXPECT_EQ(rows.at("Text26").value, "1/∞");
  EXPECT_EQ(rows.at("m").value, "inf");
  EXPECT_EQ(rows.at("check.m").value, "合格");
}

TEST(ReportTest, TypedTextIsEscapedInHtmlAndSvgAndGuardedInCsv) {
  Figure f = figureOf(kRealFigures[0]);
  f[Column::Name] = "<script>alert(1)</script>";
  f[Column::N1] = "A&B \"东\"";
  f[Column::N2] = "=HYPERLINK(\"x\")";
  const Report report = reportOf(f);
  const std::string html = reportHtml(std::span(&report, 1));
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(html.find("A&amp;B &quot;东&quot;"), std::string::npos);
  const std::string svg = figurePlotSvg(report);
  EXPECT_EQ(svg.find("A&B"), std::string::npos);
  EXPECT_NE(svg.find(">A&amp;B &quot;东&quot;</text>"), std::string::npos);
  const std::string csv = reportCsv(std::span(&report, 1));
  EXPECT_NE(csv.find("\r\n1,N2,\"'=HYPERLINK(\"\"x\"\")\",\r\n"), std::string::npos);
  EXPECT_NE(csv.find("\r\n1,name,<script>alert(1)</script>,\r\n"), std::string::npos);
}

TEST(ReportTest, CsvReportHasItsHeaderMarkAndLineEnds) {
  const Report reports[] = {reportOf(figureOf(kRealFigures[0])),
                            buildReport(figureOf(kRealFigures[1]), 2, Grade::None, "", "0.1.0")};
  const std::string csv = reportCsv(reports);
  EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBF" "figure,key,value,unit\r\n1,name,NorthEastBase,\r\n"));
  EXPECT_NE(csv.find("\r\n2,name,SouthEastBase,\r\n"), std::string::npos);
  for (std::size_t i = 0; (i = csv.find('\n', i)) != std::string::npos; ++i)
    ASSERT_EQ(csv[i - 1], '\r');
}

TEST(ReportFormatTest, AnglesAndNumbers) {
  struct Case {
    double degrees;
    int decimals;
    const char* text;
  };
  const Case angles[] = {
      {51.99999749197058, 2, "51°59′59.99″"},
      {0.0, 1, "0°00′00.0″"},
      {359.99999999, 1, "360°00′00.0″"},   // 59.99996″ carries into the degree
      {12.5, 2, "12°30′00.00″"},
      {-0.5, 0, "-0°30′00″"},
  };
  for (const auto& c : angles) EXPECT_EQ(dmsText(c.degrees, c.decimals), c.text) << c.degrees;

  const std::pair<const char*, const char*> packed[] = {
      {"52.00021", "52°00′02.1″"}, {"45", "45°00′00″"},  {"045.3", "45°30′00″"},
      {" 7.0502 ", "7°05′02″"},    {"-0.0030", "-0°00′30″"}, {"1e2", ""}, {"", ""}};
  for (const auto& [typed, text] : packed) EXPECT_EQ(packedDmsText(typed), text) << typed;

  EXPECT_EQ(fixedText(3512345.68, 3), "3512345.680");
  EXPECT_EQ(fixedText(-0.0001, 3), "0.000");
  EXPECT_EQ(fixedText(1.005, 2), "1.00");  // the double below 1.005, as the window rounds
  EXPECT_EQ(shortestText(0.1), "0.1");
  EXPECT_EQ(shortestText(131348.0), "131348");
  EXPECT_EQ(shortestText(100000.0), "100000");
  EXPECT_EQ(shortestText(-2.5e-7), "-2.5e-07");
  EXPECT_EQ(shortestText(0.00012), "0.00012");
  EXPECT_EQ(shortestText(1e16), "1e+16");
  EXPECT_EQ(shortestText(-1234.5), "-1234.5");
  EXPECT_EQ(fixedText(-1234.5675, 3), "-1234.568");
  EXPECT_EQ(fixedText(2.5, 0), "2");
}

TEST(GradeTest, NamedInChineseOrByKey) {
  EXPECT_EQ(gradeNamed("三等"), Grade::Third);
  EXPECT_EQ(gradeNamed("class1"), Grade::FirstClass);
  EXPECT_EQ(gradeNamed("不评定"), Grade::None);
  EXPECT_FALSE(gradeNamed("五等"));
  EXPECT_EQ(gradeLimits(Grade::SecondClass).triangleClosure, 30);
}

}  // namespace
}  // namespace kestavo
