#pragma once
// The field book view on the page: the current figure's readings a round
// at a time, drawn from the session's field book, kept in the browser's
// storage beside the job. Its controls call the book commands in main.
#include <string_view>

#include "job/job_session.h"

namespace kestavo::web {

// Restores the field book kept in the browser (after the job).
void restoreBook(JobSession& session);
// Opens the view at the current figure's first station.
void openBook(JobSession& session);
void closeBook(JobSession& session);
void showStation(JobSession& session, int station);
void showRound(JobSession& session, int round);
void nextRound(JobSession& session);
void nextStation(JobSession& session);
// A reading typed: taken from the page's cell itself.
void readReading(JobSession& session, int row, bool right);
void chooseInstrument(JobSession& session, int index);
// 填入角度, asking before any cell's value is replaced.
void fillAngles(JobSession& session);
// 打开手簿… with the chosen file's bytes; 保存手簿… as a download.
void openBookFile(JobSession& session, std::string_view bytes, const std::string& name);
void saveBook(JobSession& session);

}  // namespace kestavo::web
