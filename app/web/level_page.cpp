// The level network's view on the page (水准网…): its tables, the file's
// text, the calculation and its results, the schematic drawing, the report
// and its downloads, kept in the browser beside the job.
#include <emscripten.h>

#include <string>

#include "app/web/browser.h"
#include "app/web/job_page.h"
#include "app/web/table_view.h"
#include "levelling/level_file.h"
#include "levelling/level_handover.h"
#include "levelling/level_session.h"
#include "levelling/level_sheet.h"
#include "report/project_details.h"
#include "report/report_render.h"

namespace {

using kestavo::level::LevelPart;
using kestavo::level::LevelSession;
namespace web = kestavo::web;

// Where the browser keeps the level network, beside the job.
constexpr const char* kLevelKey = "kestavo.level";
constexpr const char* kAPrioriLabels[] = {"每公里（或每站）中误差 m (mm)", "定权 L（按公里）或 n（按测站）"};

LevelSession session;
bool built = false;

std::string inputId(const char* what, int index) { return std::string(what) + std::to_string(index); }

template <std::size_t N>
web::CellRows rowsOf(const std::vector<std::array<std::string, N>>& rows) {
  web::CellRows out;
  for (const auto& row : rows) out.push_back({row.begin(), row.end()});
  return out;
}

void show(bool text = true) {
  const auto& cells = session.cells();
  for (int d = 0; d < kestavo::kNetworkDetailCount; ++d)
    web::setControlValue(inputId("LevelDetail", d), cells.details[d]);
  for (int c = 0; c < 2; ++c) {
    web::setControlValue(inputId("LevelAPriori", c), cells.apriori[c]);
    web::markInput(inputId("LevelAPriori", c), session.markAt({LevelPart::APriori, 0, c}));
  }
  web::showCellTable("LevelBenchmarks", {"点名", "高程 H (m)"}, rowsOf(cells.benchmarks),
                     [](int r, int c) { return session.markAt({LevelPart::Benchmark, r, c}); });
  web::showCellTable("LevelLines", {"起点", "终点", "高差 (m)", "长度 (km) 或测站数"}, rowsOf(cells.lines),
                     [](int r, int c) { return session.markAt({LevelPart::Line, r, c}); });
  if (text) web::setControlValue("LevelText", session.text());
  const auto& results = session.results();
  web::showDrawing("LevelDrawing", results ? results->plot : "");
  const kestavo::ResultTable none;
  web::showResultTable("LevelPointResults", results ? results->points : none);
  web::showResultTable("LevelLineResults", results ? results->lines : none);
  web::showResultTable("LevelRouteResults", results ? results->routes : none);
  const auto outdated = session.resultsOutdated();
  web::showText("LevelOutdated", outdated ? "以下是 " + *outdated + " 的计算结果，表中数据此后已改动。" : "");
  web::showText("LevelStatus", session.status());
  web::showReport("LevelReport",
                  results ? kestavo::sheetHtml(kestavo::level::levelSheet(*results->report), true, results->plot) : "");
}

void build() {
  if (built) return;
  built = true;
  for (int d = 0; d < kestavo::kNetworkDetailCount; ++d)
    web::addInput("LevelDetails", inputId("LevelDetail", d),
                  kestavo::networkDetailLabel(static_cast<kestavo::NetworkDetail>(d)), "kestavo_level_detail", d);
  for (int c = 0; c < 2; ++c)
    web::addInput("LevelAPriori", inputId("LevelAPriori", c), kAPrioriLabels[c], "kestavo_level_apriori", c);
  web::restoreKept(kLevelKey, [](const std::string& kept) { return session.restore(kept); });
  session.setStore([](const std::string& text) { web::keep(kLevelKey, text); });
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_level_open() {
  build();
  show();
  web::showView("levelView");
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_level_text() {
  session.editText(web::controlValue("LevelText"));
  show(false);  // the text stays as typed
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_level_detail(int detail) {
  if (detail < 0 || detail >= kestavo::kNetworkDetailCount) return;
  session.editDetail(static_cast<kestavo::NetworkDetail>(detail), web::controlValue(inputId("LevelDetail", detail)));
  show();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_level_apriori(int column) {
  if (column < 0 || column > 1) return;
  session.editAPriori(column, web::controlValue(inputId("LevelAPriori", column)));
  show();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_level_benchmark(int row, int column) {
  if (row < 0 || column < 0 || column > 1 || row > static_cast<int>(session.cells().benchmarks.size())) return;
  session.editBenchmark(row, column, web::cellValue("LevelBenchmarks", row, column));
  show();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_level_line(int row, int column) {
  if (row < 0 || column < 0 || column > 3 || row > static_cast<int>(session.cells().lines.size())) return;
  session.editLine(row, column, web::cellValue("LevelLines", row, column));
  show();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_level_file(const char* bytes, int length, const char* name) {
  if (static_cast<std::size_t>(length) > kestavo::level::kMaxLevelFileBytes)
    session.tell(std::string(name) + "：文件大于 10 MiB，没有打开。");
  else
    session.open(std::string_view(bytes, static_cast<std::size_t>(length)), name, web::confirmOnPage);
  show();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_level_save() {
  const std::string name = session.saveName();
  const std::string bytes = session.saveBytes();
  web::downloadFile(name, bytes);
  session.saved("浏览器的下载文件夹（" + name + "）", bytes.size());
  show();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_level_calculate() {
  session.calculate();
  show();
}

// The report's files: 0 CSV, 1 HTML, 2 the schematic drawing as DXF.
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_level_download(int what) {
  const auto& results = session.results();
  if (!results || what < 0 || what > 2) return;
  std::string bytes = what == 0 ? results->csv : results->html;
  if (what == 2) {
    auto drawing = kestavo::level::levelDrawing(*results->report);
    if (!drawing.problem.empty()) {
      session.tell(drawing.problem);
      show();
      return;
    }
    bytes = std::move(drawing.bytes);
  }
  session.tell(web::offerDownload(session.saveName(), what, bytes));
  show();
}
