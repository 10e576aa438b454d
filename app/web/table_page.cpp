// The page's view of a table-based adjustment (控制网…, 水准网…), the same
// for every kind: its details and a priori errors, its tables edited as a
// spreadsheet, the file's text, the drawing, the calculation and its
// results with the figures a reviewer reads first, the report and its
// downloads, kept in the browser beside the job. Each exported function
// takes the kind (app/web/table_kinds.h) first.
#include <emscripten.h>

#include <string>

#include "app/web/browser.h"
#include "app/web/job_page.h"
#include "app/web/table_kinds.h"
#include "app/web/table_view.h"

namespace {

namespace web = kestavo::web;
using kestavo::TableSession;

// The page's id of a control: the kind's key and what it is ("Network" + "Status").
std::string named(const TableSession& s, const std::string& what) { return s.layout().key + what; }

void show(int kind, bool text = true) {
  const web::TableKind& k = *web::tableKind(kind);
  TableSession& s = k.session;
  for (int d = 0; d < kestavo::kNetworkDetailCount; ++d)
    web::setControlValue(named(s, "Detail" + std::to_string(d)), s.detail(static_cast<kestavo::NetworkDetail>(d)));
  for (int c = 0; c < static_cast<int>(s.layout().aprioriLabels.size()); ++c) {
    web::setControlValue(named(s, "APriori" + std::to_string(c)), s.apriori(c));
    web::markInput(named(s, "APriori" + std::to_string(c)), s.aprioriMark(c));
  }
  for (int t = 0; t < static_cast<int>(s.layout().tables.size()); ++t) {
    const auto& table = s.layout().tables[t];
    web::showCellTable(named(s, table.key), table.header, s.tableRows(t),
                       [&s, t](int r, int c) { return s.tableMark(t, r, c); });
  }
  if (text) web::setControlValue(named(s, "Text"), s.text());
  web::showDrawing(named(s, "Drawing"), s.plot());
  web::showText(named(s, "Unplaced"), s.unplaced());
  const std::vector<kestavo::ResultTable> results = s.resultTables();
  for (std::size_t i = 0; i < s.layout().results.size(); ++i)
    web::showResultTable(named(s, s.layout().results[i].key), i < results.size() ? results[i] : kestavo::ResultTable{});
  std::string summary = s.conclusion();
  for (const std::string& figure : s.keyFigures()) summary += (summary.empty() ? "" : "\n") + figure;
  web::showText(named(s, "Summary"), summary);
  web::showText(named(s, "Outdated"), kestavo::outdatedText(s));
  web::showText(named(s, "Status"), s.status());
  web::showReport(named(s, "Report"), k.reportHtml());
}

// The session of `kind` made ready the first time its view is opened.
TableSession* opened(int kind) {
  static bool built[2] = {};
  web::TableKind* k = web::tableKind(kind);
  if (!k) return nullptr;
  if (built[kind]) return &k->session;
  built[kind] = true;
  TableSession& s = k->session;
  for (int d = 0; d < kestavo::kNetworkDetailCount; ++d)
    web::addInput(named(s, "Details"), named(s, "Detail" + std::to_string(d)),
                  kestavo::networkDetailLabel(static_cast<kestavo::NetworkDetail>(d)), "kestavo_table_detail", kind, d);
  for (int c = 0; c < static_cast<int>(s.layout().aprioriLabels.size()); ++c)
    web::addInput(named(s, "APriori"), named(s, "APriori" + std::to_string(c)), s.layout().aprioriLabels[c],
                  "kestavo_table_apriori", kind, c);
  const char* key = k->keptKey;
  web::restoreKept(key, [&s](const std::string& kept) { return s.restore(kept); });
  s.setStore([key](const std::string& text) { web::keep(key, text); });
  return &s;
}

// The session of a view already open (its functions are only called from it).
TableSession* session(int kind) {
  web::TableKind* k = web::tableKind(kind);
  return k ? &k->session : nullptr;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_table_open(int kind) {
  if (!opened(kind)) return;
  show(kind);
  web::showView(web::tableKind(kind)->viewId);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_table_text(int kind) {
  TableSession* s = session(kind);
  if (!s) return;
  s->editText(web::controlValue(named(*s, "Text")));
  show(kind, false);  // the text stays as typed
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_table_detail(int kind, int detail) {
  TableSession* s = session(kind);
  if (!s || detail < 0 || detail >= kestavo::kNetworkDetailCount) return;
  s->editDetail(static_cast<kestavo::NetworkDetail>(detail), web::controlValue(named(*s, "Detail" + std::to_string(detail))));
  show(kind);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_table_apriori(int kind, int column) {
  TableSession* s = session(kind);
  if (!s || column < 0 || column >= static_cast<int>(s->layout().aprioriLabels.size())) return;
  s->editAPriori(column, web::controlValue(named(*s, "APriori" + std::to_string(column))));
  show(kind);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_table_cell(int kind, int table, int row, int column) {
  TableSession* s = session(kind);
  if (!s || table < 0 || table >= static_cast<int>(s->layout().tables.size())) return;
  s->editCell(table, row, column, web::cellValue(named(*s, s->layout().tables[table].key), row, column));
  show(kind);
}

// The context menu's and the keys' commands on a table: 0 a row inserted
// before `row`, 1 `row` removed, 2 the cell at `row`, `column` cleared.
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_table_rows(int kind, int table, int command, int row, int column) {
  TableSession* s = session(kind);
  if (!s || table < 0 || table >= static_cast<int>(s->layout().tables.size())) return;
  if (command == 0) s->insertRow(table, row);
  if (command == 1) s->removeRows(table, {row});
  if (command == 2) s->clearCells(table, {{row, column}});
  show(kind);
}

// The bytes of a chosen file, at most one past the reader's limit.
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_table_file(int kind, const char* bytes, int length, const char* name) {
  TableSession* s = session(kind);
  if (!s) return;
  if (static_cast<std::size_t>(length) > s->layout().maxFileBytes)
    s->tell(std::string(name) + "：文件大于 10 MiB，没有打开。");
  else
    s->open(std::string_view(bytes, static_cast<std::size_t>(length)), name, web::confirmOnPage);
  show(kind);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_table_save(int kind) {
  TableSession* s = session(kind);
  if (!s) return;
  const std::string name = s->saveName();
  const std::string bytes = s->saveBytes();
  web::downloadFile(name, bytes);
  s->saved("浏览器的下载文件夹（" + name + "）", bytes.size());
  show(kind);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_table_calculate(int kind) {
  TableSession* s = session(kind);
  if (!s) return;
  s->calculate();
  show(kind);
}

// The report's files, as the kind offers them (web::TableKind::download).
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_table_download(int kind, int what) {
  web::TableKind* k = web::tableKind(kind);
  if (!k || !k->session.hasResults() || what < 0 || what >= k->downloads) return;
  const web::Made made = k->download(what);
  k->session.tell(made.problem.empty() ? web::offerDownload(k->session.saveName(), what, made.bytes) : made.problem);
  show(kind);
}
