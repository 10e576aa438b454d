#pragma once
// The report of the job's figures in a window of its own, with the
// commands to hand it in: print, PDF, HTML, CSV, copy.
#include <QWidget>
#include <vector>

#include "report/coordinate_file.h"
#include "report/dxf_writer.h"
#include "report/report.h"

class QLabel;
class QTextBrowser;

namespace kestavo::window {

class ReportWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ReportWindow(std::vector<Report> reports, QWidget* parent = nullptr);

  const std::vector<Report>& reports() const { return reports_; }

  // The commands without their dialogs; false when the file could not be
  // written. The window's status line says where the file went, or that
  // it could not be written.
  bool exportPdfTo(const QString& path);
  bool saveHtmlTo(const QString& path);
  bool saveCsvTo(const QString& path);
  bool saveXlsxTo(const QString& path);
  // The drawing for a plot scale 1:plotScale.
  bool saveDxfTo(const QString& path, double plotScale = kDefaultPlotScale);
  // Without the points of figures that do not pass; the status line says
  // which were left out and why.
  bool saveCoordinatesTo(const QString& path, TextEncoding encoding);
  QString status() const;
  void copyToClipboard() const;

  void print();

 private:
  void exportPdf();
  void saveHtml();
  void saveCsv();
  void saveXlsx();
  void saveDxf();
  void saveCoordinates();

  bool tellSaved(bool saved, const QString& path, const char* what);
  // Writes bytes, or tells the problem that kept them from being made.
  bool saveMade(const QString& path, const std::string& bytes, const std::string& problem,
                const char* what);

  std::vector<Report> reports_;
  QTextBrowser* view_;
  QLabel* status_;
};

// Prints the reports through Qt's print dialog.
void printWithDialog(const std::vector<Report>& reports, QWidget* parent);

}  // namespace kestavo::window
