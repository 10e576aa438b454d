#pragma once
// The report on the page: the grade, the drawing of the last calculation,
// and the report of the job's figures with its downloads, sharing, copying
// and printing.
#include <string>

#include "job/job_session.h"
#include "standard/grade.h"

namespace kestavo::web {

void buildReportControls();
// Draws the current figure in the panel.
void showPlot(const JobSession& session);
// Brings the results into view where they lie below the screen (a phone).
void showResults();
// Shows the report of every figure of the job in the page.
void showReport(const JobSession& session);
// Builds the report shown in the page anew, if it is shown, so that it
// never stands beside a later calculation unchanged.
void refreshShownReport(const JobSession& session);
// The report, the CAD drawing and the coordinate file (UTF-8, the only
// encoding a browser writes) offered as downloads; the status line says
// where each went, or why there is no coordinate file.
void downloadReportHtml(JobSession& session);
void downloadReportCsv(JobSession& session);
void downloadDxf(JobSession& session);
void downloadCoordinates(JobSession& session);
void copyReport(const JobSession& session);
void shareReport(const JobSession& session);

}  // namespace kestavo::web
