#pragma once
// The job panel beside the window: the figures of the job, the current
// figure's sixteen inputs and its name as editable cells, 按表计算, the
// job file commands and the status line. It draws the session and hands it
// what the user typed; everything else is the session's.
#include <QGroupBox>
#include <array>
#include <functional>

#include "job/job_session.h"
#include "standard/grade.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSvgWidget;

namespace kestavo::window {

// The panel's box stands in the window's first frame; its controls are
// made just after it (or the moment anything asks for one), so that the
// window appears as fast as it does alone.
class JobPanel : public QGroupBox {
 public:
  // What the panel's commands do, wired when the controls are made.
  struct Actions {
    std::function<void()> calculate, open, save, report, fieldBook;
    // 控制网…, 水准网… and 水准手簿…: the networks' windows.
    std::function<void()> network, level, levelBook;
  };

  JobPanel(JobSession& session, Actions actions, QWidget* parent = nullptr);
  // With Form1 beside it, the window fits a 1280-pixel-wide screen.
  static constexpr int kWidthPixels = 270;

  // Makes the controls, once.
  void build();
  bool built() const { return list_ != nullptr; }

  QLineEdit* cell(Column column) { return build(), cells_[columnIndex(column)]; }
  QPushButton* calculateButton() { return build(), calculate_; }
  QPushButton* openButton() { return build(), open_; }
  QPushButton* saveButton() { return build(), save_; }
  QPushButton* reportButton() { return build(), report_; }
  QPushButton* fieldBookButton() { return build(), fieldBook_; }
  QPushButton* networkButton() { return build(), network_; }
  QPushButton* levelButton() { return build(), level_; }
  Grade grade();
  // The figure of the last calculation, drawn to scale; empty clears it.
  void showPlot(const std::string& svg);
  QSvgWidget* plot() { return build(), plot_; }

  // Asks for the figure's details (项目信息…) and hands them to the session.
  void editDetails();
  // 导入起算点…: A and B of the current figure from two points of a
  // coordinate file (.dat) or CSV list, chosen by the user.
  void importKnownPoints(const QString& path);
  // Shows the session anew: the list, every cell, the grade, the status line.
  void refresh();
  void refreshCell(Column column);
  void refreshStatus();

 private:
  void refreshList();

  JobSession& session_;
  Actions actions_;
  std::array<QLineEdit*, kColumnCount> cells_{};
  QComboBox* list_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* remove_ = nullptr;
  QPushButton* open_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* fieldBook_ = nullptr;
  QPushButton* network_ = nullptr;
  QPushButton* level_ = nullptr;
  QPushButton* levelBook_ = nullptr;
  QPushButton* calculate_ = nullptr;
  QComboBox* grade_ = nullptr;
  QPushButton* report_ = nullptr;
  QPushButton* details_ = nullptr;
  QPushButton* import_ = nullptr;
  QLabel* status_ = nullptr;
  QSvgWidget* plot_ = nullptr;
};

}  // namespace kestavo::window
