#pragma once
// A worksheet set up to print as every Kestavo workbook prints: on A4,
// landscape where its table is wider than an upright page takes, one page
// wide and as many long as it needs, its rows down to the table's header
// on every page, and the footer 第 N 页 共 M 页.
#include <xlsxwriter.h>

#include <span>

namespace kestavo {

inline constexpr int kXlsxA4 = 9;  // Excel's paper size number for A4
// The widest table, in Excel's character widths, that an A4 page takes
// upright at the default margins.
inline constexpr double kXlsxPortraitWidthChars = 90;

// Sets the columns from the first to `widths` (Excel's character widths)
// and the page as above, `headerRow` the table's header (0-based).
inline void printOnePageWide(lxw_worksheet* sheet, std::span<const double> widths, lxw_row_t headerRow) {
  double total = 0;
  for (lxw_col_t c = 0; c < widths.size(); ++c) {
    worksheet_set_column(sheet, c, c, widths[c], nullptr);
    total += widths[c];
  }
  worksheet_set_paper(sheet, kXlsxA4);
  if (total > kXlsxPortraitWidthChars) worksheet_set_landscape(sheet);
  worksheet_fit_to_pages(sheet, 1, 0);
  worksheet_repeat_rows(sheet, 0, headerRow);
  worksheet_set_footer(sheet, "&C第 &P 页 共 &N 页");
}

}  // namespace kestavo
