#pragma once
// What kestavo-level writes of a book besides the printed book: its
// quantities as CSV (key,value,unit, UTF-8 with a byte-order mark, CRLF,
// every number the shortest text that reads back to the computed double),
// and its sections as the levelling file that kestavo-level adjusts.
#include <string>
#include <vector>

#include "levelbook/book_report.h"
#include "report/report_csv.h"
#include "standard/levelling_limits.h"

namespace kestavo::levelbook {

// For each station k (from 1): st.k.back_dist, front_dist, d, sum_d (m),
// back_kbr, front_kbr (mm), dh_black, dh_red (m), dh_diff (mm), dh (m),
// and check.st.k.length|d|sum_d|kbr|dh_diff|height (合格 / 超限) where the
// table has the limit; the sums; each section j: section.j.from|to|dh|L|n;
// each forward and back pair i: fb.i.forward|back|diff|K|limit and
// check.fb.i.diff; the conclusion.
std::vector<ReportQuantity> bookQuantities(const BookReport& report);
std::string bookCsv(const BookReport& report);

// The levelling file: the grade's 每千米高差全中误差 as m (by km), or the
// same for a station of the book's mean length (by stations); the
// benchmarks the book names with #known=; one line a section, a section
// observed forward and back as the mean of the two.
std::string bookLevelFile(const BookReport& report, RouteSize by);

}  // namespace kestavo::levelbook
