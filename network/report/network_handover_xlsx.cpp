// The network's Excel workbook, through libxlsxwriter, as the job's:
//   成果表      the project's details, then one row per point, known points
//               first: name, kind, X and Y (shown to the millimetre), mx, my,
//               mp, the ellipse's a and b (mm, shown to 0.01) and φ;
//   观测与改正  one row per observation in the file's order: station,
//               target, kind, observed and adjusted values, v, r, w;
//   精度评定    dof, s0, the χ² test with its interval, m_β with the
//               grade's limit and its verdict, the weakest point, the
//               suspect and the conclusion;
// and, where the network has traverse routes, their closures and tables
// (traverse_xlsx.h). Every sheet prints one page wide (report/xlsx_page.h).
// Numbers are numeric cells holding the computed doubles, shown rounded by
// their cell's format; every typed text is a text cell, never a formula.
#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "job/figure.h"
#include "network/report/network_handover.h"
#include "network/report/traverse_xlsx.h"
#include "report/report_format.h"
#include "report/xlsx_page.h"
#include "standard/grade.h"

namespace kestavo::net {
namespace {

struct Formats {
  lxw_format* heading;
  lxw_format* millimetre;  // metres to 0.001
  lxw_format* hundredth;   // seconds and millimetres to 0.01
  lxw_format* thousandth;  // redundancy numbers
  lxw_format* metre;       // distances to 0.1 mm
};

void headings(lxw_worksheet* sheet, std::initializer_list<const char*> titles, lxw_format* format,
              lxw_row_t row = 0) {
  lxw_col_t c = 0;
  for (const char* title : titles) worksheet_write_string(sheet, row, c++, title, format);
}

void text(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::string& value) {
  worksheet_write_string(sheet, row, col, value.c_str(), nullptr);
}

void results(lxw_worksheet* sheet, const NetworkReport& r, const Formats& f) {
  lxw_row_t row = 0;
  for (int d = 0; d < kNetworkDetailCount; ++d) {
    const std::string& value = r.network.details[d];
    if (value.empty() || static_cast<NetworkDetail>(d) == NetworkDetail::Grade) continue;
    worksheet_write_string(sheet, row, 0, detailSpec(static_cast<Detail>(d)).label, f.heading);
    text(sheet, row++, 1, value);
  }
  if (row > 0) ++row;  // a blank row before the table
  headings(sheet, {"点名", "类别", "X（米）", "Y（米）", "mx（毫米）", "my（毫米）", "mp（毫米）",
                   "误差椭圆 a（毫米）", "误差椭圆 b（毫米）", "长轴方位 φ"},
           f.heading, row);
  static constexpr double kWidths[] = {14, 14, 16, 16, 14, 14, 14, 14, 14, 14};
  printOnePageWide(sheet, kWidths, row++);
  for (const AdjustedPoint& p : r.adjustment.points) {
    text(sheet, row, 0, p.name);
    text(sheet, row, 1, p.known ? "已知" : "新点");
    worksheet_write_number(sheet, row, 2, p.x, f.millimetre);
    worksheet_write_number(sheet, row, 3, p.y, f.millimetre);
    if (!p.known) {
      const double values[] = {p.mx, p.my, p.mp, p.a, p.b};
      for (int k = 0; k < 5; ++k) worksheet_write_number(sheet, row, 4 + k, values[k], f.hundredth);
      text(sheet, row, 9, dmsText(p.phi, 0));
    }
    ++row;
  }
}

void observations(lxw_worksheet* sheet, const NetworkReport& r, const Formats& f) {
  headings(sheet, {"序号", "测站", "照准", "类型", "观测值", "平差值", "改正数 v", "v 的单位", "r", "w"}, f.heading);
  static constexpr double kWidths[] = {8, 12, 12, 8, 16, 16, 12, 10, 10, 10};
  printOnePageWide(sheet, kWidths, 0);
  lxw_row_t row = 1;
  for (const AdjustedObservation& o : r.adjustment.observations) {
    worksheet_write_number(sheet, row, 0, o.number, nullptr);
    text(sheet, row, 1, o.station);
    text(sheet, row, 2, o.target);
    text(sheet, row, 3, kindName(o.kind));
    if (o.kind == ObservationKind::Distance) {
      worksheet_write_number(sheet, row, 4, o.observed, f.metre);
      worksheet_write_number(sheet, row, 5, o.adjusted, f.metre);
    } else {
      text(sheet, row, 4, dmsText(o.observed, 2));
      text(sheet, row, 5, dmsText(o.adjusted, 2));
    }
    worksheet_write_number(sheet, row, 6, o.v, f.hundredth);
    text(sheet, row, 7, o.kind == ObservationKind::Distance ? "毫米" : "秒");
    worksheet_write_number(sheet, row, 8, o.r, f.thousandth);
    worksheet_write_number(sheet, row, 9, o.w, f.hundredth);
    ++row;
  }
}

void precision(lxw_worksheet* sheet, const NetworkReport& r, const Formats& f) {
  const NetworkAdjustment& a = r.adjustment;
  headings(sheet, {"项目", "数值", "限差或区间", "评定"}, f.heading);
  static constexpr double kWidths[] = {28, 60, 18, 10};
  printOnePageWide(sheet, kWidths, 0);
  lxw_row_t row = 1;
  // A value with its limit (or interval) and its verdict beside it.
  auto judged = [&](const char* item, double value, lxw_format* format, const std::string& limit,
                    const std::string& verdict) {
    text(sheet, row, 0, item);
    worksheet_write_number(sheet, row, 1, value, format);
    text(sheet, row, 2, limit);
    text(sheet, row++, 3, verdict);
  };
  auto number = [&](const char* item, double value, lxw_format* format) { judged(item, value, format, "", ""); };
  auto line = [&](const char* item, const std::string& value) {
    text(sheet, row, 0, item);
    text(sheet, row++, 1, value);
  };
  number("多余观测数 r", a.dof, nullptr);
  const bool graded = r.verdict.grade.has_value();
  line("等级", graded ? traverseLimits(*r.verdict.grade).name : "不评定");
  // Without redundancy there is no s0, no test and no m_β: the conclusion says so.
  if (!r.verdict.unchecked) {
    number("s0（秒）", a.s0, f.hundredth);
    judged("χ² 检验统计量 vᵀPv / mβ²", a.chi2.statistic, f.thousandth,
           "[" + fixedText(a.chi2.lower, 3) + ", " + fixedText(a.chi2.upper, 3) + "]",
           a.chi2.passed ? "通过" : "不通过");
    // The estimate the report shows, judged only where the report judges
    // it: with too little redundancy it is for reference, as there.
    if (r.verdict.angleShown)
      judged("测角中误差 m_β（秒）", r.verdict.angleError, f.hundredth,
             graded ? "≤" + shortestText(traverseLimits(*r.verdict.grade).angleError) + "″" : "",
             !graded                   ? ""
             : !r.verdict.angleJudged ? kForReference
             : r.verdict.angleOver    ? kOverLimit
                                      : kWithinLimit);
  }
  line("最弱点", a.weakest);
  line("可能有粗差的观测", r.verdict.suspect);
  line("结论", r.verdict.conclusion);
}

}  // namespace

HandoverFile networkWorkbook(const NetworkReport& report) {
  // libxlsxwriter writes to a file: a temporary one, read back and removed.
  char path[] = "/tmp/kestavo-net-xlsx-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {"", "无法建立临时文件，没有写出 Excel 文件。"};
  close(fd);
  lxw_workbook* book = workbook_new(path);
  if (!book) {
    std::remove(path);
    return {"", "无法建立 Excel 文件。"};
  }
  Formats f{workbook_add_format(book), workbook_add_format(book), workbook_add_format(book),
            workbook_add_format(book), workbook_add_format(book)};
  format_set_bold(f.heading);
  format_set_num_format(f.millimetre, "0.000");
  format_set_num_format(f.hundredth, "0.00");
  format_set_num_format(f.thousandth, "0.000");
  format_set_num_format(f.metre, "0.0000");
  results(workbook_add_worksheet(book, "成果表"), report, f);
  observations(workbook_add_worksheet(book, "观测与改正"), report, f);
  precision(workbook_add_worksheet(book, "精度评定"), report, f);
  addTraverseSheets(book, report);
  const lxw_error closed = workbook_close(book);
  HandoverFile out;
  if (closed != LXW_NO_ERROR) {
    out.problem = std::string("无法写出 Excel 文件（") + lxw_strerror(closed) + "）。";
  } else {
    std::ifstream in(path, std::ios::binary);
    out.bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::remove(path);
  return out;
}

}  // namespace kestavo::net
