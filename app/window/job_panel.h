#pragma once
// The job panel beside the window: the figures of the job, the current
// figure's sixteen inputs and its name as editable cells, 按表计算, the
// job file commands and the status line. It draws the session and hands it
// what the user typed; everything else is the session's.
#include <QGroupBox>
#include <array>

#include "job/job_session.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestavo::window {

class JobPanel : public QGroupBox {
 public:
  explicit JobPanel(JobSession& session, QWidget* parent = nullptr);

  QLineEdit* cell(Column column) const { return cells_[columnIndex(column)]; }
  QPushButton* calculateButton() const { return calculate_; }
  QPushButton* openButton() const { return open_; }
  QPushButton* saveButton() const { return save_; }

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
  QLabel* status_;
};

}  // namespace kestavo::window
