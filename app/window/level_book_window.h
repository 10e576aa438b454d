#pragma once
// 水准手簿…: the levelling book typed station by station in a window of its
// own beside the main window. It shows the entry (levelbook/book_entry.h)
// and hands it what was typed: one row a station, its cells left to right
// in the grade's observing order, Enter moving on to the next; the station's
// computed cells and checks beside it, a station over a limit marked with
// 重测本站; 生成水准网 opening the sections in the level window.
#include <QWidget>

#include "levelbook/book_entry.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace kestavo::window {

class LevelBookWindow : public QWidget {
 public:
  // The book is kept in `keptPath` after every change and restored from it.
  LevelBookWindow(const QString& keptPath, const QString& jobPath, QWidget* parent = nullptr);

  levelbook::BookEntry& entry() { return entry_; }
  QTableWidget* table() const { return table_; }
  // What the station view shows, line by line.
  QString stationText() const;
  QString status() const;
  // 生成水准网: false, with the status line saying why, when there is no
  // section yet.
  bool makeLevelNetwork();

 private:
  void build();
  void rebuildTable();
  void showStation(int station);
  void typed(int row, int column, const QString& text);
  void store();

  levelbook::BookEntry entry_;
  QString keptPath_, jobPath_;
  std::vector<levelbook::BookField> columns_;
  QComboBox* grade_ = nullptr;
  QComboBox* standard_ = nullptr;
  QComboBox* kind_ = nullptr;
  QLabel* order_ = nullptr;
  QTableWidget* table_ = nullptr;
  QLabel* view_ = nullptr;
  QLabel* status_ = nullptr;
  bool filling_ = false;
};

// 水准手簿… from the job panel: the window over the copy kept beside the
// job at `jobPath`, made once and raised after.
void showLevelBookWindow(const QString& jobPath, QWidget* owner);

}  // namespace kestavo::window
