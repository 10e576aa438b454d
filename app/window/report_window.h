#pragma once
// The report of the job's figures in a window of its own, with the
// commands to hand it in: print, PDF, HTML, CSV, copy.
#include <QWidget>
#include <vector>

#include "report/report.h"

class QTextBrowser;

namespace kestavo::window {

class ReportWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ReportWindow(std::vector<Report> reports, QWidget* parent = nullptr);

  const std::vector<Report>& reports() const { return reports_; }

  // The commands without their dialogs; false when the file could not be
  // written.
  bool exportPdfTo(const QString& path) const;
  bool saveHtmlTo(const QString& path) const;
  bool saveCsvTo(const QString& path) const;
  void copyToClipboard() const;

  void print();

 private:
  void exportPdf();
  void saveHtml();
  void saveCsv();

  std::vector<Report> reports_;
  QTextBrowser* view_;
};

// Prints the reports through Qt's print dialog.
void printWithDialog(const std::vector<Report>& reports, QWidget* parent);

}  // namespace kestavo::window
