#pragma once
// Any report's sheets printed on A4 pages with Qt's painter: the printed
// report and its PDF. A sheet starts on a new page and takes as many as it
// needs; a section heading stays with what follows it, a short section
// (the sign-off) stays whole, a table's header row repeats on each page
// and no row is split. Every page has a footer "第 N 页 共 M 页". A drawing
// is drawn as vectors at the width its SVG states in millimetres, so that a
// scale written in it holds on the paper.
//
// Needs a QGuiApplication (fonts); writeSheetsPdf and reportsPdf make an
// offscreen one where the program has none, so that they run without a
// display.
#include <span>
#include <string>

#include "report/report.h"
#include "report/report_sheet.h"

class QPagedPaintDevice;

namespace kestavo {

// Page set-up of the printed report, millimetres and points.
inline constexpr double kPrintMarginMm = 20;
inline constexpr double kPrintBodyPt = 10.5;     // 五号
inline constexpr double kPrintTablePt = 9;       // 小五, the smallest text printed
inline constexpr double kPrintHeadingPt = 12;    // a section's title
inline constexpr double kPrintTitlePt = 16;      // the sheet's heading

// The sheets on `device`, which is set to A4 with kPrintMarginMm margins.
// `plotSvgs[i]` is sheet i's drawing, drawn where the sheet places it
// (empty or missing: none). False, with `why`, when it cannot be painted.
bool paintSheets(std::span<const Sheet> sheets, std::span<const std::string> plotSvgs,
                 QPagedPaintDevice& device, std::string& why);

// The same pages as the bytes of a PDF file.
bool sheetsPdf(std::span<const Sheet> sheets, std::span<const std::string> plotSvgs,
               std::string& bytes, std::string& why);

// The PDF written to `path`, which takes its place only when whole.
bool writeSheetsPdf(std::span<const Sheet> sheets, std::span<const std::string> plotSvgs,
                    const std::string& path, std::string& why);

// Figures' reports: their sheets, with each drawing at its 160 mm.
bool reportsPdf(std::span<const Report> reports, std::string& bytes, std::string& why);
bool paintReports(std::span<const Report> reports, QPagedPaintDevice& device, std::string& why);

}  // namespace kestavo
