#pragma once
// The report as Qt shows and prints it: one text document per figure for
// the view, its drawing as an image; printed and exported as PDF through
// the A4 pages of report/printed_sheets.h.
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

// One figure's report as a document Qt can show. Qt's rich text shows
// SVG only as an image, so the drawing is rendered into one.
std::unique_ptr<QTextDocument> reportDocument(const Report& report);

// Every report on `device` as A4 pages: each figure from a new page, as
// many as it takes. False when the device cannot be painted on.
bool printReports(std::span<const Report> reports, QPagedPaintDevice& device);

// Writes the reports as a PDF file, the same pages; the file takes its
// place only when whole.
bool exportPdf(std::span<const Report> reports, const QString& path);

}  // namespace kestavo::window
