#pragma once
// The report as CSV, one row per quantity, for a spreadsheet: the header
// figure,key,value,unit, UTF-8 with a byte-order mark, CRLF line ends.
// Every number is the shortest text that reads back to the same double,
// so the file carries the computation's own values.
#include <span>
#include <string>
#include <vector>

#include "report/report.h"

namespace kestavo {

struct ReportQuantity {
  std::string key;    // "w11", "Text5(0)", "check.mb"
  std::string value;  // as typed, the number, the text
  std::string unit;   // "s", "m", "deg", "mm", "logunit", "text" or empty
};

// The rows of one report, in the file's order. Quantities the calculation
// did not reach have no row.
std::vector<ReportQuantity> reportQuantities(const Report& report);

inline constexpr const char* kReportCsvHeader = "figure,key,value,unit";

std::string reportCsv(std::span<const Report> reports);
// The rows of one report without the header, for writing a long job
// figure by figure.
std::string reportCsvRows(const Report& report);

}  // namespace kestavo
