#include "app/window/report_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/window/file_writing.h"
#include "app/window/report_document.h"
#include "report/dxf_writer.h"
#include "report/job_report.h"
#include "report/report_csv.h"
#include "report/report_render.h"
#include "report/xlsx_writer.h"

namespace kestavo::window {
namespace {

bool writeFile(const QString& path, const std::string& bytes) {
  return writeAtomically(path, bytes).isEmpty();
}

QPushButton* command(const char* name, const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setAccessibleName(text);
  b->setAutoDefault(false);
  return b;
}

QString suggestedName(const std::vector<Report>& reports, const char* extension) {
  return QString::fromStdString(reportFileName(reports, extension));
}

}  // namespace

ReportWindow::ReportWindow(std::vector<Report> reports, QWidget* parent)
    : QWidget(parent, Qt::Window), reports_(std::move(reports)) {
  setObjectName(QStringLiteral("ReportWindow"));
  setWindowTitle(QStringLiteral("Kestavo 大地四边形平差成果"));
  setAttribute(Qt::WA_DeleteOnClose);

  auto* print = command("PrintReport", QStringLiteral("打印…"), this);
  auto* pdf = command("ExportPdf", QStringLiteral("导出 PDF…"), this);
  auto* html = command("SaveHtml", QStringLiteral("保存 HTML…"), this);
  auto* csv = command("SaveCsv", QStringLiteral("保存 CSV…"), this);
  auto* copy = command("CopyReport", QStringLiteral("复制"), this);
  auto* xlsx = command("SaveXlsx", QStringLiteral("保存 Excel…"), this);
  auto* dxf = command("SaveDxf", QStringLiteral("保存 DXF…"), this);
  auto* points = command("SaveCoordinates", QStringLiteral("保存坐标…"), this);
  view_ = new QTextBrowser(this);
  view_->setObjectName(QStringLiteral("ReportView"));
  view_->setAccessibleName(QStringLiteral("报告"));
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("ReportStatus"));
  status_->setAccessibleName(QStringLiteral("报告状态"));
  status_->setWordWrap(true);
  status_->setTextFormat(Qt::PlainText);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // The view shows every figure one after another, drawn as they print.
  auto* document = new QTextDocument(view_);
  std::string text = reportHtmlBegin("");
  for (std::size_t i = 0; i < reports_.size(); ++i) {
    const QString source = QStringLiteral("kestavo-plot:%1").arg(i);
    document->addResource(QTextDocument::ImageResource, QUrl(source),
                          QVariant(figurePlotImage(reports_[i])));
    text += reportHtmlFigure(reports_[i], i == 0, source.toStdString());
  }
  document->setHtml(QString::fromStdString(text + reportHtmlEnd()));
  view_->setDocument(document);

  auto* commands = new QHBoxLayout;
  for (QPushButton* b : {print, pdf, html, csv, copy, xlsx, dxf, points}) commands->addWidget(b);
  commands->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(commands);
  layout->addWidget(view_, 1);
  layout->addWidget(status_);
  // Within a 1280 × 720 screen, frame and title bar included.
  resize(820, 620);

  connect(print, &QPushButton::clicked, this, [this] { this->print(); });
  connect(pdf, &QPushButton::clicked, this, [this] { exportPdf(); });
  connect(html, &QPushButton::clicked, this, [this] { saveHtml(); });
  connect(csv, &QPushButton::clicked, this, [this] { saveCsv(); });
  connect(copy, &QPushButton::clicked, this, [this] { copyToClipboard(); });
  connect(xlsx, &QPushButton::clicked, this, [this] { saveXlsx(); });
  connect(dxf, &QPushButton::clicked, this, [this] { saveDxf(); });
  connect(points, &QPushButton::clicked, this, [this] { saveCoordinates(); });
  connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, this,
          [this] { this->print(); });
}

bool ReportWindow::tellSaved(bool saved, const QString& path, const char* what) {
  const QString where = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  status_->setText(saved ? QStringLiteral("已保存%1到 %2。").arg(QString::fromUtf8(what), where)
                         : QStringLiteral("无法保存%1到 %2。").arg(QString::fromUtf8(what), where));
  return saved;
}

bool ReportWindow::exportPdfTo(const QString& path) {
  return tellSaved(window::exportPdf(reports_, path), path, " PDF ");
}

bool ReportWindow::saveHtmlTo(const QString& path) {
  return tellSaved(writeFile(path, reportHtml(reports_)), path, " HTML ");
}

bool ReportWindow::saveCsvTo(const QString& path) {
  return tellSaved(writeFile(path, reportCsv(reports_)), path, " CSV ");
}

bool ReportWindow::saveMade(const QString& path, const std::string& bytes,
                            const std::string& problem, const char* what) {
  if (!problem.empty()) {
    status_->setText(QString::fromStdString(problem));
    return false;
  }
  return tellSaved(writeFile(path, bytes), path, what);
}

bool ReportWindow::saveXlsxTo(const QString& path) {
  const Workbook book = jobWorkbook(reports_);
  return saveMade(path, book.bytes, book.problem, " Excel ");
}

bool ReportWindow::saveDxfTo(const QString& path, double plotScale) {
  return saveMade(path, jobDxf(reports_, plotScale), "", " DXF ");
}

bool ReportWindow::saveCoordinatesTo(const QString& path, TextEncoding encoding) {
  const CoordinateFile file = coordinateFile(reports_, encoding);
  const bool saved = saveMade(path, file.bytes, file.problem, "坐标文件");
  if (saved)
    for (const std::string& note : file.notes) status_->setText(status_->text() + "\n" + QString::fromStdString(note));
  return saved;
}

QString ReportWindow::status() const { return status_->text(); }

void ReportWindow::copyToClipboard() const {
  QApplication::clipboard()->setText(QString::fromStdString(reportText(reports_)));
}

void ReportWindow::print() { printWithDialog(reports_, this); }

void ReportWindow::exportPdf() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("导出 PDF"), suggestedName(reports_, ".pdf"), QStringLiteral("PDF (*.pdf)"));
  if (!path.isEmpty() && !exportPdfTo(path))
    QMessageBox::warning(this, QStringLiteral("Kestavo"), QStringLiteral("无法写出 PDF 文件。"));
}

void ReportWindow::saveHtml() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("保存 HTML"), suggestedName(reports_, ".html"), QStringLiteral("HTML (*.html)"));
  if (!path.isEmpty() && !saveHtmlTo(path))
    QMessageBox::warning(this, QStringLiteral("Kestavo"), QStringLiteral("无法保存 HTML 文件。"));
}

void ReportWindow::saveCsv() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("保存 CSV"), suggestedName(reports_, ".csv"), QStringLiteral("CSV (*.csv)"));
  if (!path.isEmpty() && !saveCsvTo(path))
    QMessageBox::warning(this, QStringLiteral("Kestavo"), QStringLiteral("无法保存 CSV 文件。"));
}

void ReportWindow::saveXlsx() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("保存 Excel"), suggestedName(reports_, ".xlsx"), QStringLiteral("Excel (*.xlsx)"));
  if (!path.isEmpty()) saveXlsxTo(path);
}

void ReportWindow::saveDxf() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("保存 DXF"), suggestedName(reports_, ".dxf"), QStringLiteral("DXF (*.dxf)"));
  if (path.isEmpty()) return;
  // The scale the drawing is plotted at sets its texts' and symbols' size.
  bool chosen = false;
  const QString scale = QInputDialog::getText(this, QStringLiteral("保存 DXF"), QStringLiteral("出图比例尺 1:"),
                                              QLineEdit::Normal, QStringLiteral("1000"), &chosen);
  if (!chosen) return;
  const auto n = plotScaleNamed(scale.trimmed().toStdString());
  if (!n) {
    status_->setText(QStringLiteral("比例尺“%1”无法使用，没有保存 DXF。").arg(scale));
    return;
  }
  saveDxfTo(path, *n);
}

// The encoding is chosen with the file's type: GB18030, what CAD survey
// software on Chinese Windows reads, first.
void ReportWindow::saveCoordinates() {
  const QString gb = QStringLiteral("坐标文件 GB18030 (*.dat)"), utf8 = QStringLiteral("坐标文件 UTF-8 (*.dat)");
  QString chosen = gb;
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存坐标"),
                                                    suggestedName(reports_, ".dat"), gb + ";;" + utf8, &chosen);
  if (!path.isEmpty())
    saveCoordinatesTo(path, chosen == utf8 ? TextEncoding::Utf8 : TextEncoding::Gb18030);
}

void printWithDialog(const std::vector<Report>& reports, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("打印报告"));
  if (dialog.exec() != QDialog::Accepted) return;
  if (!printReports(reports, printer))
    QMessageBox::warning(parent, QStringLiteral("Kestavo"), QStringLiteral("无法打印报告。"));
}

}  // namespace kestavo::window
