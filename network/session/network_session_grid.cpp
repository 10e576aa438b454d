// The stations' observations as one table of rows, as a field book lists
// them, for front ends that show them so.
#include "network/session/network_session.h"

namespace kestavo::net {
namespace {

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

std::vector<StationCells> stationsOf(const std::vector<NetworkSession::GridRow>& grid) {
  std::vector<StationCells> stations;
  for (const auto& row : grid) {
    if (!row[0].empty() || stations.empty()) stations.push_back({row[0], {}});
    const CellRow cells{row[1], row[2], row[3]};
    if (!cells[0].empty() || !cells[1].empty() || !cells[2].empty()) stations.back().rows.push_back(cells);
  }
  // A last station of nothing at all is the table's empty last row.
  if (!stations.empty() && stations.back().name.empty() && stations.back().rows.empty()) stations.pop_back();
  return stations;
}

}  // namespace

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

void NetworkSession::editObservationGrid(int row, int column, std::string text) {
  std::vector<GridRow> grid = observationGrid();
  if (row == static_cast<int>(grid.size())) grid.emplace_back();
  if (grid.at(row).at(column) == text) return;
  grid[row][column] = std::move(text);
  cells_.stations = stationsOf(grid);
  tablesEdited();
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

}  // namespace kestavo::net
