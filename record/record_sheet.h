#pragma once
// The reduced record as a report: its details and formulas, each station
// as the field book shows it (the reduced values per target, the checks
// with their limits and verdicts, what to observe again), the lines
// observed both ways, every distance's reduction, and the conclusion.
// Laid out as text or HTML by the report's renderers.
#include <string>

#include "record/record_files.h"
#include "report/report_sheet.h"

namespace kestavo::record {

Sheet recordSheet(const RecordReduction& r, const GridDistances* grid, const std::string& title);
std::string recordText(const RecordReduction& r, const GridDistances* grid, const std::string& title);
std::string recordHtml(const RecordReduction& r, const GridDistances* grid, const std::string& title);

}  // namespace kestavo::record
