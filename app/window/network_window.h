#pragma once
// 控制网…: the plane network in a window of its own beside the main
// window. It shows the session (network/network_session.h) and hands it
// what the user did: the tables and the text box, the drawing, 打开… /
// 保存…, 计算, the results, 报告… and the status line.
#include <QWidget>
#include <array>
#include <functional>

#include "network/session/network_session.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace kestavo::window {

class SvgView;
class NetworkReportDialog;

class NetworkWindow : public QWidget {
 public:
  // The network is kept in `keptPath` after every change and restored
  // from it; an unreadable copy is set aside.
  explicit NetworkWindow(const QString& keptPath, QWidget* parent = nullptr);
  ~NetworkWindow() override;

  net::NetworkSession& session() { return session_; }
  // Asks before 打开… replaces a network with input; a message box unless
  // replaced (by tests).
  std::function<bool(const std::string& question)> ask;

  // The commands without their dialogs; false, with the reason on the
  // status line, when the file could not be used or written.
  bool openPath(const QString& path);
  bool savePath(const QString& path);
  bool calculate();
  NetworkReportDialog* openReport();

  QString status() const;
  QTableWidget* knownTable() const { return known_; }
  QTableWidget* observationTable() const { return observations_; }
  QTableWidget* pointResults() const { return points_; }
  QPlainTextEdit* textBox() const { return text_; }
  SvgView* drawing() const { return drawing_; }

 private:
  void build();
  QWidget* buildTables();
  QWidget* buildResults();
  void store(const std::string& kept);
  void openFile();
  void saveFile();
  // Shows the session anew; the text box too unless it is where the user types.
  void refresh(bool text = true);

  net::NetworkSession session_;
  QString keptPath_;
  std::array<QLineEdit*, net::kNetworkDetailCount> details_{};
  std::array<QLineEdit*, 3> apriori_{};
  QTableWidget* known_ = nullptr;
  QTableWidget* observations_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  SvgView* drawing_ = nullptr;
  QLabel* unplaced_ = nullptr;
  QLabel* outdated_ = nullptr;
  QTableWidget* points_ = nullptr;
  QTableWidget* residuals_ = nullptr;
  QTableWidget* closures_ = nullptr;
  QPushButton* report_ = nullptr;
  QLabel* status_ = nullptr;
};

// 控制网… from the job panel: the window over the copy kept beside the job
// at `jobPath`, made once and raised after.
void showNetworkWindow(const QString& jobPath, QWidget* owner);

}  // namespace kestavo::window
