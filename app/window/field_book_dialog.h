#pragma once
// 手簿…: the current figure's field book, a round at a time. One row per
// target with its face-left and face-right cells; 2C, the mean and the
// reduced direction appear as the readings are typed, the round's marks and
// the station's checks below them. It draws the session's field book and
// hands it what the user typed.
#include <QDialog>
#include <array>
#include <functional>

#include "fieldbook/book_view.h"
#include "job/job_session.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestavo::window {

class FieldBookDialog : public QDialog {
 public:
  // `cellsChanged` is told when 填入角度 has written the figure's cells.
  FieldBookDialog(JobSession& session, std::function<void()> cellsChanged, QWidget* parent = nullptr);

  // A field book file opened in place of the job's readings (asking first
  // when there are some); saved whole.
  bool openPath(const QString& path);
  bool savePath(const QString& path);
  // 填入角度: the eight angles into the figure's cells, asking before any
  // value is replaced.
  void fillAngles();

  static constexpr int kRows = 4;  // three targets and the closing one
  QLineEdit* reading(int row, bool right) { return (right ? rights_ : lefts_)[row]; }
  QLabel* twoC(int row) { return twoC_[row]; }
  QLabel* state() { return state_; }
  QLabel* stationLines() { return station_; }
  QComboBox* stationChooser() { return stations_; }
  QPushButton* nextRoundButton() { return nextRound_; }
  QPushButton* fillButton() { return fill_; }
  Role station() const { return station_role_; }
  int round() const { return round_; }

  void showStation(Role station);
  void showRound(int round);

 protected:
  void done(int result) override;

 private:
  void refresh();
  int rowsShown() const;
  QLineEdit* cell(BookCell c);
  // Enter in a cell: the next cell in observing order, or the next round.
  void moveOnFrom(BookCell from);
  void orderCells();

  JobSession& session_;
  std::function<void()> cellsChanged_;
  Role station_role_ = Role::A;
  int round_ = 0;
  QComboBox* stations_;
  QComboBox* rounds_;
  QComboBox* instrument_;
  QLabel* limits_;
  std::array<QLabel*, kRows> targets_{};
  std::array<QLineEdit*, kRows> lefts_{}, rights_{};
  std::array<QLabel*, kRows> twoC_{}, means_{}, reduced_{};
  QLabel* marks_;
  QLabel* state_;
  QLabel* station_;
  QLabel* status_;
  QPushButton* nextRound_;
  QPushButton* nextStation_;
  QPushButton* fill_;
};

}  // namespace kestavo::window
