#pragma once
// The main window with the job panel beside it. The window itself, Form1,
// is exactly as it is alone; its 计 算 fills the panel's cells as the user
// confirms each value, and 按表计算 runs the same calculation from them.
#include <QString>
#include <QWidget>

#include "job/job_session.h"

namespace kestavo::window {

class Form1;
class JobPanel;
class ReportWindow;
class FieldBookDialog;

class JobWindow : public QWidget {
 public:
  // The job is kept in `storePath` after every change and restored from
  // it at start.
  explicit JobWindow(const QString& storePath);
  ~JobWindow() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 public:
  Form1& form() const { return *form_; }
  JobPanel& panel() const { return *panel_; }
  JobSession& session() { return session_; }

  // The job file commands without their dialogs; false, with the reason
  // on the status line, when the file could not be used.
  bool openPath(const QString& path);
  bool savePath(const QString& path);
  // The report of the job's figures in its own window (报告…, Ctrl+R).
  ReportWindow* openReport();
  // 手簿…: the current figure's field book in its own window.
  FieldBookDialog* openFieldBook();

 private:
  void calculateFromTable();
  void calculateFromPrompts();
  void openJob();
  void saveJob();
  void store(const std::string& jobFile);
  void storeBook(const std::string& bookFile);
  void showPlot(Outcome outcome);

  JobSession session_;
  QString storePath_;
  QString bookPath_;  // the field book kept beside the job
  FieldBookDialog* fieldBook_ = nullptr;
  Form1* form_;
  JobPanel* panel_;
};

// Where the job is kept between sessions: the user's application data
// folder.
QString defaultStorePath();

}  // namespace kestavo::window
