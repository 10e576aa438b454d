// The level network's tables as the front ends edit them, a spreadsheet's
// way: a cell, rows inserted and removed, cells cleared.
#include <algorithm>

#include "levelling/level_file.h"
#include "levelling/level_session.h"

namespace kestavo::level {
namespace {

enum Table { kBenchmarkTable = 0, kLineTable = 1 };

template <std::size_t N>
TableRows rowsOf(const std::vector<std::array<std::string, N>>& rows) {
  TableRows out;
  for (const auto& row : rows) out.push_back({row.begin(), row.end()});
  return out;
}

template <std::size_t N>
bool insertInto(std::vector<std::array<std::string, N>>& rows, int row) {
  if (row < 0 || row > static_cast<int>(rows.size())) return false;
  rows.insert(rows.begin() + row, std::array<std::string, N>{});
  return true;
}

// The rows given, from the last up so that removing one does not move the next.
template <std::size_t N>
bool removeFrom(std::vector<std::array<std::string, N>>& rows, std::vector<int> gone) {
  std::sort(gone.begin(), gone.end(), std::greater<>());
  gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
  bool removed = false;
  for (int r : gone)
    if (r >= 0 && r < static_cast<int>(rows.size())) {
      rows.erase(rows.begin() + r);
      removed = true;
    }
  return removed;
}

template <std::size_t N>
bool clearIn(std::vector<std::array<std::string, N>>& rows, const std::vector<TableCell>& cells) {
  bool cleared = false;
  for (const TableCell& c : cells)
    if (c.row >= 0 && c.row < static_cast<int>(rows.size()) && c.column >= 0 && c.column < static_cast<int>(N) &&
        !rows[c.row][c.column].empty()) {
      rows[c.row][c.column].clear();
      cleared = true;
    }
  return cleared;
}

}  // namespace

const TableLayout& LevelSession::levelLayout() {
  static const TableLayout layout{
      "水准网",
      "Level",
      {"每公里（或每站）中误差 m (mm)", "定权 L（按公里）或 n（按测站）"},
      {{"Benchmarks", "已知高程点", {"点名", "高程 H (m)"}},
       {"Lines", "高差观测", {"起点", "终点", "高差 (m)", "长度 (km) 或测站数"}}},
      {{"PointResults", "高程与中误差"}, {"LineResults", "高差观测值与改正数"}, {"RouteResults", "路线闭合差"}},
      "略图",
      false,
      "水准网文件 (*.txt *.csv)",
      kMaxLevelFileBytes};
  return layout;
}

template <typename Edit>
void LevelSession::editRows(int table, Edit edit) {
  const bool changed = table == kBenchmarkTable ? edit(cells_.benchmarks) : table == kLineTable && edit(cells_.lines);
  if (changed) tablesEdited();
}

TableRows LevelSession::tableRows(int table) const {
  if (table == kBenchmarkTable) return rowsOf(cells_.benchmarks);
  return table == kLineTable ? rowsOf(cells_.lines) : TableRows{};
}

std::string LevelSession::tableMark(int table, int row, int column) const {
  if (table == kBenchmarkTable) return markAt({LevelPart::Benchmark, row, column});
  return table == kLineTable ? markAt({LevelPart::Line, row, column}) : "";
}

void LevelSession::editCell(int table, int row, int column, std::string text) {
  const auto fits = [&](const auto& rows, std::size_t columns) {
    return row >= 0 && row <= static_cast<int>(rows.size()) && column >= 0 && column < static_cast<int>(columns);
  };
  if (table == kBenchmarkTable && fits(cells_.benchmarks, 2)) editBenchmark(row, column, std::move(text));
  if (table == kLineTable && fits(cells_.lines, 4)) editLine(row, column, std::move(text));
}

void LevelSession::insertRow(int table, int row) {
  editRows(table, [row](auto& rows) { return insertInto(rows, row); });
}

void LevelSession::removeRows(int table, std::vector<int> rows) {
  editRows(table, [&rows](auto& cells) { return removeFrom(cells, rows); });
}

void LevelSession::clearCells(int table, const std::vector<TableCell>& cells) {
  editRows(table, [&cells](auto& rows) { return clearIn(rows, cells); });
}

std::vector<ResultTable> LevelSession::resultTables() const {
  if (!results_) return {};
  return {results_->points, results_->lines, results_->routes};
}

}  // namespace kestavo::level
