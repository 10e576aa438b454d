#include "app/web/report_page.h"

#include <emscripten.h>

#include "report/coordinate_file.h"
#include "report/dxf_writer.h"
#include "report/job_report.h"
#include "report/plot.h"
#include "report/report_csv.h"
#include "report/report_render.h"

// clang-format off
// The report's print rules, the same as in a saved report, for the page's print.
EM_JS(void, js_addPrintRules, (const char* css), {
  const style = document.createElement("style");
  style.textContent = UTF8ToString(css);
  document.head.appendChild(style);
});

EM_JS(void, js_addGrade, (const char* name), {
  document.getElementById("Grade").add(new Option(UTF8ToString(name)));
});

// The markup comes from the report, every typed text in it escaped.
EM_JS(void, js_setPlot, (const char* svg), {
  const plot = document.getElementById("FigurePlot");
  plot.innerHTML = UTF8ToString(svg);
  plot.hidden = false;
});

// On a phone, the results scroll into view after a calculation.
EM_JS(void, js_showResults, (), {
  Kestavo.showResults();
});

EM_JS(void, js_showReport, (const char* html), {
  Kestavo.showReport(UTF8ToString(html));
});

EM_JS(int, js_reportShown, (), {
  return document.getElementById("reportView").hidden ? 0 : 1;
});

// The report's content anew, where it stands, without moving the focus.
EM_JS(void, js_replaceReport, (const char* html), {
  document.getElementById("ReportContent").innerHTML = UTF8ToString(html);
});

EM_JS(void, js_downloadBytes, (const char* name, const char* type, const char* bytes, int length), {
  Kestavo.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length), UTF8ToString(type));
});

EM_JS(void, js_copy, (const char* text), {
  Kestavo.copy(UTF8ToString(text));
});

EM_JS(void, js_share, (const char* name, const char* bytes, int length, const char* title), {
  Kestavo.share(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length), UTF8ToString(title));
});
// clang-format on

namespace kestavo::web {
namespace {

void download(const std::string& name, const char* type, const std::string& bytes) {
  js_downloadBytes(name.c_str(), type, bytes.data(), static_cast<int>(bytes.size()));
}

// The reports as the page shows them: drawings whose labels stay legible
// at a phone's width.
std::vector<Report> shownReports(const JobSession& session) {
  auto reports = jobReports(session);
  for (Report& r : reports) r.plotLabelUnits = kPlotPhoneLabelUnits;
  return reports;
}

std::string reportMarkup(const JobSession& session) {
  const auto reports = shownReports(session);
  std::string html;
  for (std::size_t i = 0; i < reports.size(); ++i) html += reportHtmlFigure(reports[i], i == 0);
  if (reports.empty()) html = "<p>作业中还没有输入任何图形。</p>";
  return html;
}

// Offers `bytes` as the reports' file with `extension`, and says on the
// status line where it went.
void offer(JobSession& session, const std::vector<Report>& reports, const char* extension,
           const char* type, const std::string& bytes, const std::string& what) {
  const std::string name = reportFileName(reports, extension);
  download(name, type, bytes);
  session.tell("已下载" + what + "到浏览器的下载文件夹（" + name + "）。");
}

}  // namespace

void buildReportControls() {
  for (const auto& g : gradeTable()) js_addGrade(g.name);
  js_addPrintRules(kReportPrintCss);
}

void showPlot(const JobSession& session) {
  Report report = currentFigureReport(session);
  report.plotLabelUnits = kPlotPhoneLabelUnits;
  js_setPlot(figurePlotSvg(report).c_str());
}

void showResults() { js_showResults(); }

void showReport(const JobSession& session) {
  js_showReport(reportMarkup(session).c_str());
}

void refreshShownReport(const JobSession& session) {
  if (js_reportShown()) js_replaceReport(reportMarkup(session).c_str());
}

void downloadReportHtml(JobSession& session) {
  const auto reports = jobReports(session);
  offer(session, reports, ".html", "text/html;charset=utf-8", reportHtml(reports), "报告");
}

void downloadReportCsv(JobSession& session) {
  const auto reports = jobReports(session);
  offer(session, reports, ".csv", "text/csv;charset=utf-8", reportCsv(reports), "报告");
}

void downloadDxf(JobSession& session) {
  const auto reports = jobReports(session);
  offer(session, reports, ".dxf", "image/vnd.dxf", jobDxf(reports), "图形");
}

void downloadCoordinates(JobSession& session) {
  const auto reports = jobReports(session);
  // UTF-8: a browser encodes nothing else.
  const CoordinateFile file = coordinateFile(reports, TextEncoding::Utf8);
  if (!file.problem.empty()) return session.tell(file.problem);
  offer(session, reports, ".dat", "text/plain;charset=utf-8", file.bytes, "坐标文件（UTF-8）");
  // What the file leaves out, said where it was saved.
  std::string notes;
  for (const std::string& note : file.notes) notes += note;
  if (!notes.empty()) session.tell(session.status() + notes);
}

void copyReport(const JobSession& session) {
  js_copy(reportText(jobReports(session)).c_str());
}

void shareReport(const JobSession& session) {
  const auto reports = jobReports(session);
  const std::string html = reportHtml(reports);
  js_share(reportFileName(reports, ".html").c_str(), html.data(), static_cast<int>(html.size()),
           "Kestavo 大地四边形平差成果");
}

}  // namespace kestavo::web
