#pragma once
// The report's content, in order, as headings, lines and tables: what the
// text, HTML and printed reports all show. Renderers only lay it out.
#include <string>
#include <vector>

#include "report/report.h"

namespace kestavo {

struct SheetTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

struct SheetSection {
  std::string title;               // "一、起算数据"
  std::vector<std::string> lines;  // sentences before the table
  SheetTable table;                // may be empty
  bool plot = false;               // the figure's drawing goes here
  bool wide = false;               // across the whole page when it has two columns
};

struct Sheet {
  std::string heading;             // "Kestavo 大地四边形平差成果"
  std::vector<std::string> lines;  // figure, time, version, grade, how it ended
  std::vector<SheetSection> sections;
};

inline constexpr const char* kReportHeading = "Kestavo 大地四边形平差成果";

Sheet reportSheet(const Report& report);

}  // namespace kestavo
