#pragma once
// A figure's report and its CSV rows, as the report tests read them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "job/figure.h"
#include "report/report.h"
#include "report/report_csv.h"
#include "standard/grade.h"

namespace kestavo::testing {

// The report of `figure` as the command line builds it, at a fixed time.
inline Report reportOf(const kestavo::Figure& figure, Grade grade = Grade::None, int number = 1) {
  return buildReport(figure, number, grade, "2026-12-12 08:00:00", "0.1.0");
}

// The report's CSV rows by key; a key given twice fails the test.
inline std::map<std::string, ReportQuantity> byKey(const Report& report) {
  std::map<std::string, ReportQuantity> rows;
  for (const auto& q : reportQuantities(report)) {
    EXPECT_FALSE(rows.count(q.key)) << "twice: " << q.key;
    rows[q.key] = q;
  }
  return rows;
}

// The value of the CSV row `key`, or "<none>" where the report has none.
inline std::string csvValue(const Report& report, const std::string& key) {
  for (const auto& q : reportQuantities(report))
    if (q.key == key) return q.value;
  return "<none>";
}

}  // namespace kestavo::testing
