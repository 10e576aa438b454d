#pragma once
// A table of cells that edits as a spreadsheet does: a key typed on a cell
// starts editing it, Enter moves on to the next cell (as in the job's
// table), Delete clears the selected cells, and rows are inserted and
// removed by keys or the context menu. It only forwards what the user did;
// what the table holds comes back from the session through show().
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

#include "report/table_session.h"

class QAction;

namespace kestavo::window {

class CellTable : public QTableWidget {
 public:
  CellTable(const char* objectName, const std::vector<std::string>& header, QWidget* parent);

  // What the user did, for the window to hand on.
  std::function<void(int row, int column, const std::string& text)> edited;
  std::function<void(int row)> insertRow;
  std::function<void(std::vector<int> rows)> removeRows;
  std::function<void(std::vector<TableCell> cells)> clearCells;

  // `rows` as typed and one empty row to type a new one in; `mark(row,
  // column)` a cell's reason to be marked ("" for none), shown as its
  // tooltip on a tinted cell. Nothing is forwarded while it fills.
  void show(const TableRows& rows, const std::function<std::string(int, int)>& mark);

  // The commands of the context menu and their keys.
  QAction* insertAction() const { return insert_; }
  QAction* removeAction() const { return remove_; }
  QAction* clearAction() const { return clear_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  void moveToNextCell();
  std::vector<int> selectedRows() const;
  QAction* insert_;
  QAction* remove_;
  QAction* clear_;
};

}  // namespace kestavo::window
