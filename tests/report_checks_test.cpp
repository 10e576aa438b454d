// The report's verdicts, tables and files held to expectations written out
// here by hand: the standard's table, values exactly at a limit, the
// verdicts read back from the HTML, the return to B and A, the unit of
// every CSV row, escaping and the formula guard in every cell, the job's
// details in the heading, and the point list 导入起算点… reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "fieldbook/book_view.h"
#include "job/job_file.h"
#include "job/job_session.h"
#include "report/job_report.h"
#include "standard/grade.h"
#include "report/coordinate_file.h"
#include "report/report.h"
#include "report/report_csv.h"
#include "report/report_format.h"
#include "report/report_render.h"
#include "tests/generated_book.h"
#include "tests/real_figure_job.h"
#include "tests/real_figures.h"
#include "tests/report_rows.h"

namespace kestavo {
namespace {

using testing::reportOf;
using testing::byKey;
using testing::kRealFigures;

// GB 50026-2020 section 3.4 (table 3.4.1 of the 2007 text, unchanged):
// triangle networks, written out again from the standard.
struct StandardRow {
  const char* grade;
  double angleError;       // 测角中误差, ″
  double triangleClosure;  // 三角形最大闭合差, ″
  double weakestSide;      // 最弱边边长相对中误差 1/N
};
constexpr StandardRow kStandard[] = {
    {"二等", 1.0, 3.5, 120000}, {"三等", 1.8, 7.0, 70000}, {"四等", 2.5, 9.0, 40000},
    {"一级", 5.0, 15.0, 20000}, {"二级", 10.0, 30.0, 10000},
};

TEST(GradeTableTest, IsTheStandardsTable) {
  std::set<std::string> seen;
  for (const StandardRow& row : kStandard) {
    SCOPED_TRACE(row.grade);
    const auto grade = gradeNamed(row.grade);
    ASSERT_TRUE(grade);
    const GradeLimits& limits = gradeLimits(*grade);
    EXPECT_EQ(limits.angleError, row.angleError);
    EXPECT_EQ(limits.triangleClosure, row.triangleClosure);
    EXPECT_EQ(limits.weakestSide, row.weakestSide);
    seen.insert(row.grade);
  }
  // Every grade the program offers is one of the standard's, or none.
  for (const GradeLimits& g : gradeTable())
    EXPECT_TRUE(g.grade == Grade::None || seen.count(g.name)) << g.name;
}

// Each verdict on a value exactly at its limit (合格), and just past it
// (超限), for every grade: the report's values set by hand on a finished
// figure's report.
TEST(VerdictTest, AValueAtItsLimitIsWithinAndJustPastItIsNot) {
  const Report base = reportOf(testing::jobFigure(kRealFigures[0]));
  ASSERT_TRUE(base.statistics);
  for (const StandardRow& row : kStandard) {
    SCOPED_TRACE(row.grade);
    Report r = base;
    r.grade = *gradeNamed(row.grade);
    struct Case {
      const char* what;
      std::function<void(Report&, double)> set;  // sets the quantity to a value
      std::function<std::optional<Verdict>(const Report&)> verdict;
      double at, past;  // shown at the limit; shown just past it
    };
    const double c = row.triangleClosure, a = row.angleError, n = row.weakestSide;
    const Case cases[] = {
        {"T1", [](Report& x, double v) { x.work.w11 = v; }, [](const Report& x) { return x.closureVerdict(1); },
         c + 0.004, c + 0.006},
        {"T2 negative", [](Report& x, double v) { x.work.w12 = -v; },
         [](const Report& x) { return x.closureVerdict(2); }, c, c + 0.01},
        {"T3", [](Report& x, double v) { x.statistics->T[3] = v; },
         [](const Report& x) { return x.closureVerdict(3); }, c - 0.004, c + 0.006},
        {"T4", [](Report& x, double v) { x.statistics->T[4] = -v; },
         [](const Report& x) { return x.closureVerdict(4); }, c, c + 0.0051},
        {"m_β", [](Report& x, double v) { x.statistics->mbeta = v; },
         [](const Report& x) { return x.angleErrorVerdict(); }, a + 0.004, a + 0.006},
        {"weakest side by design", [](Report& x, double v) { x.statistics->relativeDesign[int(x.statistics->weakest)] = v; },
         [](const Report& x) { return x.weakestSideVerdict(); }, n + 0.9, n - 0.1},
        {"1/m", [](Report& x, double v) { x.work.m = v; },
         [](const Report& x) { return x.relativeErrorVerdict(); }, n, n - 1},
    };
    for (const Case& k : cases) {
      SCOPED_TRACE(k.what);
      Report at = r, past = r;
      k.set(at, k.at);
      k.set(past, k.past);
      ASSERT_TRUE(k.verdict(at));
      EXPECT_TRUE(k.verdict(at)->within);
      EXPECT_FALSE(k.verdict(past)->within);
      EXPECT_NE(past.conclusion().find("超限"), std::string::npos) << past.conclusion();
      EXPECT_FALSE(at.needsAttention() && at.overLimit().size() > r.overLimit().size());
    }
  }
}

// The cells of every table row of an HTML document: a second, small reader.
std::vector<std::vector<std::string>> htmlRows(const std::string& html) {
  std::vector<std::vector<std::string>> rows;
  const std::regex row("<tr>(.*?)</tr>"), cell("<t[dh][^>]*>(.*?)</t[dh]>");
  for (auto r = std::sregex_iterator(html.begin(), html.end(), row); r != std::sregex_iterator(); ++r) {
    const std::string inner = (*r)[1];
    std::vector<std::string> cells;
    for (auto c = std::sregex_iterator(inner.begin(), inner.end(), cell); c != std::sregex_iterator(); ++c)
      cells.push_back((*c)[1]);
    rows.push_back(cells);
  }
  return rows;
}

TEST(ReportTablesTest, TheHtmlVerdictsAreTheCsvs) {
  // Each judged row of the HTML by the start of its first cell, and its key.
  const std::pair<const char*, const char*> judged[] = {
      {"T1 = w(1--1)", "check.w11"}, {"T2 = w(1--2)", "check.w12"}, {"T3 ", "check.T3"},
      {"T4 ", "check.T4"},           {"m_β", "check.mbeta"},        {"1/m P1P2", "check.m"},
      {"图形最小角", "check.geometry"}};
  int over = 0;
  for (const auto& real : kRealFigures)
    for (const StandardRow& row : kStandard) {
      SCOPED_TRACE(std::string(real.name) + " " + row.grade);
      const Report report = reportOf(testing::jobFigure(real), *gradeNamed(row.grade));
      const auto csv = byKey(report);
      const auto rows = htmlRows(reportHtml(std::span(&report, 1)));
      std::map<std::string, std::string> html;
      for (const auto& cells : rows) {
        if (cells.size() < 4) continue;
        for (const auto& [start, key] : judged)
          if (cells[0].starts_with(start)) html[key] = cells[3];
        if (cells[0].find("（最弱边）") != std::string::npos) html["check.weakest"] = cells[3];
      }
      for (const char* key : {"check.w11", "check.w12", "check.T3", "check.T4", "check.mbeta",
                              "check.weakest", "check.m", "check.geometry"}) {
        ASSERT_TRUE(html.count(key)) << key;
        EXPECT_EQ(html[key], csv.at(key).value) << key;
        over += html[key] == kOverLimit;
      }
      // The conclusion names a failure exactly when a verdict is 超限.
      const bool anyOver = std::any_of(html.begin(), html.end(),
                                       [](const auto& kv) { return kv.second == kOverLimit; });
      EXPECT_EQ(report.conclusion().find("超限") != std::string::npos, anyOver) << report.conclusion();
    }
  EXPECT_GT(over, 0);
}

// The return to B and A in millimetres, from the transcription's doubles.
TEST(ReportTablesTest, TheReturnToBAndAIsShownInMillimetres) {
  for (const auto& real : kRealFigures) {
    SCOPED_TRACE(real.name);
    const Report report = reportOf(testing::jobFigure(real));
    const auto rows = htmlRows(reportHtml(std::span(&report, 1)));
    auto mm = [](double computed, const char* given) {
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", (computed - std::stod(given)) * 1000);
      return std::string(text) == "-0.00" ? std::string("0.00") : std::string(text);
    };
    const std::string back[] = {mm(real.XBc, real.coordinates[2]) + "，" + mm(real.YBc, real.coordinates[3]),
                                mm(real.XAc, real.coordinates[0]) + "，" + mm(real.YAc, real.coordinates[1])};
    int found = 0;
    for (const auto& cells : rows) {
      if (cells.size() < 2) continue;
      if (cells[0] == "推算回 B 点 ΔX，ΔY（毫米）") {
        EXPECT_EQ(cells[1], back[0]);
        ++found;
      }
      if (cells[0] == "推算回 A 点 ΔX，ΔY（毫米）") {
        EXPECT_EQ(cells[1], back[1]);
        ++found;
      }
    }
    EXPECT_EQ(found, 2);
  }
}

// Every key of the CSV report and its unit, written out here.
TEST(ReportTablesTest, EveryCsvRowHasItsUnit) {
  std::map<std::string, std::string> expected = {
      {"w11", "s"}, {"w12", "s"}, {"w21", "s"}, {"w22", "logunit"}, {"S0", "m"}, {"sAP1", "m"},
      {"sBP1", "m"}, {"sBP2", "m"}, {"sAP2", "m"}, {"alphaAB", "deg"}, {"alphaAP1", "deg"},
      {"alphaP1B", "deg"}, {"alphaBP2", "deg"}, {"alphaP2A", "deg"}, {"Xp1", "m"}, {"Yp1", "m"},
      {"XBc", "m"}, {"YBc", "m"}, {"Xp2", "m"}, {"Yp2", "m"}, {"XAc", "m"}, {"YAc", "m"},
      {"mb", "s"}, {"md1", "mm"}, {"md2", "mm"}, {"mlog", "logunit"}, {"m", ""}, {"s0", "s"},
      {"T3", "s"}, {"T4", "s"}, {"mbeta", "s"}, {"weakest", "text"}, {"ell1.a", "mm"},
      {"ell1.b", "mm"}, {"ell1.phi", "deg"}, {"ell2.a", "mm"}, {"ell2.b", "mm"}, {"ell2.phi", "deg"},
      {"suspect", "text"}, {"suspect.error", "s"}, {"grade", "text"}, {"stop", "text"},
      {"geometry.min_angle", "deg"}, {"conclusion", "text"}};
  for (const char* key : {"name", "Xa", "Ya", "Xb", "Yb", "N1", "N2", "N3", "N4", "B1", "B2", "B3",
                          "B4", "B5", "B6", "B7", "B8"})
    expected[key] = "";
  for (int j = 1; j <= 8; ++j) {
    expected["v" + std::to_string(j)] = "s";
    expected["adj" + std::to_string(j)] = "deg";
    expected["r" + std::to_string(j)] = "";
    expected["wtest" + std::to_string(j)] = "";
  }
  for (const char* side : {"AP1", "BP1", "BP2", "AP2", "P1P2"}) {
    expected[std::string("rel.") + side] = "";
    expected[std::string("rel.") + side + ".design"] = "";
  }
  Figure slip = testing::jobFigure(kRealFigures[0]);
  slip[Column::B3] = "25.50259";  // a suspect, so that suspect.error is there too
  std::set<std::string> seen;
  for (const Figure& f : {testing::jobFigure(kRealFigures[1]), slip})
    for (const auto& q : reportQuantities(reportOf(f, Grade::Third))) {
      seen.insert(q.key);
      if (q.key.starts_with("Text") || q.key.starts_with("check.")) {
        EXPECT_EQ(q.unit, "text") << q.key;
        continue;
      }
      ASSERT_TRUE(expected.count(q.key)) << "a key nobody expects: " << q.key;
      EXPECT_EQ(q.unit, expected[q.key]) << q.key;
    }
  EXPECT_TRUE(seen.count("suspect.error"));
}

// Names with markup and with every character a spreadsheet would run, in
// every name cell: escaped in each table of the HTML, guarded in the CSV.
TEST(ReportTablesTest, TypedNamesAreEscapedInEveryCellAndGuardedInTheCsv) {
  // "+1" and "-2" are numbers, which a spreadsheet runs as nothing: they
  // stay as they are, as a coordinate does.
  const std::vector<std::string> names = {"<b>北</b>", "=HYPERLINK(\"x\")", "+SUM(A1)", "-A1", "@A",
                                          "\tT", "\t5", "\rR", "+1", "-2", "a&b'\""};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Figure f = testing::jobFigure(kRealFigures[2]);
    f[Column::Name] = name;
    for (int i = 1; i <= 4; ++i) f[nameColumn(i)] = name + std::to_string(i);
    const Report report = reportOf(f, Grade::Fourth);
    const std::string html = reportHtml(std::span(&report, 1));
    if (name.find_first_of("<>&\"'") != std::string::npos) {
      EXPECT_EQ(html.find(name + "1"), std::string::npos) << "unescaped";
    }
    // Each of the four names in the tables (known points, coordinates) and
    // the drawing, escaped.
    for (int i = 1; i <= 4; ++i) EXPECT_NE(html.find(escapeMarkup(name + std::to_string(i))), std::string::npos);
    EXPECT_EQ(html.find("<b>北"), std::string::npos);
    // CSV: a value that starts with a character a spreadsheet runs is
    // written with a leading apostrophe.
    const std::string csv = reportCsv(std::span(&report, 1));
    const bool runs = std::string("=+-@\t\r").find(name[0]) != std::string::npos && name != "+1" &&
                      name != "-2";
    for (const char* key : {",name,", ",N1,", ",N4,"}) {
      const auto at = csv.find(key);
      ASSERT_NE(at, std::string::npos) << key;
      const std::string value = csv.substr(at + std::strlen(key), 2);
      const bool quoted = value[0] == '"';
      const char first = quoted ? value[1] : value[0];
      EXPECT_EQ(first == '\'', runs) << key << " " << csv.substr(at, 30);
    }
    // The job file guards the same way, and reading takes the guard off.
    Job job;
    job.figures.push_back(f);
    const JobFileRead back = readJobFile(writeJobFile(job));
    ASSERT_TRUE(back.job);
    EXPECT_EQ(back.job->figures[0][Column::Name], name);
    if (name.find('"') == std::string::npos) {
      EXPECT_EQ(writeJobFile(job).find("'" + name) != std::string::npos, runs);
    }
  }
}

// Empty point names: the report says A, B, P1, P2 in their place.
TEST(ReportTablesTest, EmptyPointNamesAreShownByTheirLetters) {
  Figure f = testing::jobFigure(kRealFigures[3]);
  for (int i = 1; i <= 4; ++i) f[nameColumn(i)] = "";
  const Report report = reportOf(f);
  ASSERT_EQ(report.end, ReportEnd::Finished);
  const auto rows = htmlRows(reportHtml(std::span(&report, 1)));
  std::set<std::string> sides;
  for (const auto& cells : rows)
    if (!cells.empty()) sides.insert(cells[0]);
  for (const char* side : {"A–B（基线）", "A–P1", "P1–B", "B–P2", "P2–A"}) EXPECT_TRUE(sides.count(side)) << side;
  EXPECT_EQ(report.sideName(Side::P1P2), "P1–P2");
  EXPECT_NE(reportText(report).find("b(1)  A "), std::string::npos);
}

// A minute or a second of 60 in any of the eight angles is flagged there.
TEST(ReportTablesTest, SixtyIsFlaggedInEveryAnglePosition) {
  for (int j = 1; j <= 8; ++j) {
    SCOPED_TRACE(j);
    Figure f = testing::jobFigure(kRealFigures[0]);
    std::string& cell = f[angleColumn(j)];
    cell = cell.substr(0, cell.find('.') + 1) + "6012";  // 60 minutes
    const Report report = reportOf(f);
    ASSERT_EQ(report.flags.size(), 1u);
    EXPECT_EQ(report.flags[0].angle, j);
    const auto rows = htmlRows(reportHtml(std::span(&report, 1)));
    int flagged = 0;
    // The observed angles' rows: the angle, its station, the value as typed.
    for (const auto& cells : rows)
      if (cells.size() == 5 && cells[0].starts_with("b(") && cells[0].size() == 4 &&
          cells[2] == f[angleColumn(cells[0][2] - '0')]) {
        const bool here = cells[0] == "b(" + std::to_string(j) + ")";
        EXPECT_EQ(cells[4].find("中的分是 60") != std::string::npos, here) << cells[0];
        flagged += here;
      }
    EXPECT_EQ(flagged, 1);
  }
}

// Reports are numbered by their row in the job: an empty figure before a
// filled one is skipped, not renumbered.
TEST(ReportTablesTest, ReportsKeepTheirRowNumber) {
  JobSession session;
  session.addFigure();  // row 2, the first stays empty
  for (const auto& info : columnSpecs())
    session.editCell(info.column, testing::jobFigure(kRealFigures[1])[info.column]);
  session.editCell(Column::Name, "");
  const auto reports = jobReports(session);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].number, 2);
  EXPECT_EQ(reports[0].title(), "第 2 个图形");
  EXPECT_EQ(reportCsv(reports).find("\r\n1,"), std::string::npos);
  EXPECT_NE(reportCsv(reports).find("\r\n2,name,,"), std::string::npos);
}

// The heading names every detail of the job under its own label, the
// sign-off its three people, and the field book the instrument's class
// and the grade the figure was given: in the text and in the HTML.
TEST(ReportTablesTest, EveryDetailOfTheJobIsShownUnderItsLabel) {
  Figure f = testing::jobFigure(kRealFigures[0]);
  const std::pair<Detail, const char*> details[] = {
      {Detail::Project, "城东控制网"},      {Detail::Grid, "CGCS2000 3° 带 中央子午线 117°"},
      {Detail::Instrument, "TS30 No.366521"}, {Detail::Observer, "李四"},
      {Detail::Observed, "2026-12-10"},     {Detail::Computer, "张三"},
      {Detail::Checker, "王五"},            {Detail::Reviewer, "赵六"},
      {Detail::Grade, "一级"},              {Detail::InstrumentClass, "6"}};
  for (const auto& [detail, value] : details) f[detail] = value;
  std::mt19937 random(34);
  f.book = testing::generateBook(kRealFigures[0], random, 0, 4).book;
  const Report r = reportOf(f, gradeOf(f));
  const std::string text = reportText(r);
  const std::string html = reportHtml(std::span(&r, 1));
  const std::size_t firstSection = text.find("\n一、");
  ASSERT_NE(firstSection, std::string::npos);
  for (const char* line : {"项目名称：城东控制网", "坐标系统：CGCS2000 3° 带 中央子午线 117°",
                           "仪器型号及编号：TS30 No.366521", "观测者：李四", "观测日期：2026-12-10",
                           "等级：一级（限差依据"}) {
    EXPECT_LT(text.find(std::string("\n") + line), firstSection) << line;
    EXPECT_NE(html.find(line), std::string::npos) << line;
  }
  for (const auto& [role, name] : {std::pair{"计算者", "张三"}, {"检查者", "王五"}, {"审核者", "赵六"}}) {
    EXPECT_TRUE(std::regex_search(text, std::regex(std::string("\n  ") + role + " +" + name + " "))) << role;
    EXPECT_NE(html.find(std::string("<td>") + role + "</td><td>" + name + "</td>"), std::string::npos) << role;
  }
  EXPECT_NE(text.find("一级 6″级仪器：半测回归零差 18″"), std::string::npos);
  EXPECT_NE(html.find("一级 6″级仪器：半测回归零差 18″"), std::string::npos);
}

// 导入起算点… reads a spreadsheet's name,X,Y list (a header, CRLF, a
// byte-order mark, blank lines) and the CAD coordinate file
// (name,code,E,N,H) alike: X is north and Y east in both.
TEST(PointListTest, SpreadsheetListsAndCoordinateFilesGiveNorthAndEast) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::array<const char*, 3>> points;  // name, X (north), Y (east)
  };
  const Case cases[] = {
      {"a spreadsheet's list, CRLF",
       "\xEF\xBB\xBF点名,X,Y\r\n北岭,3512345.678,39487654.321\r\n乙,3513537.903,39488602.660\r\n\r\n",
       {{"北岭", "3512345.678", "39487654.321"}, {"乙", "3513537.903", "39488602.660"}}},
      {"a spreadsheet's list in GB18030, no last line end",
       "\xCE\xF7\xC1\xEB,2000.000,500.000\r\nP9,2100.5,650",
       {{"西岭", "2000.000", "500.000"}, {"P9", "2100.5", "650"}}},
      {"the coordinate file",
       "北岭,,39487654.321,3512345.678,\r\n南岗,K,500.000,2000.000,12.5\r\n",
       {{"北岭", "3512345.678", "39487654.321"}, {"南岗", "2000.000", "500.000"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PointList list = readPointList(c.bytes);
    EXPECT_EQ(list.problem, "");
    ASSERT_EQ(list.points.size(), c.points.size());
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_EQ(list.points[i].name, c.points[i][0]) << i;
      EXPECT_EQ(list.points[i].north, c.points[i][1]) << i;
      EXPECT_EQ(list.points[i].east, c.points[i][2]) << i;
    }
  }
  EXPECT_NE(readPointList("点名,X,Y\r\n北岭,1,2\r\n").problem.find("只有一个点"), std::string::npos);
  EXPECT_NE(readPointList("点名,X,Y\r\n\r\n").problem.find("没有可用的点"), std::string::npos);
  EXPECT_NE(readPointList("\xFF\xFF,1,2\r\n\xFF\xFE,3,4\r\n").problem.find("编码"), std::string::npos);
}

}  // namespace
}  // namespace kestavo
