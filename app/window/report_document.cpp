#include "app/window/report_document.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QUrl>

#include "app/window/file_writing.h"
#include "report/plot.h"
#include "report/printed_sheets.h"
#include "report/report_render.h"

namespace kestavo::window {
namespace {

// The width the document is laid out at, in points of the text.
constexpr qreal kDocumentWidth = 1100;
// The drawing as an image: 1600 × 1200 drawing units at half size.
constexpr int kPlotImageWidth = 800;
constexpr int kPlotImageHeight = 600;
const QString kPlotSource = QStringLiteral("kestavo-plot:figure");

}  // namespace

QImage figurePlotImage(const Report& report) {
  QImage image(kPlotImageWidth, kPlotImageHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QSvgRenderer svg(QByteArray::fromStdString(figurePlotSvg(report)));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  svg.render(&painter);
  return image;
}

std::unique_ptr<QTextDocument> reportDocument(const Report& report) {
  auto document = std::make_unique<QTextDocument>();
  document->addResource(QTextDocument::ImageResource, QUrl(kPlotSource),
                        QVariant(figurePlotImage(report)));
  document->setHtml(QString::fromStdString(
      reportHtmlBegin("") + reportHtmlFigure(report, true, kPlotSource.toStdString(), true) +
      reportHtmlEnd()));
  document->setTextWidth(kDocumentWidth);
  return document;
}

bool printReports(std::span<const Report> reports, QPagedPaintDevice& device) {
  std::string why;
  return paintReports(reports, device, why);
}

bool exportPdf(std::span<const Report> reports, const QString& path) {
  // Made in memory, then written whole or not at all: a failure leaves
  // the previous file as it was.
  std::string bytes, why;
  return reportsPdf(reports, bytes, why) && writeAtomically(path, bytes).isEmpty();
}

}  // namespace kestavo::window
