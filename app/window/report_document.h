#pragma once
// The report as Qt draws it: one text document per figure, its drawing as
// an image, and each figure printed on one page.
#include <QString>
#include <memory>
#include <span>
#include <vector>

#include "report/report.h"

class QImage;
class QPagedPaintDevice;
class QTextDocument;

namespace kestavo::window {

// The figure's drawing as an image, for Qt's rich text.
QImage figurePlotImage(const Report& report);

// One figure's report as a document Qt can show and print. Qt's rich text
// shows SVG only as an image, so the drawing is rendered into one.
std::unique_ptr<QTextDocument> reportDocument(const Report& report);

// Every report on `device`, each figure on a page of its own, scaled down
// where it would not fit. False when the device cannot be painted on.
bool printReports(std::span<const Report> reports, QPagedPaintDevice& device);

// Writes the reports as a PDF file: one A4 page per figure.
bool exportPdf(std::span<const Report> reports, const QString& path);

}  // namespace kestavo::window
