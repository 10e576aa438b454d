#pragma once
// The plane network as the window and the page enter it, for each front
// end to draw: the tables of cells kept as typed with every unusable cell
// marked, the file's text that a text box shows, the drawing as it is
// typed, the files opened and saved, the calculation by kestavo-net's own
// path and its results, the status line. The front ends only show what
// this holds and hand it what the user did.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "network/session/session_cells.h"
#include "network/session/session_results.h"
#include "report/table_session.h"

namespace kestavo::net {

class NetworkSession : public TableSession {
 public:
  // 控制网: its tables (0 the known points, 1 the observations as one
  // table), its results (the points, the observations, the routes).
  static const TableLayout& networkLayout();
  const TableLayout& layout() const override { return networkLayout(); }

  void setStore(Store store) override { store_ = std::move(store); }
  // The network kept from the last session. False when the copy cannot be
  // used: the session then starts empty, the status line says so, and the
  // front end must set the copy aside before anything is stored over it.
  // Stores nothing.
  bool restore(std::string_view kept) override;

  const NetworkCells& cells() const { return cells_; }
  // The plane-network file's text of the tables, as the text box shows it.
  const std::string& text() const override { return text_; }
  const std::string& status() const override { return status_; }
  // Every cell that cannot be used, with the reason.
  const std::vector<CellMark>& marks() const { return marks_; }
  // The reason a cell is marked, or "".
  std::string markAt(const CellPlace& place) const;
  bool hasInput() const override { return !cells_.empty(); }

  // The text box was edited: the tables follow it; the text stays as typed.
  void editText(std::string text) override;
  void editDetail(NetworkDetail detail, std::string text) override;
  void editAPriori(int column, std::string text) override;
  std::string detail(NetworkDetail detail) const override { return cells_.details[static_cast<int>(detail)]; }
  std::string apriori(int column) const override { return cells_.apriori.at(column); }
  std::string aprioriMark(int column) const override { return markAt({CellPart::APriori, 0, 0, column}); }
  // A known point's cell; a row past the last is added.
  void editKnown(int row, int column, std::string text);
  void removeKnown(int row);
  // A station's name; a station past the last is added.
  void editStation(int station, std::string name);
  void removeStation(int station);
  // An observation's cell at `station`; a row past the last is added.
  void editObservation(int station, int row, int column, std::string text);
  void removeObservation(int station, int row);

  // The stations' observations as one table, as a field book lists them:
  // 测站, 照准点, 类别, 观测值, the station's name on its first row only.
  // A name typed in 测站 starts a new station there; emptied, the rows
  // join the station above.
  using GridRow = std::array<std::string, 4>;
  std::vector<GridRow> observationGrid() const;
  // A row past the last is added.
  void editObservationGrid(int row, int column, std::string text);
  // The reason a cell of that table is marked, or "".
  std::string gridMark(int row, int column) const;

  // The two tables as the table window edits them: 0 the known points, 1
  // the observations' table above. A row removed from the observations
  // that begins a station hands its name to the station's next row.
  TableRows tableRows(int table) const override;
  std::string tableMark(int table, int row, int column) const override;
  void editCell(int table, int row, int column, std::string text) override;
  void insertRow(int table, int row) override;
  void removeRows(int table, std::vector<int> rows) override;
  void clearCells(int table, const std::vector<TableCell>& cells) override;

  // 打开…: the file's bytes (UTF-8 or GB18030). A file that cannot be used
  // changes nothing, and its problem, naming the line, is given back and
  // shown. Over a network with input `replace` is asked first; a no keeps
  // the network and says so. Nothing given back: the file was opened.
  std::optional<std::string> open(std::string_view bytes, const std::string& fileName,
                                  const Ask& replace = {}) override;
  // 保存…: the file as network_file writes it (UTF-8 with a byte-order
  // mark, CRLF); the tables' text as it stands where it cannot be read yet.
  std::string saveBytes() const override;
  std::string saveName() const override;  // "<project or 控制网>.txt"
  void saved(const std::string& where, std::size_t bytes) override;

  // 计算: read, approximate, adjust, judge, as kestavo-net does. False,
  // with the reason on the status line, when there is no result.
  bool calculate() override;
  const std::optional<NetworkResults>& results() const { return results_; }
  bool hasResults() const override { return results_.has_value(); }
  std::vector<ResultTable> resultTables() const override;
  std::string conclusion() const override { return results_ ? results_->conclusion : ""; }
  std::vector<std::string> keyFigures() const override { return results_ ? results_->figures : std::vector<std::string>{}; }
  // The shown results are from before an edit: when they were calculated.
  std::optional<std::string> resultsOutdated() const override;
  // The drawing: the results' after a calculation, else the points placed
  // from the rows as typed that can be used (empty when none can be
  // placed): a row half typed leaves the rest drawn.
  const std::string& plot() const override { return plot_; }
  // Points of the tables that cannot be placed yet, as the drawing lists them.
  const std::string& unplaced() const override { return unplaced_; }

  // What the status line says next, for what the front end did.
  void tell(const std::string& message) override { status_ = message; }

 private:
  void tablesEdited();  // after any edit of the cells
  void gridEdited(std::vector<GridRow> grid);
  void changed();       // the marks, the drawing and the kept copy follow
  void drawAsTyped();
  // The report's title: the project's name, or the opened file's, or 控制网.
  std::string title() const;

  NetworkCells cells_;
  std::string text_;
  std::string fileName_;  // of the file last opened
  std::vector<CellMark> marks_;
  std::string status_;
  std::optional<NetworkResults> results_;
  bool resultsEdited_ = false;
  std::string plot_;
  std::string unplaced_;
  Store store_;
};

}  // namespace kestavo::net
