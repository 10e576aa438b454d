#include "report/xlsx_writer.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "report/report_format.h"

namespace kestavo {
namespace {

constexpr int kAdjustedDecimals = 2;  // adjusted angles, 0.01″, as the report

struct Formats {
  lxw_format* heading;
  lxw_format* millimetre;  // coordinates to 0.001 m
  lxw_format* hundredth;   // seconds and millimetres to 0.01
  lxw_format* whole;       // N of 1/N
};

void headings(lxw_worksheet* sheet, std::initializer_list<const char*> titles, lxw_format* format,
              lxw_row_t row = 0) {
  lxw_col_t c = 0;
  for (const char* title : titles) worksheet_write_string(sheet, row, c++, title, format);
}

void text(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::string& value) {
  worksheet_write_string(sheet, row, col, value.c_str(), nullptr);
}

void results(lxw_worksheet* sheet, std::span<const Report> reports, const Formats& f) {
  // The first figure's project details above the table, one a row.
  lxw_row_t row = 0;
  if (!reports.empty())
    for (const auto& info : detailSpecs()) {
      const std::string& value = reports[0].typed[info.detail];
      if (chosenElsewhere(info.detail) || value.empty()) continue;
      worksheet_write_string(sheet, row, 0, info.label, f.heading);
      text(sheet, row++, 1, value);
    }
  if (row > 0) ++row;  // a blank row before the table
  headings(sheet, {"图形", "点", "点名", "X（米）", "Y（米）", "误差椭圆 a（毫米）", "误差椭圆 b（毫米）", "长轴方位 φ"},
           f.heading, row++);
  for (const Report& r : reports) {
    if (!r.hasCoordinates()) continue;
    const AdjustWork& w = r.work;
    const std::pair<int, std::pair<double, double>> points[] = {{1, {w.Xp1, w.Yp1}}, {3, {w.Xp2, w.Yp2}}};
    for (int p = 0; p < 2; ++p, ++row) {
      const auto& [k, at] = points[p];
      text(sheet, row, 0, r.title());
      text(sheet, row, 1, k == 1 ? "P1" : "P2");
      text(sheet, row, 2, r.pointName(k));
      worksheet_write_number(sheet, row, 3, at.first, f.millimetre);
      worksheet_write_number(sheet, row, 4, at.second, f.millimetre);
      if (r.statistics) {
        const ErrorEllipse& e = r.statistics->ellipse[p];
        worksheet_write_number(sheet, row, 5, e.a, f.hundredth);
        worksheet_write_number(sheet, row, 6, e.b, f.hundredth);
        text(sheet, row, 7, dmsText(e.phi, 0));
      }
    }
  }
  worksheet_set_column(sheet, 0, 2, 14, nullptr);
  worksheet_set_column(sheet, 3, 4, 16, nullptr);
  worksheet_set_column(sheet, 5, 7, 18, nullptr);
}

void angles(lxw_worksheet* sheet, std::span<const Report> reports, const Formats& f) {
  headings(sheet, {"图形", "角", "观测值", "改正数（秒）", "平差值"}, f.heading);
  lxw_row_t row = 1;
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
  worksheet_set_column(sheet, 0, 4, 16, nullptr);
}

void checks(lxw_worksheet* sheet, std::span<const Report> reports, const Formats& f) {
  headings(sheet, {"图形", "等级", "T1（秒）", "T2（秒）", "T3（秒）", "T4（秒）", "σ0（秒）", "m_β（秒）",
                   "最弱边", "最弱边相对中误差 1/N", "评定", "结论"},
           f.heading);
  lxw_row_t row = 1;
  for (const Report& r : reports) {
    if (!r.statistics) continue;
    const NetworkStatistics& st = *r.statistics;
    text(sheet, row, 0, r.title());
    text(sheet, row, 1, r.grade == Grade::None ? "不评定" : gradeLimits(r.grade).name);
    for (int t = 1; t <= 4; ++t) worksheet_write_number(sheet, row, 1 + t, st.T[t], f.hundredth);
    worksheet_write_number(sheet, row, 6, st.s0, f.hundredth);
    worksheet_write_number(sheet, row, 7, st.mbeta, f.hundredth);
    text(sheet, row, 8, r.sideName(st.weakest));
    worksheet_write_number(sheet, row, 9, st.relative[static_cast<int>(st.weakest)], f.whole);
    std::string verdict;
    if (r.grade != Grade::None) verdict = r.overLimit().empty() ? kWithinLimit : kOverLimit;
    text(sheet, row, 10, verdict);
    text(sheet, row, 11, r.conclusion());
    ++row;
  }
  worksheet_set_column(sheet, 0, 10, 12, nullptr);
  worksheet_set_column(sheet, 11, 11, 60, nullptr);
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
  format_set_num_format(f.whole, "0");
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
