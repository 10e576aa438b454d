#include "report/job_report.h"

#include "job/local_time.h"

namespace kestavo {

std::string localDateTime() { return localTimeText("%Y-%m-%d %H:%M:%S"); }

Report currentFigureReport(const JobSession& session, Grade grade) {
  return buildReport(session.figure(), session.current() + 1, grade, localDateTime(),
                     programVersion());
}

std::vector<Report> jobReports(const JobSession& session, Grade grade) {
  const std::string when = localDateTime();
  std::vector<Report> reports;
  const auto& figures = session.job().figures;
  for (std::size_t i = 0; i < figures.size(); ++i)
    if (figures[i] != Figure{})
      reports.push_back(
          buildReport(figures[i], static_cast<int>(i + 1), grade, when, programVersion()));
  return reports;
}

void judgeCalculations(JobSession& session, std::function<Grade()> grade) {
  session.setJudge([&session, grade = std::move(grade)] {
    return currentFigureReport(session, grade()).conclusion();
  });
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
