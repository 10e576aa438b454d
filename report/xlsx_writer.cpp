#include "report/xlsx_writer.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "report/handed_points.h"
#include "report/report_format.h"
#include "report/xlsx_page.h"

namespace kestavo {
namespace {

constexpr int kAdjustedDecimals = 2;  // adjusted angles, 0.01″, as the report
constexpr lxw_color_t kOverLimitColour = 0xB00000;  // as the report's 超限

struct Formats {
  lxw_format* heading;
  lxw_format* millimetre;  // coordinates to 0.001 m
  lxw_format* hundredth;   // seconds and millimetres to 0.01
  lxw_format* overLimit;   // a text in red
};

struct Column {
  const char* title;
  double width;  // Excel's character widths
};

void text(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::string& value,
          lxw_format* format = nullptr) {
  worksheet_write_string(sheet, row, col, value.c_str(), format);
}

// The project's details (the first figure's, one a row) and the table's
// header, on top of every sheet and repeated on every printed page; the
// page set up for A4, one page wide. Returns the first row of the table.
lxw_row_t tableHead(lxw_worksheet* sheet, std::span<const Report> reports,
                    std::initializer_list<Column> columns, const Formats& f) {
  lxw_row_t row = 0;
  if (!reports.empty())
    for (const auto& info : detailSpecs()) {
      const std::string& value = reports[0].typed[info.detail];
      if (chosenElsewhere(info.detail) || value.empty()) continue;
      worksheet_write_string(sheet, row, 0, info.label, f.heading);
      text(sheet, row++, 1, value);
    }
  if (row > 0) ++row;  // a blank row before the table
  lxw_col_t c = 0;
  std::vector<double> widths;
  for (const Column& column : columns) {
    worksheet_write_string(sheet, row, c++, column.title, f.heading);
    widths.push_back(column.width);
  }
  printOnePageWide(sheet, widths, row);
  return row + 1;
}

void results(lxw_worksheet* sheet, std::span<const Report> reports, const Formats& f) {
  lxw_row_t row = tableHead(sheet, reports,
                            {{"点名", 14}, {"类别", 8}, {"图形", 14}, {"X（米）", 16}, {"Y（米）", 16},
                             {"误差椭圆 a（毫米）", 12}, {"误差椭圆 b（毫米）", 12}, {"长轴方位 φ", 14},
                             {"结论", 60}},
                            f);
  PointRoster roster;
  for (const Report& r : reports) roster.add(r);
  for (const HandedPoint& p : roster.listed()) {
    lxw_format* mark = p.rejected ? f.overLimit : nullptr;
    text(sheet, row, 0, p.name, mark);
    text(sheet, row, 1, p.known ? "已知" : "新点");
    text(sheet, row, 2, p.figureTitle);
    worksheet_write_number(sheet, row, 3, p.north, f.millimetre);
    worksheet_write_number(sheet, row, 4, p.east, f.millimetre);
    if (p.ellipse) {
      worksheet_write_number(sheet, row, 5, p.ellipse->a, f.hundredth);
      worksheet_write_number(sheet, row, 6, p.ellipse->b, f.hundredth);
      text(sheet, row, 7, dmsText(p.ellipse->phi, 0));
    }
    std::string verdict;
    if (p.conflicting) verdict = "坐标不一致（同名点在另一图形中坐标不同）";
    if (p.rejected) verdict += (verdict.empty() ? "" : "；") + std::string(kOverLimit) + "：" + p.reason;
    if (!verdict.empty()) text(sheet, row, 8, verdict, p.rejected ? f.overLimit : nullptr);
    ++row;
  }
}

void angles(lxw_worksheet* sheet, std::span<const Report> reports, const Formats& f) {
  lxw_row_t row = tableHead(
      sheet, reports, {{"图形", 16}, {"角", 8}, {"观测值", 16}, {"改正数（秒）", 14}, {"平差值", 16}}, f);
  for (const Report& r : reports) {
    if (!r.hasAdjustment()) continue;
    for (int j = 1; j <= 8; ++j, ++row) {
      text(sheet, row, 0, r.title());
      text(sheet, row, 1, "b(" + std::to_string(j) + ")");
      text(sheet, row, 2, packedDmsText(r.typed[angleColumn(j)]));
      worksheet_write_number(sheet, row, 3, r.correction(j), f.hundredth);
      text(sheet, row, 4, dmsText(r.work.B[j], kAdjustedDecimals));
    }
  }
}

void checks(lxw_worksheet* sheet, std::span<const Report> reports, const Formats& f) {
  lxw_row_t row = tableHead(sheet, reports,
                            {{"图形", 12}, {"等级", 8}, {"T1（秒）", 9}, {"T2（秒）", 9}, {"T3（秒）", 9},
                             {"T4（秒）", 9}, {"σ0（秒）", 9}, {"m_β（秒）", 9}, {"最弱边", 12},
                             {"最弱边相对中误差", 14}, {"评定", 6}, {"结论", 60}},
                            f);
  for (const Report& r : reports) {
    if (!r.statistics) continue;
    const NetworkStatistics& st = *r.statistics;
    text(sheet, row, 0, r.title());
    text(sheet, row, 1, r.grade == Grade::None ? "不评定" : gradeLimits(r.grade).name);
    for (int t = 1; t <= 4; ++t) worksheet_write_number(sheet, row, 1 + t, st.T[t], f.hundredth);
    worksheet_write_number(sheet, row, 6, st.s0, f.hundredth);
    worksheet_write_number(sheet, row, 7, st.mbeta, f.hundredth);
    text(sheet, row, 8, r.sideName(st.weakest));
    // As the report shows it: 1/N with N truncated.
    text(sheet, row, 9, relativeText(st.relative[static_cast<int>(st.weakest)]));
    std::string verdict;
    if (r.grade != Grade::None) verdict = r.overLimit().empty() ? kWithinLimit : kOverLimit;
    text(sheet, row, 10, verdict, verdict == kOverLimit ? f.overLimit : nullptr);
    text(sheet, row, 11, r.conclusion(), r.needsAttention() ? f.overLimit : nullptr);
    ++row;
  }
}

}  // namespace

Workbook jobWorkbook(std::span<const Report> reports) {
  // libxlsxwriter writes to a file: a temporary one, read back and removed.
  char path[] = "/tmp/kestavo-xlsx-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {"", "无法建立临时文件，没有写出 Excel 文件。"};
  close(fd);
  lxw_workbook* book = workbook_new(path);
  if (!book) {
    std::remove(path);
    return {"", "无法建立 Excel 文件。"};
  }
  Formats f{workbook_add_format(book), workbook_add_format(book), workbook_add_format(book),
            workbook_add_format(book)};
  format_set_bold(f.heading);
  format_set_num_format(f.millimetre, "0.000");
  format_set_num_format(f.hundredth, "0.00");
  format_set_font_color(f.overLimit, kOverLimitColour);
  results(workbook_add_worksheet(book, "成果表"), reports, f);
  angles(workbook_add_worksheet(book, "观测与改正"), reports, f);
  checks(workbook_add_worksheet(book, "精度与检核"), reports, f);
  const lxw_error closed = workbook_close(book);
  Workbook out;
  if (closed != LXW_NO_ERROR) {
    out.problem = std::string("无法写出 Excel 文件（") + lxw_strerror(closed) + "）。";
  } else {
    std::ifstream in(path, std::ios::binary);
    out.bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::remove(path);
  return out;
}

}  // namespace kestavo
