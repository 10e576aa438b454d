#pragma once
// Reports of the figures of the job in the panel, for the front ends.
#include <functional>
#include <string>
#include <vector>

#include "job/job_session.h"
#include "fieldbook/book_view.h"
#include "report/report.h"

namespace kestavo {

// The local date and time, "2026-12-12 18:30:05".
std::string localDateTime();


// The current figure's report, calculated now, at its grade.
Report currentFigureReport(const JobSession& session);

// The report of every figure of the job that holds any input, in the
// job's order, numbered by their rows, each at its grade.
std::vector<Report> jobReports(const JobSession& session);

// After each finished calculation, the status line adds the conclusion of
// the current figure's report.
void judgeCalculations(JobSession& session);

// The name a saved or downloaded report is offered under: the figure's
// name for one figure, "kestavo-report" for several; `extension` with its
// dot.
std::string reportFileName(const std::vector<Report>& reports, const char* extension);

}  // namespace kestavo
