// The plane network drawn as it is typed: the points placed from the rows
// that can be used, a row half typed left out and counted.
#include "network/session/network_session.h"

#include "network/file/network_file.h"
#include "network/placing/approximate.h"
#include "network/report/network_plot.h"

namespace kestavo::net {
namespace {

// The approximate coordinates as an adjustment without statistics, for
// the drawing of the network as typed.
NetworkAdjustment placedOnly(const PlaneNetwork& network, const Approximation& start) {
  NetworkAdjustment placed;
  for (const KnownPoint& k : network.known) placed.points.push_back({k.name, true, k.x, k.y});
  for (const std::string& name : network.newPoints()) {
    const auto found = start.points.find(name);
    if (found != start.points.end()) placed.points.push_back({name, false, found->second.x, found->second.y});
  }
  return placed;
}

// The tables without the rows that hold a marked cell (a station whose
// name is marked goes whole), for the drawing; `left` counts the rows
// left out. A priori errors that cannot be used yet stand in as 1: the
// drawing does not weigh.
NetworkCells usableCells(const NetworkCells& cells, const std::vector<CellMark>& marks, int& left) {
  const auto marked = [&](CellPart part, int station, int row) {
    for (const CellMark& m : marks)
      if (m.place.part == part && m.place.station == station && m.place.row == row) return true;
    return false;
  };
  NetworkCells usable;
  usable.details = cells.details;
  usable.apriori = cells.apriori;
  if (marked(CellPart::APriori, 0, 0)) usable.apriori = {"1", "1", "1"};
  left = 0;
  for (int r = 0; r < static_cast<int>(cells.known.size()); ++r) {
    if (marked(CellPart::Known, 0, r)) ++left;
    else usable.known.push_back(cells.known[r]);
  }
  for (int s = 0; s < static_cast<int>(cells.stations.size()); ++s) {
    const StationCells& station = cells.stations[s];
    StationCells kept{station.name, {}};
    for (int r = 0; r < static_cast<int>(station.rows.size()); ++r) {
      const CellRow& row = station.rows[r];
      if (row[0].empty() && row[1].empty() && row[2].empty()) continue;
      if (marked(CellPart::StationName, s, 0) || marked(CellPart::Observation, s, r)) ++left;
      else kept.rows.push_back(row);
    }
    if (!kept.rows.empty()) usable.stations.push_back(std::move(kept));
  }
  return usable;
}

}  // namespace

void NetworkSession::drawAsTyped() {
  plot_.clear();
  unplaced_.clear();
  if (cells_.empty()) return;
  // The rows that can be used are drawn; a row half typed (marked) waits.
  int waiting = 0;
  const NetworkFileRead read = readNetworkFile(cellsText(usableCells(cells_, marks_, waiting)), kNetworkTableLimits);
  if (waiting > 0) unplaced_ = std::to_string(waiting) + " 行尚不能使用（已标出），图中未画。";
  if (!read.network) {
    unplaced_ += read.problem;
    return;
  }
  // What can be placed is drawn; what cannot is listed beside it.
  std::string why;
  Approximation partial;
  const std::optional<Approximation> start = approximateCoordinates(*read.network, why, &partial);
  if (!start) unplaced_ += why;
  const Approximation& placed = start ? *start : partial;
  if (placed.points.empty()) return;
  plot_ = networkPlotSvg(*read.network, placedOnly(*read.network, placed), title());
}

}  // namespace kestavo::net
