#pragma once
// A table-based adjustment as the table window and the page's view show
// it, whatever its kind: the tables of cells with their marks, edited as a
// spreadsheet is (a cell, a row inserted or removed, cells cleared), the
// details and a priori errors, the file's text, the drawing, the results
// as tables and the figures a reviewer looks for first, the files opened
// and saved, the status line. A kind (the plane network, the level
// network) says what its tables and results are; the front ends lay out
// and forward, the same code for every kind.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/project_details.h"
#include "report/result_table.h"

namespace kestavo {

using TableRows = std::vector<std::vector<std::string>>;

// A cell of one of the tables.
struct TableCell {
  int row = 0;
  int column = 0;
  bool operator==(const TableCell&) const = default;
};

// What a kind's window and view hold, as both front ends name and label
// them: `key` begins every control's name ("Network" → NetworkKnown,
// NetworkStatus, …).
struct TableLayout {
  struct Table {
    const char* key;    // "Known": NetworkKnown
    const char* title;  // "已知点"
    std::vector<std::string> header;
  };
  struct Result {
    const char* key;    // "PointResults"
    const char* title;  // "点的坐标与中误差"
  };
  const char* name;  // "控制网": the window's title
  const char* key;   // "Network"
  std::vector<std::string> aprioriLabels;
  std::vector<Table> tables;
  std::vector<Result> results;
  const char* drawingTitle;  // "图形" (as typed) or "略图" (of the last calculation)
  bool drawingFirst;         // the drawing's tab before the results'
  const char* fileFilter;    // "控制网文件 (*.txt *.csv *.in2)"
  std::size_t maxFileBytes;
};

class TableSession {
 public:
  // Called with the tables' file text after every change, to keep it.
  using Store = std::function<void(const std::string& kept)>;
  // Asks the user a question (替换 / 取消); true to go on.
  using Ask = std::function<bool(const std::string& question)>;

  virtual ~TableSession() = default;
  virtual const TableLayout& layout() const = 0;

  virtual void setStore(Store store) = 0;
  // The copy kept from the last session; false when it cannot be used (the
  // session starts empty and says so; the front end sets the copy aside).
  virtual bool restore(std::string_view kept) = 0;

  virtual std::string detail(NetworkDetail detail) const = 0;
  virtual void editDetail(NetworkDetail detail, std::string text) = 0;
  virtual std::string apriori(int column) const = 0;
  virtual std::string aprioriMark(int column) const = 0;
  virtual void editAPriori(int column, std::string text) = 0;

  // Table `table` of the layout's: its rows as typed, a cell's reason to be
  // marked ("" for none), and its edits. A row past the last is added.
  virtual TableRows tableRows(int table) const = 0;
  virtual std::string tableMark(int table, int row, int column) const = 0;
  virtual void editCell(int table, int row, int column, std::string text) = 0;
  // An empty row before `row` (at the end for the row past the last).
  virtual void insertRow(int table, int row) = 0;
  // The rows given, in one change; rows past the last are ignored.
  virtual void removeRows(int table, std::vector<int> rows) = 0;
  // The cells given emptied, in one change.
  virtual void clearCells(int table, const std::vector<TableCell>& cells) = 0;

  // The file's text, as the text box shows it; edited there, the tables follow.
  virtual const std::string& text() const = 0;
  virtual void editText(std::string text) = 0;
  virtual const std::string& status() const = 0;
  virtual void tell(const std::string& message) = 0;
  virtual bool hasInput() const = 0;

  // 打开… (nothing given back: opened), 保存… and what was saved.
  virtual std::optional<std::string> open(std::string_view bytes, const std::string& fileName,
                                          const Ask& replace) = 0;
  virtual std::string saveBytes() const = 0;
  virtual std::string saveName() const = 0;
  virtual void saved(const std::string& where, std::size_t bytes) = 0;

  virtual bool calculate() = 0;
  virtual bool hasResults() const = 0;
  // The results' tables in the layout's order (none before a calculation).
  virtual std::vector<ResultTable> resultTables() const = 0;
  // What a reviewer reads first: the conclusion, then s0 and the other
  // figures of the calculation ("s0 = 1.23″", "m_β = 1.74″ 合格", …).
  virtual std::string conclusion() const = 0;
  virtual std::vector<std::string> keyFigures() const = 0;
  virtual std::optional<std::string> resultsOutdated() const = 0;
  // The drawing (SVG, "" for none) and what it leaves out, and why.
  virtual const std::string& plot() const = 0;
  virtual const std::string& unplaced() const = 0;
};

// The first line of the results: "以下是 16:05:12 的计算结果，…" once the
// tables changed after it, else "".
inline std::string outdatedText(const TableSession& session) {
  const auto outdated = session.resultsOutdated();
  return outdated ? "以下是 " + *outdated + " 的计算结果，表中数据此后已改动。" : "";
}

}  // namespace kestavo
