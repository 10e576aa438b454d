#pragma once
// A level network's report as CSV, one row per quantity: the header
// key,value,unit, UTF-8 with a byte-order mark, CRLF line ends, every
// number the shortest text that reads back to the computed double, as the
// figure's report CSV writes it.
#include <string>

#include "levelling/level_report.h"

namespace kestavo::level {

inline constexpr const char* kLevelCsvHeader = "key,value,unit";

std::string levelCsv(const LevelReport& report);

}  // namespace kestavo::level
