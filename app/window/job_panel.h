#pragma once
// The job panel beside the window: the figures of the job, the current
// figure's sixteen inputs and its name as editable cells, 按表计算, the
// job file commands and the status line. It draws the session and hands it
// what the user typed; everything else is the session's.
#include <QGroupBox>
#include <array>

#include "job/job_session.h"
#include "report/grade.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSvgWidget;

namespace kestavo::window {

class JobPanel : public QGroupBox {
 public:
  explicit JobPanel(JobSession& session, QWidget* parent = nullptr);

  QLineEdit* cell(Column column) const { return cells_[columnIndex(column)]; }
  QPushButton* calculateButton() const { return calculate_; }
  QPushButton* openButton() const { return open_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* reportButton() const { return report_; }
  Grade grade() const;
  // The figure of the last calculation, drawn to scale; empty hides it.
  void showPlot(const std::string& svg);
  QSvgWidget* plot() const { return plot_; }

  // Shows the session anew: the list, every cell, the status line.
  void refresh();
  void refreshCell(Column column);
  void refreshStatus();

 private:
  void refreshList();

  JobSession& session_;
  std::array<QLineEdit*, kColumnCount> cells_{};
  QComboBox* list_;
  QPushButton* add_;
  QPushButton* remove_;
  QPushButton* open_;
  QPushButton* save_;
  QPushButton* calculate_;
  QComboBox* grade_;
  QPushButton* report_;
  QLabel* status_;
  QSvgWidget* plot_;
};

}  // namespace kestavo::window
