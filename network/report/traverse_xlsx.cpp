#include "network/report/traverse_xlsx.h"

#include <array>
#include <optional>

#include "network/traverse/traverse_report.h"
#include "report/report_format.h"
#include "report/xlsx_page.h"
#include "standard/grade.h"

namespace kestavo::net {
namespace {

constexpr lxw_color_t kOverLimitColour = 0xB00000;  // as the report's 超限

struct TraverseFormats {
  lxw_format* heading;
  lxw_format* metre;      // sides and coordinates to 0.001 m
  lxw_format* tenth;      // seconds and millimetres to 0.1, as the report
  lxw_format* limit;      // ±26.5
  lxw_format* overLimit;  // a verdict in red
};

TraverseFormats traverseFormats(lxw_workbook* book) {
  TraverseFormats f{workbook_add_format(book), workbook_add_format(book), workbook_add_format(book),
                    workbook_add_format(book), workbook_add_format(book)};
  format_set_bold(f.heading);
  format_set_num_format(f.metre, "0.000");
  format_set_num_format(f.tenth, "0.0");
  format_set_num_format(f.limit, "\"±\"0.0");
  format_set_font_color(f.overLimit, kOverLimitColour);
  return f;
}

void textCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::string& value,
              lxw_format* format = nullptr) {
  worksheet_write_string(sheet, row, col, value.c_str(), format);
}

void numberCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::optional<double>& value,
                lxw_format* format) {
  if (value) worksheet_write_number(sheet, row, col, *value, format);
}

struct SheetColumn {
  const char* title;
  double width;  // Excel's character widths
};

template <std::size_t N>
void headerRow(lxw_worksheet* sheet, const std::array<SheetColumn, N>& columns, lxw_format* format) {
  std::array<double, N> widths{};
  for (std::size_t c = 0; c < N; ++c) {
    textCell(sheet, 0, static_cast<lxw_col_t>(c), columns[c].title, format);
    widths[c] = columns[c].width;
  }
  printOnePageWide(sheet, widths, 0);
}

void closureSheet(lxw_worksheet* sheet, const TraverseCheck& check, const TraverseLimits* grade,
                  const TraverseFormats& f) {
  headerRow(sheet,
         std::array<SheetColumn, 17>{{{"导线", 6},       {"类型", 10},     {"起点", 10},         {"终点", 10},
                                      {"n", 4},          {"边数", 6},      {"长度(m)", 11},      {"长度限差(km)", 13},
                                      {"平均边长(m)", 12}, {"fβ(″)", 8},    {"fβ限差(″)", 11},    {"fx(mm)", 9},
                                      {"fy(mm)", 9},     {"f(mm)", 8},     {"K", 10},            {"K限差", 9},
                                      {"结论", 8}}},
         f.heading);
  const auto& routes = check.network.routes;
  for (std::size_t k = 0; k < routes.size(); ++k) {
    const TraverseRoute& r = routes[k];
    const RouteClosure& c = check.closures[k];
    const RouteVerdict v = grade ? judgeRoute(c, *grade) : RouteVerdict{};
    const lxw_row_t row = static_cast<lxw_row_t>(k + 1);
    worksheet_write_number(sheet, row, 0, static_cast<double>(k + 1), nullptr);
    textCell(sheet, row, 1, routeKindName(r.kind));
    textCell(sheet, row, 2, r.points.front());
    textCell(sheet, row, 3, r.points.back());
    worksheet_write_number(sheet, row, 4, c.n, nullptr);
    worksheet_write_number(sheet, row, 5, c.legs, nullptr);
    worksheet_write_number(sheet, row, 6, c.length, f.metre);
    if (grade) worksheet_write_number(sheet, row, 7, grade->routeLength, nullptr);
    worksheet_write_number(sheet, row, 8, c.meanSide, f.metre);
    if (c.angular) {
      worksheet_write_number(sheet, row, 9, c.fb, f.tenth);
      if (grade) worksheet_write_number(sheet, row, 10, v.fbLimit, f.limit);
    }
    if (c.linear) {
      worksheet_write_number(sheet, row, 11, c.fx, f.tenth);
      worksheet_write_number(sheet, row, 12, c.fy, f.tenth);
      worksheet_write_number(sheet, row, 13, c.f, f.tenth);
      textCell(sheet, row, 14, relativeText(c.N));
      if (grade) textCell(sheet, row, 15, "1/" + shortestText(grade->relativeClosure));
    }
    if (!r.unchecked.empty())
      textCell(sheet, row, 16, "未检核");
    else if (!grade)
      textCell(sheet, row, 16, "不评定");
    else
      textCell(sheet, row, 16, v.within() ? kWithinLimit : kOverLimit, v.within() ? nullptr : f.overLimit);
  }
}

std::string tableTitle(const TraverseCheck& check, std::size_t k) {
  const TraverseRoute& r = check.network.routes[k];
  const RouteClosure& c = check.closures[k];
  std::string title = "导线 " + std::to_string(k + 1) + "（" + routeKindName(r.kind) + " " + r.points.front() +
                      "—" + r.points.back() + "）";
  if (c.angular) title += "：fβ = " + fixedText(c.fb, 1) + "″，n = " + std::to_string(c.n);
  if (c.linear)
    title += std::string(c.angular ? "；" : "：") + "fx = " + fixedText(c.fx, 1) + " mm，fy = " + fixedText(c.fy, 1) +
             " mm，f = " + fixedText(c.f, 1) + " mm，ΣD = " + fixedText(c.length, 3) + " m，K = " + relativeText(c.N);
  if (!r.unchecked.empty()) title += "：" + r.unchecked + "；坐标为未经改正的推算值";
  return title;
}

void tableSheet(lxw_worksheet* sheet, const NetworkReport& report, const TraverseCheck& check,
                const TraverseFormats& f) {
  headerRow(sheet,
         std::array<SheetColumn, 16>{{{"点名", 10},       {"观测角", 13},      {"改正数(″)", 10},   {"改正后角", 13},
                                      {"方位角", 13},     {"边长(m)", 10},     {"ΔX(m)", 10},       {"ΔY(m)", 10},
                                      {"vΔX(mm)", 9},     {"vΔY(mm)", 9},      {"改正后ΔX(m)", 13}, {"改正后ΔY(m)", 13},
                                      {"X(m)", 13},       {"Y(m)", 14},        {"X−严密(mm)", 12},  {"Y−严密(mm)", 12}}},
         f.heading);
  const auto rigorous = adjustedCoordinates(report.adjustment);
  auto angle = [](const std::optional<double>& v) { return v ? dmsText(*v, 1) : std::string(); };
  lxw_row_t row = 1;
  for (std::size_t k = 0; k < check.network.routes.size(); ++k) {
    const TraverseTable t = traverseTable(report.network, check.network.routes[k], check.closures[k], &rigorous);
    textCell(sheet, row++, 0, tableTitle(check, k), f.heading);
    for (const TraverseTableRow& r : t.rows) {
      textCell(sheet, row, 0, r.point);
      textCell(sheet, row, 1, angle(r.observed));
      numberCell(sheet, row, 2, r.correction, f.tenth);
      textCell(sheet, row, 3, angle(r.corrected));
      textCell(sheet, row, 4, angle(r.azimuth));
      const std::optional<double> metres[] = {r.side, r.dx, r.dy};
      for (int c = 0; c < 3; ++c) numberCell(sheet, row, static_cast<lxw_col_t>(5 + c), metres[c], f.metre);
      numberCell(sheet, row, 8, r.vx, f.tenth);
      numberCell(sheet, row, 9, r.vy, f.tenth);
      const std::optional<double> corrected[] = {r.correctedDx, r.correctedDy, r.x, r.y};
      for (int c = 0; c < 4; ++c) numberCell(sheet, row, static_cast<lxw_col_t>(10 + c), corrected[c], f.metre);
      numberCell(sheet, row, 14, r.fromRigorousX, f.tenth);
      numberCell(sheet, row, 15, r.fromRigorousY, f.tenth);
      ++row;
    }
    const RouteClosure& c = check.closures[k];
    textCell(sheet, row, 0, "Σ");
    if (c.n > 0) {
      textCell(sheet, row, 1, dmsText(t.observed, 1));
      textCell(sheet, row, 3, dmsText(t.corrected, 1));
    }
    if (c.angular) worksheet_write_number(sheet, row, 2, t.correction, f.tenth);
    const double sums[] = {t.sides, t.dx, t.dy};
    for (int s = 0; s < 3; ++s) worksheet_write_number(sheet, row, static_cast<lxw_col_t>(5 + s), sums[s], f.metre);
    worksheet_write_number(sheet, row, 8, t.vx, f.tenth);
    worksheet_write_number(sheet, row, 9, t.vy, f.tenth);
    worksheet_write_number(sheet, row, 10, t.correctedDx, f.metre);
    worksheet_write_number(sheet, row, 11, t.correctedDy, f.metre);
    row += 2;  // a blank row before the next route
  }
}

}  // namespace

void addTraverseSheets(lxw_workbook* book, const NetworkReport& report) {
  const TraverseCheck check = checkTraverses(report.network);
  if (check.network.routes.empty()) return;
  const TraverseLimits* grade = report.verdict.grade ? &traverseLimits(*report.verdict.grade) : nullptr;
  const TraverseFormats f = traverseFormats(book);
  closureSheet(workbook_add_worksheet(book, "导线闭合差"), check, grade, f);
  tableSheet(workbook_add_worksheet(book, "导线计算表"), report, check, f);
}

}  // namespace kestavo::net
