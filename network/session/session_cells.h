#pragma once
// A plane network as the window's tables hold it: every cell's text as
// typed, whether or not it can be used, and the plane-network file's text
// that the tables make and that a text box shows. A file's text becomes
// tables line by line as the file reader takes it; what a cell cannot
// hold is marked with the reason, never dropped.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "network/model/plane_network.h"

namespace kestavo::net {

// An observation row: 照准点, 类别 (方向, 距离, 方位角; L, S, A as the
// file writes them are taken too), 观测值.
enum ObservationColumn { kTarget = 0, kKind = 1, kValue = 2 };
// A known point's row: 点名, X, Y.
enum KnownColumn { kKnownName = 0, kKnownX = 1, kKnownY = 2 };

using CellRow = std::array<std::string, 3>;

struct StationCells {
  std::string name;
  std::vector<CellRow> rows;
  bool operator==(const StationCells&) const = default;
};

struct NetworkCells {
  std::array<std::string, kNetworkDetailCount> details;
  CellRow apriori;  // mβ (″), a (mm), b (mm/km)
  std::vector<CellRow> known;
  std::vector<StationCells> stations;

  bool empty() const;
  bool operator==(const NetworkCells&) const = default;
};

// Where a cell is: the a priori row, a known point's row, a station's
// name (column 0) or one of its observation rows.
enum class CellPart { APriori, Known, StationName, Observation };
struct CellPlace {
  CellPart part = CellPart::APriori;
  int station = 0;  // for StationName and Observation
  int row = 0;      // for Known and Observation
  int column = 0;
  bool operator==(const CellPlace&) const = default;
};

struct CellMark {
  CellPlace place;
  std::string reason;  // "不是数", "分或秒不应达到 60", …
};

// The kind's name as the tables show it, for the file's letter (L → 方向).
const char* kindCellText(char letter);

// The file's text for the tables: the details, the a priori row, the known
// points, each station and its observations; LF line ends, no byte-order
// mark (the text box's form).
std::string cellsText(const NetworkCells& cells);

// The tables for a file's text (UTF-8, no byte-order mark): comments other
// than the details are not kept. Fields are split at commas, blanks around
// them dropped; a fourth field and more stay in the last cell, so that the
// cell shows them and its mark says why they cannot be used.
NetworkCells textCells(std::string_view text);

// Every cell that cannot be used, with the reason, in the tables' order.
std::vector<CellMark> cellMarks(const NetworkCells& cells);

}  // namespace kestavo::net
