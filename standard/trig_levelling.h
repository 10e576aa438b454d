#pragma once
// Trigonometric levelling with EDM (电磁波测距三角高程测量) in the national
// engineering survey standard GB 50026-2020: its main technical
// requirements (table 4.3.2: the two-way difference of a line and the
// closure of a route) and the requirements of its observations (table
// 4.3.3: the zenith angles' rounds, 指标差较差 and 测回较差). The standard
// gives them for 四等 and 五等 only.
#include <optional>
#include <span>
#include <string_view>

namespace kestavo {

enum class TrigGrade { Fourth, Fifth };

struct TrigLimits {
  TrigGrade grade;
  const char* name;           // "四等"
  const char* key;            // "fourth"
  double twoWayPerKm;         // 对向观测高差较差 ≤ twoWayPerKm·√D mm, D the line's length in km
  double closurePerKm;        // 附合或环形闭合差 ≤ closurePerKm·√ΣD mm, ΣD the route's length in km
  int zenithRounds;           // 垂直角测回数 with a 2″ instrument (shown, not judged)
  double indexSpread;         // 指标差较差, seconds
  double roundSpread;         // 测回较差, seconds

  double twoWayLimit(double kilometres) const;   // mm
  double closureLimit(double kilometres) const;  // mm
};

std::span<const TrigLimits> trigGradeTable();
const TrigLimits& trigLimits(TrigGrade grade);
// A grade by its Chinese name or its key.
std::optional<TrigGrade> trigGradeNamed(std::string_view name);

inline constexpr const char* kTrigLevellingSource =
    "GB 50026-2020《工程测量标准》表 4.3.2 电磁波测距三角高程测量的主要技术要求";
inline constexpr const char* kTrigObservationSource =
    "GB 50026-2020《工程测量标准》表 4.3.3 电磁波测距三角高程观测的主要技术要求";

}  // namespace kestavo
