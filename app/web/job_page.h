#pragma once
// The job panel on the page, beside the window: built from the job's
// column table, shown from the session, kept in the browser's storage.
#include "job/job_session.h"
#include "report/coordinate_file.h"

namespace kestavo::web {

// Restores the job kept in the browser, builds the panel and shows it.
void buildJobPanel(JobSession& session);
// Shows the whole session anew: the list of figures, every cell, the status.
void showJob(const JobSession& session);
void showCell(const JobSession& session, Column column);
void showStatus(const JobSession& session);
void focusCell(Column column);
// Asks before a figure with inputs is removed.
bool confirmRemoval(const JobSession& session);
// Takes a cell's text from the page's cell itself into the session.
void readCell(JobSession& session, Column column);
// 项目信息…: the current figure's details in the page's dialog, and what
// the user put there back into the session.
void showDetails(const JobSession& session);
void readDetails(JobSession& session);
// Lists a coordinate file's points to choose A and B from; the answer
// comes to kestavo_import_done.
void askKnownPoints(const PointList& list);
// Asks what to do with a chosen job file: its three buttons answer
// kestavo_open_answer.
void askOpenChoice(const std::string& question);
// Offers the job file as a download named `name`.
void downloadFile(const std::string& name, const std::string& text);

}  // namespace kestavo::web
