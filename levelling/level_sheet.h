#pragma once
// A level network's report for a reviewer to sign, as a Sheet that the
// figure's renderers lay out (sheetText, sheetHtml): the details and the
// conclusion, 高程成果表, the lines with v, r and w, the routes' closures
// with their verdicts, 精度评定, 粗差探测, the schematic drawing and the
// sign-off.
#include <string>

#include "levelling/level_report.h"
#include "report/report_sheet.h"

namespace kestavo::level {

inline constexpr const char* kLevelReportHeading = "Kestavo 水准网平差成果";

Sheet levelSheet(const LevelReport& report);

std::string levelText(const LevelReport& report);
// One self-contained HTML document, its drawing inline.
std::string levelHtml(const LevelReport& report);

}  // namespace kestavo::level
