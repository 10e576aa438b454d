// Kestavo in a browser: the page is the window, built from the layout at
// start, with the job panel beside it; its buttons and cells call the
// commands below.
#include <emscripten.h>

#include <optional>
#include <string>

#include "app/web/book_page.h"
#include "app/web/browser.h"
#include "app/web/job_page.h"
#include "app/web/page.h"
#include "app/web/report_page.h"
#include "app/web/web_form_port.h"
#include "job/job_session.h"
#include "report/coordinate_file.h"
#include "report/job_report.h"

namespace {

kestavo::web::WebFormPort port;
kestavo::JobSession session;
bool calculating = false;  // a click while the dialogs hand over is ignored
// A chosen job file waiting for the answer to the open question.
struct PendingOpen {
  std::string bytes, name;
};
std::optional<PendingOpen> pendingOpen;
kestavo::PointList knownPoints;

kestavo::Column column(int index) { return static_cast<kestavo::Column>(index); }
bool isColumn(int index) { return index >= 0 && index < kestavo::kColumnCount; }

// A stop is told in a modal message, the same for both routes; giving up
// ends silently. Either way the fields stay as they stand.
void tellOutcome(const kestavo::RunResult& result) {
  kestavo::web::showStatus(session);
  // The figure drawn at once, so that a mirrored one is seen.
  if (result.outcome == kestavo::Outcome::Finished || result.outcome == kestavo::Outcome::Stopped) {
    kestavo::web::showPlot(session);
    kestavo::web::refreshShownReport(session);
    if (result.outcome == kestavo::Outcome::Finished) kestavo::web::showResults();
  }
  if (result.outcome == kestavo::Outcome::Stopped) kestavo::web::stopMessageOnPage(result.message);
  if (result.outcome == kestavo::Outcome::Refused && result.cell)
    kestavo::web::focusCell(*result.cell);
}

}  // namespace

// Calculate: one whole calculation through the prompts; every value the
// user confirms goes into the job's table at once.
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_calculate() {
  if (calculating) return;
  calculating = true;
  tellOutcome(session.calculateFromPrompts(
      port, [](kestavo::Column c) { kestavo::web::showCell(session, c); }));
  calculating = false;
}

// 按表计算: the same calculation with the prompts answered from the table.
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_calculate_table() {
  if (calculating) return;
  calculating = true;
  for (const auto& info : kestavo::columnSpecs()) kestavo::web::readCell(session, info.column);
  const kestavo::RunResult result = session.calculateFromTable(port);
  kestavo::web::showJob(session);
  tellOutcome(result);
  calculating = false;
}

// End: ends the program at once. During a calculation its modal dialogs
// keep the button out of reach; a click that slips in between is ignored.
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_end() {
  if (!calculating) port.endProgram();
}

// A cell's text is read from the cell itself, on every input and change:
// some changes (autofill, a script's clear) come without an input event.
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_cell_edited(int index) {
  if (calculating || !isColumn(index)) return;
  kestavo::web::readCell(session, column(index));
  if (column(index) == kestavo::Column::Name) kestavo::web::showJob(session);
  kestavo::web::showStatus(session);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_cell_left(int index) {
  if (calculating || !isColumn(index)) return;
  kestavo::web::readCell(session, column(index));
  session.leaveCell(column(index));
  kestavo::web::showJob(session);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_select_figure(int index) {
  if (calculating) return;
  session.select(index);
  kestavo::web::showJob(session);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_add_figure() {
  if (calculating) return;
  session.addFigure();
  kestavo::web::showJob(session);
  kestavo::web::focusCell(kestavo::Column::Name);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_remove_figure() {
  if (calculating || !kestavo::web::confirmRemoval(session)) return;
  session.removeFigure();
  kestavo::web::showJob(session);
}

// The bytes of a chosen file (at most one past the limit, which the job
// reader refuses), and its name for the status line. A job that holds
// input is neither replaced nor added to before the user answers.
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_open_job(const char* bytes, int length,
                                                      const char* name) {
  if (calculating) return;
  const std::string_view file(bytes, static_cast<std::size_t>(length));
  if (session.fileProblem(file, name)) {
    kestavo::web::showStatus(session);
    return;
  }
  if (!session.jobHasInput()) {
    session.openFile(file, name);
    kestavo::web::showJob(session);
    return;
  }
  pendingOpen = {std::string(file), name};
  kestavo::web::askOpenChoice(session.openQuestion(name));
}

// The answer to the open question: 0 替换当前作业, 1 追加到当前作业, 2 取消.
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_open_answer(int answer) {
  if (calculating || !pendingOpen) return;
  const auto [bytes, name] = std::move(*pendingOpen);
  pendingOpen.reset();
  if (answer == 0 || answer == 1)
    session.openFile(bytes, name, answer == 0 ? kestavo::OpenChoice::Replace
                                              : kestavo::OpenChoice::Append);
  else
    session.tell("没有打开 " + name + "：作业保持原样。");
  kestavo::web::showJob(session);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_save_job() {
  if (calculating) return;
  const std::string name = session.saveName();
  const std::string text = session.fileText();
  kestavo::web::downloadFile(name, text);
  session.saved("浏览器的下载文件夹（" + name + "）", text.size());
  kestavo::web::showStatus(session);
}

// The grade is the current figure's, kept with it.
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_set_grade(int index) {
  const auto grades = kestavo::gradeTable();
  if (calculating || index < 0 || index >= static_cast<int>(grades.size())) return;
  session.editDetail(kestavo::Detail::Grade, index == 0 ? "" : grades[index].name);
}

// 导入起算点…: the points of the chosen file, kept until A and B are chosen.
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_import_points(const char* bytes, int length,
                                                          const char* name) {
  if (calculating) return;
  knownPoints = kestavo::readPointList(std::string_view(bytes, static_cast<std::size_t>(length)));
  if (!knownPoints.problem.empty()) {
    session.tell(std::string(name) + "：" + knownPoints.problem);
    kestavo::web::showStatus(session);
    return;
  }
  kestavo::web::askKnownPoints(knownPoints);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_import_done(int a, int b) {
  const int count = static_cast<int>(knownPoints.points.size());
  if (calculating || a < 0 || b < 0 || a >= count || b >= count) return;
  const auto& pa = knownPoints.points[a];
  const auto& pb = knownPoints.points[b];
  session.takeKnownPoints(pa.name, pa.north, pa.east, pb.name, pb.north, pb.east);
  kestavo::web::showJob(session);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_details() {
  if (!calculating) kestavo::web::showDetails(session);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_details_done(int accepted) {
  if (calculating || !accepted) return;
  kestavo::web::readDetails(session);
  kestavo::web::showJob(session);
}

// 报告…: the report of the job's figures, in the page.
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_report() {
  if (!calculating) kestavo::web::showReport(session);
}

namespace {

// The downloads of the report and the hand-over files.
void offered(void (*download)(kestavo::JobSession&)) {
  if (calculating) return;
  download(session);
  kestavo::web::showStatus(session);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_report_html() { offered(kestavo::web::downloadReportHtml); }
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_report_csv() { offered(kestavo::web::downloadReportCsv); }
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_report_dxf() { offered(kestavo::web::downloadDxf); }
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_report_dat() { offered(kestavo::web::downloadCoordinates); }

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_report_copy() {
  if (!calculating) kestavo::web::copyReport(session);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_report_share() {
  if (!calculating) kestavo::web::shareReport(session);
}

// The field book view.
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_book_open() {
  if (!calculating) kestavo::web::openBook(session);
}
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_book_close() {
  if (!calculating) kestavo::web::closeBook(session);
}
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_book_station(int station) {
  if (!calculating) kestavo::web::showStation(session, station);
}
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_book_round(int round) {
  if (!calculating) kestavo::web::showRound(session, round);
}
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_book_next_round() {
  if (!calculating) kestavo::web::nextRound(session);
}
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_book_next_station() {
  if (!calculating) kestavo::web::nextStation(session);
}
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_book_reading(int row, int right) {
  if (!calculating) kestavo::web::readReading(session, row, right != 0);
}
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_book_instrument(int index) {
  if (!calculating) kestavo::web::chooseInstrument(session, index);
}
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_book_fill() {
  if (!calculating) kestavo::web::fillAngles(session);
}
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_book_file(const char* bytes, int length, const char* name) {
  if (!calculating) kestavo::web::openBookFile(session, std::string_view(bytes, static_cast<std::size_t>(length)), name);
}
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_book_save() {
  if (!calculating) kestavo::web::saveBook(session);
}

// The page is built: what waited below the table is shown.
EM_JS(void, js_built, (), { delete document.body.dataset.building; });

int main() {
  kestavo::judgeCalculations(session);
  kestavo::web::buildPage();
  kestavo::web::buildReportControls();  // the grades, before the job shows its own
  kestavo::web::buildJobPanel(session);
  js_built();
  return 0;
}
