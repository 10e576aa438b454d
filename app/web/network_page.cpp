// The plane network's view on the page (控制网…): its tables, the file's
// text, the drawing as it is typed, the calculation and its results, the
// report and its downloads, kept in the browser beside the job.
#include <emscripten.h>

#include <string>

#include "app/web/browser.h"
#include "app/web/job_page.h"
#include "app/web/table_view.h"
#include "network/file/network_file.h"
#include "network/report/network_handover.h"
#include "network/report/network_sheet.h"
#include "network/session/network_session.h"
#include "report/report_render.h"

namespace {

using kestavo::net::CellPart;
using kestavo::net::NetworkSession;
namespace web = kestavo::web;

// Where the browser keeps the network, beside the job.
constexpr const char* kNetworkKey = "kestavo.network";
constexpr const char* kAPrioriLabels[] = {"方向中误差 mβ (″)", "测距 a (mm)", "b (mm/km)"};

NetworkSession session;
bool built = false;

std::string inputId(const char* what, int index) { return std::string(what) + std::to_string(index); }

void show(bool text = true) {
  const auto& cells = session.cells();
  for (int d = 0; d < kestavo::net::kNetworkDetailCount; ++d)
    web::setControlValue(inputId("NetworkDetail", d), cells.details[d]);
  for (int c = 0; c < 3; ++c) {
    web::setControlValue(inputId("NetworkAPriori", c), cells.apriori[c]);
    web::markInput(inputId("NetworkAPriori", c), session.markAt({CellPart::APriori, 0, 0, c}));
  }
  web::CellRows known;
  for (const auto& row : cells.known) known.push_back({row.begin(), row.end()});
  web::showCellTable("NetworkKnown", {"点名", "X (m)", "Y (m)"}, known,
                     [](int r, int c) { return session.markAt({CellPart::Known, 0, r, c}); });
  web::CellRows grid;
  for (const auto& row : session.observationGrid()) grid.push_back({row.begin(), row.end()});
  web::showCellTable("NetworkObservations", {"测站", "照准点", "类别", "观测值"}, grid,
                     [](int r, int c) { return session.gridMark(r, c); });
  if (text) web::setControlValue("NetworkText", session.text());
  web::showDrawing("NetworkDrawing", session.plot());
  web::showText("NetworkUnplaced", session.unplaced());
  const auto& results = session.results();
  const kestavo::net::ResultTable none;
  web::showResultTable("NetworkPointResults", results ? results->points : none);
  web::showResultTable("NetworkObservationResults", results ? results->observations : none);
  web::showResultTable("NetworkClosureResults", results ? results->closures : none);
  const auto outdated = session.resultsOutdated();
  web::showText("NetworkOutdated", outdated ? "以下是 " + *outdated + " 的计算结果，表中数据此后已改动。" : "");
  web::showText("NetworkStatus", session.status());
  web::showReport("NetworkReport", results ? kestavo::sheetHtml(kestavo::net::networkSheet(results->calculated->report()),
                                                                 true, results->plot)
                                           : "");
}

void build() {
  if (built) return;
  built = true;
  for (int d = 0; d < kestavo::net::kNetworkDetailCount; ++d)
    web::addInput("NetworkDetails", inputId("NetworkDetail", d),
                  kestavo::net::networkDetailLabel(static_cast<kestavo::net::NetworkDetail>(d)), "kestavo_net_detail", d);
  for (int c = 0; c < 3; ++c)
    web::addInput("NetworkAPriori", inputId("NetworkAPriori", c), kAPrioriLabels[c], "kestavo_net_apriori", c);
  web::restoreKept(kNetworkKey, [](const std::string& kept) { return session.restore(kept); });
  session.setStore([](const std::string& text) { web::keep(kNetworkKey, text); });
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_net_open() {
  build();
  show();
  web::showView("networkView");
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_net_text() {
  session.editText(web::controlValue("NetworkText"));
  show(false);  // the text stays as typed
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_net_detail(int detail) {
  if (detail < 0 || detail >= kestavo::net::kNetworkDetailCount) return;
  session.editDetail(static_cast<kestavo::net::NetworkDetail>(detail), web::controlValue(inputId("NetworkDetail", detail)));
  show();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_net_apriori(int column) {
  if (column < 0 || column > 2) return;
  session.editAPriori(column, web::controlValue(inputId("NetworkAPriori", column)));
  show();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_net_known(int row, int column) {
  if (row < 0 || column < 0 || column > 2 || row > static_cast<int>(session.cells().known.size())) return;
  session.editKnown(row, column, web::cellValue("NetworkKnown", row, column));
  show();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_net_grid(int row, int column) {
  if (row < 0 || column < 0 || column > 3 || row > static_cast<int>(session.observationGrid().size())) return;
  session.editObservationGrid(row, column, web::cellValue("NetworkObservations", row, column));
  show();
}

// The bytes of a chosen file, at most one past the reader's limit.
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_net_file(const char* bytes, int length, const char* name) {
  if (static_cast<std::size_t>(length) > kestavo::net::kMaxNetworkFileBytes)
    session.tell(std::string(name) + "：文件大于 10 MiB，没有打开。");
  else
    session.open(std::string_view(bytes, static_cast<std::size_t>(length)), name, web::confirmOnPage);
  show();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_net_save() {
  const std::string name = session.saveName();
  const std::string bytes = session.saveBytes();
  web::downloadFile(name, bytes);
  session.saved("浏览器的下载文件夹（" + name + "）", bytes.size());
  show();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_net_calculate() {
  session.calculate();
  show();
}

// The report's files: 0 CSV, 1 HTML, 2 DXF, 3 the coordinate file (UTF-8,
// the only encoding a browser writes).
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_net_download(int what) {
  const auto& results = session.results();
  if (!results || what < 0 || what > 3) return;
  const auto& calculated = *results->calculated;
  std::string bytes = what == 0 ? results->csv : what == 1 ? results->html : "";
  if (what == 2) bytes = kestavo::net::networkDxf(calculated.report());
  if (what == 3) {
    const auto file = kestavo::net::networkCoordinateFile(calculated.adjustment);
    if (!file.problem.empty()) {
      session.tell(file.problem);
      show();
      return;
    }
    bytes = file.bytes;
  }
  session.tell(web::offerDownload(session.saveName(), what, bytes));
  show();
}
