#pragma once
// The grades of levelling and their limits on a route's closure: the main
// technical requirements of levelling in the national engineering survey
// standard GB 50026-2020 (table 4.2.1), the column "往返较差、附合或环线闭合差",
// flat ground by the route's length L in km, hilly ground by its number of
// stations n.
#include <optional>
#include <span>
#include <string_view>

namespace kestavo {

enum class LevelGrade { Second, Third, Fourth, Fifth };

struct LevelGradeLimits {
  LevelGrade grade;
  const char* name;        // as the report shows it: "三等"
  const char* key;         // for the command line: "third"
  double perKm;            // closure limit per √L, mm: W ≤ perKm·√L (L in km)
  double perStation;       // closure limit per √n, mm: W ≤ perStation·√n; 0 where the table gives none
};

std::span<const LevelGradeLimits> levelGradeTable();
const LevelGradeLimits& levelGradeLimits(LevelGrade grade);
// A grade by its Chinese name or its command-line key.
std::optional<LevelGrade> levelGradeNamed(std::string_view name);

// How a route's size is counted: its length in km, or its stations.
enum class RouteSize { Kilometres, Stations };

// The largest closure the grade allows for a route of `size` (km or
// stations), mm; nullopt where the table gives no limit (二等 and 五等 by
// stations).
std::optional<double> closureLimit(LevelGrade grade, RouteSize by, double size);

// The source of the limits, for the report.
inline constexpr const char* kLevelGradeSource =
    "GB 50026-2020《工程测量标准》表 4.2.1 水准测量的主要技术要求";

}  // namespace kestavo
