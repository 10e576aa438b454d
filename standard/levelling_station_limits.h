#pragma once
// The limits on a levelling station as it is read, by the standard the job
// follows, the grade and the instrument: sight length, the difference of
// the back and fore sights and its running sum, the lowest line of sight,
// the difference of a staff's two faces (or of a digital level's two
// readings) and of the two height differences. GB 50026-2020 (tables
// 4.2.5 and 4.2.6), GB/T 12898-2009 for 三、四等 and GB/T 12897-2006 for
// 二等; and the limit on a section's forward and back height differences
// (往返测高差不符值) of each.
#include <optional>
#include <string_view>

#include "standard/levelling_limits.h"

namespace kestavo {

enum class LevelStandard { Gb50026, Gb12898 };

// "gb50026", "GB 50026", "gb12898", "GB/T 12898"; nothing for another text.
std::optional<LevelStandard> levelStandardNamed(std::string_view text);
const char* levelStandardKey(LevelStandard standard);  // "gb50026"

// The instrument and its staffs, as the tables tell them apart.
enum class LevelInstrument {
  DoubleFace,  // DS3 with black-and-red double-face staffs, middle-hair readings
  Micrometer,  // DS1 or DS05 with invar staffs, base and auxiliary graduations
  Digital,     // a digital level with bar-code staffs, two readings a staff
};
// "DS3", "DS1", "DS05", "DSZ1", "电子水准仪" and the like; nothing when the
// text names no instrument.
std::optional<LevelInstrument> levelInstrumentNamed(std::string_view text);

struct StationLimits {
  double longestSight;                  // 视线长度, m
  std::optional<double> shortestSight;  // a digital level's least sight, m
  std::optional<double> sightDifference;  // 前后视距差, m; none where the table asks "近似相等"
  std::optional<double> sightSum;         // 前后视距累积差, m
  std::optional<double> lowestSight;  // 视线离地面最低高度, m; none: "三丝能读数" or not given
  std::optional<double>
      readings;  // 黑红面（基辅分划）读数差, or a digital level's two readings, mm
  std::optional<double> heights;  // 黑红面所测高差之差, or the two readings' height differences, mm
  const char* source;             // the table, with its standard's number and edition
};

// The row that judges a station; nothing where the standard has none (GB/T
// 12898 covers 三、四等, GB/T 12897 二等; neither 五等).
std::optional<StationLimits> stationLimits(LevelStandard standard, LevelGrade grade,
                                           LevelInstrument instrument);

// 往返测高差不符值: the largest difference of a section's forward and back
// height differences, mm, for a section of `km` kilometres; nothing where
// the standard gives none.
std::optional<double> forwardBackLimit(LevelStandard standard, LevelGrade grade, double km);
const char* forwardBackSource(LevelStandard standard, LevelGrade grade);

// 每千米高差全中误差 of GB 50026-2020 table 4.2.1, mm: the a priori
// standard error the levelling file is written with.
double kilometreError(LevelGrade grade);

}  // namespace kestavo
