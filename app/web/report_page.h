#pragma once
// The report on the page: the grade, the drawing of the last calculation,
// and the report of the job's figures with its downloads, sharing, copying
// and printing.
#include <string>

#include "job/job_session.h"
#include "report/grade.h"

namespace kestavo::web {

void buildReportControls();
// Draws the current figure in the panel.
void showPlot(const JobSession& session, Grade grade);
// Brings the results into view where they lie below the screen (a phone).
void showResults();
// Shows the report of every figure of the job in the page.
void showReport(const JobSession& session, Grade grade);
// Builds the report shown in the page anew, if it is shown, so that it
// never stands beside a later calculation unchanged.
void refreshShownReport(const JobSession& session, Grade grade);
// Offer the report as a download; give the file's name.
std::string downloadReportHtml(const JobSession& session, Grade grade);
std::string downloadReportCsv(const JobSession& session, Grade grade);
// The CAD drawing and the coordinate file (UTF-8, the only encoding a
// browser writes); `problem` says why there is no coordinate file.
std::string downloadDxf(const JobSession& session, Grade grade);
std::string downloadCoordinates(const JobSession& session, Grade grade, std::string& problem);
void copyReport(const JobSession& session, Grade grade);
void shareReport(const JobSession& session, Grade grade);

}  // namespace kestavo::web
