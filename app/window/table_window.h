#pragma once
// The window of a table-based adjustment (控制网…, 水准网…) beside the main
// window: the details and a priori errors, the kind's tables and the
// file's text, the drawing, the results with the figures a reviewer reads
// first, 打开… / 保存…, 计算, 报告… and the status line. The kind's session
// says what the tables, the results and the report are; this window lays
// them out and hands the session what the user did.
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "report/table_session.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace kestavo::window {

class CellTable;
class SvgView;
class NetworkReportDialog;

class TableWindow : public QWidget {
 public:
  // The report's window over the session's results, made by the kind, a
  // dialog of `window`'s.
  using MakeReport = std::function<NetworkReportDialog*(TableWindow& window)>;

  // The network is kept in `keptPath` after every change and restored
  // from it; an unreadable copy is set aside.
  TableWindow(std::unique_ptr<TableSession> session, MakeReport report, const QString& keptPath,
              QWidget* parent = nullptr);
  ~TableWindow() override;

  TableSession& tableSession() { return *session_; }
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
  CellTable* table(int index) const { return tables_.at(index); }
  QTableWidget* resultTable(int index) const { return results_.at(index); }
  QTableWidget* pointResults() const { return resultTable(0); }
  QLabel* summary() const { return summary_; }
  QPlainTextEdit* textBox() const { return text_; }
  SvgView* drawing() const { return drawing_; }
  QTabWidget* outputTabs() const { return output_; }

 private:
  QString named(const char* what) const;  // "Network" + what
  void build();
  QWidget* buildTables();
  QWidget* buildDrawing();
  QWidget* buildResults();
  void store(const std::string& kept);
  // Shows the session anew; the text box too unless it is where the user types.
  void refresh(bool text = true);
  // After any edit: the session's state shown, the text box followed.
  void edited() { refresh(); }

  std::unique_ptr<TableSession> session_;
  MakeReport makeReport_;
  QString keptPath_;
  std::vector<QLineEdit*> details_, apriori_;
  std::vector<CellTable*> tables_;
  std::vector<QTableWidget*> results_;
  QPlainTextEdit* text_ = nullptr;
  QTabWidget* output_ = nullptr;
  SvgView* drawing_ = nullptr;
  QLabel* unplaced_ = nullptr;
  QLabel* outdated_ = nullptr;
  QLabel* summary_ = nullptr;
  QPushButton* report_ = nullptr;
  QLabel* status_ = nullptr;
};

// The kind's window (by its object name), made by `make` the first time
// and again once closed, then shown and raised.
TableWindow* raiseTableWindow(const QString& objectName, const std::function<TableWindow*()>& make);

}  // namespace kestavo::window
