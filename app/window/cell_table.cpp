#include "app/window/cell_table.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <set>

#include "app/window/network_widgets.h"

namespace kestavo::window {
namespace {

QAction* command(const QString& text, const QList<QKeySequence>& keys, QWidget* table) {
  auto* action = new QAction(text, table);
  action->setShortcuts(keys);
  // Only while the table itself has the focus: in a cell's editor the keys
  // edit the text.
  action->setShortcutContext(Qt::WidgetShortcut);
  table->addAction(action);
  return action;
}

}  // namespace

CellTable::CellTable(const char* objectName, const std::vector<std::string>& header, QWidget* parent)
    : QTableWidget(0, static_cast<int>(header.size()), parent) {
  setObjectName(QString::fromUtf8(objectName));
  QStringList labels;
  for (const std::string& h : header) labels << QString::fromStdString(h);
  setHorizontalHeaderLabels(labels);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // A key typed on a cell starts editing it with that key, as in a spreadsheet.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  insert_ = command(QStringLiteral("插入行"),
                    {QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_Plus)}, this);
  remove_ = command(QStringLiteral("删除行"),
                    {QKeySequence(Qt::CTRL | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_Minus)}, this);
  clear_ = command(QStringLiteral("清除内容"), {QKeySequence(Qt::Key_Delete)}, this);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(insert_, &QAction::triggered, this, [this] {
    if (insertRow) insertRow(std::max(0, currentRow()));
  });
  connect(remove_, &QAction::triggered, this, [this] {
    if (removeRows) removeRows(selectedRows());
  });
  connect(clear_, &QAction::triggered, this, [this] {
    std::vector<TableCell> cells;
    for (const QModelIndex& index : selectedIndexes()) cells.push_back({index.row(), index.column()});
    if (cells.empty() && currentIndex().isValid()) cells.push_back({currentRow(), currentColumn()});
    if (clearCells && !cells.empty()) clearCells(std::move(cells));
  });
  connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (edited) edited(item->row(), item->column(), item->text().toStdString());
  });
}

std::vector<int> CellTable::selectedRows() const {
  std::set<int> rows;
  for (const QModelIndex& index : selectedIndexes()) rows.insert(index.row());
  if (rows.empty() && currentRow() >= 0) rows.insert(currentRow());
  return {rows.begin(), rows.end()};
}

void CellTable::show(const TableRows& rows, const std::function<std::string(int, int)>& mark) {
  const QSignalBlocker hold(this);
  const int columns = columnCount();
  setRowCount(static_cast<int>(rows.size()) + 1);
  for (int r = 0; r <= static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < columns; ++c) {
      const bool typed = r < static_cast<int>(rows.size()) && c < static_cast<int>(rows[r].size());
      const QString text = typed ? QString::fromStdString(rows[r][c]) : QString();
      QTableWidgetItem* cell = item(r, c);
      if (!cell) {
        cell = new QTableWidgetItem;
        setItem(r, c, cell);
      }
      if (cell->text() != text) cell->setText(text);
      const std::string reason = typed ? mark(r, c) : std::string();
      cell->setToolTip(QString::fromStdString(reason));
      cell->setData(Qt::AccessibleDescriptionRole, QString::fromStdString(reason));
      cell->setBackground(reason.empty() ? QBrush() : QBrush(markedCellTint()));
    }
}

void CellTable::moveToNextCell() {
  const int row = currentRow(), column = currentColumn();
  if (row < 0) return;
  if (column + 1 < columnCount()) setCurrentCell(row, column + 1);
  else if (row + 1 < rowCount()) setCurrentCell(row + 1, 0);
}

// Enter on a cell that is not being edited moves on, as it does from an editor.
void CellTable::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
    moveToNextCell();
    return event->accept();
  }
  QTableWidget::keyPressEvent(event);
}

// Enter in an editor commits the cell with this hint (Tab and a click
// elsewhere give others): the next cell becomes the current one.
void CellTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTableWidget::closeEditor(editor, hint);
  if (hint == QAbstractItemDelegate::SubmitModelCache) moveToNextCell();
}

}  // namespace kestavo::window
