#include "report/report_render.h"

#include <algorithm>

#include "report/plot.h"
#include "report/report_format.h"
#include "report/report_sheet.h"

namespace kestavo {
namespace {

// Columns of the text report are two blanks apart.
constexpr int kColumnGap = 2;

void textTable(std::string& out, const SheetTable& table) {
  if (table.header.empty()) return;
  std::vector<int> widths(table.header.size(), 0);
  auto measure = [&](const std::vector<std::string>& row) {
    for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c)
      widths[c] = std::max(widths[c], displayWidth(row[c]));
  };
  measure(table.header);
  for (const auto& row : table.rows) measure(row);
  auto write = [&](const std::vector<std::string>& row) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      if (c + 1 < row.size())
        line.append(widths[c] - displayWidth(row[c]) + kColumnGap, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += "  " + line + "\n";
  };
  write(table.header);
  for (const auto& row : table.rows) write(row);
}

}  // namespace

std::string sheetText(const Sheet& sheet) {
  std::string out = sheet.heading + "\n";
  for (const auto& line : sheet.lines) out += line + "\n";
  for (const auto& section : sheet.sections) {
    out += "\n" + section.title + "\n";
    for (const auto& line : section.lines) out += "  " + line + "\n";
    if (section.plot) out += "  （图见 HTML、PDF 或打印的报告。）\n";
    textTable(out, section.table);
  }
  return out;
}

std::string reportText(const Report& report) { return sheetText(reportSheet(report)); }

std::string reportText(std::span<const Report> reports) {
  std::string out;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    if (i > 0) out += "\n\f\n";
    out += reportText(reports[i]);
  }
  return out;
}

const char* const kReportPrintCss =
    "@page{size:A4;margin:20mm}\n"
    "@media print{\n"
    "body{margin:0;font-size:10.5pt}\n"
    "section.figure h1,section.figure h2{break-after:avoid;page-break-after:avoid}\n"
    "section.figure thead{display:table-header-group}\n"
    "section.figure tr,section.figure .plot,section.figure svg{break-inside:avoid;page-break-inside:avoid}\n"
    "section.figure th,section.figure td{word-break:keep-all;overflow-wrap:normal}\n"
    "}\n";

std::string reportHtmlBegin(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>" + escapeMarkup(title) + "</title>\n<style>\n"
         "body{font-family:sans-serif;margin:1.5em;color:#000;background:#fff}\n"
         "h1{font-size:1.4em;margin:0 0 .3em}h2{font-size:1.1em;margin:1.2em 0 .3em}\n"
         "table{border-collapse:collapse;margin:.3em 0}\n"
         "th,td{border:1px solid #999;padding:.15em .5em;text-align:left;white-space:pre-wrap}\n"
         "p{margin:.2em 0}.over{color:#b00000;font-weight:bold}\n"
         "section.figure+section.figure{break-before:page;page-break-before:always}\n"
         "svg,img.plot{max-width:100%;height:auto}\n"
         "table.columns,table.columns>tbody>tr>td{border:none;padding:0 .6em 0 0}\n"
         + std::string(kReportPrintCss) + "</style>\n</head>\n<body>\n";
}

namespace {

std::string htmlSection(const SheetSection& section, const std::string& plotMarkup) {
  std::string out = "<h2>" + escapeMarkup(section.title) + "</h2>\n";
  for (const auto& line : section.lines) out += "<p>" + escapeMarkup(line) + "</p>\n";
  if (section.plot) {
    // A block of its own: inline, the drawing would share a line with the text.
    out += "<div class=\"plot\">" + plotMarkup + "</div>\n";
  }
  if (section.table.header.empty()) return out;
  // The header row in a thead, which a browser repeats on every printed page.
  out += "<table>\n<thead><tr>";
  for (const auto& cell : section.table.header) out += "<th>" + escapeMarkup(cell) + "</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (const auto& row : section.table.rows) {
    out += "<tr>";
    for (const auto& cell : row) {
      out += cell == kOverLimit ? "<td class=\"over\">" : "<td>";
      out += escapeMarkup(cell) + "</td>";
    }
    out += "</tr>\n";
  }
  return out + "</tbody></table>\n";
}

// Sections of the left column on a two-column page: the inputs, the
// corrections and the drawing; the checks and the window's texts go right.
// The results table stands above both, across the page.
bool leftColumn(const SheetSection& section, std::size_t index) {
  return index < 3 || section.plot;
}

}  // namespace

std::string sheetHtml(const Sheet& sheet, bool firstPage, const std::string& plotMarkup,
                      bool twoColumns) {
  std::string out = firstPage ? "<section class=\"figure\">\n"
                              : "<section class=\"figure\" style=\"page-break-before:always\">\n";
  out += "<h1>" + escapeMarkup(sheet.heading) + "</h1>\n";
  for (const auto& line : sheet.lines) out += "<p>" + escapeMarkup(line) + "</p>\n";
  if (!twoColumns) {
    for (const auto& section : sheet.sections) out += htmlSection(section, plotMarkup);
  } else {
    std::string left, right;
    std::size_t index = 0;  // among the sections in the columns
    for (const SheetSection& section : sheet.sections) {
      if (section.wide) {
        out += htmlSection(section, plotMarkup);
        continue;
      }
      (leftColumn(section, index++) ? left : right) += htmlSection(section, plotMarkup);
    }
    out += "<table class=\"columns\" width=\"100%\"><tr><td valign=\"top\" width=\"40%\">" + left +
           "</td><td valign=\"top\">" + right + "</td></tr></table>\n";
  }
  out += "</section>\n";
  return out;
}

std::string reportHtmlFigure(const Report& report, bool firstPage, const std::string& plotSource,
                             bool twoColumns) {
  const std::string plot =
      plotSource.empty()
          ? figurePlotSvg(report)
          : "<img class=\"plot\" src=\"" + escapeMarkup(plotSource) + "\" alt=\"" +
                escapeMarkup("图形：" + report.title()) + "\" width=\"" +
                std::to_string(kReportPlotWidth) + "\">";
  return sheetHtml(reportSheet(report), firstPage, plot, twoColumns);
}

std::string reportHtmlEnd() { return "</body>\n</html>\n"; }

std::string reportHtml(std::span<const Report> reports, const HtmlOptions& options) {
  std::string out =
      reportHtmlBegin(reports.size() == 1 ? std::string(kReportHeading) + " " + reports[0].title()
                                          : std::string(kReportHeading));
  for (std::size_t i = 0; i < reports.size(); ++i)
    out += reportHtmlFigure(reports[i], i == 0,
                            options.plotSource ? options.plotSource(i) : std::string());
  return out + reportHtmlEnd();
}

}  // namespace kestavo
