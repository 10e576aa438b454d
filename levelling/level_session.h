#pragma once
// The level network as the window and the page enter it: the tables of
// cells kept as typed with every unusable cell marked, the levelling
// file's text that a text box shows, the files opened and saved, the
// calculation by kestavo-level's own path and its results, the status
// line. The front ends only show what this holds and hand it what the
// user did.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levelling/level_network.h"
#include "levelling/level_report.h"
#include "report/result_table.h"
#include "report/table_session.h"

namespace kestavo::level {

// 起点, 终点, 高差 (m), 长度 (km) or 测站数.
enum LineColumn { kFrom = 0, kTo = 1, kDh = 2, kSize = 3 };

struct LevelCells {
  std::array<std::string, kNetworkDetailCount> details;
  std::array<std::string, 2> apriori;  // m (mm), and L (per km) or n (per station); empty: L
  std::vector<std::array<std::string, 2>> benchmarks;  // 点名, H (m)
  std::vector<std::array<std::string, 4>> lines;
  bool empty() const;
  bool operator==(const LevelCells&) const = default;
};

enum class LevelPart { APriori, Benchmark, Line };
struct LevelPlace {
  LevelPart part = LevelPart::APriori;
  int row = 0;
  int column = 0;
  bool operator==(const LevelPlace&) const = default;
};
struct LevelMark {
  LevelPlace place;
  std::string reason;
};

// The file's text for the tables (LF, no byte-order mark), and the tables
// for a file's text: two fields make a benchmark, any other count a line.
std::string levelCellsText(const LevelCells& cells);
LevelCells levelTextCells(std::string_view text);
std::vector<LevelMark> levelCellMarks(const LevelCells& cells);

struct LevelResults {
  std::string calculatedAt;
  std::string conclusion;
  bool needsAttention = false;
  ResultTable points;  // 点名, 类型, H (m), mH (mm)
  ResultTable lines;   // 序号, 起点, 终点, 高差, 长度, v, r, w, 检验
  ResultTable routes;  // 路线, 类型, 点, W, L|n, 限差, 结论
  std::vector<std::string> figures;  // s0 and the χ² test
  std::string csv;     // what kestavo-level --format csv writes
  std::string html;
  std::string plot;    // the schematic drawing, SVG
  // The calculation kept whole, for the hand-over files.
  std::shared_ptr<const LevelReport> report;
};

class LevelSession : public TableSession {
 public:
  // 水准网: its tables (0 the benchmarks, 1 the lines), its results (the
  // points, the lines, the routes); the drawing is the last calculation's.
  static const TableLayout& levelLayout();
  const TableLayout& layout() const override { return levelLayout(); }

  void setStore(Store store) override { store_ = std::move(store); }
  // As the plane network's: false, starting empty with the status line
  // saying so, for a copy that cannot be used; stores nothing.
  bool restore(std::string_view kept) override;

  const LevelCells& cells() const { return cells_; }
  const std::string& text() const override { return text_; }
  const std::string& status() const override { return status_; }
  const std::vector<LevelMark>& marks() const { return marks_; }
  std::string markAt(const LevelPlace& place) const;
  bool hasInput() const override { return !cells_.empty(); }

  void editText(std::string text) override;
  void editDetail(NetworkDetail detail, std::string text) override;
  void editAPriori(int column, std::string text) override;
  std::string detail(NetworkDetail detail) const override { return cells_.details[static_cast<int>(detail)]; }
  std::string apriori(int column) const override { return cells_.apriori.at(column); }
  std::string aprioriMark(int column) const override { return markAt({LevelPart::APriori, 0, column}); }
  // A row past the last is added.
  void editBenchmark(int row, int column, std::string text);
  void editLine(int row, int column, std::string text);
  void removeBenchmark(int row);
  void removeLine(int row);

  TableRows tableRows(int table) const override;
  std::string tableMark(int table, int row, int column) const override;
  void editCell(int table, int row, int column, std::string text) override;
  void insertRow(int table, int row) override;
  void removeRows(int table, std::vector<int> rows) override;
  void clearCells(int table, const std::vector<TableCell>& cells) override;

  std::optional<std::string> open(std::string_view bytes, const std::string& fileName,
                                  const Ask& replace = {}) override;
  // The tables' text as the levelling file: UTF-8 with a byte-order mark, CRLF.
  std::string saveBytes() const override;
  std::string saveName() const override;  // "<project or 水准网>.txt"
  void saved(const std::string& where, std::size_t bytes) override;

  bool calculate() override;
  const std::optional<LevelResults>& results() const { return results_; }
  bool hasResults() const override { return results_.has_value(); }
  std::vector<ResultTable> resultTables() const override;
  std::string conclusion() const override { return results_ ? results_->conclusion : ""; }
  std::vector<std::string> keyFigures() const override { return results_ ? results_->figures : std::vector<std::string>{}; }
  std::optional<std::string> resultsOutdated() const override;
  // The schematic drawing of the last calculation; nothing left out.
  const std::string& plot() const override { return results_ ? results_->plot : unplaced_; }
  const std::string& unplaced() const override { return unplaced_; }
  void tell(const std::string& message) override { status_ = message; }

 private:
  void tablesEdited();
  void changed();
  // The rows of table `table` (0 benchmarks, 1 lines) through `edit`.
  template <typename Edit>
  void editRows(int table, Edit edit);

  LevelCells cells_;
  std::string text_;
  std::string fileName_;  // of the file last opened
  std::vector<LevelMark> marks_;
  std::string status_;
  std::optional<LevelResults> results_;
  bool resultsEdited_ = false;
  std::string unplaced_;  // always empty
  Store store_;
};

}  // namespace kestavo::level
