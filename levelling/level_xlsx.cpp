// The level network's workbook through libxlsxwriter (level_handover.h):
//   高程成果表      the project's details, then benchmarks and new points:
//                   name, kind, H (shown to 0.1 mm), mH (mm, to 0.01);
//   高差观测与改正  one row per line in the file's order;
//   路线闭合差      one row per route or loop with W, its limit and verdict;
//   精度评定        dof, s0, the χ² test, the weakest point, the suspect and
//                   the conclusion.
#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>

#include "levelling/level_handover.h"
#include "report/report_format.h"
#include "standard/grade.h"

namespace kestavo::level {
namespace {

constexpr int kA4 = 9;  // libxlsxwriter's paper code for A4
constexpr const char* kFooter = "&C第 &P 页 共 &N 页";

struct Formats {
  lxw_format* heading;
  lxw_format* height;      // metres to 0.0001
  lxw_format* hundredth;   // millimetres to 0.01
  lxw_format* tenth;       // millimetres to 0.1
  lxw_format* thousandth;  // redundancy numbers, km
  lxw_format* over;        // 超限, in red
};

void text(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::string& value, lxw_format* f = nullptr) {
  worksheet_write_string(sheet, row, col, value.c_str(), f);
}

// The header row at `row`, repeated on every printed page, and the page set-up.
void headerRow(lxw_worksheet* sheet, lxw_row_t row, std::initializer_list<std::string> titles, const Formats& f,
               bool landscape) {
  lxw_col_t c = 0;
  for (const std::string& title : titles) text(sheet, row, c++, title, f.heading);
  worksheet_repeat_rows(sheet, 0, row);
  worksheet_set_paper(sheet, kA4);
  if (landscape) worksheet_set_landscape(sheet);
  worksheet_fit_to_pages(sheet, 1, 0);
  worksheet_set_footer(sheet, kFooter);
}

const char* sizeUnit(const LevelReport& r) {
  return r.network.apriori.by == RouteSize::Kilometres ? "长度（km）" : "测站数";
}

void heights(lxw_worksheet* sheet, const LevelReport& r, const Formats& f) {
  lxw_row_t row = 0;
  text(sheet, row++, 0, "水准网：" + r.title, f.heading);
  const std::pair<const char*, NetworkDetail> details[] = {
      {"项目名称", NetworkDetail::Project},   {"高程系统", NetworkDetail::Grid}, {"仪器型号及编号", NetworkDetail::Instrument},
      {"观测者", NetworkDetail::Observer},    {"观测日期", NetworkDetail::Observed}, {"计算者", NetworkDetail::Computer},
      {"检查者", NetworkDetail::Checker},     {"审核者", NetworkDetail::Reviewer}};
  for (const auto& [label, detail] : details)
    if (!r.network.detail(detail).empty()) {
      text(sheet, row, 0, label, f.heading);
      text(sheet, row++, 1, r.network.detail(detail));
    }
  text(sheet, row, 0, "等级", f.heading);
  text(sheet, row++, 1, r.grade ? levelGradeLimits(*r.grade).name : "不评定");
  headerRow(sheet, row++, {"点名", "类别", "高程（米）", "mH（毫米）"}, f, false);
  for (const LevelPoint& p : r.adjustment.points) {
    text(sheet, row, 0, p.name);
    text(sheet, row, 1, p.known ? "已知" : "新点");
    worksheet_write_number(sheet, row, 2, p.height, f.height);
    if (!p.known) worksheet_write_number(sheet, row, 3, p.mH, f.hundredth);
    ++row;
  }
  worksheet_set_column(sheet, 0, 3, 16, nullptr);
}

void lines(lxw_worksheet* sheet, const LevelReport& r, const Formats& f) {
  headerRow(sheet, 0,
            {"编号", "起点", "终点", "观测高差（米）", sizeUnit(r), "v（毫米）", "平差高差（米）", "r", "w", "备注"}, f,
            true);
  lxw_row_t row = 1;
  for (const LevelLine& l : r.adjustment.lines) {
    worksheet_write_number(sheet, row, 0, l.number, nullptr);
    text(sheet, row, 1, l.from);
    text(sheet, row, 2, l.to);
    worksheet_write_number(sheet, row, 3, l.observed, f.height);
    worksheet_write_number(sheet, row, 4, l.size, f.thousandth);
    worksheet_write_number(sheet, row, 5, l.v, f.tenth);
    worksheet_write_number(sheet, row, 6, l.adjusted, f.height);
    worksheet_write_number(sheet, row, 7, l.r, f.thousandth);
    worksheet_write_number(sheet, row, 8, l.w, f.hundredth);
    if (l.number == r.adjustment.suspect) text(sheet, row, 9, "可能有粗差", f.over);
    ++row;
  }
  worksheet_set_column(sheet, 0, 9, 14, nullptr);
}

void closures(lxw_worksheet* sheet, const LevelReport& r, const Formats& f) {
  const bool byKm = r.network.apriori.by == RouteSize::Kilometres;
  headerRow(sheet, 0, {"路线", "类型", "起点", "终点", byKm ? "L（km）" : "n（站）", "W（毫米）", "限差（毫米）", "评定"}, f,
            true);
  lxw_row_t row = 1;
  for (const LevelRoute& route : r.routes.routes) {
    worksheet_write_number(sheet, row, 0, route.number, nullptr);
    text(sheet, row, 1, routeKindName(route.kind));
    text(sheet, row, 2, route.from());
    text(sheet, row, 3, route.to());
    worksheet_write_number(sheet, row, 4, route.size, f.thousandth);
    worksheet_write_number(sheet, row, 5, route.W, f.tenth);
    if (route.limit) {
      worksheet_write_number(sheet, row, 6, *route.limit, f.tenth);
      text(sheet, row, 7, route.within ? kWithinLimit : kOverLimit, route.within ? nullptr : f.over);
    }
    ++row;
  }
  worksheet_set_column(sheet, 0, 7, 14, nullptr);
}

void precision(lxw_worksheet* sheet, const LevelReport& r, const Formats& f) {
  const LevelAdjustment& a = r.adjustment;
  headerRow(sheet, 0, {"项目", "数值"}, f, false);
  lxw_row_t row = 1;
  auto line = [&](const std::string& item, const std::string& value, lxw_format* format = nullptr) {
    text(sheet, row, 0, item);
    text(sheet, row++, 1, value, format);
  };
  text(sheet, row, 0, "多余观测数");
  worksheet_write_number(sheet, row++, 1, a.dof, nullptr);
  if (a.dof > 0) {
    text(sheet, row, 0, std::string("s0（") + r.unitErrorUnit() + "）");
    worksheet_write_number(sheet, row++, 1, a.s0, f.hundredth);
    line("χ² 检验（双侧，α = 0.05）", a.chi2.passed ? "通过" : "不通过");
  }
  line("最弱点", a.weakest);
  line("可能有粗差的观测", r.suspectText());
  line("结论", r.conclusion(), r.needsAttention() ? f.over : nullptr);
  worksheet_set_column(sheet, 0, 0, 28, nullptr);
  worksheet_set_column(sheet, 1, 1, 70, nullptr);
}

}  // namespace

HandoverFile levelWorkbook(const LevelReport& report) {
  // libxlsxwriter writes to a file: a temporary one, read back and removed.
  char path[] = "/tmp/kestavo-level-xlsx-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {"", "无法建立临时文件，没有写出 Excel 文件。"};
  close(fd);
  lxw_workbook* book = workbook_new(path);
  if (!book) {
    std::remove(path);
    return {"", "无法建立 Excel 文件。"};
  }
  Formats f{workbook_add_format(book), workbook_add_format(book), workbook_add_format(book),
            workbook_add_format(book), workbook_add_format(book), workbook_add_format(book)};
  format_set_bold(f.heading);
  format_set_num_format(f.height, "0.0000");
  format_set_num_format(f.hundredth, "0.00");
  format_set_num_format(f.tenth, "0.0");
  format_set_num_format(f.thousandth, "0.000");
  format_set_font_color(f.over, LXW_COLOR_RED);
  heights(workbook_add_worksheet(book, "高程成果表"), report, f);
  lines(workbook_add_worksheet(book, "高差观测与改正"), report, f);
  closures(workbook_add_worksheet(book, "路线闭合差"), report, f);
  precision(workbook_add_worksheet(book, "精度评定"), report, f);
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

}  // namespace kestavo::level
