#pragma once
// The tables of the network views on the page: cells to type in, kept as
// typed with each unusable cell's reason beside it, and tables of results;
// the drawing as an SVG the user can pan and zoom. Shared by the plane and
// the level network's views.
#include <functional>
#include <string>
#include <vector>

#include "report/result_table.h"

namespace kestavo::web {

using CellRows = std::vector<std::vector<std::string>>;
// The reason the cell at (row, column) cannot be used, or "".
using CellMarkAt = std::function<std::string(int row, int column)>;

// Fills the page's table `id` with `rows` under `header`, one empty row
// more at its foot for a new row. The cells are refilled in place, so that
// the one being typed in keeps its caret; each cell's edit goes to the
// program with the kind and table the page's table names (its data-kind,
// data-table), the row and the column.
void showCellTable(const std::string& id, const std::vector<std::string>& header, const CellRows& rows,
                   const CellMarkAt& markAt);
// Marks one input of the page with the reason it cannot be used ("" none).
void markInput(const std::string& id, const std::string& reason);
void showResultTable(const std::string& id, const ResultTable& table);
// The drawing (SVG markup, "" for none), replaced only when it changed, so
// that where the user panned and zoomed to stays.
void showDrawing(const std::string& id, const std::string& svg);
void showText(const std::string& id, const std::string& text);
// Shows the view `id` in place of the job (or the job again, for "").
void showView(const std::string& id);

// Adds a labelled input `id` to the container `containerId`; what is typed
// in it goes to the exported `program` with `kind` and `index`.
void addInput(const std::string& containerId, const std::string& id, const std::string& label,
              const std::string& program, int kind, int index);
// A report's section (HTML) in the view's report box `id`, "" for none.
void showReport(const std::string& id, const std::string& html);
// Offers one of a network's files as a download named after `fileName`
// (the network's own, "….txt"): `what` 0 CSV, 1 HTML, 2 DXF, 3 the
// coordinate file. Gives what the status line says.
std::string offerDownload(const std::string& fileName, int what, const std::string& bytes);
// The text of a cell of the page's table `id`, as typed.
std::string cellValue(const std::string& id, int row, int column);
}  // namespace kestavo::web
