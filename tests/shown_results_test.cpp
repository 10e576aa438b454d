// What is shown is what was computed: after a calculation the session (and a
// report made then) says when the window's results no longer belong to the
// table, and only then; and 打开… asks before any input, however little,
// would be lost.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "job/job_file.h"
#include "job/job_session.h"
#include "report/job_report.h"
#include "scripted_form.h"

namespace kestavo {
namespace {

using testing::ScriptedForm;

// The worked example: A = (1000, 1000), B = (1000, 2000), every angle 45°
// but b(1) and b(8).
Figure workedFigure(const std::string& name) {
  Figure f;
  f.values = {name, "1000", "1000", "1000", "2000", "P1", "B", "P2", "A",
              "45.0004", "45", "45", "45", "45", "45", "45", "45.0002"};
  return f;
}

// The stale mark as the status line words it.
constexpr const char* kStale = "表中数据已改动";

// A job of two figures, the first calculated from the table.
JobSession calculatedFirstOfTwo() {
  JobSession session;
  Job job;
  job.figures = {workedFigure("甲"), workedFigure("乙")};
  EXPECT_EQ(session.openFile(writeJobFile(job), "job.csv"), std::nullopt);
  session.select(0);
  ScriptedForm window;
  EXPECT_EQ(session.calculateFromTable(window).outcome, Outcome::Finished);
  EXPECT_FALSE(session.windowOutdated());
  return session;
}

TEST(ShownResultsTest, MarkedExactlyWhenTheWindowNoLongerShowsTheTable) {
  struct Case {
    const char* what;
    std::function<void(JobSession&)> act;
    bool outdated;
    const char* status = kStale;  // what the status line says then, when outdated
  };
  const Case cases[] = {
      {"an edit of another figure", [](JobSession& s) { s.select(1); s.editCell(Column::B3, "45.0001"); },
       false},
      {"a detail of the calculated figure", [](JobSession& s) { s.editDetail(Detail::Observer, "王五"); },
       false},
      {"a cell typed again as it was", [](JobSession& s) { s.editCell(Column::B3, "45"); }, false},
      {"an angle of the calculated figure", [](JobSession& s) { s.editCell(Column::B3, "45.0001"); },
       true},
      {"a file opened in place of the job",
       [](JobSession& s) {
         Job other;
         other.figures = {workedFigure("丙")};
         s.openFile(writeJobFile(other), "other.csv", OpenChoice::Replace);
       },
       true, "已打开 other.csv"},
      {"angles filled from the book into the calculated figure",
       [](JobSession& s) {
         std::array<std::string, 9> packed{};
         packed[5] = "44.5959";
         s.fillAngles(packed);
       },
       true},
      {"angles filled from the book that change nothing",
       [](JobSession& s) {
         std::array<std::string, 9> packed{};
         packed[5] = "45";
         s.fillAngles(packed);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JobSession session = calculatedFirstOfTwo();
    c.act(session);
    EXPECT_EQ(session.windowOutdated().has_value(), c.outdated);
    if (c.outdated) {
      EXPECT_NE(session.status().find(c.status), std::string::npos) << session.status();
    }
    // A report made now says so on the figure in the window's row, and
    // only there.
    const std::vector<Report> reports = jobReports(session);
    ASSERT_FALSE(reports.empty());
    for (const Report& r : reports) {
      const bool noted = c.outdated && r.number == 1;
      EXPECT_EQ(r.note.starts_with("注意：窗口中仍是 "), noted) << r.number << ": " << r.note;
      if (noted) {
        EXPECT_NE(r.note.find(session.windowOutdated()->calculatedAt + " 的计算结果"), std::string::npos) << r.note;
      }
    }
    EXPECT_EQ(currentFigureReport(session).note.empty(), !(c.outdated && session.current() == 0));
  }
}

TEST(ShownResultsTest, OpeningAsksOverAnyInputHoweverLittle) {
  struct Case {
    const char* what;
    std::function<void(JobSession&)> act;
    bool asks;
  };
  const Case cases[] = {
      {"an empty job", [](JobSession&) {}, false},
      {"one reading of the field book", [](JobSession& s) { s.enterStation(Role::A); s.editReading(Role::A, 0, 0, false, "0.0000"); },
       true},
      {"only the project's details", [](JobSession& s) { s.editDetail(Detail::Project, "东山控制网"); },
       true},
      {"only a grade", [](JobSession& s) { s.editDetail(Detail::Grade, "四等"); }, true},
      {"one name", [](JobSession& s) { s.editCell(Column::N1, "P1"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JobSession session;
    c.act(session);
    EXPECT_EQ(session.jobHasInput(), c.asks);
  }
}

}  // namespace
}  // namespace kestavo
