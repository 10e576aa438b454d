#include "app/window/report_document.h"

#include <QAbstractTextDocumentLayout>
#include <cmath>
#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QUrl>

#include "app/window/file_writing.h"
#include "report/plot.h"
#include "report/report_render.h"

namespace kestavo::window {
namespace {

// The width the document is laid out at, in points of the text; the page
// takes it scaled to its own width.
constexpr qreal kDocumentWidth = 1100;
// The drawing as an image: 1600 × 1200 drawing units at half size.
constexpr int kPlotImageWidth = 800;
constexpr int kPlotImageHeight = 600;
const QString kPlotSource = QStringLiteral("kestavo-plot:figure");
// The drawing's width in the document's units, as the HTML gives it.
constexpr qreal kPlotDocumentWidth = kReportPlotWidth;
constexpr qreal kMmPerInch = 25.4;
// Layouts made at most to bring the drawing to its width on paper, and
// how near is near enough (a thousandth of a millimetre).
constexpr int kLayoutPasses = 4;
constexpr double kPlotWidthToleranceMm = 0.001;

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
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const QRect page = painter.viewport();
  const qreal unitsPerMm = device.logicalDpiX() / kMmPerInch;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    if (i > 0 && !device.newPage()) return false;
    // One page per figure: the whole report, as large as the page allows.
    // The drawing then comes out smaller than its 160 mm: it is drawn anew
    // for the width it has on the paper, so that it is at the scale it
    // states. The stated scale is text of the page too, so the layout is
    // made again until the width no longer changes (once, as a rule).
    Report report = reports[i];
    std::unique_ptr<QTextDocument> document;
    qreal scale = 1;
    for (int pass = 0; pass < kLayoutPasses; ++pass) {
      document = reportDocument(report);
      const QSizeF size = document->size();
      scale = std::min(page.width() / size.width(), page.height() / size.height());
      const double drawnMm = kPlotDocumentWidth * scale / unitsPerMm;
      if (std::fabs(drawnMm - report.plotWidthMm) < kPlotWidthToleranceMm) break;
      report.plotWidthMm = drawnMm;
    }
    painter.save();
    painter.scale(scale, scale);
    document->drawContents(&painter);
    painter.restore();
  }
  return painter.end();
}

bool exportPdf(std::span<const Report> reports, const QString& path) {
  // Made in memory, then written whole or not at all: a failure leaves
  // the previous file as it was.
  QBuffer pages;
  pages.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&pages);
    pdf.setTitle(QStringLiteral("Kestavo 大地四边形平差成果"));
    pdf.setCreator(QStringLiteral("Kestavo"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setResolution(300);
    if (!printReports(reports, pdf)) return false;
  }
  return writeAtomically(path, pages.data().toStdString()).isEmpty();
}

}  // namespace kestavo::window
