#include "report/printed_sheets.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <fstream>
#include <vector>

#include "report/plot.h"
#include "report/sheet_layout.h"

namespace kestavo {
namespace {

// The PDF's device units: 1200 per inch, about 0.02 mm, far finer than
// anything measured on the paper.
constexpr int kPdfResolution = 1200;

void ensureGuiApplication() {
  if (QCoreApplication::instance()) return;
  // The command line has no display: Qt's offscreen platform gives the fonts.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's notes on its set-up (a runtime folder it chose) are nothing to
  // the one who asked for a PDF; the program says what went wrong itself.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  static int argc = 1;
  static char name[] = "kestavo";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives as long as the program
}

std::vector<Sheet> sheetsOf(std::span<const Report> reports, std::vector<std::string>& plots) {
  std::vector<Sheet> sheets;
  for (Report report : reports) {
    // At its own width, where the scale it states holds on the paper.
    report.plotWidthMm = kPlotPaperWidthMm;
    sheets.push_back(reportSheet(report));
    plots.push_back(figurePlotSvg(report));
  }
  return sheets;
}

}  // namespace

bool paintSheets(std::span<const Sheet> sheets, std::span<const std::string> plotSvgs,
                 QPagedPaintDevice& device, std::string& why) {
  device.setPageSize(QPageSize(QPageSize::A4));
  device.setPageMargins(QMarginsF(kPrintMarginMm, kPrintMarginMm, kPrintMarginMm, kPrintMarginMm),
                        QPageLayout::Millimeter);
  // Laid out twice: first to count the pages, which every footer names.
  bool ok = true;
  const int pages = layOutSheets(sheets, plotSvgs, device, nullptr, 0, ok);
  QPainter painter;
  if (!painter.begin(&device)) {
    why = "无法在打印机或文件上绘制报告。";
    return false;
  }
  layOutSheets(sheets, plotSvgs, device, &painter, pages, ok);
  if (!painter.end() || !ok) {
    why = "报告未能全部绘出。";
    return false;
  }
  return true;
}

bool sheetsPdf(std::span<const Sheet> sheets, std::span<const std::string> plotSvgs,
               std::string& bytes, std::string& why) {
  ensureGuiApplication();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setTitle(sheets.empty() ? QString() : QString::fromStdString(sheets[0].heading));
    pdf.setCreator(QStringLiteral("Kestavo"));
    pdf.setResolution(kPdfResolution);
    if (!paintSheets(sheets, plotSvgs, pdf, why)) return false;
  }
  bytes = buffer.data().toStdString();
  return true;
}

bool writeSheetsPdf(std::span<const Sheet> sheets, std::span<const std::string> plotSvgs,
                    const std::string& path, std::string& why) {
  std::string bytes;
  if (!sheetsPdf(sheets, plotSvgs, bytes, why)) return false;
  const std::string part = path + ".part";
  {
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    file << bytes;
    file.close();
    if (file && std::rename(part.c_str(), path.c_str()) == 0) return true;
  }
  std::remove(part.c_str());
  why = "无法写入“" + path + "”。";
  return false;
}

bool reportsPdf(std::span<const Report> reports, std::string& bytes, std::string& why) {
  std::vector<std::string> plots;
  const std::vector<Sheet> sheets = sheetsOf(reports, plots);
  return sheetsPdf(sheets, plots, bytes, why);
}

bool paintReports(std::span<const Report> reports, QPagedPaintDevice& device, std::string& why) {
  std::vector<std::string> plots;
  const std::vector<Sheet> sheets = sheetsOf(reports, plots);
  return paintSheets(sheets, plots, device, why);
}

}  // namespace kestavo
