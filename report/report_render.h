#pragma once
// The report laid out as plain text and as one self-contained HTML
// document (each figure on its own printed page).
#include <functional>
#include <span>
#include <string>

#include "report/report.h"

namespace kestavo {

struct Sheet;

// Any adjusted thing's report (a figure, a network, a level net) laid out
// from its sheet: text, and one page section of HTML with the drawing's
// markup (inline SVG or an image) where the sheet places the drawing.
std::string sheetText(const Sheet& sheet);
std::string sheetHtml(const Sheet& sheet, bool firstPage, const std::string& plotMarkup,
                      bool twoColumns = false);

std::string reportText(const Report& report);
std::string reportText(std::span<const Report> reports);

struct HtmlOptions {
  // Where a figure's drawing comes from: empty puts the SVG inline (the
  // file a user keeps); otherwise the image source for report i (0-based),
  // for a renderer that shows SVG only as an image.
  std::function<std::string(std::size_t)> plotSource;
};

std::string reportHtml(std::span<const Report> reports, const HtmlOptions& options = {});

// The width a drawing given as an image source takes in the HTML, in CSS
// pixels (the document's units when Qt lays it out).
inline constexpr int kReportPlotWidth = 340;

// The print rules of any report's HTML, the page's too (A4 at 20 mm
// margins): a heading kept with what follows, a table's header row
// repeated on every page, no row split, no name broken inside its cell.
extern const char* const kReportPrintCss;

// The pieces of the HTML document, for writing a long job figure by figure.
std::string reportHtmlBegin(const std::string& title);
// `plotSource` as in HtmlOptions; `twoColumns` sets the sections side by
// side, so that a figure fills one printed page at a readable size.
std::string reportHtmlFigure(const Report& report, bool firstPage,
                             const std::string& plotSource = {}, bool twoColumns = false);
std::string reportHtmlEnd();

}  // namespace kestavo
