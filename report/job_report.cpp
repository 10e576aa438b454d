#include "report/job_report.h"

#include "job/local_time.h"

namespace kestavo {

std::string localDateTime() { return localDateTimeText(); }

namespace {

// A report of the figure the window shows, whose cells changed since its
// calculation, says that it and the window disagree.
void noteOutdatedWindow(const JobSession& session, int figure, Report& report) {
  const auto outdated = session.windowOutdated();
  if (outdated && outdated->figure == figure)
    report.note = "注意：窗口中仍是 " + outdated->calculatedAt +
                  " 的计算结果，此后表中数据已改动；本报告按表中现在的数据计算，与窗口不同。";
}

}  // namespace

Report currentFigureReport(const JobSession& session) {
  Report report = buildReport(session.figure(), session.current() + 1, gradeOf(session.figure()),
                              localDateTime(), programVersion());
  noteOutdatedWindow(session, session.current(), report);
  return report;
}

std::vector<Report> jobReports(const JobSession& session) {
  const std::string when = localDateTime();
  std::vector<Report> reports;
  const auto& figures = session.job().figures;
  for (std::size_t i = 0; i < figures.size(); ++i)
    if (figures[i] != Figure{}) {
      reports.push_back(
          buildReport(figures[i], static_cast<int>(i + 1), gradeOf(figures[i]), when, programVersion()));
      noteOutdatedWindow(session, static_cast<int>(i), reports.back());
    }
  return reports;
}

void judgeCalculations(JobSession& session) {
  session.setJudge([&session] { return currentFigureReport(session).conclusion(); });
}

std::string reportFileName(const std::vector<Report>& reports, const char* extension) {
  std::string base = reports.size() == 1 ? reports[0].title() : "kestavo-report";
  // Characters no file system takes become a dash.
  for (char& c : base)
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|' || static_cast<unsigned char>(c) < 0x20)
      c = '-';
  return base + extension;
}

}  // namespace kestavo
