#pragma once
// 水准网…: the level network in a window of its own beside the main
// window. It shows the session (levelling/level_session.h) and hands it
// what the user did: the tables and the text box, 打开… / 保存…, 计算, the
// results with the schematic drawing, 报告… and the status line.
#include <QWidget>
#include <array>
#include <functional>

#include "levelling/level_session.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kestavo::window {

class SvgView;
class NetworkReportDialog;

class LevelWindow : public QWidget {
 public:
  // The network is kept in `keptPath` after every change and restored
  // from it; an unreadable copy is set aside.
  explicit LevelWindow(const QString& keptPath, QWidget* parent = nullptr);
  ~LevelWindow() override;

  level::LevelSession& session() { return session_; }
  // Asks before 打开… replaces a network with input (替换 / 取消).
  std::function<bool(const std::string& question)> ask;

  bool openPath(const QString& path);
  bool savePath(const QString& path);
  bool calculate();
  NetworkReportDialog* openReport();

  QString status() const;
  QTableWidget* benchmarkTable() const { return benchmarks_; }
  QTableWidget* lineTable() const { return lines_; }
  QTableWidget* pointResults() const { return points_; }

 private:
  void build();
  QWidget* buildTables();
  QWidget* buildResults();
  void store(const std::string& kept);
  void refresh(bool text = true);

  level::LevelSession session_;
  QString keptPath_;
  std::array<QLineEdit*, kNetworkDetailCount> details_{};
  std::array<QLineEdit*, 2> apriori_{};
  QTableWidget* benchmarks_ = nullptr;
  QTableWidget* lines_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  SvgView* drawing_ = nullptr;
  QLabel* outdated_ = nullptr;
  QTableWidget* points_ = nullptr;
  QTableWidget* residuals_ = nullptr;
  QTableWidget* routes_ = nullptr;
  QPushButton* report_ = nullptr;
  QLabel* status_ = nullptr;
};

// 水准网… from the job panel: the window over the copy kept beside the job
// at `jobPath`, made once and raised after.
LevelWindow* showLevelWindow(const QString& jobPath, QWidget* owner);

}  // namespace kestavo::window
