// The plane network's tables as the front ends edit them: the known points,
// and the stations' observations as one table of rows, as a field book
// lists them.
#include <algorithm>

#include "network/file/network_file.h"
#include "network/session/network_session.h"

namespace kestavo::net {
namespace {

enum Table { kKnownTable = 0, kObservationTable = 1 };
constexpr int kGridColumns = 4;

bool nothingTyped(const CellRow& row) { return row[0].empty() && row[1].empty() && row[2].empty(); }

// Where each station's first row stands in the table.
std::vector<int> firstRows(const NetworkCells& cells) {
  std::vector<int> first;
  int row = 0;
  for (const StationCells& station : cells.stations) {
    first.push_back(row);
    row += std::max<int>(1, static_cast<int>(station.rows.size()));
  }
  return first;
}

// The stations of the table: a name starts one, the rows below it are its
// own. A row left empty inside the table stays (it was inserted to be
// typed in); empty rows at its foot are the row for a new one.
std::vector<StationCells> stationsOf(const std::vector<NetworkSession::GridRow>& grid) {
  std::vector<StationCells> stations;
  for (const auto& row : grid) {
    if (!row[0].empty() || stations.empty()) stations.push_back({row[0], {}});
    stations.back().rows.push_back({row[1], row[2], row[3]});
  }
  while (!stations.empty()) {
    auto& rows = stations.back().rows;
    while (!rows.empty() && nothingTyped(rows.back())) rows.pop_back();
    if (!rows.empty() || !stations.back().name.empty()) break;
    stations.pop_back();
  }
  return stations;
}

// The rows given, each once, from the last up, so that removing one does
// not move the next.
std::vector<int> lastFirst(std::vector<int> rows) {
  std::sort(rows.begin(), rows.end(), std::greater<>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

}  // namespace

const TableLayout& NetworkSession::networkLayout() {
  static const TableLayout layout{
      "控制网",
      "Network",
      {"方向中误差 mβ (″)", "测距 a (mm)", "b (mm/km)"},
      {{"Known", "已知点", {"点名", "X (m)", "Y (m)"}},
       {"Observations", "观测（类别：方向、距离、方位角）", {"测站", "照准点", "类别", "观测值"}}},
      {{"PointResults", "点的坐标与中误差"}, {"ObservationResults", "观测值与改正数"}, {"ClosureResults", "导线闭合差"}},
      "图形",
      true,
      "控制网文件 (*.txt *.csv *.in2)",
      kNetworkTableLimits.bytes};
  return layout;
}

std::vector<NetworkSession::GridRow> NetworkSession::observationGrid() const {
  std::vector<GridRow> grid;
  for (const StationCells& station : cells_.stations) {
    if (station.rows.empty()) grid.push_back({station.name, "", "", ""});
    for (std::size_t r = 0; r < station.rows.size(); ++r) {
      const CellRow& row = station.rows[r];
      grid.push_back({r == 0 ? station.name : "", row[0], row[1], row[2]});
    }
  }
  return grid;
}

void NetworkSession::gridEdited(std::vector<GridRow> grid) {
  std::vector<StationCells> stations = stationsOf(grid);
  if (stations == cells_.stations) return;
  cells_.stations = std::move(stations);
  tablesEdited();
}

void NetworkSession::editObservationGrid(int row, int column, std::string text) {
  std::vector<GridRow> grid = observationGrid();
  if (row < 0 || row > static_cast<int>(grid.size()) || column < 0 || column >= kGridColumns) return;
  if (row == static_cast<int>(grid.size())) grid.emplace_back();
  if (grid[row][column] == text) return;
  grid[row][column] = std::move(text);
  gridEdited(std::move(grid));
}

std::string NetworkSession::gridMark(int row, int column) const {
  const std::vector<int> first = firstRows(cells_);
  for (const CellMark& m : marks_) {
    if (m.place.part == CellPart::StationName && column == 0 && first[m.place.station] == row) return m.reason;
    if (m.place.part == CellPart::Observation && column == m.place.column + 1 &&
        first[m.place.station] + m.place.row == row)
      return m.reason;
  }
  return "";
}

TableRows NetworkSession::tableRows(int table) const {
  TableRows rows;
  if (table == kKnownTable)
    for (const CellRow& row : cells_.known) rows.push_back({row.begin(), row.end()});
  if (table == kObservationTable)
    for (const GridRow& row : observationGrid()) rows.push_back({row.begin(), row.end()});
  return rows;
}

std::string NetworkSession::tableMark(int table, int row, int column) const {
  if (table == kKnownTable) return markAt({CellPart::Known, 0, row, column});
  return table == kObservationTable ? gridMark(row, column) : "";
}

void NetworkSession::editCell(int table, int row, int column, std::string text) {
  if (table == kObservationTable) return editObservationGrid(row, column, std::move(text));
  if (table != kKnownTable || row < 0 || row > static_cast<int>(cells_.known.size())) return;
  if (column >= 0 && column < static_cast<int>(CellRow().size())) editKnown(row, column, std::move(text));
}

void NetworkSession::insertRow(int table, int row) {
  if (table == kKnownTable && row >= 0 && row <= static_cast<int>(cells_.known.size())) {
    cells_.known.insert(cells_.known.begin() + row, CellRow{});
    tablesEdited();
  }
  std::vector<GridRow> grid = observationGrid();
  if (table != kObservationTable || row < 0 || row > static_cast<int>(grid.size())) return;
  grid.insert(grid.begin() + row, GridRow{});
  gridEdited(std::move(grid));
}

void NetworkSession::removeRows(int table, std::vector<int> rows) {
  rows = lastFirst(std::move(rows));
  if (table == kKnownTable) {
    bool removed = false;
    for (int r : rows)
      if (r >= 0 && r < static_cast<int>(cells_.known.size())) {
        cells_.known.erase(cells_.known.begin() + r);
        removed = true;
      }
    if (removed) tablesEdited();
    return;
  }
  if (table != kObservationTable) return;
  std::vector<GridRow> grid = observationGrid();
  for (int r : rows) {
    if (r < 0 || r >= static_cast<int>(grid.size())) continue;
    const std::size_t next = static_cast<std::size_t>(r) + 1;
    if (!grid[r][0].empty() && next < grid.size() && grid[next][0].empty()) grid[next][0] = grid[r][0];
    grid.erase(grid.begin() + r);
  }
  gridEdited(std::move(grid));
}

void NetworkSession::clearCells(int table, const std::vector<TableCell>& cells) {
  if (table == kKnownTable) {
    bool cleared = false;
    for (const TableCell& c : cells)
      if (c.row >= 0 && c.row < static_cast<int>(cells_.known.size()) && c.column >= 0 &&
          c.column < static_cast<int>(CellRow().size()) && !cells_.known[c.row][c.column].empty()) {
        cells_.known[c.row][c.column].clear();
        cleared = true;
      }
    if (cleared) tablesEdited();
    return;
  }
  if (table != kObservationTable) return;
  std::vector<GridRow> grid = observationGrid();
  for (const TableCell& c : cells)
    if (c.row >= 0 && c.row < static_cast<int>(grid.size()) && c.column >= 0 && c.column < kGridColumns)
      grid[c.row][c.column].clear();
  gridEdited(std::move(grid));
}

std::vector<ResultTable> NetworkSession::resultTables() const {
  if (!results_) return {};
  return {results_->points, results_->observations, results_->closures};
}

}  // namespace kestavo::net
