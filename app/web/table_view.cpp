#include "app/web/table_view.h"

#include <emscripten.h>

#include "app/web/browser.h"
#include "app/web/job_page.h"

// clang-format off
// Rows separated by \x1e, cells by \x1f: a cell never holds either.
EM_JS(void, js_cellTable, (const char* id, const char* header, const char* cells, const char* marks), {
  Kestavo.cellTable(UTF8ToString(id), UTF8ToString(header), UTF8ToString(cells), UTF8ToString(marks));
});

EM_JS(void, js_resultTable, (const char* id, const char* header, const char* cells), {
  Kestavo.resultTable(UTF8ToString(id), UTF8ToString(header), UTF8ToString(cells));
});

EM_JS(void, js_markInput, (const char* id, const char* reason), {
  Kestavo.mark(document.getElementById(UTF8ToString(id)), UTF8ToString(reason));
});

EM_JS(void, js_drawing, (const char* id, const char* svg), {
  Kestavo.drawing(UTF8ToString(id), UTF8ToString(svg));
});

EM_JS(void, js_text, (const char* id, const char* text), {
  document.getElementById(UTF8ToString(id)).textContent = UTF8ToString(text);
});

EM_JS(void, js_addInput, (const char* container, const char* id, const char* label, const char* program, int kind, int index), {
  Kestavo.addInput(UTF8ToString(container), UTF8ToString(id), UTF8ToString(label), UTF8ToString(program), kind, index);
});

EM_JS(void, js_report, (const char* id, const char* html), {
  document.getElementById(UTF8ToString(id)).innerHTML = UTF8ToString(html);
});

EM_JS(void, js_view, (const char* id), {
  Kestavo.view(UTF8ToString(id));
});
// clang-format on

namespace kestavo::web {
namespace {

constexpr char kRowEnd = '\x1e';
constexpr char kCellEnd = '\x1f';

std::string joined(const std::vector<std::string>& cells) {
  std::string text;
  for (std::size_t c = 0; c < cells.size(); ++c) (text += c ? std::string(1, kCellEnd) : "") += cells[c];
  return text;
}

std::string joinedRows(const CellRows& rows) {
  std::string text;
  for (std::size_t r = 0; r < rows.size(); ++r) (text += r ? std::string(1, kRowEnd) : "") += joined(rows[r]);
  return text;
}

}  // namespace

void showCellTable(const std::string& id, const std::vector<std::string>& header, const CellRows& rows,
                   const CellMarkAt& markAt) {
  CellRows marks;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    auto& row = marks.emplace_back();
    for (std::size_t c = 0; c < header.size(); ++c) row.push_back(markAt(static_cast<int>(r), static_cast<int>(c)));
  }
  js_cellTable(id.c_str(), joined(header).c_str(), joinedRows(rows).c_str(), joinedRows(marks).c_str());
}

void markInput(const std::string& id, const std::string& reason) { js_markInput(id.c_str(), reason.c_str()); }

void showResultTable(const std::string& id, const ResultTable& table) {
  js_resultTable(id.c_str(), joined(table.header).c_str(), joinedRows(table.rows).c_str());
}

void showDrawing(const std::string& id, const std::string& svg) { js_drawing(id.c_str(), svg.c_str()); }

void showText(const std::string& id, const std::string& text) { js_text(id.c_str(), text.c_str()); }

void showView(const std::string& id) { js_view(id.c_str()); }

void addInput(const std::string& containerId, const std::string& id, const std::string& label,
              const std::string& program, int kind, int index) {
  js_addInput(containerId.c_str(), id.c_str(), label.c_str(), program.c_str(), kind, index);
}


void showReport(const std::string& id, const std::string& html) { js_report(id.c_str(), html.c_str()); }

std::string offerDownload(const std::string& fileName, int what, const std::string& bytes) {
  struct Kind {
    const char* extension;
    const char* what;
  };
  constexpr Kind kKinds[] = {{".csv", "CSV 报告"}, {".html", "HTML 报告"}, {".dxf", "DXF 图形"}, {".dat", "坐标文件"}};
  const std::string name = fileName.substr(0, fileName.size() - 4) + kKinds[what].extension;
  downloadFile(name, bytes);
  return std::string("已下载") + kKinds[what].what + "到浏览器的下载文件夹（" + name + "）。";
}


std::string cellValue(const std::string& id, int row, int column) {
  return controlValue(id + "_" + std::to_string(row) + "_" + std::to_string(column));
}

}  // namespace kestavo::web
